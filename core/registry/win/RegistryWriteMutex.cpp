#include "core/registry/win/RegistryWriteMutex.h"

#include "core/errors/ConfigError.h"

namespace ostrel::win {

namespace {

std::string Seconds(std::chrono::milliseconds wait) {
  return std::to_string((wait.count() + 500) / 1000) + " seconds";
}

}  // namespace

std::string RegistryWriteMutex::Name(const std::string& baseKeyPath) {
  // Key names match with letter case ignored; a backslash would name a namespace.
  std::string name = "Global\\OstrelAdmin.RegistryWriters";
  std::string base;
  for (const char c : baseKeyPath) {
    if (c == '\\') {
      if (!base.empty() && base.back() != '/') base.push_back('/');
      continue;
    }
    base.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (!base.empty()) name += "." + base;
  if (name.size() >= MAX_PATH) name.resize(MAX_PATH - 1);
  return name;
}

RegistryWriteMutex::RegistryWriteMutex(const std::string& baseKeyPath,
                                       std::chrono::milliseconds wait) {
  const std::string name = Name(baseKeyPath);
  mutex_ = ::CreateMutexA(nullptr, FALSE, name.c_str());
  if (mutex_ == nullptr) mutex_ = ::OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
  if (mutex_ == nullptr) {
    throw RegistryError("Cannot take the registry's write lock " + name + " (error " +
                        std::to_string(::GetLastError()) + ")");
  }
  switch (::WaitForSingleObject(mutex_, static_cast<DWORD>(wait.count()))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder ended without giving it back; it is this one's now
      return;
    case WAIT_TIMEOUT:
      ::CloseHandle(mutex_);
      throw RegistryError("Another program is changing the registry and held its write lock " +
                          name + " for " + Seconds(wait) + " of waiting; try again when it is done");
    default: {
      const DWORD error = ::GetLastError();
      ::CloseHandle(mutex_);
      throw RegistryError("Cannot take the registry's write lock " + name + " (error " +
                          std::to_string(error) + ")");
    }
  }
}

RegistryWriteMutex::~RegistryWriteMutex() {
  ::ReleaseMutex(mutex_);
  ::CloseHandle(mutex_);
}

}  // namespace ostrel::win
