#pragma once

#include <string>

namespace ostrel {

// Hands a document to the desktop's default viewer for its kind.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;

  // False when the file does not exist or no viewer took it.
  virtual bool Open(const std::string& path) = 0;
};

}  // namespace ostrel
