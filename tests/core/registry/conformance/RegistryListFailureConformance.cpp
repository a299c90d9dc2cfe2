// ReadRegistryList and WriteRegistryList when one operation of the store fails: the messages,
// the results, what the key holds afterwards, and that every accessor is released.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "tests/core/registry/conformance/RegistryConformance.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"

namespace ostrel::testing {

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;
using namespace std::chrono_literals;

constexpr auto kRoot = RegistryRoot::LocalMachine;
constexpr const char* kListKey = "Vantrel\\ostrel\\restrictions";

// What the key holds after a failed save.
enum class Left {
  Old,      // the old content, whole
  Nothing,  // the key is gone
  First,    // the new key with the first pair only
  New,      // the new content
};

struct SaveFailure {
  const char* title;
  StoreOp op;
  int nth;
  std::optional<std::string> message;  // thrown instead of the operation's own failure
  std::string shown;                   // the message the save shows; "<key>" stands for the path
  Left leftWithoutRollback;            // what a registry without transactions keeps
};

std::string WithKey(std::string text, const std::string& key) {
  const auto at = text.find("<key>");
  if (at != std::string::npos) text.replace(at, 5, key);
  return text;
}

void ExpectValues(const RegistryBackend& backend, const std::optional<std::vector<StoredValue>>& stored,
                  const std::vector<StoredValue>& expected) {
  ASSERT_TRUE(stored.has_value()) << "the key is missing";
  if (backend.keepsCreationOrder) {
    EXPECT_THAT(*stored, ElementsAreArray(expected));
  } else {
    EXPECT_THAT(*stored, UnorderedElementsAreArray(expected));
  }
}

}  // namespace

TEST_P(RegistryListFailureConformance, FailedSaveShowsItsMessageReturnsFalseAndReleasesTheAccessor) {
  const std::vector<SaveFailure> cases = {
      // The reason follows the message's own line: the store's, or which key was refused.
      {"registry cannot be opened", StoreOp::Open, 1, std::nullopt,
       "Could not delete old registry settings.\rInjected failure: the registry cannot be opened",
       Left::Old},
      {"existence test throws", StoreOp::OpenKey, 1, "key cannot be opened",
       "Could not delete old registry settings.\rkey cannot be opened", Left::Old},
      {"old key not deleted", StoreOp::DeleteKey, 1, std::nullopt,
       "Could not delete old registry settings.\rThe key HKEY_LOCAL_MACHINE<key> was not deleted", Left::Old},
      {"deletion throws", StoreOp::DeleteKey, 1, "the file is locked",
       "Could not delete old registry settings.\rthe file is locked", Left::Old},
      {"key not created", StoreOp::CreateKey, 1, std::nullopt,
       "Could not create registry key.\rThe key HKEY_LOCAL_MACHINE<key> was not created", Left::Nothing},
      {"creation throws", StoreOp::CreateKey, 1, "Permission denied",
       "Could not create registry key.\rPermission denied", Left::Nothing},
      {"second value not written", StoreOp::WriteString, 2, std::nullopt,
       "Error writing to registry:\rFailed to set data for 'B'", Left::First},
      {"key not opened for the second value", StoreOp::WriteString, 2,
       "Failed to create key <key>", "Error writing to registry:\rFailed to create key <key>",
       Left::First},
      {"first value not written", StoreOp::WriteString, 1, std::nullopt,
       "Error writing to registry:\rFailed to set data for 'A'", Left::Nothing},
      {"changes not committed", StoreOp::Commit, 1, "commit refused",
       "Error writing to registry:\rcommit refused", Left::New},
  };
  const std::vector<StoredValue> oldContent = {StringValue("Old1", "x"), StringValue("Old2", "y")};
  const StringList lines = {"A=1", "B=2", "C=3"};
  const std::string key = Key(kListKey);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    DeleteTree(Store(), key);
    PutValues(Store(), key, oldContent);

    FaultInjectingStore store(Store());
    store.FailOn(c.op, c.nth, c.message ? std::optional(WithKey(*c.message, key)) : std::nullopt);
    RecordingMessageDialog dialog;
    EXPECT_FALSE(SaveRegistryList(store, dialog, kRoot, key, lines, 0ms));

    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].text, WithKey(c.shown, key));
    EXPECT_EQ(dialog.shown[0].type, MsgType::Error);
    EXPECT_EQ(dialog.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(store.LiveAccessors(), 0);
    EXPECT_EQ(store.CountOf(StoreOp::Release), c.op == StoreOp::Open ? 0 : 1);
    if (c.op == StoreOp::WriteString) {
      EXPECT_EQ(store.CountOf(StoreOp::WriteString), c.nth) << "writing stops at the failure";
    }

    const Left left = Backend().rollsBack ? Left::Old : c.leftWithoutRollback;
    const auto stored = ReadValues(Store(), key);
    switch (left) {
      case Left::Old:
        ExpectValues(Backend(), stored, oldContent);
        break;
      case Left::Nothing:
        EXPECT_TRUE(!stored.has_value() || stored->empty());
        break;
      case Left::First:
        ExpectValues(Backend(), stored, {StringValue("A", "1")});
        break;
      case Left::New:
        ExpectValues(Backend(), stored,
                     {StringValue("A", "1"), StringValue("B", "2"), StringValue("C", "3")});
        break;
    }
  }
}

struct LoadFailure {
  const char* title;
  StoreOp op;
  int nth;
  std::optional<std::string> message;
  std::optional<std::string> shown;  // "Error reading from registry", its CR and the reason
  StringList expected;               // the lines afterwards
};

TEST_P(RegistryListFailureConformance, LoadFailureShowsItsWarningAndKeepsWhatWasDone) {
  // Creation order and name order agree, so the n-th read hits the same value everywhere.
  PutValues(Store(), Key(kListKey), {StringValue("A", "1"),
                                     {"B", RegType::Dword, std::string(4, '\0')},
                                     StringValue("C", "3"), StringValue("D", "4")});
  const StringList before = {"OLD=1"};
  const std::vector<LoadFailure> cases = {
      {"registry cannot be opened", StoreOp::Open, 1, std::nullopt,
       "Error reading from registry\rInjected failure: the registry cannot be opened", before},
      {"key cannot be opened", StoreOp::OpenKeyReadOnly, 1, std::nullopt, std::nullopt, before},
      {"names cannot be listed", StoreOp::GetValueNames, 1, std::nullopt,
       "Error reading from registry\rInjected failure: the value names cannot be listed", before},
      // The lines walked so far are done, the rest are still bare value names.
      {"second read fails", StoreOp::ReadData, 2, std::nullopt,
       "Error reading from registry\rInjected failure: the value 'C' cannot be read",
       {"A=1", "C", "D"}},
      {"type query throws", StoreOp::GetDataInfo, 3, "query failed",
       "Error reading from registry\rquery failed", {"A=1", "C", "D"}},
      // A value that cannot be queried counts as none of string type.
      {"type unknown", StoreOp::GetDataInfo, 1, std::nullopt, std::nullopt, {"C=3", "D=4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    FaultInjectingStore store(Store());
    store.FailOn(c.op, c.nth, c.message);
    RecordingMessageDialog dialog;
    StringList lines = before;
    LoadRegistryList(store, dialog, kRoot, Key(kListKey), lines);
    EXPECT_THAT(lines, ElementsAreArray(c.expected));
    if (c.shown) {
      ASSERT_EQ(dialog.shown.size(), 1u);
      EXPECT_EQ(dialog.shown[0].text, *c.shown);
      EXPECT_EQ(dialog.shown[0].type, MsgType::Warning);
      EXPECT_EQ(dialog.shown[0].buttons, MsgButtons::OkCancel);
    } else {
      EXPECT_THAT(dialog.shown, IsEmpty());
    }
    EXPECT_EQ(store.LiveAccessors(), 0);
  }
}

}  // namespace ostrel::testing
