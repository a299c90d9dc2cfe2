#pragma once

#include <exception>

namespace ostrel {

// Where a failure that no handler of its own catches ends up: every handler that Qt calls
// catches at its boundary and hands the exception here, so that none crosses the event loop.
// The program's default shows the message with the caption "OstrelAdmin", an error icon and
// OK; tests record it.
class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  virtual void HandleException(const std::exception& failure) = 0;
};

}  // namespace ostrel
