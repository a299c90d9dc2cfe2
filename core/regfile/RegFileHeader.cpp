#include "core/regfile/RegFileHeader.h"

#include <cstdint>
#include <string>

#include "core/regfile/RegFileEntry.h"
#include "core/text/TextDecoding.h"

namespace ostrel {

namespace {

constexpr std::string_view kHeaders[] = {"REGEDIT4", "Windows Registry Editor Version 5.00"};
// Characters of a first line beyond which it cannot be a header, blanks around it included.
constexpr std::size_t kLongestLine = 64;

}  // namespace

bool BeginsWithRegFileHeader(std::string_view start) {
  const DetectedEncoding detected = DetectTextEncoding(start.substr(0, 3));
  const bool utf16 =
      detected.encoding == TextEncoding::Utf16LE || detected.encoding == TextEncoding::Utf16BE;
  const std::size_t unit = utf16 ? 2 : 1;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(start[i]); };

  std::string line;
  bool ended = false;
  for (std::size_t i = detected.bomLength; i + unit <= start.size(); i += unit) {
    char32_t c = byte(i);
    if (utf16) {
      c = detected.encoding == TextEncoding::Utf16LE
              ? static_cast<char32_t>(byte(i) | (byte(i + 1) << 8))
              : static_cast<char32_t>((byte(i) << 8) | byte(i + 1));
    }
    if (c == '\r' || c == '\n') {
      ended = true;
      break;
    }
    if (c == 0) continue;
    // The headers are ASCII: any other character only has to differ from theirs.
    line.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    if (line.size() > kLongestLine) return false;
  }
  // A first line cut off by the end of `start` might go on in the file.
  if (!ended && start.size() >= kRegFileHeaderBytes) return false;
  const std::string_view trimmed = TrimRegFileBlanks(line);
  for (const std::string_view header : kHeaders) {
    if (trimmed == header) return true;
  }
  return false;
}

}  // namespace ostrel
