#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "core/text/win/WideText.h"

namespace ostrel::win {

// One open registry key, closed with RegCloseKey exactly once: when the handle is reset,
// replaced or destroyed. Moving hands the key over; the moved-from handle holds nothing.
class KeyHandle {
 public:
  KeyHandle() = default;
  ~KeyHandle() { Reset(); }
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  KeyHandle(KeyHandle&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  KeyHandle& operator=(KeyHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

  void Reset() {
    if (key_ != nullptr) {
      ::RegCloseKey(key_);
      key_ = nullptr;
    }
  }

  // Opens `subKey` (the program's UTF-8 text) below `parent` with `access`. Returns the registry's
  // result code; on success this handle holds the key, otherwise it holds nothing.
  LONG Open(HKEY parent, const std::string& subKey, REGSAM access) {
    Reset();
    HKEY key = nullptr;
    const LONG result = ::RegOpenKeyExW(parent, WideFromUtf8(subKey).c_str(), 0, access, &key);
    if (result == ERROR_SUCCESS) key_ = key;
    return result;
  }

  // Opens `subKey` below `parent`, creating it and every missing parent as non-volatile keys.
  LONG Create(HKEY parent, const std::string& subKey, REGSAM access) {
    Reset();
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG result =
        ::RegCreateKeyExW(parent, WideFromUtf8(subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          access, nullptr, &key, &disposition);
    if (result == ERROR_SUCCESS) key_ = key;
    return result;
  }

 private:
  HKEY key_ = nullptr;
};

}  // namespace ostrel::win
