#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/editor/ErrorHandler.h"

namespace ostrel::testing {

// The default error handler as tests see it: records the text of every failure it is handed.
class RecordingErrorHandler final : public ErrorHandler {
 public:
  void HandleException(const std::exception& failure) override { texts.push_back(failure.what()); }

  std::vector<std::string> texts;
};

}  // namespace ostrel::testing
