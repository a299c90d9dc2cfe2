#include "core/regfile/RegFileReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "core/errors/ConfigError.h"
#include "core/errors/SystemReason.h"
#include "core/regfile/RegFileHexString.h"
#include "core/text/FilePath.h"
#include "core/text/TextCompare.h"

namespace ostrel {

namespace {

constexpr std::size_t kSectionLineLimit = 1 << 20;

// Gives back the memory of a line buffer once it has served a long line, so that a file's
// longest line is held only as often as it must be: the memory of reading a file is a few
// times its longest line, not more.
void ReleaseIfLong(std::string& buffer) {
  if (buffer.capacity() > kSectionLineLimit) std::string().swap(buffer);
}

// The sink of one section's entries.
class SectionSink final : public RegFileSink {
 public:
  SectionSink(std::string_view section, const RegFileEntryHandler& onEntry)
      : wanted_(TrimRegFileBlanks(section)), onEntry_(onEntry) {}

  bool Section(std::string_view name, std::size_t) override {
    return SameTextIgnoreCase(TrimRegFileBlanks(name), wanted_);
  }
  void Entry(const RegFileEntry& entry) override { onEntry_(entry); }

 private:
  std::string wanted_;
  const RegFileEntryHandler& onEntry_;
};

// ReadRegFile through a buffer of `bufferSize` bytes: no more than the file needs.
void ReadLines(const ReadFileBytes& read, RegFileSink& sink, std::size_t bufferSize);

}  // namespace

void ReadRegFile(const ReadFileBytes& read, RegFileSink& sink) {
  ReadLines(read, sink, RegFileLines::kBufferSize);
}

namespace {

void ReadLines(const ReadFileBytes& read, RegFileSink& sink, std::size_t bufferSize) {
  RegFileLines lines(read, bufferSize);
  // Hex data holds the bytes of the registry's data: UTF-16LE in a Unicode file, else 8-bit.
  const TextEncoding hexEncoding =
      lines.HasByteOrderMark() ? lines.MarkedEncoding() : TextEncoding::Windows1252;
  const auto deliver = [&](RegFileEntry& entry) {
    if (std::optional<std::string> text = DecodeHexString(entry.value, hexEncoding)) {
      entry.value = std::move(*text);
      entry.isString = true;
    }
    sink.Entry(entry);
  };

  bool inSection = false;
  std::optional<RegFileEntry> pending;  // hex data waiting for its next line
  RegFileEntry entry;                   // each line's, its memory kept from line to line
  std::string raw;
  std::string text;
  char32_t first = 0;
  std::size_t lineNumber = 0;
  while (lines.BeginLine(first)) {
    ++lineNumber;
    const bool sectionLine = first == '[' && !pending;
    // Outside wanted sections only section lines matter; comments and empty lines never do.
    if (!sectionLine && !pending && (!inSection || first == 0 || first == ';')) {
      lines.SkipLine();
      continue;
    }
    raw.clear();
    const bool whole = lines.TakeLine(raw, sectionLine ? kSectionLineLimit : raw.max_size());
    lines.Decode(text, raw);
    ReleaseIfLong(raw);
    const std::string_view line = TrimRegFileBlanks(text);
    if (pending) {
      ContinueRegFileEntry(*pending, line);
      if (!pending->continues) {
        deliver(*pending);
        pending.reset();
      }
      continue;
    }
    if (sectionLine) {
      // The name runs from just after the "[" to the line's last "]"; text after that is
      // passed over. The registry editor reads no key in a line without "]" or with a blank
      // after "[", and goes on with the key before it.
      const std::size_t close = line.rfind(']');
      if (!whole) {
        inSection = false;
        sink.Unread(lineNumber, "the section line is longer than a megabyte");
      } else if (close == std::string_view::npos) {
        sink.Unread(lineNumber, "the section line has no closing \"]\"");
      } else if (line[1] == ' ' || line[1] == '\t') {
        sink.Unread(lineNumber, "a blank follows the section line's \"[\"");
      } else if (const std::string_view name = line.substr(1, close - 1); name.starts_with('-')) {
        sink.Deletion(name.substr(1), lineNumber);
        inSection = false;
      } else {
        inSection = sink.Section(name, lineNumber);
      }
      continue;
    }
    const bool isEntry = ParseRegFileEntry(line, entry);
    ReleaseIfLong(text);
    if (!isEntry) {
      sink.Unread(lineNumber, "it is no entry: no quoted name or @ followed by \"=\"");
      continue;
    }
    entry.line = lineNumber;
    if (entry.continues) {
      pending = std::move(entry);
    } else {
      deliver(entry);
      ReleaseIfLong(entry.name);
      ReleaseIfLong(entry.value);
    }
  }
  if (pending) deliver(*pending);  // hex data whose last line ended the file
}

std::size_t BufferFor(std::uintmax_t fileSize) {
  return static_cast<std::size_t>(
      std::min<std::uintmax_t>(fileSize + 16, RegFileLines::kBufferSize));
}

}  // namespace

void ReadRegFile(std::string_view fileBytes, RegFileSink& sink) {
  const std::size_t bufferSize = BufferFor(fileBytes.size());
  ReadLines(
      [&fileBytes](char* buffer, std::size_t size) {
        const std::size_t count = std::min(size, fileBytes.size());
        std::memcpy(buffer, fileBytes.data(), count);
        fileBytes.remove_prefix(count);
        return count;
      },
      sink, bufferSize);
}

void ReadRegFileAt(const std::string& fileName, RegFileSink& sink) {
  const auto cannotOpen = [&fileName](const std::string& reason) {
    return FileError("Cannot open file " + fileName + "\r" + reason, reason);
  };
  std::error_code error;
  const std::filesystem::path path = FilePath(fileName);
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!error) {
    if (std::filesystem::is_directory(status)) throw cannotOpen("It is a folder");
    if (!std::filesystem::is_regular_file(status)) throw cannotOpen("It is not a regular file");
  } else {
#ifndef _WIN32
    throw cannotOpen(SystemReason(error));
#endif
    // On Windows opening the file, below, gives the system's own reason.
  }
  const std::uintmax_t fileSize = error ? 0 : std::filesystem::file_size(path, error);
  ClearLastReason();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const std::string reason = LastSystemReason();
    throw cannotOpen(reason.empty() ? "It cannot be read" : reason);
  }
  ReadLines(
      [&in](char* buffer, std::size_t size) {
        in.read(buffer, static_cast<std::streamsize>(size));
        return static_cast<std::size_t>(in.gcount());
      },
      sink, error ? RegFileLines::kBufferSize : BufferFor(fileSize));
  if (in.bad() || !in.eof()) throw cannotOpen("It could not be read to its end");
}

void ReadRegFileSection(std::string_view fileBytes, std::string_view section,
                        const RegFileEntryHandler& onEntry) {
  SectionSink sink(section, onEntry);
  ReadRegFile(fileBytes, sink);
}

void ReadRegFileSectionAt(const std::string& fileName, std::string_view section,
                          const RegFileEntryHandler& onEntry) {
  SectionSink sink(section, onEntry);
  ReadRegFileAt(fileName, sink);
}

}  // namespace ostrel
