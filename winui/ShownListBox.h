#pragma once

#include <windows.h>

#include <commctrl.h>

#include "core/shownlist/ShownList.h"
#include "core/editor/TypeAhead.h"

namespace ostrel::winui {

// The line height of the main window's list, in pixels at 96 dots per inch.
inline constexpr int kListLineHeight = 13;

// Shows a ShownList in a virtual list view (LVS_OWNERDATA, one column without a header, single
// selection, owner-drawn at a fixed line height, each line laid out by Uniscribe with the same
// font fallback as the edit fields, so that every script they show reads the same in the list):
// the list view holds only the number of lines and the selection, and asks for a line's text
// (LVN_GETDISPINFOW) or draws it (WM_DRAWITEM) only when it is wanted, so that a million lines
// cost what a hundred do. The accessibility layer reads each line's text, the selection and the
// count from the list view. Typed characters select as TypeAhead says; the keys that move the
// selection are handled here too, one row at a time. Follows every change of the list, keeping
// the selection on its line; a refill clears the selection. The list view's parent hands its
// WM_MEASUREITEM, WM_DRAWITEM and the list view's WM_NOTIFY to this.
class ShownListBox final : public ShownListObserver {
 public:
  ShownListBox(HWND listView, ShownList& lines);
  ~ShownListBox();
  ShownListBox(const ShownListBox&) = delete;
  ShownListBox& operator=(const ShownListBox&) = delete;

  // The selected row, or -1.
  int SelectedRow() const;

  // Selects the line at `row` (and gives it the focus rectangle) and scrolls it into view; -1
  // selects none.
  void Select(int row);

  void Draw(const DRAWITEMSTRUCT& item) const;

  // Answers a notification of the list view: true when it was answered, with `result` the
  // value to return.
  bool Notify(const NMHDR& header, LRESULT& result);

  // The line height at the screen's dots per inch, which the parent answers WM_MEASUREITEM with.
  static int LineHeight();

  void ShownListAboutToReset() override {}
  void ShownListReset() override;
  void ShownListAboutToInsert(int) override;
  void ShownListInserted(int row) override;
  void ShownListAboutToRemove(int) override;
  void ShownListRemoved(int row) override;

 private:
  static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR self);
  // The list view's state of one row (no call names all rows: Wine's list view would go
  // through each of a million).
  void SetState(int row, UINT state, UINT mask);
  // The arrow keys, Page Up and Down, Home and End without Shift or Ctrl, as the list view
  // handles them but without going through every row; false for any other key.
  bool Navigate(UINT key);
  // The number of lines changed: the list view's count, and its column as wide as its inside.
  void Recount(DWORD flags);
  void Typed(const wchar_t* text, int length, DWORD time);

  HWND list_;
  ShownList& lines_;
  TypeAhead typeAhead_;
  int selectedBefore_ = -1;    // the selected row before an insertion or removal
  wchar_t highSurrogate_ = 0;  // the first half of a character typed in two
};

}  // namespace ostrel::winui
