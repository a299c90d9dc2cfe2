#include "core/text/icu/AsciiKeyPrefix.h"

#include <unicode/uset.h>

#include <cstring>
#include <memory>
#include <vector>

namespace ostrel {

namespace {

struct SetCloser {
  void operator()(USet* set) const { uset_close(set); }
};
using SetPtr = std::unique_ptr<USet, SetCloser>;

// The key's bytes before its first level separator.
std::string PrimaryPart(const std::string& key) { return key.substr(0, key.find('\x01')); }

}  // namespace

AsciiKeyPrefix::AsciiKeyPrefix(const UCollator* collator, const KeyFunction& key) {
  kind_.fill(Kind::kNone);
  SetPtr contractions(uset_openEmpty());
  SetPtr expansions(uset_openEmpty());
  UErrorCode status = U_ZERO_ERROR;
  ucol_getContractionsAndExpansions(collator, contractions.get(), expansions.get(), true, &status);
  if (U_FAILURE(status)) return;

  for (int c = 0x20; c < 0x7F; ++c) {
    if (uset_contains(expansions.get(), c)) continue;
    const auto at = static_cast<std::size_t>(c);
    const std::string primary = PrimaryPart(key(std::string(1, static_cast<char>(c))));
    if (primary.empty() || primary.size() > kLongestPrimary) continue;
    std::memcpy(primary_[at].data(), primary.data(), primary.size());
    primaryLength_[at] = static_cast<unsigned char>(primary.size());
    kind_[at] = Kind::kPlain;
  }
  // Contractions (and, with prefixes added, context rules) by their first character.
  const int32_t items = uset_getItemCount(contractions.get());
  for (int32_t i = 0; i < items; ++i) {
    UChar32 start = 0;
    UChar32 end = 0;
    UChar text[64];
    status = U_ZERO_ERROR;
    const int32_t length = uset_getItem(contractions.get(), i, &start, &end, text, 64, &status);
    if (U_FAILURE(status) || length <= 0) {
      if (status == U_BUFFER_OVERFLOW_ERROR && length > 0) {
        // A contraction longer than the buffer: leave its first character out to be safe.
        std::vector<UChar> longer(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        uset_getItem(contractions.get(), i, &start, &end, longer.data(), length, &status);
        if (longer[0] < 0x80) kind_[longer[0]] = Kind::kNone;
      }
      continue;
    }
    if (text[0] >= 0x80) continue;
    Kind& kind = kind_[text[0]];
    if (length >= 2 && text[1] < 0x80) {
      kind = Kind::kNone;
    } else if (kind == Kind::kPlain) {
      kind = Kind::kBeforeAscii;
    }
  }
  // Every pair must give the two runs of bytes one after the other.
  for (int a = 0x20; a < 0x7F; ++a) {
    if (kind_[static_cast<std::size_t>(a)] == Kind::kNone) continue;
    for (int b = 0x20; b < 0x7F; ++b) {
      if (kind_[static_cast<std::size_t>(b)] == Kind::kNone) continue;
      const char pair[2] = {static_cast<char>(a), static_cast<char>(b)};
      if (PrimaryPart(key(std::string_view(pair, 2))) != Primary(a) + Primary(b)) {
        return;  // usable_ stays false
      }
    }
  }
  usable_ = true;
}

std::string AsciiKeyPrefix::Primary(int c) const {
  const auto at = static_cast<std::size_t>(c);
  return std::string(primary_[at].data(), primaryLength_[at]);
}

bool AsciiKeyPrefix::Prefix(std::string_view text, std::size_t length, std::string& out) const {
  // Whole keys, and long prefixes, are the collator's.
  if (!usable_ || length > kLongestPrefix) return false;
  // Each character adds at most kLongestPrimary bytes: room for the last one, cut at the end.
  out.resize(length + kLongestPrimary);
  char* to = out.data();
  const char* const end = to + length;
  for (std::size_t i = 0; to < end; ++i) {
    // At the end of the text the key goes on with the other levels: the table does not know them.
    if (i == text.size()) return false;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return false;
    const Kind kind = kind_[c];
    if (kind == Kind::kNone) return false;
    if (kind == Kind::kBeforeAscii && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      return false;
    }
    std::memcpy(to, primary_[c].data(), kLongestPrimary);
    to += primaryLength_[c];
  }
  out.resize(length);
  return true;
}

}  // namespace ostrel
