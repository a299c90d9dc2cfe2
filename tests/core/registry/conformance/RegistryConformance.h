#pragma once

// The registry store's conformance suite: the accessor operations and the registry operations
// built on them (ReadRegistryList, WriteRegistryList, RemoveRegistryKey, ReadProxySetting,
// WriteProxySetting), run against any backend. A backend's runner describes the backend and
// instantiates the suite:
//
//   #include "tests/core/registry/conformance/RegistryConformance.h"
//
//   namespace ostrel::testing {
//   RegistryBackend SqliteBackend() { ... }
//   OSTREL_INSTANTIATE_REGISTRY_CONFORMANCE(Sqlite, ::testing::Values(SqliteBackend()));
//   }  // namespace ostrel::testing
//
// and links the library ostrel_registry_conformance (an object library, so that every test in it
// is linked in) together with GTest::gtest_main.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/registry/RegistryAccessor.h"

namespace ostrel::testing {

// What the suite needs to know of a backend.
struct RegistryBackend {
  // Names the instantiation in test names: letters, digits and underscores only.
  std::string name;

  // A store in which nothing exists below `testRoot` (and, when `mayUseProductKey`, no product
  // key "\SOFTWARE\Vantrel\ostrel"). Called once for every test; the store lives until the
  // test's end. A store of its own (a temporary file) is simply empty.
  std::function<std::unique_ptr<RegistryStore>()> makeStore;

  // Called at every test's end, before the store goes away, to remove what the test left behind
  // (for a shared registry: delete `testRoot` and the product key). May be empty.
  std::function<void(RegistryStore&)> cleanUp;

  // The key under HKEY_LOCAL_MACHINE that the tests work below, with a leading backslash and
  // no trailing one (e.g. "\SOFTWARE\OstrelAdminTests"); "" when the whole store is the test's.
  std::string testRoot;

  // The proxy tests have to use the product key "\SOFTWARE\Vantrel\ostrel\" itself. False skips
  // them, for a registry that must not be touched there.
  bool mayUseProductKey = true;

  // Everything done through an accessor released without Commit() is undone, and a failed save
  // leaves the key's old content whole through that. Without it, each change shows as it is
  // made, as in the Windows registry, and a failed save puts the old content back from the key
  // it kept aside.
  bool rollsBack = false;

  // Values enumerate in the order they were created. Without it the suite compares value lists
  // without regard to order (Wine enumerates in name order).
  bool keepsCreationOrder = true;

  // String data come back byte for byte as written. Without it, a REG_SZ value written without
  // its terminating zero byte may come back with one (a registry that converts strings to and
  // from another form, as the Windows registry's ANSI functions did).
  bool keepsStringBytes = true;

  // A capital and its small letter beyond ASCII in the program's text (UTF-8), which names must
  // match with letter case ignored.
  std::string capitalBeyondAscii = "\xC3\x84";  // A with diaeresis, UTF-8
  std::string smallBeyondAscii = "\xC3\xA4";
};

// "name" of the backend, for INSTANTIATE_TEST_SUITE_P.
std::string BackendTestName(const ::testing::TestParamInfo<RegistryBackend>& info);

// Shows a backend by its name in test output.
void PrintTo(const RegistryBackend& backend, std::ostream* out);

// The fixture every suite below shares: a fresh store per test, and key paths below testRoot.
class RegistryConformanceTest : public ::testing::TestWithParam<RegistryBackend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  const RegistryBackend& Backend() const { return GetParam(); }
  RegistryStore& Store() { return *store_; }
  // `relative` (no leading backslash) below the backend's testRoot, with a leading backslash.
  std::string Key(std::string_view relative) const;

 private:
  std::unique_ptr<RegistryStore> store_;
};

// The accessor operations: keys, values, names, types, trees.
class RegistryAccessorConformance : public RegistryConformanceTest {};
// ReadRegistryList and WriteRegistryList over the real store.
class RegistryListConformance : public RegistryConformanceTest {};
// ReadRegistryList and WriteRegistryList when a chosen operation of the store fails.
class RegistryListFailureConformance : public RegistryConformanceTest {};
// RemoveRegistryKey, ReadProxySetting and WriteProxySetting.
class RegistryKeyAndProxyConformance : public RegistryConformanceTest {};

}  // namespace ostrel::testing

// Instantiates every conformance suite for the backends `generator` yields, e.g.
// ::testing::Values(MyBackend()). Use it inside namespace ostrel::testing.
#define OSTREL_INSTANTIATE_REGISTRY_CONFORMANCE(prefix, generator)            \
  INSTANTIATE_TEST_SUITE_P(prefix, RegistryAccessorConformance, generator,    \
                           ::ostrel::testing::BackendTestName);               \
  INSTANTIATE_TEST_SUITE_P(prefix, RegistryListConformance, generator,        \
                           ::ostrel::testing::BackendTestName);               \
  INSTANTIATE_TEST_SUITE_P(prefix, RegistryListFailureConformance, generator, \
                           ::ostrel::testing::BackendTestName);               \
  INSTANTIATE_TEST_SUITE_P(prefix, RegistryKeyAndProxyConformance, generator, \
                           ::ostrel::testing::BackendTestName)
