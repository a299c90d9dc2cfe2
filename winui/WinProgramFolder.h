#pragma once

#include "core/editor/ProgramFolder.h"

namespace ostrel::winui {

// The folder of the running program file, up to and including its last backslash.
class WinProgramFolder final : public ProgramFolder {
 public:
  std::string Path() const override;
};

}  // namespace ostrel::winui
