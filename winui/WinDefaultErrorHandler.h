#pragma once

#include <windows.h>

#include "core/editor/ErrorHandler.h"

namespace ostrel::winui {

// The program's handler of failures that no handler of their own catches: MessageBoxW with the
// caption "OstrelAdmin", the error icon, DefaultErrorText of the failure and OK, modal to the
// owner window; then back to the message loop.
class WinDefaultErrorHandler final : public ErrorHandler {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  void HandleException(const std::exception& failure) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace ostrel::winui
