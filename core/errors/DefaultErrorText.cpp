/*
 * Turns an exception into display text, finishing its message before WithReason appends the cause
 * that a FileError carries.
 */
#include "core/errors/DefaultErrorText.h"

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"

namespace ostrel {

std::string DefaultErrorText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned char, a UTF-8 tail byte such as 0xA9 ranks above 0x2E even where char is
  // signed.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
    text.push_back('.');
  return text;
}

std::string DefaultErrorText(const std::exception& failure) {
  const auto* file = dynamic_cast<const FileError*>(&failure);
  return WithReason(DefaultErrorText(std::string_view(failure.what())),
                    file != nullptr ? std::string_view(file->Reason()) : std::string_view());
}

}  // namespace ostrel
