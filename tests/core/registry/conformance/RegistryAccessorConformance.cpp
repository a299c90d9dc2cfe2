// The accessor operations every registry backend provides.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors/ConfigError.h"
#include "tests/core/registry/conformance/RegistryConformance.h"
#include "tests/support/RegistryContents.h"

namespace ostrel::testing {

namespace {

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// Opens a new accessor at each call. The tests hold it in a block of its own so that it is
// released before the store is examined through another accessor.
std::unique_ptr<RegistryAccessor> Writer(RegistryStore& store) {
  return store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
}

std::unique_ptr<RegistryAccessor> Reader(RegistryStore& store) {
  return store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
}

}  // namespace

// Opening or deleting a missing key reports false rather than throwing, for readers and writers
// alike.
TEST_P(RegistryAccessorConformance, MissingKeyDoesNotOpenAndReadingCreatesNothing) {
  {
    auto reader = Reader(Store());
    EXPECT_FALSE(reader->OpenKeyReadOnly(Key("Missing")));
    EXPECT_FALSE(reader->OpenKeyReadOnly(Key("Missing\\Below")));
  }
  {
    auto writer = Writer(Store());
    EXPECT_FALSE(writer->OpenKey(Key("Missing")));
    EXPECT_FALSE(writer->DeleteKey(Key("Missing")));
    // Committing makes a key created by mistake permanent, so the check below would find it;
    // without the commit a backend that rolls back would hide it.
    writer->Commit();
  }
  EXPECT_FALSE(KeyExists(Store(), Key("Missing")));
}

TEST_P(RegistryAccessorConformance, CreatedKeyIsFoundByEverySpellingOfItsPath) {
  const RegistryBackend& backend = Backend();
  {
    auto writer = Writer(Store());
    // One call names the whole path, and the missing parents have to be created along with the
    // leaf.
    ASSERT_TRUE(writer->CreateKey(Key("Parent\\Child" + backend.capitalBeyondAscii + "\\Leaf")));
    writer->Commit();
  }
  // Lower case throughout, including the letter beyond ASCII, so a backend that folds only A to Z
  // fails on this spelling.
  const std::string lowerLeaf = "parent\\child" + backend.smallBeyondAscii + "\\leaf";
  const std::vector<std::string> spellings = {
      Key("Parent\\Child" + backend.capitalBeyondAscii + "\\Leaf"),
      Key("Parent\\Child" + backend.capitalBeyondAscii + "\\Leaf\\"),  // trailing backslash
      Key("PARENT\\CHILD" + backend.capitalBeyondAscii + "\\LEAF"),
      Key(lowerLeaf),
      Key("Parent"),  // every parent was created with it
      Key("Parent\\Child" + backend.smallBeyondAscii),
  };
  auto reader = Reader(Store());
  for (const auto& path : spellings) EXPECT_TRUE(reader->OpenKeyReadOnly(path)) << path;
  // Leaf exists, but one level deeper. A lookup that matched the last name without its full path
  // would wrongly succeed.
  EXPECT_FALSE(reader->OpenKeyReadOnly(Key("Parent\\Leaf")));
}

TEST_P(RegistryAccessorConformance, CreatingAKeyThatExistsSucceedsAndKeepsItsContent) {
  PutValues(Store(), Key("Kept"), {StringValue("Name", "value")});
  {
    auto writer = Writer(Store());
    // Creating reports true for a key already there, even in other letter case. The value read
    // back below shows that it was neither emptied nor duplicated under the new spelling.
    EXPECT_TRUE(writer->CreateKey(Key("KEPT")));
    writer->Commit();
  }
  EXPECT_EQ(ReadValues(Store(), Key("Kept")),
            std::vector<StoredValue>{StringValue("Name", "value")});
}

TEST_P(RegistryAccessorConformance, ValuesKeepTheirTypeAndRawBytes) {
  // Lengths are passed explicitly because the data contain zero bytes: "one\0two\0\0" is 3 + 1 + 3
  // + 2 = 9 bytes. Types given as bare numbers, strings without a terminator and values without
  // data must all come back as stored, not normalised.
  const std::vector<StoredValue> values = {
      {"Text", RegType::String, std::string("c:\\windows\\notepad.exe\0", 23)},
      {"Expand", RegType::ExpandString, std::string("%SystemRoot%\\x\0", 15)},
      {"Binary", RegType::Binary, std::string("\x00\x01\xff\x00", 4)},
      {"Count", RegType::Dword, std::string("\x2a\x00\x00\x00", 4)},
      {"Many", RegType::MultiString, std::string("one\0two\0\0", 9)},
      {"Quad", 11, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {"Nothing", 0, std::string()},
      {"Unterminated", RegType::String, std::string("abc")},
      {"Empty", RegType::String, std::string()},
  };
  PutValues(Store(), Key("Types"), values);

  auto reader = Reader(Store());
  ASSERT_TRUE(reader->OpenKeyReadOnly(Key("Types")));
  for (const auto& value : values) {
    const auto info = reader->GetDataInfo(value.name);
    ASSERT_TRUE(info.has_value()) << value.name;
    EXPECT_EQ(info->type, value.type) << value.name;
    std::string expected = value.data;
    const std::string data = reader->ReadData(value.name);
    // Excuses exactly one added zero byte, on a non-empty string stored without one: "abc" may
    // return as "abc\0", and the expected size then becomes 4 instead of 3. Any other difference
    // still fails, as does a size that disagrees with the data.
    if (!Backend().keepsStringBytes && value.type == RegType::String && !expected.empty() &&
        expected.back() != '\0' && data == expected + '\0') {
      expected.push_back('\0');
    }
    EXPECT_EQ(info->size, expected.size()) << value.name;
    EXPECT_EQ(data, expected) << value.name;
  }
}

TEST_P(RegistryAccessorConformance, WriteStringStoresTheTextAndOneZeroByteCreatingTheKey) {
  const std::string path = Key("Written\\Deep");
  {
    auto writer = Writer(Store());
    // No key is opened or created first: WriteString takes the full path and makes the missing
    // keys itself. The empty name addresses the key's default value.
    writer->WriteString(path, "Plain", "c:\\x.exe");
    writer->WriteString(path, "", "default");
    writer->WriteString(path, "Blank", "");
    writer->Commit();
  }
  const std::vector<StoredValue> expected = {StringValue("Plain", "c:\\x.exe"),
                                             StringValue("", "default"), StringValue("Blank", "")};
  const auto stored = ReadValues(Store(), path);
  // Stops here if the key is missing, since the comparisons below dereference the optional.
  ASSERT_TRUE(stored.has_value());
  if (Backend().keepsCreationOrder) {
    EXPECT_THAT(*stored, ElementsAreArray(expected));
  } else {
    EXPECT_THAT(*stored, UnorderedElementsAreArray(expected));
  }
}

TEST_P(RegistryAccessorConformance, NamesMatchIgnoringCaseAndKeepTheCaseFirstWritten) {
  const RegistryBackend& backend = Backend();
  // The two names differ in the case of their ASCII letters and of the letter beyond ASCII, yet
  // have to meet in one value.
  const std::string capitalName = "Gr" + backend.capitalBeyondAscii + "n";
  const std::string smallName = "GR" + backend.smallBeyondAscii + "N";
  {
    auto writer = Writer(Store());
    writer->WriteString(Key("Case"), "Notepad", "first");
    writer->WriteString(Key("Case"), "NOTEPAD", "second");
    writer->WriteString(Key("CASE"), "notepad", "third");
    writer->WriteString(Key("Case"), capitalName, "one");
    writer->WriteString(Key("Case"), smallName, "two");
    writer->Commit();
  }
  const auto stored = ReadValues(Store(), Key("Case"));
  ASSERT_TRUE(stored.has_value());
  // Five writes leave two values: the data are those of the last write, the names those of the
  // first. "Notepad" thus ends with "third", although that write spelled both key and value
  // differently.
  EXPECT_THAT(*stored, UnorderedElementsAreArray(
                           {StringValue("Notepad", "third"), StringValue(capitalName, "two")}));

  auto reader = Reader(Store());
  ASSERT_TRUE(reader->OpenKeyReadOnly(Key("case")));
  // ReadData returns raw bytes, so the terminating zero is part of the result: "third" is 5
  // characters and 6 bytes.
  EXPECT_EQ(reader->ReadData("nOTEPAD"), std::string("third\0", 6));
  EXPECT_EQ(reader->ReadData(smallName), std::string("two\0", 4));
}

TEST_P(RegistryAccessorConformance, ValuesEnumerateInCreationOrderAndRewritingKeepsThePlace) {
  if (!Backend().keepsCreationOrder) GTEST_SKIP() << "this registry enumerates in another order";
  {
    auto writer = Writer(Store());
    for (const char* name : {"b", "a", "", "c"}) writer->WriteString(Key("Order"), name, name);
    // Rewrites "a" under another case. An implementation that deleted and reinserted the value
    // would move it to the end, or list it as "A".
    writer->WriteString(Key("Order"), "A", "again");
    writer->Commit();
  }
  auto reader = Reader(Store());
  ASSERT_TRUE(reader->OpenKeyReadOnly(Key("Order")));
  EXPECT_THAT(reader->GetValueNames(), ElementsAreArray({"b", "a", "", "c"}));
}

TEST_P(RegistryAccessorConformance, MissingValueHasNoInfoAndCannotBeRead) {
  PutValues(Store(), Key("Sparse"), {StringValue("There", "1")});
  auto reader = Reader(Store());
  ASSERT_TRUE(reader->OpenKeyReadOnly(Key("Sparse")));
  // Absence is an ordinary answer from GetDataInfo but an error from ReadData, so callers ask for
  // the info first when a value may be missing.
  EXPECT_FALSE(reader->GetDataInfo("Absent").has_value());
  EXPECT_THROW(reader->ReadData("Absent"), RegistryError);
  // The default value is not made up for a key that has none.
  EXPECT_FALSE(reader->GetDataInfo("").has_value());
}

TEST_P(RegistryAccessorConformance, DeleteKeyRemovesTheWholeTreeAndNothingBeside) {
  PutValues(Store(), Key("Tree"), {StringValue("top", "1")});
  PutValues(Store(), Key("Tree\\Branch\\Leaf"), {StringValue("deep", "2")});
  PutValues(Store(), Key("Tree\\Other"), {{"bin", RegType::Binary, "xy"}});
  // Shares the prefix "Tree" without being below it; deletion by bare path prefix, without the
  // separating backslash, would take this key too.
  PutValues(Store(), Key("TreeSibling"), {StringValue("beside", "3")});
  {
    auto writer = Writer(Store());
    EXPECT_TRUE(writer->DeleteKey(Key("TREE")));
    writer->Commit();
  }
  for (const char* gone : {"Tree", "Tree\\Branch", "Tree\\Branch\\Leaf", "Tree\\Other"}) {
    EXPECT_FALSE(KeyExists(Store(), Key(gone))) << gone;
  }
  EXPECT_EQ(ReadValues(Store(), Key("TreeSibling")),
            std::vector<StoredValue>{StringValue("beside", "3")});

  // A key made again after its deletion starts empty.
  PutKey(Store(), Key("Tree"));
  // An empty list means that the key exists without values, which differs from the empty optional
  // of a missing key. Old values or subkeys reappearing here would mean that the deletion had left
  // rows or nodes behind.
  EXPECT_EQ(ReadValues(Store(), Key("Tree")), std::vector<StoredValue>{});
  EXPECT_FALSE(KeyExists(Store(), Key("Tree\\Branch")));
}

TEST_P(RegistryAccessorConformance, DeleteValueRemovesThatValueAloneFromItsKey) {
  PutValues(Store(), Key("Product"),
            {StringValue("proxy", "h:1"), {"Count", RegType::Dword, std::string("\x01\0\0\0", 4)},
             StringValue("", "default")});
  // The subkey holds a value of the same name, which must survive because deletion does not
  // descend.
  PutValues(Store(), Key("Product\\applications"), {StringValue("proxy", "kept")});
  {
    auto writer = Writer(Store());
    // The current key stays current and shows the value gone.
    ASSERT_TRUE(writer->OpenKey(Key("Product")));
    EXPECT_EQ(writer->GetValueNames().size(), 3U);
    EXPECT_TRUE(writer->DeleteValue(Key("PRODUCT"), "PROXY"));  // letter case ignored
    EXPECT_FALSE(writer->GetDataInfo("proxy").has_value());
    EXPECT_EQ(writer->GetValueNames().size(), 2U);
    // Deleting what is not there reports false, whether the value, its key or a parent of the key
    // is missing. The commit that follows lets the last check prove that these calls created no
    // key.
    EXPECT_FALSE(writer->DeleteValue(Key("Product"), "proxy")) << "deleted already";
    EXPECT_FALSE(writer->DeleteValue(Key("Missing"), "proxy"));
    EXPECT_FALSE(writer->DeleteValue(Key("Product\\Missing\\Deeper"), "proxy"));
    writer->Commit();
  }
  EXPECT_THAT(*ReadValues(Store(), Key("Product")),
              UnorderedElementsAreArray(std::vector<StoredValue>{
                  {"Count", RegType::Dword, std::string("\x01\0\0\0", 4)},
                  StringValue("", "default")}));
  EXPECT_EQ(ReadValues(Store(), Key("Product\\applications")),
            std::vector<StoredValue>{StringValue("proxy", "kept")});
  EXPECT_FALSE(KeyExists(Store(), Key("Missing")));
}

TEST_P(RegistryAccessorConformance, DeleteValueOfAReaderFailsAndDeletesNothing) {
  PutValues(Store(), Key("Product"), {StringValue("proxy", "h:1")});
  {
    auto reader = Reader(Store());
    // A reader has to throw here rather than return false, since false already means that there
    // was nothing to delete. The "\r" in the expected text separates the message from the reason
    // that follows it.
    try {
      reader->DeleteValue(Key("Product"), "proxy");
      ADD_FAILURE() << "a reader deleted a value";
    } catch (const RegistryError& failure) {
      EXPECT_THAT(failure.what(), ::testing::StartsWith("Failed to delete value 'proxy'\r"));
    }
  }
  EXPECT_EQ(ReadValues(Store(), Key("Product")),
            std::vector<StoredValue>{StringValue("proxy", "h:1")});
}

TEST_P(RegistryAccessorConformance, CheckKeyWritableChangesNothingAndFailsForAReader) {
  PutValues(Store(), Key("Product\\applications"), {StringValue("A", "1")});
  {
    auto writer = Writer(Store());
    // Opened so that the test can see what the check does to the current key.
    ASSERT_TRUE(writer->OpenKey(Key("Product")));
    EXPECT_NO_THROW(writer->CheckKeyWritable(Key("Product\\applications")));
    // A missing key is judged by the key above it that exists.
    EXPECT_NO_THROW(writer->CheckKeyWritable(Key("Product\\Missing\\Deeper\\")));
    // CheckKeyWritable gives up the current key, so code that goes on reading or writing after it
    // has to open its key again.
    EXPECT_THROW(writer->GetValueNames(), RegistryError) << "the current key is closed";
  }
  // Checking a missing path must not create any part of it.
  EXPECT_FALSE(KeyExists(Store(), Key("Product\\Missing")));
  EXPECT_EQ(ReadValues(Store(), Key("Product\\applications")),
            std::vector<StoredValue>{StringValue("A", "1")});
  auto reader = Reader(Store());
  try {
    reader->CheckKeyWritable(Key("Product\\applications"));
    ADD_FAILURE() << "a reader may change the key";
  } catch (const RegistryError& failure) {
    EXPECT_THAT(failure.what(), ::testing::HasSubstr("applications was not opened for writing"));
  }
}

TEST_P(RegistryAccessorConformance, WriteDataGoesToTheCurrentKey) {
  // Serves as the control: data sent to a wrong key would show up here, as this key has to stay
  // empty.
  PutKey(Store(), Key("First"));
  PutKey(Store(), Key("Second"));
  {
    auto writer = Writer(Store());
    ASSERT_TRUE(writer->OpenKey(Key("Second")));
    // WriteData takes no path, unlike WriteString, and so depends on the OpenKey before it.
    writer->WriteData("n", RegType::Dword, std::string("\x01\x00\x00\x00", 4));
    writer->CloseKey();
    writer->Commit();
  }
  EXPECT_EQ(ReadValues(Store(), Key("First")), std::vector<StoredValue>{});
  EXPECT_EQ(ReadValues(Store(), Key("Second")),
            (std::vector<StoredValue>{{"n", RegType::Dword, std::string("\x01\x00\x00\x00", 4)}}));
}

TEST_P(RegistryAccessorConformance, CommittedChangesAreSeenByTheNextAccessor) {
  {
    auto writer = Writer(Store());
    writer->WriteString(Key("Seen"), "v", "1");
    writer->Commit();
  }
  // Reads through a new accessor after the writer is gone, so the value must come from the store
  // and not from the writer's own state.
  EXPECT_EQ(ReadValues(Store(), Key("Seen")), std::vector<StoredValue>{StringValue("v", "1")});
}

TEST_P(RegistryAccessorConformance, AccessorReleasedWithoutCommitUndoesEverything) {
  if (!Backend().rollsBack) GTEST_SKIP() << "this registry has no transactions";
  PutValues(Store(), Key("Old"), {StringValue("kept", "1")});
  {
    // The writer leaves its block without Commit, and its release has to undo a deletion, a new
    // key with a value and a new nested key together.
    auto writer = Writer(Store());
    ASSERT_TRUE(writer->DeleteKey(Key("Old")));
    writer->WriteString(Key("New"), "v", "1");
    ASSERT_TRUE(writer->CreateKey(Key("Other\\Below")));
  }
  EXPECT_EQ(ReadValues(Store(), Key("Old")), std::vector<StoredValue>{StringValue("kept", "1")});
  EXPECT_FALSE(KeyExists(Store(), Key("New")));
  // Checks the parent, which was created only as a by-product of "Other\\Below" and has to vanish
  // with it.
  EXPECT_FALSE(KeyExists(Store(), Key("Other")));

  // Adds a second value beside "kept", which the undone deletion above left in place; the final
  // check therefore expects both.
  PutValues(Store(), Key("Old"), {StringValue("value", "2")});
  {
    auto writer = Writer(Store());
    ASSERT_TRUE(writer->DeleteValue(Key("Old"), "value"));
  }
  EXPECT_THAT(*ReadValues(Store(), Key("Old")),
              UnorderedElementsAreArray({StringValue("kept", "1"), StringValue("value", "2")}));
}

}  // namespace ostrel::testing
