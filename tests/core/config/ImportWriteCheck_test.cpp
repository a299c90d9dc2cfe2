// The check of diff --writable over a real store: it opens the registry for writing and asks
// each key that an import would change for write access, writes nothing, and fails as the
// import would.
#include "core/config/ImportWriteCheck.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/StoredConfiguration.h"
#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryList.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// NEW is not among the stored applications, so a plan for this file changes that data set and
// leaves the proxy alone.
const std::string kChangesApplications =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
    "\"NEW\"=\"1\"\r\n";
// The stored proxy is h:1, so h:2 is a change, made in the product's own key and not in a data
// set's key below it.
const std::string kChangesTheProxy =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel]\r\n\"proxy\"=\"h:2\"\r\n";

class ImportWriteCheckTest : public ::testing::Test {
 protected:
  // Both kinds of setting start with a known value, so that a test can tell an import that changes
  // something from one that repeats what is stored.
  void SetUp() override {
    WriteRegistryList(registry.Store(), RegistryRoot::LocalMachine, kApplicationsKeyPath,
                      {"OLD=1"}, 0ms);
    WriteProxySetting(registry.Store(), "h:1");
  }

  // Planning reads the plain store, not the fault-injecting one, so its reads are neither counted
  // nor hit by a fault meant for the check. The notes are dropped.
  ImportPlan Plan(const std::string& file) {
    std::istringstream in(file);
    return PlanImport(registry.Store(), "-", in, [](const std::string&) {});
  }

  // The configuration is as SetUp() stored it.
  void ExpectUnchanged() {
    StringList lines;
    ReadRegistryList(registry.Store(), RegistryRoot::LocalMachine, kApplicationsKeyPath, lines);
    EXPECT_EQ(lines, StringList{"OLD=1"});
    EXPECT_EQ(ReadProxyValue(registry.Store()), "h:1");
  }

  TestRegistryStore registry;
};

// The keys of a plan follow from its changes, not from the sections in the file: the third file
// names the product key, but its h:1 equals the stored proxy, so no key is asked.
TEST_F(ImportWriteCheckTest, AsksEachKeyThatTheImportChangesAndWritesNothing) {
  const struct {
    const char* what;
    std::string file;
    std::vector<std::string> keys;  // asked for write access, in order
  } cases[] = {
      {"a data set", kChangesApplications, {kApplicationsKeyPath}},
      {"the proxy value", kChangesTheProxy, {kProductKeyPath}},
      {"nothing: the registry is not even opened for writing",
       "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel]\r\n\"proxy\"=\"h:1\"\r\n",
       {}},
      {"a key to be made", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\"
                           "restrictions]\r\n\"GAMES\"=\"OFF\"\r\n",
       {kRestrictionsKeyPath}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new wrapper for each case starts with no recorded calls, so the counts below belong to
    // this check alone.
    FaultInjectingStore store(registry.Store());
    CheckImportWritable(store, Plan(c.file));
    std::vector<std::string> asked;
    for (const StoreCall& call : store.Calls()) {
      if (call.op == StoreOp::CheckKeyWritable) asked.push_back(call.argument);
    }
    EXPECT_EQ(asked, c.keys);
    // A plan with changes opens the store once; one without must return before opening it, or diff
    // --writable would demand write access for an import that has nothing to write.
    EXPECT_EQ(store.CountOf(StoreOp::Open), c.keys.empty() ? 0 : 1);
    EXPECT_EQ(store.CountOf(StoreOp::Commit), 0);
    EXPECT_EQ(store.LiveAccessors(), 0);
    ExpectUnchanged();
    StringList restrictions;
    ReadRegistryList(registry.Store(), RegistryRoot::LocalMachine, kRestrictionsKeyPath,
                     restrictions);
    EXPECT_TRUE(restrictions.empty()) << "the missing key is not made";
  }
}

// The message has two parts joined by a carriage return: the general failure of writing, then the
// reason that the store gave.
TEST_F(ImportWriteCheckTest, FailsAsTheImportWouldWithTheStoresReason) {
  const struct {
    StoreOp op;
    std::string message;
  } cases[] = {
      {StoreOp::Open, "Error writing to registry:\rInjected failure: the registry cannot be opened"},
      {StoreOp::CheckKeyWritable,
       std::string("Error writing to registry:\rInjected failure: the key ") +
           kApplicationsKeyPath + " cannot be changed"},
  };
  // One plan serves both cases, since a check that fails leaves the store as it was when the plan
  // was made.
  const ImportPlan plan = Plan(kChangesApplications);
  for (const auto& c : cases) {
    SCOPED_TRACE(StoreOpName(c.op));
    FaultInjectingStore store(registry.Store());
    store.FailOn(c.op);
    try {
      CheckImportWritable(store, plan);
      // Reached only when the check returns normally. An exception of another type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "no failure reported";
    } catch (const RegistryWriteError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
    // When the key is refused the registry is already open, so the accessor has to be released
    // while the exception passes through.
    EXPECT_EQ(store.LiveAccessors(), 0);
    ExpectUnchanged();
  }
}

}  // namespace
}  // namespace ostrel::testing
