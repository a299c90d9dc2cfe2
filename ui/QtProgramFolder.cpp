#include "ui/QtProgramFolder.h"

#include <QCoreApplication>

namespace ostrel {

std::string QtProgramFolder::Path() const {
  return QCoreApplication::applicationDirPath().toStdString();
}

}  // namespace ostrel
