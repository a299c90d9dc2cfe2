#include "ui/QtDocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "ui/ProgramText.h"

namespace ostrel {

bool QtDocumentOpener::Open(const std::string& path) {
  const QString file = ToQt(path);
  // Some desktops report success for a file that is not there and only complain in a window of
  // their own; a missing file is a failure here.
  if (!QFileInfo(file).isFile()) return false;
  // The desktop decides how the viewer's window comes up: Qt has no way to ask for it
  // maximised.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace ostrel
