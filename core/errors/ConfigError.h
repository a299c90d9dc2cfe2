#pragma once

#include <stdexcept>
#include <string>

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
};

}  // namespace ostrel
