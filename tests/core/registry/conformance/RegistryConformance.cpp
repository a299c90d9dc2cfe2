/*
 * Shared fixture code gives each test a new store and turns relative key names into full paths
 * below the backend's root.
 */
#include "tests/core/registry/conformance/RegistryConformance.h"

namespace ostrel::testing {

std::string BackendTestName(const ::testing::TestParamInfo<RegistryBackend>& info) {
  return info.param.name;
}

void PrintTo(const RegistryBackend& backend, std::ostream* out) { *out << backend.name; }

void RegistryConformanceTest::SetUp() {
  store_ = Backend().makeStore();
  ASSERT_NE(store_, nullptr);
}

void RegistryConformanceTest::TearDown() {
  // TearDown runs even when SetUp failed, so the store may be null here.
  if (store_ && Backend().cleanUp) Backend().cleanUp(*store_);
  store_.reset();
}

std::string RegistryConformanceTest::Key(std::string_view relative) const {
  std::string path = Backend().testRoot;
  path += '\\';
  path += relative;
  return path;
}

}  // namespace ostrel::testing
