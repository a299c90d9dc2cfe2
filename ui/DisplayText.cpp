/*
 * Folds CR LF before lone CR, so that one break never shows as two.
 */
#include "ui/DisplayText.h"

#include "ui/ProgramText.h"

namespace ostrel {

QString DisplayText(std::string_view text) {
  QString shown = ToQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace ostrel
