// ReadRegistryList and WriteRegistryList when one operation of the store fails: the messages,
// the results, what the key holds afterwards, and that every accessor is released.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "core/registry/KeySetAside.h"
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

struct SaveFailure {
  const char* title;
  StoreOp op;
  int nth;
  std::optional<std::string> message;  // thrown instead of the operation's own failure
  std::string shown;                   // the message the save shows; "<key>" stands for the path
  // What a registry without transactions shows instead, where it differs: it keeps the old key
  // aside, so that its first deletion is that of the key aside ("<aside>"), after every pair was
  // written.
  std::optional<std::string> shownWithoutRollback = std::nullopt;
};

// `text` with "<key>" standing for `key`, and "<aside>" for the key that keeps its old content
// during a save.
std::string WithKey(std::string text, const std::string& key) {
  for (const auto& [mark, path] :
       {std::pair<std::string, std::string>{"<key>", key}, {"<aside>", AsidePath(key)}}) {
    const auto at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), path);
  }
  return text;
}

void ExpectValues(const RegistryBackend& backend,
                  const std::optional<std::vector<StoredValue>>& stored,
                  const std::vector<StoredValue>& expected) {
  ASSERT_TRUE(stored.has_value()) << "the key is missing";
  if (backend.keepsCreationOrder) {
    EXPECT_THAT(*stored, ElementsAreArray(expected));
  } else {
    EXPECT_THAT(*stored, UnorderedElementsAreArray(expected));
  }
}

}  // namespace

TEST_P(RegistryListFailureConformance,
       FailedSaveShowsItsMessageReturnsFalseAndReleasesTheAccessor) {
  const std::vector<SaveFailure> cases = {
      // The reason follows the message's own line: the store's, or which key was refused.
      {"registry cannot be opened", StoreOp::Open, 1, std::nullopt,
       "Could not delete old registry settings.\rInjected failure: the registry cannot be opened"},
      {"existence test throws", StoreOp::OpenKey, 1, "key cannot be opened",
       "Could not delete old registry settings.\rkey cannot be opened"},
      {"old key not deleted", StoreOp::DeleteKey, 1, std::nullopt,
       "Could not delete old registry settings.\rThe key HKEY_LOCAL_MACHINE<key> was not deleted",
       "Error writing to registry:\rThe key HKEY_LOCAL_MACHINE<aside> was not deleted"},
      {"deletion throws", StoreOp::DeleteKey, 1, "the file is locked",
       "Could not delete old registry settings.\rthe file is locked",
       "Error writing to registry:\rthe file is locked"},
      {"key not created", StoreOp::CreateKey, 1, std::nullopt,
       "Could not create registry key.\rThe key HKEY_LOCAL_MACHINE<key> was not created"},
      {"creation throws", StoreOp::CreateKey, 1, "Permission denied",
       "Could not create registry key.\rPermission denied"},
      {"second value not written", StoreOp::WriteString, 2, std::nullopt,
       "Error writing to registry:\rFailed to set data for 'B'"},
      {"key not opened for the second value", StoreOp::WriteString, 2, "Failed to create key <key>",
       "Error writing to registry:\rFailed to create key <key>"},
      {"first value not written", StoreOp::WriteString, 1, std::nullopt,
       "Error writing to registry:\rFailed to set data for 'A'"},
      {"changes not committed", StoreOp::Commit, 1, "commit refused",
       "Error writing to registry:\rcommit refused"},
  };
  const std::vector<StoredValue> oldContent = {StringValue("Old1", "x"), StringValue("Old2", "y")};
  const StringList lines = {"A=1", "B=2", "C=3"};
  const std::string key = Key(kListKey);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // A registry without transactions moves the old key aside without asking first whether it
    // exists.
    if (!Backend().rollsBack && c.op == StoreOp::OpenKey) continue;
    DeleteTree(Store(), key);
    PutValues(Store(), key, oldContent);

    FaultInjectingStore store(Store());
    store.FailOn(c.op, c.nth, c.message ? std::optional(WithKey(*c.message, key)) : std::nullopt);
    RecordingMessageDialog dialog;
    EXPECT_FALSE(SaveRegistryList(store, dialog, kRoot, key, lines, 0ms));

    const std::string shown =
        !Backend().rollsBack && c.shownWithoutRollback ? *c.shownWithoutRollback : c.shown;
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].text, WithKey(shown, key));
    EXPECT_EQ(dialog.shown[0].type, MsgType::Error);
    EXPECT_EQ(dialog.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(store.LiveAccessors(), 0);
    EXPECT_EQ(store.CountOf(StoreOp::Release), c.op == StoreOp::Open ? 0 : 1);
    if (c.op == StoreOp::WriteString) {
      EXPECT_EQ(store.CountOf(StoreOp::WriteString), c.nth) << "writing stops at the failure";
    }
    // Rolled back, or put back from aside before the message was shown.
    ExpectValues(Backend(), ReadValues(Store(), key), oldContent);
  }
}

// Every operation of a save failing in turn, its first call, its second, and so on until the
// save no longer reaches the failing call: each time the key holds its old content whole, or
// the save succeeded and it holds the new one.
TEST_P(RegistryListFailureConformance, EveryFailureOfASaveLeavesTheOldContentOrTheNew) {
  const std::vector<StoredValue> oldContent = {StringValue("Old1", "x"), StringValue("Old2", "y"),
                                               StringValue("A", "old")};
  const std::vector<StoredValue> newContent = {StringValue("A", "1"), StringValue("B", "2"),
                                               StringValue("C", "3")};
  const StringList lines = {"A=1", "B=2", "C=3"};
  const std::string key = Key(kListKey);
  for (const StoreOp op : {StoreOp::Open, StoreOp::OpenKey, StoreOp::RenameKey, StoreOp::DeleteKey,
                           StoreOp::CreateKey, StoreOp::WriteString, StoreOp::Commit}) {
    for (const bool throws : {false, true}) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE(std::string(StoreOpName(op)) + " call " + std::to_string(nth) +
                     (throws ? " throws" : " fails"));
        DeleteTree(Store(), key);
        PutValues(Store(), key, oldContent);
        FaultInjectingStore store(Store());
        store.FailOn(op, nth, throws ? std::optional<std::string>("injected") : std::nullopt);
        RecordingMessageDialog dialog;
        const bool saved = SaveRegistryList(store, dialog, kRoot, key, lines, 0ms);
        EXPECT_EQ(store.LiveAccessors(), 0);
        // A fresh accessor of the real store, as the next program opens it.
        const auto stored = ReadValues(Store(), key);
        if (saved) {
          EXPECT_THAT(dialog.shown, IsEmpty());
          ExpectValues(Backend(), stored, newContent);
        } else {
          EXPECT_EQ(dialog.shown.size(), 1u);
          ExpectValues(Backend(), stored, oldContent);
        }
        if (store.CountOf(op) < nth) {
          EXPECT_TRUE(saved) << "nothing failed";
          break;
        }
      }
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
  PutValues(Store(), Key(kListKey),
            {StringValue("A", "1"),
             {"B", RegType::Dword, std::string(4, '\0')},
             StringValue("C", "3"),
             StringValue("D", "4")});
  const StringList before = {"OLD=1"};
  const std::vector<LoadFailure> cases = {
      {"registry cannot be opened", StoreOp::Open, 1, std::nullopt,
       "Error reading from registry\rInjected failure: the registry cannot be opened", before},
      {"key cannot be opened", StoreOp::OpenKeyReadOnly, 1, std::nullopt, std::nullopt, before},
      {"names cannot be listed", StoreOp::GetValueNames, 1, std::nullopt,
       "Error reading from registry\rInjected failure: the value names cannot be listed", before},
      // The lines walked so far are done, the rest are still bare value names.
      {"second read fails",
       StoreOp::ReadData,
       2,
       std::nullopt,
       "Error reading from registry\rInjected failure: the value 'C' cannot be read",
       {"A=1", "C", "D"}},
      {"type query throws",
       StoreOp::GetDataInfo,
       3,
       "query failed",
       "Error reading from registry\rquery failed",
       {"A=1", "C", "D"}},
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
