/*
 * Blocks in a modal box until the failure has been acknowledged; a parent that has since been
 * destroyed reads as null, and the box then has none.
 */
#include "ui/DefaultErrorHandler.h"

#include <QStyle>

#include "core/errors/DefaultErrorText.h"
#include "ui/DisplayText.h"
#include "ui/MessageBoxWindow.h"

namespace ostrel {

void DefaultErrorHandler::HandleException(const std::exception& failure) {
  MessageBoxWindow box(QStringLiteral("OstrelAdmin"), QStyle::SP_MessageBoxCritical,
                       DisplayText(DefaultErrorText(failure)),
                       {{QStringLiteral("OK"), MsgAnswer::Ok}}, MsgAnswer::Ok, parent_.data());
  box.Run();
}

}  // namespace ostrel
