// Feeds arbitrary bytes as a registration file to the merge, through a real file, and checks
// that what the merge leaves in the shown list survives an export and a second merge unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include "core/DataSets.h"
#include "core/FileTextEncoding.h"
#include "core/MergeRegFile.h"
#include "core/MessageDialog.h"
#include "core/PairOps.h"
#include "core/RegFileBuild.h"
#include "core/RegFileHexString.h"
#include "core/RegFileReader.h"
#include "core/ShownList.h"
#include "core/TextCompare.h"

namespace {

class SilentDialog final : public ostrel::MessageDialog {
 public:
  ostrel::MsgAnswer Show(ostrel::MsgType, const std::string&, ostrel::MsgButtons) override {
    return ostrel::MsgAnswer::Ok;
  }
};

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
    "NET=\\\\SERVER\\SHARE", "QUOTE=say \"hi\"", "WORD=C:\\WIN\\WINWORD.EXE", "=DEFAULT",
    "Gr\xC3\xBC\xC3\x9F" "e=Stra\xC3\x9F" "e", " BLANK = x ",
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  ostrel::ShownList merged;
  merged.Assign(kExisting);
  ostrel::MergeRegFile(InputFile().string(), ostrel::kApplicationsKeyPath, merged);

  // Every entry of the file, read directly, says what the merge did with its name.
  ostrel::StringList expected = kExisting;
  ostrel::ReadRegFileSection(
      bytes, std::string("HKEY_LOCAL_MACHINE") + ostrel::kApplicationsKeyPath,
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
  SilentDialog dialog;
  const ostrel::RegFile file = ostrel::BuildRegFile(ostrel::kApplicationsKeyPath, merged, dialog);
  std::string text(ostrel::FileStartBytes(file.encoding));
  for (const std::string& line : file.lines) {
    ostrel::AppendInFileEncoding(text, line, file.encoding);
    ostrel::AppendInFileEncoding(text, "\r\n", file.encoding);
  }
  ostrel::ShownList again;
  ostrel::ReadRegFileSection(
      text, std::string("HKEY_LOCAL_MACHINE") + ostrel::kApplicationsKeyPath,
      [&](const ostrel::RegFileEntry& entry) {
        ostrel::SetPairValue(again, entry.name, entry.value);
      });
  Check(again.Lines() == merged.Lines());
  return 0;
}
