#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace ostrel {

// A failure of registry or file work; what() is the text shown to the user.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistryError : public ConfigError {
 public:
  using ConfigError::ConfigError;
};

class FileError : public ConfigError {
 public:
  using ConfigError::ConfigError;
  // A failure whose cause the system named: what() is `message` alone, as the window shows it;
  // Reason() is the cause (such as "No such file or directory"), for who can show more.
  FileError(const std::string& message, std::string reason)
      : ConfigError(message), reason_(std::move(reason)) {}

  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace ostrel
