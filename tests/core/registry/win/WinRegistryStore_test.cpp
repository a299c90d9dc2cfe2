// What only the Windows backend has: the registry view it works in, the path forms the registry
// functions see, the program's UTF-8 text on its way to the registry's UTF-16 and back, and the
// inputs that must never reach the registry functions as they are.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "core/errors/ConfigError.h"
#include "core/errors/SystemReason.h"
#include "core/pairs/DataSets.h"
#include "core/pairs/PairOps.h"
#include "core/registry/KeySetAside.h"
#include "core/registry/RegistryList.h"
#include "core/registry/win/RegistryReason.h"
#include "core/registry/win/RegistryWriteMutex.h"
#include "core/registry/win/WinRegistryStore.h"
#include "core/text/win/WideText.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/win/TestRegistryKey.h"

namespace ostrel::testing {
namespace {

using namespace std::string_literals;

class WinRegistryStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<RegistryAccessor> Writer() {
    return store_.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  }
  std::unique_ptr<RegistryAccessor> Reader() {
    return store_.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  }
  std::string ReadString(std::string_view path, std::string_view name) {
    auto reader = Reader();
    if (!reader->OpenKeyReadOnly(path)) return "<no key>";
    return reader->ReadData(name);
  }

  TestRegistryKey key_;
  WinRegistryStore store_{key_.Path()};
};

// An object of another kind that a program made under the writers' lock's name is refused with
// a message that says so, and stops nothing once it is gone. Where the lock has its private
// namespace, which only administrators may use, nobody else can make one there.
TEST_F(WinRegistryStoreTest, AnObjectOfAnotherKindUnderTheLocksNameIsRefused) {
  if (win::RegistryWriteMutex::HasPrivateNamespace()) {
    GTEST_SKIP() << "the lock's namespace admits only administrators";
  }
  const std::string name = win::RegistryWriteMutex::Name(key_.Path());
  HANDLE squatter = ::CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  ASSERT_NE(squatter, nullptr);
  try {
    Writer();
    ADD_FAILURE() << "a save took the lock of an event";
  } catch (const RegistryError& failure) {
    EXPECT_THAT(failure.what(), ::testing::HasSubstr("The registry's write lock " + name +
                                                     " is refused: another program holds an "
                                                     "object of another kind under its name"));
  }
  ::CloseHandle(squatter);
  EXPECT_NO_THROW(Writer());
}

TEST_F(WinRegistryStoreTest, KeysLieInThe32BitViewOfTheRegistry) {
  Writer()->WriteString("\\SOFTWARE\\Vantrel\\ostrel\\applications", "NOTEPAD", "C:\\N.EXE");
  const std::string path = key_.Path() + "\\SOFTWARE\\Vantrel\\ostrel\\applications";
  EXPECT_TRUE(RawKeyExists(path, /*view32=*/true));
  EXPECT_FALSE(RawKeyExists(path, /*view32=*/false));
}

TEST_F(WinRegistryStoreTest, DeletingAKeyLeavesTheOtherViewAlone) {
  // The same path in the 64-bit view, which a deletion outside the 32-bit view would hit.
  const std::string path64 = key_.Path() + "\\K";
  ASSERT_TRUE(RawCreateKey(path64 + "\\Sub", /*view32=*/false));
  auto writer = Writer();
  writer->WriteString("\\K\\Sub", "A", "1");
  EXPECT_TRUE(writer->DeleteKey("\\K"));
  EXPECT_FALSE(RawKeyExists(key_.Path() + "\\K", /*view32=*/true));
  EXPECT_TRUE(RawKeyExists(path64 + "\\Sub", /*view32=*/false));
  RawDeleteTree(key_.Path(), /*view32=*/false);
}

TEST_F(WinRegistryStoreTest, ChangesStayWithoutCommit) {
  // The registry has no transactions: what an accessor did is there as soon as it did it.
  {
    auto writer = Writer();
    writer->WriteString("\\K", "A", "1");
    ASSERT_TRUE(writer->CreateKey("\\K\\Sub"));
    EXPECT_EQ(ReadString("\\K", "A"), "1"s + '\0');
  }
  EXPECT_EQ(ReadString("\\K", "A"), "1"s + '\0');
  EXPECT_TRUE(RawKeyExists(key_.Path() + "\\K\\Sub"));
}

TEST_F(WinRegistryStoreTest, LeadingAndTrailingBackslashesNameTheSameKey) {
  Writer()->WriteString("\\SOFTWARE\\Vantrel\\ostrel\\", "proxy", "host:8080");
  for (const char* path : {"\\SOFTWARE\\Vantrel\\ostrel\\", "\\SOFTWARE\\Vantrel\\ostrel",
                           "SOFTWARE\\Vantrel\\ostrel", "SOFTWARE\\Vantrel\\ostrel\\"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadString(path, "proxy"), "host:8080"s + '\0');
  }
}

TEST_F(WinRegistryStoreTest, TextIsStoredAsItsUtf16AndReadBackAsUtf8) {
  std::string ascii;
  std::wstring wideAscii;
  for (int c = 1; c < 128; ++c) {
    ascii.push_back(static_cast<char>(c));
    wideAscii.push_back(static_cast<wchar_t>(c));
  }
  const struct {
    const char* what;
    std::string name;
    std::string value;
    std::wstring wideName;
    std::wstring wideValue;
  } cases[] = {
      {"ASCII", "ASCII", ascii, L"ASCII", wideAscii},
      {"Western", "N\xC3\xA9\xC3\x89\xC3\xBF",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC",
       L"N\u00E9\u00C9\u00FF", L"Gr\u00FC\u00DFe \u20AC"},
      {"Cyrillic", "\xD0\x9F\xD0\xA0\xD0\x9E\xD0\x93", "C:\\\xD1\x80\xD1\x83\xD1\x81.exe",
       L"\u041F\u0420\u041E\u0413", L"C:\\\u0440\u0443\u0441.exe"},
      {"CJK", "\xE4\xB8\xAD\xE6\x96\x87", "\xE6\xB5\x8B\xE8\xAF\x95", L"\u4E2D\u6587",
       L"\u6D4B\u8BD5"},
      {"an emoji", "\xF0\x9F\x98\x80",
       "a\xF0\x9F\x98\x80"
       "b",
       L"\xD83D\xDE00",
       L"a\xD83D\xDE00"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Writer()->WriteString("\\K", c.name, c.value);
    const auto raw = RawValues(key_.Path() + "\\K");
    ASSERT_TRUE(raw.has_value());
    ASSERT_EQ(raw->count(c.wideName), 1u);
    EXPECT_EQ(raw->at(c.wideName), (RawValue{REG_SZ, Utf16Data(c.wideValue)}));
    EXPECT_EQ(ReadString("\\K", c.name), c.value + '\0');
  }
  auto reader = Reader();
  ASSERT_TRUE(reader->OpenKeyReadOnly("\\K"));
  std::vector<std::string> names = reader->GetValueNames();
  std::vector<std::string> expected;
  for (const auto& c : cases) expected.push_back(c.name);
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(WinRegistryStoreTest, UnitsWithoutTheirPairComeBackAsTheyWere) {
  // Another program may store UTF-16 units that are no part of a surrogate pair, in names and
  // in data: read as the program reads a key and written again from that text, they are the
  // same units.
  const std::wstring name = L"N\xD800x\xDFFF";
  const std::wstring value =
      L"a\xDC00"
      L"b\xD83D";
  ASSERT_TRUE(RawSetValue(key_.Path() + "\\From", name, {REG_SZ, Utf16Data(value)}));
  std::vector<std::pair<std::string, std::string>> read;
  {
    auto reader = Reader();
    ASSERT_TRUE(reader->OpenKeyReadOnly("\\From"));
    std::vector<std::string> unread;
    reader->ReadValues([](std::uint32_t) { return true; },
                       [&](const ValueView& v) { read.emplace_back(v.name, v.data); }, unread);
  }
  ASSERT_EQ(read.size(), 1u);
  ASSERT_FALSE(read[0].second.empty());
  EXPECT_EQ(read[0].second.back(), '\0');
  read[0].second.pop_back();
  Writer()->WriteString("\\To", read[0].first, read[0].second);
  const auto raw = RawValues(key_.Path() + "\\To");
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(*raw, (std::map<std::wstring, RawValue>{{name, {REG_SZ, Utf16Data(value)}}}));
}

TEST_F(WinRegistryStoreTest, ValuesOfEverySizeAreReadWhole) {
  // Around the first read's buffer, and far beyond it.
  auto writer = Writer();
  ASSERT_TRUE(writer->CreateKey("\\K"));
  ASSERT_TRUE(writer->OpenKey("\\K"));
  for (const std::size_t size : {0u, 1u, 255u, 256u, 257u, 70000u}) {
    for (const std::uint32_t type : {RegType::Binary, RegType::String}) {
      SCOPED_TRACE(std::to_string(size) + " bytes of type " + std::to_string(type));
      std::string data(size, 'x');
      for (std::size_t i = 0; i < size; i += 7) data[i] = static_cast<char>('a' + i % 26);
      if (type == RegType::String && size > 0) data.back() = '\0';
      writer->WriteData("V", type, data);
      EXPECT_EQ(writer->ReadData("V"), data);
      const auto info = writer->GetDataInfo("V");
      ASSERT_TRUE(info.has_value());
      EXPECT_EQ(info->size, size);
    }
  }
}

TEST_F(WinRegistryStoreTest, ValuesAreReadWithTheirDataInOnePass) {
  // Data around the first read's buffer and beyond it, a long name, and values of a type that is
  // not asked for, which are passed over.
  struct Value {
    std::string name;
    std::uint32_t type;
    std::string data;
  };
  std::vector<Value> values;
  for (const std::size_t size : {0u, 1u, 257u, 65536u, 70000u}) {
    std::string data(size, 'x');
    for (std::size_t i = 0; i < size; i += 7) data[i] = static_cast<char>('a' + i % 26);
    values.push_back({"B" + std::to_string(size), RegType::Binary, data});
    // The registry ends string data with a zero byte.
    if (size > 0) data.back() = '\0';
    values.push_back({"S" + std::to_string(size), RegType::String, data});
  }
  values.push_back({std::string(3000, 'n'), RegType::ExpandString, "long"s + '\0'});
  {
    auto writer = Writer();
    ASSERT_TRUE(writer->CreateKey("\\K"));
    ASSERT_TRUE(writer->OpenKey("\\K"));
    for (const Value& v : values) writer->WriteData(v.name, v.type, v.data);
  }
  auto reader = Reader();
  ASSERT_TRUE(reader->OpenKeyReadOnly("\\K"));
  std::vector<std::string> seen;
  std::vector<std::string> unread;
  reader->ReadValues(
      [](std::uint32_t type) { return type != RegType::Binary; },
      [&](const ValueView& value) {
        const auto expected = std::find_if(values.begin(), values.end(),
                                           [&](const Value& v) { return v.name == value.name; });
        ASSERT_NE(expected, values.end()) << value.name;
        EXPECT_EQ(value.type, expected->type) << value.name;
        EXPECT_TRUE(value.data == expected->data) << value.name << ": " << value.data.size();
        seen.emplace_back(value.name);
      },
      unread);
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_TRUE(unread.empty());
}

TEST_F(WinRegistryStoreTest, WritesGoOnWhenAnotherProgramDeletedTheKeyMeanwhile) {
  // A save keeps the key it writes to open between values.
  auto writer = Writer();
  writer->WriteString("\\K", "A", "1");
  RawDeleteTree(key_.Path() + "\\K", /*view32=*/true);
  ASSERT_FALSE(RawKeyExists(key_.Path() + "\\K"));
  writer->WriteString("\\K", "B", "2");
  EXPECT_EQ(ReadString("\\K", "B"), "2"s + '\0');
  // A deletion through the accessor itself, then a write: the key is made again.
  EXPECT_TRUE(writer->DeleteKey("\\K"));
  writer->WriteString("\\K", "C", "3");
  EXPECT_EQ(ReadString("\\K", "C"), "3"s + '\0');
  auto reader = Reader();
  ASSERT_TRUE(reader->OpenKeyReadOnly("\\K"));
  EXPECT_EQ(reader->GetValueNames(), std::vector<std::string>{"C"});
}

TEST_F(WinRegistryStoreTest, LongNamesAreListedWhole) {
  // Longer than any first guess of a name buffer, in letters that take one byte each.
  const std::string longName(3000, 'n');
  const std::string shortName = "s";
  auto writer = Writer();
  writer->WriteString("\\K", shortName, "1");
  writer->WriteString("\\K", longName, "2");
  ASSERT_TRUE(writer->CreateKey("\\K\\" + std::string(200, 'k')));
  auto reader = Reader();
  ASSERT_TRUE(reader->OpenKeyReadOnly("\\K"));
  std::vector<std::string> names = reader->GetValueNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{longName, shortName}));
  EXPECT_TRUE(writer->DeleteKey("\\K"));
  EXPECT_FALSE(reader->OpenKeyReadOnly("\\K"));
}

TEST_F(WinRegistryStoreTest, AZeroByteNeverCutsANameOrPathShort) {
  auto writer = Writer();
  ASSERT_TRUE(writer->CreateKey("\\K"));
  EXPECT_THROW(writer->WriteString("\\K", "A\0B"s, "1"), RegistryError);
  EXPECT_THROW(writer->WriteString("\\K\0X"s, "A", "1"), RegistryError);
  EXPECT_FALSE(writer->CreateKey("\\K\0X"s));
  EXPECT_FALSE(writer->DeleteKey("\\K\0X"s));
  ASSERT_TRUE(writer->OpenKey("\\K"));
  EXPECT_THROW(writer->WriteData("A\0B"s, 1, "1"s + '\0'), RegistryError);
  EXPECT_EQ(writer->GetDataInfo("A\0B"s), std::nullopt);
  EXPECT_TRUE(writer->GetValueNames().empty());
  EXPECT_TRUE(writer->OpenKeyReadOnly("\\K"));
}

TEST_F(WinRegistryStoreTest, DeletingTheRootItselfIsRefused) {
  auto writer = Writer();
  writer->WriteString("\\K", "A", "1");
  for (const char* path : {"", "\\", "\\\\", "\\\\\\"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(writer->DeleteKey(path));
    EXPECT_EQ(ReadString("\\K", "A"), "1"s + '\0');
  }
}

TEST_F(WinRegistryStoreTest, FailureTextsNameThePathAndTheValueAsPassedInAndTheSystemsReason) {
  auto reader = Reader();
  try {
    reader->WriteString("\\SOFTWARE\\X", "proxy", "h");
    FAIL() << "a read accessor wrote";
  } catch (const RegistryError& e) {
    EXPECT_EQ(e.what(),
              "Failed to create key \\SOFTWARE\\X\r" + win::RegistryReason(ERROR_ACCESS_DENIED));
  }
  auto writer = Writer();
  try {
    writer->WriteData("proxy", 1, "h");
    FAIL() << "wrote without a current key";
  } catch (const RegistryError& e) {
    EXPECT_EQ(e.what(), "Failed to set data for 'proxy'\r" + SystemReason(ERROR_INVALID_HANDLE));
  }
  EXPECT_FALSE(RawKeyExists(key_.Path() + "\\SOFTWARE\\X"));
}

// Under a volatile key the registry creates only volatile keys, and refuses the stable ones that
// a save makes; a name beyond the registry's length is refused too. Each failure names the key
// by its root and path, quotes the name shortened, and gives the registry's own reason.
TEST_F(WinRegistryStoreTest, RefusedChangesSayWhyInTheSystemsWords) {
  HKEY volatileKey = nullptr;
  const std::wstring volatilePath = win::WideFromUtf8(key_.Path() + "\\SOFTWARE\\Vantrel");
  ASSERT_EQ(
      ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, volatilePath.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &volatileKey, nullptr),
      ERROR_SUCCESS);
  ::RegCloseKey(volatileKey);
  const std::string mustBeVolatile = win::RegistryReason(ERROR_CHILD_MUST_BE_VOLATILE);
  const std::string longName(17000, 'N');
  const struct {
    const char* what;
    std::function<void(RegistryAccessor&)> change;
    std::string firstLine;
  } cases[] = {
      {"a key below the volatile one",
       [](RegistryAccessor& w) { w.CreateKey("\\SOFTWARE\\Vantrel\\ostrel\\applications"); },
       "The key HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications was not created: " +
           mustBeVolatile},
      {"a value in a key below the volatile one",
       [](RegistryAccessor& w) { w.WriteString("\\SOFTWARE\\Vantrel\\ostrel\\", "proxy", "h"); },
       "Failed to create key \\SOFTWARE\\Vantrel\\ostrel\\"},
      {"a name longer than the registry keeps",
       [&longName](RegistryAccessor& w) { w.WriteString("\\K", longName, "v"); },
       "Failed to set data for '" + std::string(60, 'N') + "\xE2\x80\xA6 (17000 characters)'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto writer = Writer();
    try {
      c.change(*writer);
      FAIL() << "the registry took it";
    } catch (const RegistryError& e) {
      const std::string text = e.what();
      const std::string firstLine = text.substr(0, text.find('\r'));
      EXPECT_EQ(firstLine, c.firstLine);
      if (firstLine.starts_with("Failed to create key")) {
        EXPECT_EQ(text, firstLine + "\r" + mustBeVolatile);
      } else if (firstLine.starts_with("Failed to set data")) {
        // Whatever the registry's code, its text follows on the second line.
        ASSERT_NE(text.find('\r'), std::string::npos);
        const std::string reason = text.substr(text.find('\r') + 1);
        EXPECT_FALSE(reason.empty());
        EXPECT_FALSE(reason.starts_with("Error ")) << reason;
      }
    }
  }
}

// A save that cannot write every pair, and a save cut off: the data set's key keeps its old
// lines or gets the new ones, never fewer, once any program has opened the registry again.
class WinRegistrySaveTest : public WinRegistryStoreTest {
 protected:
  static constexpr const char* kKey = kApplicationsKeyPath;

  void StoreOld() {
    auto writer = Writer();
    writer->WriteString(kKey, "OLD1", "1");
    writer->WriteString(kKey, "OLD2", "2");
  }
  // The lines a reader loads, sorted; "<no key>" when the key is missing.
  StringList Load() {
    RecordingMessageDialog dialog;
    StringList lines{"<no key>"};
    LoadRegistryList(store_, dialog, RegistryRoot::LocalMachine, kKey, lines);
    EXPECT_TRUE(dialog.shown.empty());
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  bool AsideExists() { return RawKeyExists(key_.Path() + AsidePath(kKey)); }
};

TEST_F(WinRegistrySaveTest, APairTheRegistryCannotHoldFailsTheSaveBeforeTheKeyIsTouched) {
  const std::string tooLong(17000, 'N');
  const struct {
    const char* what;
    std::string line;
    std::string shown;
  } cases[] = {
      {"a name beyond 16383 characters", tooLong + "=X",
       "Error writing to registry:\rFailed to set data for '" + std::string(60, 'N') +
           "\xE2\x80\xA6 (17000 characters)" +
           "'\rThe name is 17000 characters long; the registry takes at most 16383."},
      {"a zero character in a value", "NUL=A"s + '\0' + "B",
       "Error writing to registry:\rFailed to set data for 'NUL'\rThe value holds a zero "
       "character, which the registry cannot store."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreOld();
    FaultInjectingStore watched(store_);
    RecordingMessageDialog dialog;
    EXPECT_FALSE(SaveRegistryList(watched, dialog, RegistryRoot::LocalMachine, kKey,
                                  {"A=1", c.line, "Z=2"}, std::chrono::milliseconds(0)));
    ASSERT_EQ(dialog.Texts(), StringList{c.shown});
    EXPECT_EQ(watched.CountOf(StoreOp::Open), 0) << "the registry was not even opened";
    EXPECT_EQ(Load(), (StringList{"OLD1=1", "OLD2=2"}));
  }
  // The longest name it takes is written.
  RecordingMessageDialog dialog;
  const std::string longest(16383, 'N');
  EXPECT_TRUE(SaveRegistryList(store_, dialog, RegistryRoot::LocalMachine, kKey, {longest + "=X"},
                               std::chrono::milliseconds(0)));
  EXPECT_EQ(Load(), StringList{longest + "=X"});
}

TEST_F(WinRegistrySaveTest, ASaveCutOffIsUndoneByTheNextProgramThatOpensTheRegistry) {
  // Where a save may be cut off: after its key went aside, after part of the pairs, after all of
  // them; and a save of a key that did not exist before.
  const struct {
    const char* what;
    bool oldKey;
    int written;  // pairs written before the cut
    StringList loaded;
  } cases[] = {
      {"in the pause", true, 0, {"<no key>"}},
      {"after one pair", true, 1, {"A=1"}},
      {"after every pair", true, 2, {"A=1", "B=2"}},
      {"of a new key, after one pair", false, 1, {"A=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.oldKey) StoreOld();
    {
      // The save's own steps, up to the cut; the program ends there.
      auto writer = Writer();
      SetKeyAside(*writer, kKey);
      const StringList pairs{"A=1", "B=2"};
      for (int i = 0; i < c.written; ++i) {
        writer->WriteString(kKey, PairName(pairs[i]), PairValueOfLine(pairs[i]));
      }
    }
    ASSERT_TRUE(AsideExists());
    // What the product would find in between.
    const auto raw = RawValues(key_.Path() + kKey);
    EXPECT_EQ(raw ? raw->size() : 0u, static_cast<std::size_t>(c.written));
    // The next program: a new store over the same registry, a reader first.
    WinRegistryStore next(key_.Path());
    next.Open(RegistryRoot::LocalMachine, AccessMode::Read);
    EXPECT_FALSE(AsideExists());
    const StringList old = c.oldKey ? StringList{"OLD1=1", "OLD2=2"} : StringList{};
    EXPECT_EQ(Load(), old) << "the old lines, whole";
    RawDeleteTree(key_.Path() + "\\SOFTWARE", /*view32=*/true);
  }
}

TEST_F(WinRegistrySaveTest, AReaderWaitsForASaveThatIsRunningAndThenFindsTheNewLines) {
  StoreOld();
  std::thread saver([this] {
    WinRegistryStore own(key_.Path());
    RecordingMessageDialog dialog;
    // The save's pause, while its key is aside.
    EXPECT_TRUE(SaveRegistryList(own, dialog, RegistryRoot::LocalMachine, kKey, {"NEW=1"},
                                 std::chrono::milliseconds(500)));
  });
  while (!AsideExists()) std::this_thread::yield();
  // Not undone under the running save's feet: the reader waits for its end.
  EXPECT_EQ(Load(), StringList{"NEW=1"});
  saver.join();
}

}  // namespace
}  // namespace ostrel::testing
