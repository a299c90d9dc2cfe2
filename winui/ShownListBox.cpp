#include "winui/ShownListBox.h"

#include "core/shownlist/ShownLineText.h"
#include "core/text/win/WideText.h"

namespace ostrel::winui {

ShownListBox::ShownListBox(HWND listBox, ShownList& lines) : listBox_(listBox), lines_(lines) {
  ::SendMessageW(listBox_, LB_SETITEMHEIGHT, 0, LineHeight());
  lines_.SetObserver(this);
  ShownListReset();
}

ShownListBox::~ShownListBox() { lines_.SetObserver(nullptr); }

int ShownListBox::LineHeight() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return ::MulDiv(kListLineHeight, dpi, 96);
}

int ShownListBox::SelectedRow() const {
  const auto row = static_cast<int>(::SendMessageW(listBox_, LB_GETCURSEL, 0, 0));
  return row >= 0 && row < lines_.Count() ? row : -1;
}

void ShownListBox::ShownListReset() {
  ::SendMessageW(listBox_, LB_SETCOUNT, static_cast<WPARAM>(lines_.Count()), 0);
  ::SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SendMessageW(listBox_, LB_SETTOPINDEX, 0, 0);
}

void ShownListBox::ShownListInserted(int row) {
  ::SendMessageW(listBox_, LB_INSERTSTRING, static_cast<WPARAM>(row), 0);
}

void ShownListBox::ShownListRemoved(int row) {
  ::SendMessageW(listBox_, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void ShownListBox::Draw(const DRAWITEMSTRUCT& item) const {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const auto row = static_cast<int>(item.itemID);
  if (row >= 0 && row < lines_.Count()) {
    // The beginning of a very long line: more than a row shows, and DrawTextW can lay it out.
    const std::wstring line = win::WideFromUtf8(ShownLineText(lines_.Line(row)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = item.rcItem;
    text.left += 2;
    ::DrawTextW(dc, line.data(), static_cast<int>(line.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(dc, &item.rcItem);
}

}  // namespace ostrel::winui
