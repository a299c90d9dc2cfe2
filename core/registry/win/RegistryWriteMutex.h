#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

namespace ostrel::win {

// The machine-wide lock of the registry's writers: a named mutex that ostrel-config.exe's changes
// and the window's "Save to Registry", in any session, take in turn. The Windows registry has no
// transactions; without this a change that reads a key and writes it back would lose what
// another wrote in between.
//
// The mutex lies in a private namespace whose boundary holds the Administrators group, and only
// administrators and the system may open the namespace and the mutex: an ordinary user can
// neither make an object of that name first nor hold the lock. An object under the name that is
// no mutex, or whose owner is neither this user nor the administrators nor the system, is
// refused. Where the system has no private namespaces (Wine), the mutex lies in the global
// namespace, with the same checks.
//
// Held from this object's making to its end. The thread that holds it may take it again (a
// change made of several accessors does).
class RegistryWriteMutex {
 public:
  // How long a writer waits for the others: long enough for a queue of saves, each with its
  // one-second pause between deleting and creating the key.
  static constexpr std::chrono::milliseconds kWait{30000};

  // Takes the lock of the registry below HKEY_LOCAL_MACHINE\`baseKeyPath` (the whole machine's
  // for an empty path), waiting up to `wait`. Throws RegistryError saying what it waited for, or
  // what holds the name.
  explicit RegistryWriteMutex(const std::string& baseKeyPath,
                              std::chrono::milliseconds wait = kWait);
  ~RegistryWriteMutex();

  RegistryWriteMutex(const RegistryWriteMutex&) = delete;
  RegistryWriteMutex& operator=(const RegistryWriteMutex&) = delete;

  // Whether this system gives the lock its private namespace.
  static bool HasPrivateNamespace();

  // The mutex's full name for `baseKeyPath`: in the private namespace "OstrelAdmin\...",
  // else "Global\OstrelAdmin....".
  static std::string Name(const std::string& baseKeyPath);

 private:
  struct BoundaryDeleter {
    void operator()(HANDLE boundary) const { ::DeleteBoundaryDescriptor(boundary); }
  };
  struct NamespaceCloser {
    void operator()(HANDLE name) const { ::ClosePrivateNamespace(name, 0); }
  };
  struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
  };

  // Closed in this order: the mutex, its namespace, the namespace's boundary.
  std::unique_ptr<void, BoundaryDeleter> boundary_;
  std::unique_ptr<void, NamespaceCloser> namespace_;
  std::unique_ptr<void, HandleCloser> mutex_;  // held from the constructor's end
};

}  // namespace ostrel::win
