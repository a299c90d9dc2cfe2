#include <windows.h>

#include <climits>

#include "core/text/TextCompare.h"
#include "core/text/win/SortKeyCache.h"
#include "core/text/win/WideText.h"

namespace ostrel {

// The user's default locale compares the text, as UTF-16, ignoring letter case: CompareStringEx
// with LOCALE_NAME_USER_DEFAULT and NORM_IGNORECASE. Its sort keys (LCMapStringEx with
// LCMAP_SORTKEY) order exactly as CompareStringEx orders and are equal exactly when it finds the
// texts equal, so they serve both as the folded form and as the collation key. A key asked for
// beyond its first bytes is made once and then served from the thread's cache of such keys.

namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;

// Text longer than the locale functions' int lengths cannot reach them; it compares by its bytes
// with ASCII letters folded, as does text they refuse.
bool FitsInt(std::string_view text) { return text.size() <= static_cast<std::size_t>(INT_MAX); }

std::string AsciiFolded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

int ByteOrder(std::string_view a, std::string_view b) {
  const int order = AsciiFolded(a).compare(AsciiFolded(b));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int MapSortKey(const wchar_t* chars, int length, char* key, int keySize) {
  return ::LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | kIgnoreCase, chars, length,
                         reinterpret_cast<wchar_t*>(key), keySize, nullptr, nullptr, 0);
}

// The key of `text` into `key`.
void MakeSortKey(std::string_view text, std::string& key) {
  if (!FitsInt(text) || text.size() > static_cast<std::size_t>(INT_MAX / 8)) {
    key = AsciiFolded(text);
    return;
  }
  const std::wstring wide = win::WideFromUtf8(text);
  // LCMapStringEx refuses a length of zero; the empty text is passed as a terminated string.
  const int length = wide.empty() ? -1 : static_cast<int>(wide.size());
  const wchar_t* chars = wide.c_str();
  // A key mostly fits in a few bytes per character, so one call usually does; a longer key is
  // asked for its size first. With LCMAP_SORTKEY the sizes count bytes.
  key.resize(wide.size() * 6 + 16);
  int written = MapSortKey(chars, length, key.data(), static_cast<int>(key.size()));
  if (written <= 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    const int needed = MapSortKey(chars, length, nullptr, 0);
    if (needed <= 0) {
      key = AsciiFolded(text);
      return;
    }
    key.resize(static_cast<std::size_t>(needed));
    written = MapSortKey(chars, length, key.data(), needed);
  }
  if (written <= 0) {
    key = AsciiFolded(text);
    return;
  }
  key.resize(static_cast<std::size_t>(written));
  // The key ends in a zero byte, which adds nothing to its order.
  if (!key.empty() && key.back() == '\0') key.pop_back();
}

// Sorting 100k lines of a few vendors' names asks again for the keys of one vendor's lines,
// some 17k lines of about 100 characters, whose texts and keys take about 6 MB.
constexpr std::size_t kKeyCacheBytes = 8 << 20;  // in each of its two generations
constexpr std::size_t kKeyCacheEntries = 1 << 16;

// The shown list asks for the first bytes of every line's key, in one pass over all its lines,
// and folds every name once: those keys are made and not held, so that they push out no keys of
// the run of lines that a sort or merge is at work on and asks for again.
constexpr std::size_t kFirstBytes = 16;

std::string_view HeldSortKey(std::string_view text) {
  thread_local win::SortKeyCache cache(kKeyCacheBytes, kKeyCacheEntries, MakeSortKey);
  return cache.KeyOf(text);
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string key;
  MakeSortKey(text, key);
  return key;
}

void FoldCaseInto(std::string_view text, std::string& out) { MakeSortKey(text, out); }

bool SameTextIgnoreCase(std::string_view a, std::string_view b) {
  return CompareTextIgnoreCase(a, b) == 0;
}

int CompareTextIgnoreCase(std::string_view a, std::string_view b) {
  if (!FitsInt(a) || !FitsInt(b)) return ByteOrder(a, b);
  const std::wstring wideA = win::WideFromUtf8(a);
  const std::wstring wideB = win::WideFromUtf8(b);
  const int result = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, kIgnoreCase, wideA.c_str(),
                                       static_cast<int>(wideA.size()), wideB.c_str(),
                                       static_cast<int>(wideB.size()), nullptr, nullptr, 0);
  if (result == 0) return ByteOrder(a, b);
  return result - CSTR_EQUAL;
}

std::string CollationKey(std::string_view text) { return FoldCase(text); }

std::string CollationKeyPrefix(std::string_view text, std::size_t length) {
  std::string prefix;
  CollationKeyPrefixInto(text, length, prefix);
  return prefix;
}

void CollationKeyPrefixInto(std::string_view text, std::size_t length, std::string& out) {
  if (length <= kFirstBytes) {
    MakeSortKey(text, out);
    if (out.size() > length) out.resize(length);
  } else {
    out = HeldSortKey(text).substr(0, length);
  }
}

}  // namespace ostrel
