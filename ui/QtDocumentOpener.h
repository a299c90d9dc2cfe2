#pragma once

#include "core/editor/DocumentOpener.h"

namespace ostrel {

// Opens a document with the desktop's default viewer for its type (QDesktopServices, else
// xdg-open on Linux), never through a command line built from the path.
class QtDocumentOpener final : public DocumentOpener {
 public:
  bool Open(const std::string& path) override;
};

}  // namespace ostrel
