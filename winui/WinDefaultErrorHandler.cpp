/*
 * Turns an exception into text and shows it over the window AskingWindow yields for the stored
 * owner, then returns.
 */
#include "winui/WinDefaultErrorHandler.h"

#include "core/errors/DefaultErrorText.h"
#include "winui/MessageBoxes.h"

namespace ostrel::winui {

void WinDefaultErrorHandler::HandleException(const std::exception& failure) {
  ShowMessageBox(AskingWindow(owner_), DefaultErrorText(failure), "OstrelAdmin",
                 MB_ICONERROR | MB_OK, BoxPlace::OverOwner);
}

}  // namespace ostrel::winui
