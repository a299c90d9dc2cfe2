#pragma once

#include <unicode/ucol.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace ostrel {

// A shortcut to the first bytes of a collation key for text that begins with plain ASCII.
//
// The collator's sort key starts with the primary weights of the text's characters. For most
// ASCII characters those are a fixed run of bytes per character, the same wherever the
// character stands, so the key's first bytes can be put together from a table instead of
// running the collator. The table is learnt from the collator itself: each character's primary
// bytes are read from the key of the character alone, and every pair of such characters is
// checked to give the two runs one after the other (this catches compression between
// neighbours and numeric ordering; any mismatch turns the shortcut off). Characters that start
// a contraction with another ASCII character, that expand, or that have no primary weight are
// left out; a character that starts a contraction with a character beyond ASCII is taken only
// when an ASCII character or the end of the text follows it.
class AsciiKeyPrefix {
 public:
  using KeyFunction = std::function<std::string(std::string_view text)>;

  // `key` gives the collator's whole sort key of a text.
  AsciiKeyPrefix(const UCollator* collator, const KeyFunction& key);

  // The first `length` bytes of the sort key of `text` into `out`, when the table knows them:
  // when the text's first characters, all in the table, give at least `length` bytes.
  bool Prefix(std::string_view text, std::size_t length, std::string& out) const;

 private:
  std::string Primary(int c) const;

  enum class Kind : unsigned char { kNone, kPlain, kBeforeAscii };
  static constexpr std::size_t kLongestPrimary = 4;  // bytes; a longer one leaves its character out
  static constexpr std::size_t kLongestPrefix = 512;
  std::array<Kind, 128> kind_{};
  std::array<std::array<char, kLongestPrimary>, 128> primary_{};
  std::array<unsigned char, 128> primaryLength_{};
  bool usable_ = false;
};

}  // namespace ostrel
