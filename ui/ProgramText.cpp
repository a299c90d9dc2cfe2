#include "ui/ProgramText.h"

#include <QByteArray>

namespace ostrel {

QString ToQt(std::string_view text) {
  const auto size = static_cast<qsizetype>(text.size());
#ifdef _WIN32
  return QString::fromLocal8Bit(text.data(), size);  // the ANSI code page
#else
  return QString::fromUtf8(text.data(), size);
#endif
}

std::string FromQt(const QString& text) {
#ifdef _WIN32
  const QByteArray bytes = text.toLocal8Bit();
#else
  const QByteArray bytes = text.toUtf8();
#endif
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace ostrel
