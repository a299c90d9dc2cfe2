#include "ui/QtDocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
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
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return true;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // Some platforms of Qt hand no document to a viewer (offscreen, a bare Wayland compositor);
  // the desktop's own opener still can. The path is one argument, never a shell's command line.
  return QProcess::startDetached(QStringLiteral("xdg-open"),
                                 QStringList{QFileInfo(file).absoluteFilePath()});
#else
  return false;
#endif
}

}  // namespace ostrel
