// Feeds arbitrary bytes as a registration file to the merge, through a real file, and checks
// that what the merge leaves in the shown list survives an export and a second merge unchanged;
// that the reader gives the same entries when the bytes come in small pieces; and that the text
// of the bytes as hex(1) data comes back from writing it as hex(1) data.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <optional>

#include "core/pairs/DataSets.h"
#include "core/pairs/PairOps.h"
#include "core/regfile/MergeRegFile.h"
#include "core/regfile/RegFileBuild.h"
#include "core/regfile/RegFileHexString.h"
#include "core/regfile/RegFileReader.h"
#include "core/shownlist/ShownList.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/FileTextEncoding.h"
#include "core/text/TextCompare.h"

namespace {

const std::filesystem::path& InputFile() {
  static const std::filesystem::path path = [] {
    std::random_device seed;
    return std::filesystem::temp_directory_path() /
           ("ostrel-regfile-fuzz-" + std::to_string(seed()) + ".reg");
  }();
  return path;
}

// Lines already in the list before the merge: no two share a name.
const ostrel::StringList kExisting = {
    "NET=\\\\SERVER\\SHARE",
    "QUOTE=say \"hi\"",
    "WORD=C:\\WIN\\WINWORD.EXE",
    "=DEFAULT",
    "Gr\xC3\xBC\xC3\x9F"
    "e=Stra\xC3\x9F"
    "e",
    " BLANK = x ",
};

void Check(bool condition) {
  if (!condition) std::abort();
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Collects the entries of the applications' section.
class Collect final : public ostrel::RegFileSink {
 public:
  bool Section(std::string_view name, std::size_t) override {
    return ostrel::SameTextIgnoreCase(
        name, std::string("HKEY_LOCAL_MACHINE") + ostrel::kApplicationsKeyPath);
  }
  void Entry(const ostrel::RegFileEntry& entry) override {
    entries.emplace_back(entry.name, entry.value);
  }
  Entries entries;
};

// The bytes read in pieces of `piece` bytes at most give what they give in one piece.
void CheckPieces(std::string_view bytes, std::size_t piece) {
  Collect whole;
  ostrel::ReadRegFile(bytes, whole);
  Collect pieces;
  std::string_view rest = bytes;
  ostrel::ReadRegFile(
      [&](char* buffer, std::size_t size) {
        const std::size_t count = std::min({size, piece, rest.size()});
        rest.copy(buffer, count);
        rest.remove_prefix(count);
        return count;
      },
      pieces);
  Check(pieces.entries == whole.entries);
}

// The text that the bytes, as hex(1) data, stand for comes back from writing it as hex(1) data.
void CheckHexString(std::string_view bytes, ostrel::TextEncoding file,
                    ostrel::FileTextEncoding written) {
  std::string data = "hex(1):";
  for (const char c : bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    data.push_back(kDigits[static_cast<std::uint8_t>(c) >> 4]);
    data.push_back(kDigits[static_cast<std::uint8_t>(c) & 0xF]);
    data.push_back(',');
  }
  const std::optional<std::string> text = ostrel::DecodeHexString(data, file);
  Check(text.has_value());
  // Also whatever the raw bytes make of themselves as hex data.
  (void)ostrel::DecodeHexString(bytes, file);
  if (!ostrel::FitsAnsiFile(*text) && written == ostrel::FileTextEncoding::Ansi) return;
  ostrel::StringList lines;
  ostrel::AppendHexStringEntry(lines, "\"N\"=", *text, written);
  ostrel::RegFileEntry entry = *ostrel::ParseRegFileEntry(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    Check(entry.continues);
    ostrel::ContinueRegFileEntry(entry, ostrel::TrimRegFileBlanks(lines[i]));
  }
  Check(!entry.continues);
  const ostrel::TextEncoding read = written == ostrel::FileTextEncoding::Utf16LE
                                        ? ostrel::TextEncoding::Utf16LE
                                        : ostrel::TextEncoding::Windows1252;
  Check(ostrel::DecodeHexString(entry.value, read) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  CheckPieces(bytes, 1 + (size > 0 ? data[0] % 13 : 0));
  CheckHexString(bytes, ostrel::TextEncoding::Windows1252, ostrel::FileTextEncoding::Ansi);
  CheckHexString(bytes, ostrel::TextEncoding::Utf16LE, ostrel::FileTextEncoding::Utf16LE);

  ostrel::ShownList merged;
  merged.Assign(kExisting);
  ostrel::MergeRegFile(InputFile().string(), ostrel::kApplicationsKeyPath, merged);

  // Every entry of the file, read directly, says what the merge did with its name.
  ostrel::StringList expected = kExisting;
  ostrel::ReadRegFileSection(bytes,
                             std::string("HKEY_LOCAL_MACHINE") + ostrel::kApplicationsKeyPath,
                             [&](const ostrel::RegFileEntry& entry) {
                               ostrel::SetPairValue(expected, entry.name, entry.value);
                             });
  Check(merged.Count() == static_cast<int>(expected.size()));

  // Export and merge again into an empty list: the same lines come back, unless two lines share
  // a name (an entry whose name holds "=" adds a line whose name is the text before it) or a
  // name holds a control character (no file can hold it, so the export leaves it out).
  std::set<std::string> names;
  for (int row = 0; row < merged.Count(); ++row) {
    const std::string name = ostrel::PairName(merged.Line(row));
    if (ostrel::NeedsHexString(name)) return 0;
    if (!names.insert(ostrel::FoldCase(name)).second) return 0;
  }
  const ostrel::RegFile file = ostrel::BuildRegFile(ostrel::kApplicationsKeyPath, merged);
  const std::string text = ostrel::RegFileBytes(file);
  ostrel::ShownList again;
  ostrel::ReadRegFileSection(text, std::string("HKEY_LOCAL_MACHINE") + ostrel::kApplicationsKeyPath,
                             [&](const ostrel::RegFileEntry& entry) {
                               ostrel::SetPairValue(again, entry.name, entry.value);
                             });
  Check(again.Lines() == merged.Lines());
  return 0;
}
