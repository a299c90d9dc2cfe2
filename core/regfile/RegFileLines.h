#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <memory>

#include "core/text/TextDecoding.h"

namespace ostrel {

// Reads more of a file into `buffer`, up to `size` bytes; returns how many, 0 at its end.
using ReadFileBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// The lines of a text file read in chunks through a buffer of a fixed size, so that a file of
// any size and lines of any length pass through the same memory. Lines end in CR LF, LF or CR;
// they are cut in units of one byte or, in a UTF-16 file, two. A line can be skipped without
// being held, or taken whole.
class RegFileLines {
 public:
  static constexpr std::size_t kBufferSize = 1 << 20;

  // Reads the start of the file: a UTF-16 or UTF-8 byte-order mark sets the file's encoding,
  // and is skipped.
  explicit RegFileLines(ReadFileBytes read, std::size_t bufferSize = kBufferSize);

  // The encoding that the byte-order mark gave, or nothing for 8-bit text without one, where
  // each line is UTF-8 when it is valid UTF-8 and Windows-1252 (on Windows: the ANSI code page)
  // otherwise.
  bool HasByteOrderMark() const { return hasMark_; }
  TextEncoding MarkedEncoding() const { return encoding_; }

  // Begins the next line: passes over its blanks (spaces, tabs) and NUL characters and returns
  // its first other character in `first`, or 0 for a line with nothing else. False at the end of
  // the file. Then SkipLine or TakeLine must follow.
  bool BeginLine(char32_t& first);

  // Passes over the rest of the line and its line end.
  void SkipLine();

  // Appends the rest of the line's bytes, without its line end, to `raw`, up to `limit` bytes;
  // returns false when the line was longer (the rest is passed over).
  bool TakeLine(std::string& raw, std::size_t limit = static_cast<std::size_t>(-1));

  // The text of bytes taken from a line, in the program's encoding.
  void Decode(std::string& text, const std::string& raw) const;

 private:
  // Makes at least `count` bytes available at pos_ unless the file ends first; returns whether
  // they are.
  bool Ensure(std::size_t count);
  char32_t UnitAt(std::size_t i) const;
  // The position of the next line end at or after pos_ within the buffer, or end_.
  std::size_t LineEndInBuffer();
  // Passes over the line end at pos_ (CR, LF or CR LF).
  void PassLineEnd();

  ReadFileBytes read_;
  std::unique_ptr<char[]> buffer_;  // not cleared: only what was read is looked at
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool hasMark_ = false;
  TextEncoding encoding_ = TextEncoding::Utf8;
  std::size_t unit_ = 1;
  // In 8-bit text, the next CR and LF at or after pos_ within the buffer, found once for many
  // lines; end_ when there is none.
  std::size_t nextCr_ = 0;
  std::size_t nextLf_ = 0;
  bool endsKnown_ = false;
};

}  // namespace ostrel
