/*
 * Converts text between UTF-8 std::string and QString by explicit length, so embedded null
 * characters survive in both directions.
 */
#include "ui/ProgramText.h"

#include <QByteArray>

namespace ostrel {

QString ToQt(std::string_view text) {
  const auto size = static_cast<qsizetype>(text.size());
  return QString::fromUtf8(text.data(), size);
}

std::string FromQt(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace ostrel
