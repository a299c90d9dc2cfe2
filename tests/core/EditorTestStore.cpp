/*
 * Puts one store interface over the platform's backend, a Windows registry key or a temporary
 * SQLite store, with Impl hiding which.
 */
#include "tests/core/EditorTestStore.h"

#ifdef _WIN32
#include "core/win/WinRegistryStore.h"
#include "tests/win/TestRegistryKey.h"
#else
#include "tests/support/TempSqliteStore.h"
#endif

namespace ostrel::testing {

#ifdef _WIN32

struct EditorTestStore::Impl {
  TestRegistryKey key;
  // Declared after key, whose path it takes, so it is destroyed first.
  WinRegistryStore store{key.Path()};
  // The reference is to the member, so it ends with this Impl.
  RegistryStore& Store() { return store; }
};

bool EditorTestStore::KeepsCreationOrder() { return false; }

#else

struct EditorTestStore::Impl {
  TempSqliteStore registry;
  RegistryStore& Store() { return registry.Store(); }
};

bool EditorTestStore::KeepsCreationOrder() { return true; }

#endif

EditorTestStore::EditorTestStore() : impl_(std::make_unique<Impl>()) {}
EditorTestStore::~EditorTestStore() = default;

RegistryStore& EditorTestStore::Store() { return impl_->Store(); }

}  // namespace ostrel::testing
