#include "ui/DefaultErrorHandler.h"

#include <QStyle>

#include "ui/DisplayText.h"
#include "ui/MessageBoxWindow.h"

namespace ostrel {

std::string DefaultErrorText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
    text.push_back('.');
  return text;
}

void DefaultErrorHandler::HandleException(const std::exception& failure) {
  MessageBoxWindow box(QStringLiteral("OstrelAdmin"), QStyle::SP_MessageBoxCritical,
                       DisplayText(DefaultErrorText(failure.what())),
                       {{QStringLiteral("OK"), MsgAnswer::Ok}}, MsgAnswer::Ok, parent_.data());
  box.Run();
}

}  // namespace ostrel
