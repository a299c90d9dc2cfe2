#pragma once

#include <string>
#include <utility>

#include "core/editor/ProgramFolder.h"

namespace ostrel::testing {

// A program folder that is wherever the test says.
class FixedProgramFolder final : public ProgramFolder {
 public:
  explicit FixedProgramFolder(std::string path = {}) : path_(std::move(path)) {}
  std::string Path() const override { return path_; }
  void Set(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

}  // namespace ostrel::testing
