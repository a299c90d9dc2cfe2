// Letter-case-insensitive comparison of UTF-8 text over ICU, in the user's default locale.
//
// Equality: full Unicode case folding. When the default locale's language is Turkish or
// Azerbaijani, the Turkic mappings are used (dotted capital I folds to i, dotless i stays
// itself), except that the ASCII letters A to Z always fold to a to z, so that ASCII capital I
// still equals ASCII i, as every locale requires of names.
//
// Order: the default locale's collator at secondary strength, so letter case is ignored while
// accents count. The POSIX locale ("C", what ICU calls en_US_POSIX) orders letters by their
// codes, capitals first, which would make case count; the root order is used for it instead.
//
// Text that is not well-formed UTF-8 still works. Bytes that belong to no well-formed
// sequence stand for themselves: case folding leaves them unchanged (only the well-formed runs
// around them are folded), and for the order each such byte is read as the Latin-1 character
// of the same code. ICU counts lengths in 32-bit integers: of a text beyond 2^30 bytes (far more
// than a registry value holds) only ASCII letters are folded, and only the first 2^30 bytes
// count for the order.

#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/AsciiText.h"
#include "core/text/TextCompare.h"
#include "core/text/icu/AsciiKeyPrefix.h"

namespace ostrel {

namespace {

constexpr std::size_t kLargestIcuText = std::size_t{1} << 30;


char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

void AppendLowerAscii(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out.append(text);
  for (std::size_t i = start; i < out.size(); ++i) out[i] = LowerAscii(out[i]);
}

bool DefaultLanguageIs(std::initializer_list<const char*> languages) {
  char language[ULOC_LANG_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLanguage(uloc_getDefault(), language, sizeof language, &status);
  if (U_FAILURE(status)) return false;
  return std::any_of(languages.begin(), languages.end(),
                     [&](const char* l) { return std::strcmp(language, l) == 0; });
}

// The case map of the default locale, opened once for the life of the program.
class CaseFolder {
 public:
  CaseFolder() {
    UErrorCode status = U_ZERO_ERROR;
    const uint32_t options =
        DefaultLanguageIs({"tr", "az"}) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    map_ = ucasemap_open(uloc_getDefault(), options, &status);
    if (U_FAILURE(status)) {
      ucasemap_close(map_);
      map_ = nullptr;
    }
  }
  ~CaseFolder() { ucasemap_close(map_); }
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;

  // Appends the folded form of `run`, which is well-formed UTF-8.
  void AppendFolded(std::string& out, std::string_view run) {
    if (run.empty()) return;
    if (map_ == nullptr || IsAscii(run)) {
      AppendLowerAscii(out, run);
      return;
    }
    // ASCII capitals are lowered first, so that the Turkic mappings leave ASCII I alone.
    lowered_.clear();
    AppendLowerAscii(lowered_, run);
    const std::size_t start = out.size();
    std::size_t capacity = run.size() + run.size() / 2 + 16;
    for (int attempt = 0; attempt < 2; ++attempt) {
      out.resize(start + capacity);
      UErrorCode status = U_ZERO_ERROR;
      const int32_t length =
          ucasemap_utf8FoldCase(map_, out.data() + start, static_cast<int32_t>(capacity),
                                lowered_.data(), static_cast<int32_t>(lowered_.size()), &status);
      if (U_SUCCESS(status)) {
        out.resize(start + static_cast<std::size_t>(length));
        return;
      }
      if (status != U_BUFFER_OVERFLOW_ERROR || length <= 0) break;
      capacity = static_cast<std::size_t>(length);
    }
    out.resize(start);
    AppendLowerAscii(out, run);
  }

 private:
  UCaseMap* map_ = nullptr;
  std::string lowered_;
};

CaseFolder& Folder() {
  static CaseFolder folder;
  return folder;
}

// The collator of the default locale at secondary strength, opened once.
class Collator {
 public:
  Collator() {
    const char* locale = uloc_getDefault();
    char variant[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getVariant(locale, variant, sizeof variant, &status);
    if (U_SUCCESS(status) && std::strcmp(variant, "POSIX") == 0) locale = "";
    status = U_ZERO_ERROR;
    collator_ = ucol_open(locale, &status);
    if (U_FAILURE(status)) {
      ucol_close(collator_);
      status = U_ZERO_ERROR;
      collator_ = ucol_open("", &status);
    }
    if (U_FAILURE(status)) {
      ucol_close(collator_);
      throw std::runtime_error(std::string("Cannot open the collator: ") + u_errorName(status));
    }
    ucol_setStrength(collator_, UCOL_SECONDARY);
    asciiPrefix_ = std::make_unique<AsciiKeyPrefix>(
        collator_, [this](std::string_view text) { return IcuKey(text, std::string::npos); });
  }
  ~Collator() { ucol_close(collator_); }
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  int Compare(std::string_view a, std::string_view b) {
    UCollationResult result = UCOL_EQUAL;
    if (IsWellFormed(a) && IsWellFormed(b)) {
      UErrorCode status = U_ZERO_ERROR;
      result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                static_cast<int32_t>(b.size()), &status);
      if (U_FAILURE(status)) result = ByBytes(a, b);
    } else {
      ToUtf16(a, a16_);
      ToUtf16(b, b16_);
      result = ucol_strcoll(collator_, a16_.data(), static_cast<int32_t>(a16_.size()), b16_.data(),
                            static_cast<int32_t>(b16_.size()));
    }
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
  }

  // The sort key of `text`, cut after `maxLength` bytes.
  void Key(std::string_view text, std::size_t maxLength, std::string& key) {
    if (asciiPrefix_->Prefix(text, maxLength, key)) return;
    key = IcuKey(text, maxLength);
  }

 private:
  // The key from the collator, made part by part, so that a short prefix costs only the first
  // few characters.
  std::string IcuKey(std::string_view text, std::size_t maxLength) {
    UCharIterator iterator;
    if (IsWellFormed(text)) {
      uiter_setUTF8(&iterator, text.data(), static_cast<int32_t>(text.size()));
    } else {
      ToUtf16(text, a16_);
      uiter_setString(&iterator, a16_.data(), static_cast<int32_t>(a16_.size()));
    }
    std::string key;
    uint32_t state[2] = {0, 0};
    std::size_t part = std::min<std::size_t>(maxLength, 64);
    while (key.size() < maxLength) {
      part = std::min(part, maxLength - key.size());
      const std::size_t start = key.size();
      key.resize(start + part);
      UErrorCode status = U_ZERO_ERROR;
      const int32_t written = ucol_nextSortKeyPart(collator_, &iterator, state,
                                                   reinterpret_cast<uint8_t*>(key.data() + start),
                                                   static_cast<int32_t>(part), &status);
      if (U_FAILURE(status) || written < 0) {
        key.resize(start);
        break;
      }
      key.resize(start + static_cast<std::size_t>(written));
      if (static_cast<std::size_t>(written) < part) break;
      part *= 2;
    }
    return key;
  }

  static UCollationResult ByBytes(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? UCOL_LESS : (c > 0 ? UCOL_GREATER : UCOL_EQUAL);
  }

  static bool IsWellFormed(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < n) {
      if (s[i] < 0x80) {
        ++i;
        continue;
      }
      UChar32 c = 0;
      U8_NEXT(s, i, n, c);
      if (c < 0) return false;
    }
    return true;
  }

  // UTF-8 to UTF-16; a byte of no well-formed sequence becomes the Latin-1 character of its code.
  static void ToUtf16(std::string_view text, std::u16string& out) {
    out.resize(text.size());
    char16_t* to = out.data();
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < n) {
      if (s[i] < 0x80) {
        *to++ = static_cast<char16_t>(s[i++]);
        continue;
      }
      const int32_t start = i;
      UChar32 c = 0;
      U8_NEXT(s, i, n, c);
      if (c < 0) {
        for (int32_t j = start; j < i; ++j) *to++ = static_cast<char16_t>(s[j]);
      } else if (c <= 0xFFFF) {
        *to++ = static_cast<char16_t>(c);
      } else {
        // Four bytes of UTF-8 become two code units: never more units than bytes.
        *to++ = static_cast<char16_t>(U16_LEAD(c));
        *to++ = static_cast<char16_t>(U16_TRAIL(c));
      }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
  }

  UCollator* collator_ = nullptr;
  std::unique_ptr<AsciiKeyPrefix> asciiPrefix_;
  std::u16string a16_;
  std::u16string b16_;
};

Collator& TheCollator() {
  static Collator collator;
  return collator;
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string out;
  FoldCaseInto(text, out);
  return out;
}

void FoldCaseInto(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() > kLargestIcuText || IsAscii(text)) {
    AppendLowerAscii(out, text);
    return;
  }
  out.reserve(text.size() + 8);
  CaseFolder& folder = Folder();
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  int32_t runStart = 0;
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c >= 0) continue;
    // [start, i) belongs to no well-formed sequence: fold the run before it, keep its bytes.
    folder.AppendFolded(out, text.substr(static_cast<std::size_t>(runStart),
                                         static_cast<std::size_t>(start - runStart)));
    out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    runStart = i;
  }
  folder.AppendFolded(out, text.substr(static_cast<std::size_t>(runStart)));
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return FoldCase(a) == FoldCase(b);
}

int CompareTextIgnoreCase(std::string_view a, std::string_view b) {
  return TheCollator().Compare(a.substr(0, kLargestIcuText), b.substr(0, kLargestIcuText));
}

std::string CollationKey(std::string_view text) {
  return CollationKeyPrefix(text, std::string::npos);
}

std::string CollationKeyPrefix(std::string_view text, std::size_t length) {
  std::string key;
  CollationKeyPrefixInto(text, length, key);
  return key;
}

void CollationKeyPrefixInto(std::string_view text, std::size_t length, std::string& out) {
  TheCollator().Key(text.substr(0, kLargestIcuText), length, out);
}

}  // namespace ostrel
