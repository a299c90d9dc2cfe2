#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace ostrel::win {

// The machine-wide lock of the registry's writers: a named mutex in the global namespace, so
// that ostrel-config.exe's changes and the window's "Save to Registry", in any session, change
// the registry one after the other. The Windows registry has no transactions; without this a
// change that reads a key and writes it back would lose what another wrote in between.
//
// Held from this object's making to its end. The thread that holds it may take it again (a
// change made of several accessors does).
class RegistryWriteMutex {
 public:
  // How long a writer waits for the others: long enough for a queue of saves, each with its
  // one-second pause between deleting and creating the key.
  static constexpr std::chrono::milliseconds kWait{30000};

  // Takes the lock of the registry below HKEY_LOCAL_MACHINE\`baseKeyPath` (the whole machine's
  // for an empty path), waiting up to `wait`. Throws RegistryError saying what it waited for.
  explicit RegistryWriteMutex(const std::string& baseKeyPath,
                              std::chrono::milliseconds wait = kWait);
  ~RegistryWriteMutex();

  RegistryWriteMutex(const RegistryWriteMutex&) = delete;
  RegistryWriteMutex& operator=(const RegistryWriteMutex&) = delete;

  // The mutex's name for `baseKeyPath`.
  static std::string Name(const std::string& baseKeyPath);

 private:
  HANDLE mutex_ = nullptr;
};

}  // namespace ostrel::win
