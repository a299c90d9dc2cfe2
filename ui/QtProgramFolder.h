#pragma once

#include "core/editor/ProgramFolder.h"

namespace ostrel {

// The folder of the running program file (QCoreApplication::applicationDirPath).
class QtProgramFolder final : public ProgramFolder {
 public:
  std::string Path() const override;
};

}  // namespace ostrel
