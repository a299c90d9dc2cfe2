#include "core/regfile/RegFileLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/text/Utf8.h"

namespace ostrel {

namespace {

bool IsLineEnd(char32_t c) { return c == '\n' || c == '\r'; }

// The position of the first `c` in [from, end) of `data`, or end.
std::size_t FindByte(const char* data, std::size_t from, std::size_t end, char c) {
  const void* found = std::memchr(data + from, c, end - from);
  return found == nullptr ? end : static_cast<std::size_t>(static_cast<const char*>(found) - data);
}

// The length of the run of NUL bytes at the start of [data, data + size), in whole words of eight.
std::size_t NulWordsAt(const char* data, std::size_t size) {
  std::size_t run = 0;
  std::uint64_t words[4];
  while (size - run >= sizeof words) {
    std::memcpy(words, data + run, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) != 0) break;
    run += sizeof words;
  }
  while (size - run >= 8) {
    std::memcpy(words, data + run, 8);
    if (words[0] != 0) break;
    run += 8;
  }
  return run;
}

}  // namespace

RegFileLines::RegFileLines(ReadFileBytes read, std::size_t bufferSize)
    : read_(std::move(read)),
      buffer_(new char[std::max<std::size_t>(bufferSize, 16)]),
      size_(std::max<std::size_t>(bufferSize, 16)) {
  Ensure(3);
  const DetectedEncoding detected =
      DetectTextEncoding(std::string_view(buffer_.get(), std::min<std::size_t>(end_, 3)));
  if (detected.bomLength == 0) return;
  hasMark_ = true;
  encoding_ = detected.encoding;
  unit_ = encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE ? 2 : 1;
  pos_ = detected.bomLength;
}

bool RegFileLines::Ensure(std::size_t count) {
  while (end_ - pos_ < count) {
    if (atEnd_) return false;
    if (pos_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = 0;
    }
    endsKnown_ = false;
    const std::size_t got = read_(buffer_.get() + end_, size_ - end_);
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    end_ += got;
  }
  return true;
}

char32_t RegFileLines::UnitAt(std::size_t i) const {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(buffer_[k]); };
  if (unit_ == 1) return byte(i);
  return encoding_ == TextEncoding::Utf16BE ? static_cast<char32_t>((byte(i) << 8) | byte(i + 1))
                                            : static_cast<char32_t>(byte(i) | (byte(i + 1) << 8));
}

std::size_t RegFileLines::LineEndInBuffer() {
  if (unit_ == 1) {
    // Each search covers what lies before the next line end of its kind, and is made again
    // only once that line end is passed: a file of lines ending in LF alone is searched once
    // for CR, not once per line.
    if (!endsKnown_ || nextCr_ < pos_) nextCr_ = FindByte(buffer_.get(), pos_, end_, '\r');
    if (!endsKnown_ || nextLf_ < pos_) nextLf_ = FindByte(buffer_.get(), pos_, end_, '\n');
    endsKnown_ = true;
    return std::min(nextCr_, nextLf_);
  }
  std::size_t i = pos_;
  while (i + unit_ <= end_ && !IsLineEnd(UnitAt(i))) i += unit_;
  return i;
}

void RegFileLines::PassLineEnd() {
  const char32_t c = UnitAt(pos_);
  pos_ += unit_;
  if (c == '\r' && Ensure(unit_) && UnitAt(pos_) == '\n') pos_ += unit_;
}

bool RegFileLines::BeginLine(char32_t& first) {
  bool begun = false;
  for (;;) {
    if (!Ensure(unit_)) {
      first = 0;
      if (pos_ < end_) {
        first = 0xFFFD;  // the lone last byte of a UTF-16 file cut in the middle of a unit
        return true;
      }
      return begun;
    }
    // Runs of NUL bytes, many at a time: a damaged file may be nothing else.
    const std::size_t nuls = NulWordsAt(buffer_.get() + pos_, end_ - pos_);
    pos_ += nuls;
    begun = begun || nuls > 0;
    if (end_ - pos_ < unit_) continue;
    const char32_t c = UnitAt(pos_);
    if (c == ' ' || c == '\t' || c == 0) {
      pos_ += unit_;
      begun = true;
      continue;
    }
    first = IsLineEnd(c) ? 0 : c;
    return true;
  }
}

void RegFileLines::SkipLine() {
  for (;;) {
    if (!Ensure(unit_)) {
      pos_ = end_;
      return;
    }
    pos_ = LineEndInBuffer();
    if (pos_ + unit_ <= end_) {
      PassLineEnd();
      return;
    }
  }
}

bool RegFileLines::TakeLine(std::string& raw, std::size_t limit) {
  bool whole = true;
  const auto append = [&](std::size_t from, std::size_t to) {
    const std::size_t room = limit - std::min(limit, raw.size());
    if (to - from > room) {
      whole = false;
      to = from + room;
    }
    raw.append(buffer_.get() + from, to - from);
  };
  for (;;) {
    if (!Ensure(unit_)) {
      append(pos_, end_);  // the end of the file ends the line, with a lone byte of a cut unit
      pos_ = end_;
      return whole;
    }
    const std::size_t lineEnd = LineEndInBuffer();
    append(pos_, lineEnd);
    pos_ = lineEnd;
    if (pos_ + unit_ <= end_) {
      PassLineEnd();
      return whole;
    }
  }
}

void RegFileLines::Decode(std::string& text, const std::string& raw) const {
  const TextEncoding encoding =
      hasMark_ ? encoding_ : (IsValidUtf8(raw) ? TextEncoding::Utf8 : TextEncoding::Windows1252);
  DecodeToProgramText(text, raw, encoding);
}

}  // namespace ostrel
