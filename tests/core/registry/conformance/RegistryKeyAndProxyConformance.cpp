// RemoveRegistryKey and the product's proxy value.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/ConfigError.h"
#include "core/pairs/DataSets.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryKeyRemoval.h"
#include "tests/core/registry/conformance/RegistryConformance.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RegistryContents.h"

namespace ostrel::testing {

namespace {

using ::testing::HasSubstr;

constexpr const char* kProductKey = "\\SOFTWARE\\Vantrel\\ostrel";

}  // namespace

TEST_P(RegistryKeyAndProxyConformance, RemovingAKeyRemovesItsTreeOnly) {
  PutValues(Store(), Key("Product\\restrictions"), {StringValue("A", "1")});
  PutValues(Store(), Key("Product\\restrictions\\Sub\\Deeper"), {StringValue("B", "2")});
  PutValues(Store(), Key("Product\\applications"), {StringValue("C", "3")});
  // Spelled in capitals to show that removal finds the key whatever its letter case.
  RemoveRegistryKey(Store(), Key("Product\\RESTRICTIONS"));
  EXPECT_FALSE(KeyExists(Store(), Key("Product\\restrictions")));
  EXPECT_FALSE(KeyExists(Store(), Key("Product\\restrictions\\Sub")));
  EXPECT_TRUE(KeyExists(Store(), Key("Product")));
  EXPECT_EQ(ReadValues(Store(), Key("Product\\applications")),
            std::vector<StoredValue>{StringValue("C", "3")});
}

TEST_P(RegistryKeyAndProxyConformance, RemovingAMissingKeyIsNoFailureAndCreatesNothing) {
  EXPECT_NO_THROW(RemoveRegistryKey(Store(), Key("Product\\restrictions")));
  // Looks at the parent, since opening the path for writing could have created it on the way to
  // the missing key.
  EXPECT_FALSE(KeyExists(Store(), Key("Product")));
}

TEST_P(RegistryKeyAndProxyConformance, KeyThatStaysFailsTheRemovalWithAReason) {
  PutValues(Store(), Key("Product\\restrictions"), {StringValue("A", "1")});
  // Wraps the real store, so the injected fault affects calls made through `store` while checks
  // through Store() still see the true content.
  FaultInjectingStore store(Store());
  store.FailOn(StoreOp::DeleteKey);
  try {
    RemoveRegistryKey(store, Key("Product\\restrictions"));
    ADD_FAILURE() << "no failure reported";
  } catch (const RegistryError& failure) {
    EXPECT_THAT(failure.what(), HasSubstr("restrictions"));
  }
  // The accessor must be released on the failure path too; one left alive would show here as a
  // count above 0.
  EXPECT_EQ(store.LiveAccessors(), 0);
  EXPECT_TRUE(KeyExists(Store(), Key("Product\\restrictions")));
}

TEST_P(RegistryKeyAndProxyConformance, ProxyValueIsReadAsWritten) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  EXPECT_EQ(ReadProxySetting(Store()), "") << "no product key yet";

  // The empty text follows a non-empty one, so a write that ignored "" would leave "noproxy"
  // behind and fail.
  const std::vector<std::string> texts = {"proxy.example:8080", "noproxy", "", "Mixed Case:1"};
  for (const auto& text : texts) {
    WriteProxySetting(Store(), text);
    EXPECT_EQ(ReadProxySetting(Store()), text);
    // Stored as a string value even when empty: present, with its one zero byte.
    auto values = ReadValues(Store(), kProductKey);
    ASSERT_TRUE(values.has_value());
    // Compares the whole list, so rewriting must replace the one value rather than add another.
    EXPECT_EQ(*values, std::vector<StoredValue>{StringValue("proxy", text)});
  }
}

TEST_P(RegistryKeyAndProxyConformance, ProxyWriteLeavesTheRestOfTheProductKeyAlone) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  PutValues(Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  PutValues(Store(), kProductKey, {StringValue("Other", "x")});
  WriteProxySetting(Store(), "host:1");
  EXPECT_EQ(ReadValues(Store(), kApplicationsKeyPath),
            std::vector<StoredValue>{StringValue("A", "1")});
  auto values = ReadValues(Store(), kProductKey);
  ASSERT_TRUE(values.has_value());
  EXPECT_THAT(*values, ::testing::UnorderedElementsAre(StringValue("Other", "x"),
                                                       StringValue("proxy", "host:1")));
}

// A value as stored and the text that ReadProxySetting makes of it; the title labels the case in
// failure output.
struct ProxyRead {
  const char* title;
  StoredValue stored;
  std::string read;
};

TEST_P(RegistryKeyAndProxyConformance, OnlyAStringProxyValueIsRead) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  // Expandable strings come back with their percent signs, not expanded, and text ends at the
  // first zero byte: the 8 bytes "h:4\0junk" read as "h:4". The binary case holds readable text,
  // which shows that the type decides and not the content.
  const std::vector<ProxyRead> cases = {
      {"string", StringValue("proxy", "h:1"), "h:1"},
      {"name in another case", StringValue("PROXY", "h:2"), "h:2"},
      {"expandable string", {"proxy", RegType::ExpandString, std::string("%H%:3\0", 6)}, "%H%:3"},
      {"text after a zero byte", {"proxy", RegType::String, std::string("h:4\0junk", 8)}, "h:4"},
      {"no data", {"proxy", RegType::String, ""}, ""},
      {"number", {"proxy", RegType::Dword, std::string("\x01\x00\x00\x00", 4)}, ""},
      {"binary", {"proxy", RegType::Binary, "h:5"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Starts over for each case. Names keep the case first written, so without this "PROXY" would
    // be stored under the earlier "proxy" and its case would test nothing.
    DeleteTree(Store(), kProductKey);
    PutValues(Store(), kProductKey, {c.stored});
    EXPECT_EQ(ReadProxySetting(Store()), c.read);
  }
}

TEST_P(RegistryKeyAndProxyConformance, ProxyReadNeverFails) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  // A readable value is in place, so the empty results below can come only from the injected
  // failures and not from a missing setting.
  PutValues(Store(), kProductKey, {StringValue("proxy", "h:1")});
  for (const StoreOp op :
       {StoreOp::Open, StoreOp::OpenKeyReadOnly, StoreOp::GetDataInfo, StoreOp::ReadData}) {
    SCOPED_TRACE(StoreOpName(op));
    FaultInjectingStore store(Store());
    store.FailOn(op, 1, "injected");
    EXPECT_EQ(ReadProxySetting(store), "");
    EXPECT_EQ(store.LiveAccessors(), 0);
  }
}

TEST_P(RegistryKeyAndProxyConformance, ProxyRemovalTakesTheValueAloneAndAMissingOneIsNoFailure) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  EXPECT_NO_THROW(RemoveProxySetting(Store())) << "no product key";
  EXPECT_FALSE(KeyExists(Store(), kProductKey));
  // ReadProxyValue tells a missing value (nullopt) from a stored empty one (""), a difference that
  // ReadProxySetting hides by returning "" for both.
  EXPECT_EQ(ReadProxyValue(Store()), std::nullopt);

  PutValues(Store(), kProductKey, {StringValue("Other", "x")});
  EXPECT_EQ(ReadProxyValue(Store()), std::nullopt) << "a product key without the value";
  EXPECT_NO_THROW(RemoveProxySetting(Store()));

  // The empty text is included because it is still a stored value: it has to be found, removed and
  // then reported as missing.
  for (const std::string text : {"h:1", ""}) {
    WriteProxySetting(Store(), text);
    EXPECT_EQ(ReadProxyValue(Store()), text);
    RemoveProxySetting(Store());
    EXPECT_EQ(ReadProxyValue(Store()), std::nullopt);
    // Read as the product reads it: no value, the same as an empty one.
    EXPECT_EQ(ReadProxySetting(Store()), "");
    // The key itself and its other value outlive the removal.
    EXPECT_EQ(ReadValues(Store(), kProductKey), std::vector<StoredValue>{StringValue("Other", "x")});
  }
}

// A failing store operation and the complete message expected for it, used by both the write and
// the removal tests.
struct ProxyWriteFailure {
  StoreOp op;
  std::string message;
};

TEST_P(RegistryKeyAndProxyConformance, ProxyWriteFailsWithTheRegistryTexts) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  // Failing to open the store is reported with the same text as failing to create the key; the
  // injected reason after "\r" sets the two apart.
  const std::string createFailed = std::string("Failed to create key ") + kProductKeyPath;
  // The store's reason, where it gives one, follows the text on a line of its own.
  const std::vector<ProxyWriteFailure> cases = {
      {StoreOp::Open, createFailed + "\rInjected failure: the registry cannot be opened"},
      {StoreOp::CreateKey, createFailed},
      {StoreOp::WriteString, "Failed to set data for 'proxy'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StoreOpName(c.op));
    FaultInjectingStore store(Store());
    store.FailOn(c.op);
    try {
      WriteProxySetting(store, "host:1");
      ADD_FAILURE() << "no failure reported";
    } catch (const RegistryError& failure) {
      // Compares the whole message, so where the store gives no reason, a dangling "\r" or any
      // added text would fail.
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
    EXPECT_EQ(store.LiveAccessors(), 0);
    // Reads through the real store: none of these failures may leave "host:1" behind, and later
    // cases rely on that.
    EXPECT_EQ(ReadProxySetting(Store()), "");
  }
}

TEST_P(RegistryKeyAndProxyConformance, ProxyRemovalFailsWithItsTextAndTheStoresReason) {
  if (!Backend().mayUseProductKey) GTEST_SKIP() << "the product key is not to be touched";
  const std::string deleteFailed = "Failed to delete value 'proxy'";
  const std::vector<ProxyWriteFailure> cases = {
      {StoreOp::Open, deleteFailed + "\rInjected failure: the registry cannot be opened"},
      {StoreOp::DeleteValue, deleteFailed},
      {StoreOp::Commit, deleteFailed + "\rInjected failure: the changes cannot be committed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StoreOpName(c.op));
    // Written anew in each round through the real store, so that there is something to remove and
    // the injected fault cannot hit this write.
    WriteProxySetting(Store(), "host:1");
    FaultInjectingStore store(Store());
    store.FailOn(c.op);
    try {
      RemoveProxySetting(store);
      ADD_FAILURE() << "no failure reported";
    } catch (const RegistryError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
    EXPECT_EQ(store.LiveAccessors(), 0);
    // Where each step shows as it is made, a failed commit comes after the removal.
    if (Backend().rollsBack || c.op != StoreOp::Commit) {
      // With rollback the value survives a failed commit; a failed open or delete leaves it in
      // place on any backend. The remaining combination, a failed commit without rollback, is left
      // unchecked.
      EXPECT_EQ(ReadProxyValue(Store()), "host:1");
    }
  }
}

}  // namespace ostrel::testing
