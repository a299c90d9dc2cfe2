#pragma once

#include <windows.h>

#include "core/shownlist/ShownList.h"

namespace ostrel::winui {

// The line height of the main window's list, in pixels at 96 dots per inch.
inline constexpr int kListLineHeight = 13;

// Shows a ShownList in an owner-data list box (LBS_NODATA with LBS_OWNERDRAWFIXED): the list box
// holds only the number of lines, and each line is drawn from the ShownList when it comes into
// view, so that a million lines cost what a hundred do. Follows every change of the list; a
// refill clears the selection. The list box's parent hands its WM_DRAWITEM for the list box to
// Draw.
class ShownListBox final : public ShownListObserver {
 public:
  ShownListBox(HWND listBox, ShownList& lines);
  ~ShownListBox();
  ShownListBox(const ShownListBox&) = delete;
  ShownListBox& operator=(const ShownListBox&) = delete;

  // The selected row, or -1.
  int SelectedRow() const;

  void Draw(const DRAWITEMSTRUCT& item) const;

  // The line height at the screen's dots per inch.
  static int LineHeight();

  void ShownListAboutToReset() override {}
  void ShownListReset() override;
  void ShownListAboutToInsert(int) override {}
  void ShownListInserted(int row) override;
  void ShownListAboutToRemove(int) override {}
  void ShownListRemoved(int row) override;

 private:
  HWND listBox_;
  ShownList& lines_;
};

}  // namespace ostrel::winui
