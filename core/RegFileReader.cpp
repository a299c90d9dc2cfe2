#include "core/RegFileReader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "core/RegFileHexString.h"
#include "core/TextCompare.h"
#include "core/TextDecoding.h"

namespace ostrel {

namespace {

// Cuts the file's bytes into lines at CR LF, LF or CR, in units of one byte or, for UTF-16, two.
class RawLines {
 public:
  RawLines(std::string_view bytes, TextEncoding encoding)
      : bytes_(bytes),
        unit_(encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE ? 2 : 1),
        bigEndian_(encoding == TextEncoding::Utf16BE) {}

  // The next line without its line end; false at the end of the bytes.
  bool Next(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    if (unit_ == 1) return NextByteLine(line);
    const std::size_t begin = pos_;
    std::size_t i = begin;
    while (i + unit_ <= bytes_.size()) {
      const char32_t c = UnitAt(i);
      if (c == '\n' || c == '\r') {
        line = bytes_.substr(begin, i - begin);
        i += unit_;
        if (c == '\r' && i + unit_ <= bytes_.size() && UnitAt(i) == '\n') i += unit_;
        pos_ = i;
        return true;
      }
      i += unit_;
    }
    line = bytes_.substr(begin);  // the last line, with a lone odd byte if UTF-16 was cut
    pos_ = bytes_.size();
    return true;
  }

  // The first character of `line` that is not a blank, or 0.
  char32_t FirstNonBlank(std::string_view line) const {
    for (std::size_t i = 0; i + unit_ <= line.size(); i += unit_) {
      const char32_t c = UnitAt(line, i);
      if (c != ' ' && c != '\t' && c != 0) return c;
    }
    return 0;
  }

 private:
  // Next() for text in bytes: the line ends at the first LF or CR. The next LF is remembered,
  // so that a file whose lines end in CR alone is still searched only once.
  bool NextByteLine(std::string_view& line) {
    if (!lfKnown_ || nextLf_ < pos_) {
      nextLf_ = std::min(bytes_.find('\n', pos_), bytes_.size());
      lfKnown_ = true;
    }
    // The line's end: its CR, its LF or the end of the bytes.
    const std::size_t end = std::min(bytes_.substr(0, nextLf_).find('\r', pos_), nextLf_);
    line = bytes_.substr(pos_, end - pos_);
    if (end == bytes_.size()) {
      pos_ = end;
    } else if (end == nextLf_) {
      pos_ = end + 1;
    } else {
      pos_ = end + (end + 1 == nextLf_ ? 2 : 1);  // CR LF, or CR alone
    }
    return true;
  }

  char32_t UnitAt(std::size_t i) const { return UnitAt(bytes_, i); }

  char32_t UnitAt(std::string_view text, std::size_t i) const {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    if (unit_ == 1) return byte(i);
    return bigEndian_ ? static_cast<char32_t>((byte(i) << 8) | byte(i + 1))
                      : static_cast<char32_t>(byte(i) | (byte(i + 1) << 8));
  }

  std::string_view bytes_;
  std::size_t unit_;
  bool bigEndian_;
  std::size_t pos_ = 0;
  std::size_t nextLf_ = 0;  // the position of the next LF at or after pos_, or the end
  bool lfKnown_ = false;
};

}  // namespace

void ReadRegFileSection(std::string_view fileBytes, std::string_view section,
                        const std::function<void(const RegFileEntry&)>& onEntry) {
  const DetectedEncoding detected = DetectTextEncoding(fileBytes);
  RawLines lines(fileBytes.substr(detected.bomLength), detected.encoding);
  const std::string wanted(TrimRegFileBlanks(section));

  // String values written as hex data come out as their text.
  const auto deliver = [&](RegFileEntry& entry) {
    if (std::optional<std::string> text = DecodeHexString(entry.value, detected.encoding)) {
      entry.value = std::move(*text);
    }
    onEntry(entry);
  };

  bool inSection = false;
  std::optional<RegFileEntry> pending;  // hex data waiting for its next line
  std::string_view raw;
  std::string text;
  while (lines.Next(raw)) {
    // Outside the section only section lines matter; nothing else needs decoding.
    if (!inSection && lines.FirstNonBlank(raw) != '[') continue;

    DecodeToProgramText(text, raw, detected.encoding);
    const std::string_view line = TrimRegFileBlanks(text);
    if (pending) {
      ContinueRegFileEntry(*pending, line);
      if (!pending->continues) {
        deliver(*pending);
        pending.reset();
      }
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // The name runs to the last "]", or to the end of a line that has none.
      const std::size_t close = line.rfind(']');
      const std::string_view name = TrimRegFileBlanks(
          line.substr(1, close == std::string_view::npos ? close : close - 1));
      inSection = !name.starts_with('-') && SameTextIgnoreCase(name, wanted);
      continue;
    }
    std::optional<RegFileEntry> entry = ParseRegFileEntry(line);
    if (!entry) continue;
    if (entry->continues) {
      pending = std::move(entry);
    } else {
      deliver(*entry);
    }
  }
  if (pending) deliver(*pending);  // hex data whose last line ended the file
}

}  // namespace ostrel
