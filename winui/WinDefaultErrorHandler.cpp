#include "winui/WinDefaultErrorHandler.h"

#include "core/errors/DefaultErrorText.h"

namespace ostrel::winui {

void WinDefaultErrorHandler::HandleException(const std::exception& failure) {
  ::MessageBoxA(owner_, DefaultErrorText(failure.what()).c_str(), "OstrelAdmin", MB_ICONERROR | MB_OK);
}

}  // namespace ostrel::winui
