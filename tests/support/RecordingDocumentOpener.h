#pragma once

#include <string>
#include <vector>

#include "core/editor/DocumentOpener.h"

namespace ostrel::testing {

// A document opener that records the paths it was given and reports `opens` for each, so that
// tests never start a viewer.
class RecordingDocumentOpener final : public DocumentOpener {
 public:
  bool Open(const std::string& path) override {
    opened.push_back(path);
    return opens;
  }

  bool opens = true;
  std::vector<std::string> opened;
};

}  // namespace ostrel::testing
