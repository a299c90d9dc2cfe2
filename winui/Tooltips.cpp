/*
 * Gives a window's controls their tooltips from string table entries. One identifier finds both
 * the text and the control, and a single tooltip window serves them all.
 */
#include "winui/Tooltips.h"

#include <commctrl.h>

#include <string>

#include "core/text/win/WideText.h"
#include "winui/ResourceString.h"

namespace ostrel::winui {

void AddTooltips(HINSTANCE module, HWND window, const std::vector<int>& controlIds) {
  HWND tips = nullptr;
  for (int id : controlIds) {
    std::wstring text = win::WideFromUtf8(ResourceString(module, static_cast<UINT>(id)));
    HWND control = ::GetDlgItem(window, id);
    if (text.empty() || control == nullptr) continue;
    // Created at the first control that has a text, so a window without such texts gets no tooltip
    // window.
    if (tips == nullptr) {
      tips = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                               nullptr, module, nullptr);
      if (tips == nullptr) return;
      // Long tooltips wrap instead of running across the screen.
      ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is identified by the control's handle, and the tooltip window subclasses the
    // control to see its mouse messages, so the parent need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text.data();  // copied by the tooltip window
    ::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace ostrel::winui
