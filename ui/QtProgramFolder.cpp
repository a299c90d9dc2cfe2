/*
 * Returns the application directory as UTF-8 with native separators; the application object must
 * exist first.
 */
#include "ui/QtProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

#include "ui/ProgramText.h"

namespace ostrel {

std::string QtProgramFolder::Path() const {
  return FromQt(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

}  // namespace ostrel
