#include "ui/QtProgramFolder.h"

#include <QCoreApplication>

#include "ui/ProgramText.h"

namespace ostrel {

std::string QtProgramFolder::Path() const {
  return FromQt(QCoreApplication::applicationDirPath());
}

}  // namespace ostrel
