#pragma once

#include <windows.h>

#include "core/editor/AboutBox.h"
#include "winui/MessageBoxes.h"

namespace ostrel::winui {

// The About box: a plain MessageBoxW, without an icon, with one OK button, modal to the owner
// window.
class WinAboutBox final : public AboutBox {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  void Show(const std::string& caption, const std::string& text) override {
    ShowMessageBox(owner_, text, caption, MB_OK, BoxPlace::OverOwner);
  }

 private:
  HWND owner_ = nullptr;
};

}  // namespace ostrel::winui
