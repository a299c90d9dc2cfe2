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

// A read or a change of the registry that failed, its message whole: what failed ("Error reading
// from registry", "Could not delete old registry settings.", "Error writing to registry:" and
// the like), then after a CR the store's reason. The window shows a read failure as a warning,
// a failed change as an error; the command line prints both as they stand.
class RegistryReadError : public RegistryError {
 public:
  using RegistryError::RegistryError;
};

class RegistryWriteError : public RegistryError {
 public:
  using RegistryError::RegistryError;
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
