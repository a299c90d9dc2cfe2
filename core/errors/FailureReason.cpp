/*
 * Appends a cause to a message taken by value, which is grown in place; an empty what() adds no
 * CR.
 */
#include "core/errors/FailureReason.h"

#include <utility>

namespace ostrel {

std::string WithReason(std::string message, std::string_view reason) {
  if (!reason.empty()) {
    message += '\r';
    message += reason;
  }
  return message;
}

std::string WithReason(std::string message, const std::exception& failure) {
  return WithReason(std::move(message), std::string_view(failure.what()));
}

}  // namespace ostrel
