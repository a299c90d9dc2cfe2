#pragma once

#include <exception>
#include <stdexcept>
#include <utility>

namespace ostrel {

// Where a failure that no handler of its own catches ends up: every handler that a window
// toolkit calls catches at its boundary and hands the exception here, so that none crosses the
// event loop. The program's default shows DefaultErrorText of the message with the caption
// "OstrelAdmin", an error icon and OK; tests record it.
class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  virtual void HandleException(const std::exception& failure) = 0;
};

// Runs `work`, handing any exception it throws to `errors` instead of letting it reach the
// toolkit.
template <typename Work>
void CatchAtBoundary(ErrorHandler& errors, Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (const std::exception& failure) {
    errors.HandleException(failure);
  } catch (...) {
    errors.HandleException(std::runtime_error("Unknown failure"));
  }
}

}  // namespace ostrel
