#include "winui/ShownListBox.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <string>
#include <string_view>

#include <usp10.h>
#include <windowsx.h>

#include "core/shownlist/ShownLineText.h"
#include "core/text/win/WideText.h"

namespace ostrel::winui {

namespace {

constexpr UINT_PTR kSubclassId = 1;

// `text` as UTF-16 into `out`: at most `room` - 1 characters and a null.
void CopyWide(std::string_view text, wchar_t* out, int room) {
  if (out == nullptr || room <= 0) return;
  const std::wstring wide = win::WideFromUtf8(text);
  const std::size_t length = std::min(wide.size(), static_cast<std::size_t>(room - 1));
  std::copy_n(wide.data(), length, out);
  out[length] = L'\0';
}

// One line laid out by Uniscribe, freed exactly once.
class LaidOutLine {
 public:
  LaidOutLine() = default;
  ~LaidOutLine() {
    if (analysis_ != nullptr) ::ScriptStringFree(&analysis_);
  }
  LaidOutLine(const LaidOutLine&) = delete;
  LaidOutLine& operator=(const LaidOutLine&) = delete;

  // Lays `text` out in the font of `dc`, clipped to `width` pixels; false when it cannot be.
  // Characters that the font lacks come from a font that has them, as in the edit fields: the
  // script's fallback font (SSA_FALLBACK) or a font linked to the font (SSA_LINK).
  bool Lay(HDC dc, const std::wstring& text, int width) {
    if (text.empty()) return false;
    const int length = static_cast<int>(text.size());
    return SUCCEEDED(::ScriptStringAnalyse(dc, text.data(), length, length * 3 / 2 + 16, -1,
                                           SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | SSA_CLIP, width,
                                           nullptr, nullptr, nullptr, nullptr, nullptr,
                                           &analysis_));
  }

  void Draw(int x, int y, const RECT& clip) const {
    ::ScriptStringOut(analysis_, x, y, ETO_CLIPPED, &clip, 0, 0, FALSE);
  }

 private:
  SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace

ShownListBox::ShownListBox(HWND listView, ShownList& lines) : list_(listView), lines_(lines) {
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = 0;
  ::SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  // Notifications in UTF-16, whatever the parent's own text is.
  ::SendMessageW(list_, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(::GetParent(list_)), NF_REQUERY);
  ::SetWindowSubclass(list_, &ListProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  // A change of size makes the list view measure its lines again.
  RECT frame{};
  ::GetWindowRect(list_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  ::SetWindowPos(list_, nullptr, 0, 0, width, height + 1, flags);
  ::SetWindowPos(list_, nullptr, 0, 0, width, height, flags);
  lines_.SetObserver(this);
  ShownListReset();
}

ShownListBox::~ShownListBox() {
  lines_.SetObserver(nullptr);
  ::RemoveWindowSubclass(list_, &ListProcedure, kSubclassId);
}

int ShownListBox::LineHeight() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return ::MulDiv(kListLineHeight, dpi, 96);
}

// Wine's list view goes through every row when it is told about all rows at once (item -1) or
// looks for the selected one, so these ask about one row at a time: the focused one, which is
// the selected one unless Ctrl with an arrow moved the focus alone.
int ShownListBox::SelectedRow() const {
  const auto focused = static_cast<int>(
      ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  int row = -1;
  if (focused >= 0 &&
      ::SendMessageW(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(focused), LVIS_SELECTED) != 0) {
    row = focused;
  } else if (::SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0) > 0) {
    row = static_cast<int>(
        ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  return row >= 0 && row < lines_.Count() ? row : -1;
}

void ShownListBox::SetState(int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void ShownListBox::Select(int row) {
  const int before = SelectedRow();
  if (before >= 0 && before != row) SetState(before, 0, LVIS_SELECTED);
  if (row < 0 || row >= lines_.Count()) return;
  SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::SendMessageW(list_, LVM_SETSELECTIONMARK, 0, row);
  ::SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

void ShownListBox::Recount(DWORD flags) {
  ::SendMessageW(list_, LVM_SETITEMCOUNT, static_cast<WPARAM>(lines_.Count()), flags);
  // The one column fills the inside, beside the scroll bar when there is one, so that no
  // horizontal scroll bar takes a line's room.
  RECT inside{};
  ::GetClientRect(list_, &inside);
  if (::SendMessageW(list_, LVM_GETCOLUMNWIDTH, 0, 0) != inside.right)
    ::SendMessageW(list_, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(inside.right, 0));
}

void ShownListBox::ShownListReset() {
  typeAhead_.Reset();
  Select(-1);
  const auto focused = static_cast<int>(
      ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  if (focused >= 0) SetState(focused, 0, LVIS_FOCUSED);
  Recount(0);
  ::SendMessageW(list_, LVM_SETSELECTIONMARK, 0, -1);
  if (lines_.Count() > 0) ::SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
}

// A virtual list view keeps its selection at its row numbers: a line coming in or going out
// before the selected one moves the selection with its line.
void ShownListBox::ShownListAboutToInsert(int) { selectedBefore_ = SelectedRow(); }

void ShownListBox::ShownListInserted(int row) {
  Recount(LVSICF_NOSCROLL);
  if (selectedBefore_ >= row) Select(selectedBefore_ + 1);
}

void ShownListBox::ShownListAboutToRemove(int) { selectedBefore_ = SelectedRow(); }

void ShownListBox::ShownListRemoved(int row) {
  if (selectedBefore_ == row) Select(-1);
  Recount(LVSICF_NOSCROLL);
  if (selectedBefore_ > row) Select(selectedBefore_ - 1);
}

bool ShownListBox::Notify(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      // The text of a line, for whoever asks the list view (the accessibility layer, a test).
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
      if ((item.mask & LVIF_TEXT) != 0) {
        const int row = item.iItem;
        CopyWide(
            row >= 0 && row < lines_.Count() ? ShownLineText(lines_.Line(row)) : std::string_view(),
            item.pszText, item.cchTextMax);
      }
      result = 0;
      return true;
    }
    case LVN_ODFINDITEMW: {
      // A search for a line that begins with a text, as LVM_FINDITEMW asks it.
      const auto& find = reinterpret_cast<const NMLVFINDITEMW&>(header);
      result = -1;
      if ((find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) != 0 && find.lvfi.psz != nullptr) {
        const std::string text = win::Utf8FromWide(find.lvfi.psz);
        int row = lines_.FindPrefix(text, find.iStart);
        if ((find.lvfi.flags & LVFI_PARTIAL) == 0 && row >= 0 &&
            lines_.Line(row).size() != text.size())
          row = -1;
        result = row;
      }
      return true;
    }
    default: return false;
  }
}

bool ShownListBox::Navigate(UINT key) {
  // With Shift or Ctrl the list view does its own (Ctrl with an arrow moves the focus alone).
  if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0)
    return false;
  const int count = lines_.Count();
  if (count == 0) return false;
  const int selected = SelectedRow();
  const auto focused = static_cast<int>(
      ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  const int at = selected >= 0 ? selected : focused;
  const int page = std::max(1, static_cast<int>(::SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0)));
  int row;
  switch (key) {
    case VK_UP: row = at < 0 ? 0 : at - 1; break;
    case VK_DOWN: row = at < 0 ? 0 : at + 1; break;
    case VK_PRIOR: row = at < 0 ? 0 : at - (page - 1); break;
    case VK_NEXT: row = at < 0 ? 0 : at + (page - 1); break;
    case VK_HOME: row = 0; break;
    case VK_END: row = count - 1; break;
    default: return false;
  }
  Select(std::clamp(row, 0, count - 1));
  return true;
}

void ShownListBox::Typed(const wchar_t* text, int length, DWORD time) {
  const int row = typeAhead_.Type(
      lines_, win::Utf8FromWide(std::wstring_view(text, static_cast<std::size_t>(length))),
      SelectedRow(), std::chrono::milliseconds(time));
  if (row >= 0) Select(row);
}

LRESULT CALLBACK ShownListBox::ListProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto& box = *reinterpret_cast<ShownListBox*>(self);
  if (message == WM_KEYDOWN && box.Navigate(static_cast<UINT>(wParam))) return 0;
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    // A click on another line: the old line is let go first, one row, so that the list view
    // selecting the new one finds no selection to go through.
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const auto row =
        static_cast<int>(::SendMessageW(window, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // Below the last line the selection stays, as in a list box, so that a double click there
    // still takes the selected line.
    if (row < 0) {
      ::SetFocus(window);
      return 0;
    }
    const int selected = box.SelectedRow();
    if (selected >= 0 && row != selected) box.SetState(selected, 0, LVIS_SELECTED);
  }
  if (message == WM_CHAR) {
    const auto c = static_cast<wchar_t>(wParam);
    // Control characters (Tab, Enter, Esc, Backspace) are not typed text.
    if (c < L' ' || c == 0x7F) return ::DefSubclassProc(window, message, wParam, lParam);
    if (c >= 0xD800 && c < 0xDC00) {
      box.highSurrogate_ = c;
      return 0;
    }
    const DWORD time = static_cast<DWORD>(::GetMessageTime());
    if (c >= 0xDC00 && c < 0xE000 && box.highSurrogate_ != 0) {
      const wchar_t pair[2] = {box.highSurrogate_, c};
      box.highSurrogate_ = 0;
      box.Typed(pair, 2, time);
    } else {
      box.highSurrogate_ = 0;
      box.Typed(&c, 1, time);
    }
    return 0;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

void ShownListBox::Draw(const DRAWITEMSTRUCT& item) const {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const auto row = static_cast<int>(item.itemID);
  if (row >= 0 && row < lines_.Count()) {
    // The beginning of a very long line: more than a row shows, and Uniscribe can lay it out.
    const std::wstring line = win::WideFromUtf8(ShownLineText(lines_.Line(row)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = item.rcItem;
    text.left += 2;
    LaidOutLine laidOut;
    if (laidOut.Lay(dc, line, text.right - text.left)) {
      TEXTMETRICW metrics{};
      ::GetTextMetricsW(dc, &metrics);
      laidOut.Draw(text.left, text.top + (text.bottom - text.top - metrics.tmHeight) / 2, text);
    } else {
      ::DrawTextW(dc, line.data(), static_cast<int>(line.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &item.rcItem);
}

}  // namespace ostrel::winui
