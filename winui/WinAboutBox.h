#pragma once

#include <windows.h>

#include "core/editor/AboutBox.h"

namespace ostrel::winui {

// The About box: a plain MessageBoxA, without an icon, with one OK button, modal to the owner
// window.
class WinAboutBox final : public AboutBox {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  void Show(const std::string& caption, const std::string& text) override {
    ::MessageBoxA(owner_, text.c_str(), caption.c_str(), MB_OK);
  }

 private:
  HWND owner_ = nullptr;
};

}  // namespace ostrel::winui
