#pragma once

#include <string>

namespace ostrel {

// The folder that holds the program file, where the product's help text lies.
class ProgramFolder {
 public:
  virtual ~ProgramFolder() = default;

  // The folder's full path; it may or may not end with a separator.
  virtual std::string Path() const = 0;
};

}  // namespace ostrel
