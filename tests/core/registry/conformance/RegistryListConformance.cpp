// Loading and saving a data set's key through ReadRegistryList and WriteRegistryList.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

// Checks how a list of "name=value" lines is loaded from a registry key and saved to one, for each
// backend the parameterised suites are instantiated with. The tests seed the store directly, call
// LoadRegistryList or SaveRegistryList, then compare the lines, the dialog's messages and the
// key's content. Order is compared only where the backend keeps creation order; elsewhere just the
// set of values counts. The last two tests wrap the store in a FaultInjectingStore with no fault
// set, using it purely as a recorder of calls and their times, and expect one of two call
// sequences depending on when changes show.
constexpr auto kRoot = RegistryRoot::LocalMachine;
constexpr const char* kListKey = "Vantrel\\ostrel\\applications";

}  // namespace

TEST_P(RegistryListConformance, LoadingAMissingKeyLeavesTheLinesAloneAndShowsNothing) {
  RecordingMessageDialog dialog;
  StringList lines = {"KEEP=1", "PLAIN"};
  LoadRegistryList(Store(), dialog, kRoot, Key(kListKey), lines);
  EXPECT_THAT(lines, ElementsAreArray({"KEEP=1", "PLAIN"}));
  EXPECT_THAT(dialog.shown, IsEmpty());
  // Loading must not create the key on the way: the next load would find an empty key and clear
  // the lines, where a missing one leaves them alone.
  EXPECT_FALSE(KeyExists(Store(), Key(kListKey)));
}

TEST_P(RegistryListConformance, LoadingTurnsStringValuesIntoUpperCasedLinesAndDropsTheRest) {
  const RegistryBackend& backend = Backend();
  // Names in creation order are also in name order, so any backend enumerates them alike.
  PutValues(
      Store(), Key(kListKey),
      {
          {"a_Count", RegType::Dword, std::string("\x03\x00\x00\x00", 4)},
          StringValue("b_Notepad", "c:\\windows\\notepad.exe"),
          {"c_Expand", RegType::ExpandString, std::string("%SystemRoot%\\x.exe\0", 19)},
          {"d_Binary", RegType::Binary, "data"},
          StringValue("e_Empty", ""),
          {"f_NoData", RegType::String, ""},
          {"g_Inner", RegType::String, std::string("ab\0cd\0", 6)},
          StringValue("h_Accent" + backend.smallBeyondAscii, "caf" + backend.smallBeyondAscii),
          {"i_Multi", RegType::MultiString, std::string("x\0y\0\0", 5)},
          StringValue("j_Eq", "a=b"),
      });
  RecordingMessageDialog dialog;
  // This line must be gone afterwards: a load replaces the lines and does not append to them.
  StringList lines = {"OLD=1"};
  LoadRegistryList(Store(), dialog, kRoot, Key(kListKey), lines);
  // Seven of the ten values come back; the Dword, the Binary and the MultiString are dropped. An
  // ExpandString counts as a string, but %SystemRoot% is only upper-cased, not expanded. The data
  // ends at its first NUL, so "ab\0cd\0" gives AB, and a value of zero bytes, without even a
  // terminator, still gives its line with nothing after the "=".
  EXPECT_THAT(lines, ElementsAreArray(std::vector<std::string>{
                         "B_NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE",
                         "C_EXPAND=%SYSTEMROOT%\\X.EXE",
                         "E_EMPTY=",
                         "F_NODATA=",
                         "G_INNER=AB",
                         // Letters beyond ASCII are left as they are.
                         "H_ACCENT" + backend.smallBeyondAscii + "=CAF" + backend.smallBeyondAscii,
                         "J_EQ=A=B",
                     }));
  EXPECT_THAT(dialog.shown, IsEmpty());
}

TEST_P(RegistryListConformance, LoadingKeepsTheRegistryOrderWithTheDefaultValue) {
  PutValues(Store(), Key(kListKey),
            {StringValue("Notepad", "c:\\windows\\notepad.exe"),
             {"Count", RegType::Dword, std::string(4, '\0')},
             StringValue("", "x")});
  RecordingMessageDialog dialog;
  StringList lines;
  LoadRegistryList(Store(), dialog, kRoot, Key(kListKey), lines);
  // The default value has an empty name, so its line begins with "=". The Dword between the two
  // strings leaves no gap and does not disturb their order.
  const std::vector<std::string> expected = {"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "=X"};
  if (Backend().keepsCreationOrder) {
    EXPECT_THAT(lines, ElementsAreArray(expected));
  } else {
    EXPECT_THAT(lines, UnorderedElementsAreArray(expected));
  }
}

TEST_P(RegistryListConformance, LoadingAnEmptyKeyEmptiesTheLines) {
  // A key without values, unlike a missing key, is a list that was read successfully and has no
  // lines, so the old ones go.
  PutKey(Store(), Key(kListKey));
  RecordingMessageDialog dialog;
  StringList lines = {"OLD=1"};
  LoadRegistryList(Store(), dialog, kRoot, Key(kListKey), lines);
  EXPECT_THAT(lines, IsEmpty());
  EXPECT_THAT(dialog.shown, IsEmpty());
}

// One save: the lines handed in and the complete content the key must then have. Keeping the
// expected values in creation order lets one table serve both kinds of backend.
struct SaveCase {
  const char* title;
  StringList lines;
  std::vector<StoredValue> stored;  // in creation order
};

TEST_P(RegistryListConformance, SavingWritesEveryPairAsAStringValue) {
  // Both spellings must name the same value. In the case that uses them, the capital spelling
  // comes first with 1 and the small one second with 2, and a single value remains, with the first
  // spelling and the value 1.
  const std::string capital = Backend().capitalBeyondAscii;
  const std::string small = Backend().smallBeyondAscii;
  const std::vector<SaveCase> cases = {
      {"pairs in list order",
       {"B=2", "A=1", "C=c:\\x.exe"},
       {StringValue("B", "2"), StringValue("A", "1"), StringValue("C", "c:\\x.exe")}},
      // The second line writes the first line's value under its own name, which is the same value.
      {"names differing in case", {"A=1", "a=2"}, {StringValue("A", "1")}},
      {"names differing in case beyond ASCII",
       {"X" + capital + "=1", "x" + small + "=2"},
       {StringValue("X" + capital, "1")}},
      // A line without "=" and one beginning with "=" both name the default value; it takes the
      // value of the first line that begins with "=".
      {"default value", {"PLAIN", "=X", "=Y"}, {StringValue("", "X")}},
      {"line without = alone", {"PLAIN"}, {StringValue("", "")}},
      {"value holding =", {"K=V=W"}, {StringValue("K", "V=W")}},
      {"empty value", {"E="}, {StringValue("E", "")}},
      {"no lines", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Old content of every kind goes: values not in the list, and subkeys.
    PutValues(Store(), Key(kListKey), {StringValue("Stale", "1"), StringValue("B", "old")});
    // The subkey makes a deletion that handles only the key's own values fall short.
    PutValues(Store(), Key(std::string(kListKey) + "\\Sub"), {StringValue("s", "1")});

    RecordingMessageDialog dialog;
    EXPECT_TRUE(SaveRegistryList(Store(), dialog, kRoot, Key(kListKey), c.lines, 0ms));
    EXPECT_THAT(dialog.shown, IsEmpty());

    // An empty optional means no key, an empty vector a key without values; the "no lines" case
    // depends on the difference. The assertion also guards the dereferences below, and as it
    // leaves the whole test, the later cases do not run after it fails.
    const auto stored = ReadValues(Store(), Key(kListKey));
    ASSERT_TRUE(stored.has_value()) << "the key exists after a save, even an empty one";
    if (Backend().keepsCreationOrder) {
      EXPECT_THAT(*stored, ElementsAreArray(c.stored));
    } else {
      EXPECT_THAT(*stored, UnorderedElementsAreArray(c.stored));
    }
    EXPECT_FALSE(KeyExists(Store(), Key(std::string(kListKey) + "\\Sub")));
  }
}

TEST_P(RegistryListConformance, SavedListLoadsBackUpperCased) {
  RecordingMessageDialog dialog;
  // Saving keeps the letters as given, so the upper case expected below comes from the load alone
  // and the round trip does not return the same lines.
  const StringList saved = {"notepad=c:\\windows\\notepad.exe", "CALC=calc.exe"};
  ASSERT_TRUE(SaveRegistryList(Store(), dialog, kRoot, Key(kListKey), saved, 0ms));
  StringList loaded;
  LoadRegistryList(Store(), dialog, kRoot, Key(kListKey), loaded);
  const std::vector<std::string> expected = {"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "CALC=CALC.EXE"};
  if (Backend().keepsCreationOrder) {
    EXPECT_THAT(loaded, ElementsAreArray(expected));
  } else {
    EXPECT_THAT(loaded, UnorderedElementsAreArray(expected));
  }
  EXPECT_THAT(dialog.shown, IsEmpty());
}

// Where each step shows as it is made, the wait lies between deleting and creating the key. Where
// the save shows only at its commit, all at once, it comes before the write lock is taken, so
// that the others do not wait through it.
TEST_P(RegistryListConformance, SaveWaitsBetweenDeletingAndCreatingInOneAccessor) {
  PutValues(Store(), Key(kListKey), {StringValue("Old", "1")});
  FaultInjectingStore store(Store());
  RecordingMessageDialog dialog;
  constexpr auto wait = 60ms;
  // Taken before the save so that a wait made ahead of the first store call can be measured too.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveRegistryList(store, dialog, kRoot, Key(kListKey), {"A=1", "B=2"}, wait));
  // The branch below trusts the wrapper's answer, so it must first agree with what the backend
  // says of itself.
  EXPECT_EQ(store.ChangesShowAtCommit(), Backend().rollsBack);

  const auto& calls = store.Calls();
  if (store.ChangesShowAtCommit()) {
    // A single Open and Release enclose the deletion, the creation and both writes, so one commit
    // covers them all.
    EXPECT_THAT(
        store.Ops(),
        ElementsAreArray({StoreOp::Open, StoreOp::OpenKey, StoreOp::CloseKey, StoreOp::DeleteKey,
                          StoreOp::CreateKey, StoreOp::WriteString, StoreOp::WriteString,
                          StoreOp::CloseKey, StoreOp::Commit, StoreOp::Release}));
    EXPECT_GE(calls[0].at - start, wait) << "the wait comes before the lock is taken";
    // Positions count from the Open at 0, which puts the two writes at 5 and 6.
    EXPECT_EQ(calls[5].name, "A");
    EXPECT_EQ(calls[5].argument, Key(kListKey));
    EXPECT_EQ(calls[6].name, "B");
    return;
  }
  // The old key goes aside rather than away, and only once every pair is written.
  EXPECT_THAT(store.Ops(),
              ElementsAreArray({StoreOp::Open, StoreOp::RenameKey, StoreOp::CreateKey,
                                StoreOp::WriteString, StoreOp::WriteString, StoreOp::CloseKey,
                                StoreOp::Commit, StoreOp::DeleteKey, StoreOp::Release}));
  EXPECT_EQ(calls[1].argument, Key(kListKey));
  const std::string aside = AsidePath(Key(kListKey));
  // The rename is given only the new last component, not a path: what follows the final backslash
  // of the aside path.
  EXPECT_EQ(calls[1].name, aside.substr(aside.rfind('\\') + 1));
  EXPECT_GE(calls[2].at - calls[1].at, wait) << "the wait lies between the delete and the create";
  EXPECT_EQ(calls[3].name, "A");
  EXPECT_EQ(calls[3].argument, Key(kListKey));
  EXPECT_EQ(calls[4].name, "B");
  // The key aside is deleted by its full path, after the commit at position 6.
  EXPECT_EQ(calls[7].argument, aside);
  // Read through the real store, not the recorder: nothing may be left aside once the save has
  // succeeded.
  EXPECT_EQ(ReadValues(Store(), aside), std::nullopt);
}

TEST_P(RegistryListConformance, SavingAMissingKeyWaitsAndCreatesIt) {
  // The list key is deliberately not seeded here.
  FaultInjectingStore store(Store());
  RecordingMessageDialog dialog;
  constexpr auto wait = 30ms;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveRegistryList(store, dialog, kRoot, Key(kListKey), {"A=1"}, wait));
  const auto& calls = store.Calls();
  if (store.ChangesShowAtCommit()) {
    EXPECT_THAT(store.Ops(),
                ElementsAreArray({StoreOp::Open, StoreOp::OpenKey, StoreOp::CloseKey,
                                  StoreOp::DeleteKey, StoreOp::CreateKey, StoreOp::WriteString,
                                  StoreOp::CloseKey, StoreOp::Commit, StoreOp::Release}))
        << "the deletion finds nothing to delete";
    EXPECT_GE(calls[0].at - start, wait);
  } else {
    // Nothing to move aside: an empty key aside stands for the missing one until the end.
    EXPECT_THAT(store.Ops(),
                ElementsAreArray({StoreOp::Open, StoreOp::RenameKey, StoreOp::OpenKey,
                                  StoreOp::CloseKey, StoreOp::CreateKey, StoreOp::CreateKey,
                                  StoreOp::WriteString, StoreOp::CloseKey, StoreOp::Commit,
                                  StoreOp::DeleteKey, StoreOp::Release}));
    EXPECT_EQ(calls[4].argument, AsidePath(Key(kListKey)));
    // There are two creations: position 4 makes the key aside, position 5 the list key itself. The
    // wait must lie between them, just as it follows the rename when there is an old key. Only a
    // lower bound is checked, since a sleep may last longer than asked.
    EXPECT_GE(calls[5].at - calls[4].at, wait);
  }
  EXPECT_EQ(ReadValues(Store(), Key(kListKey)), std::vector<StoredValue>{StringValue("A", "1")});
  // The empty key aside was only a placeholder and must be gone as well.
  EXPECT_EQ(ReadValues(Store(), AsidePath(Key(kListKey))), std::nullopt);
}

}  // namespace ostrel::testing
