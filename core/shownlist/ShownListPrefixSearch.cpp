#include <algorithm>
#include <string_view>

#include "core/shownlist/ShownList.h"
#include "core/text/TextBeginsWith.h"
#include "core/text/TextCompare.h"

// The lines that begin with a text, letter case ignored, are ordered after the text itself and,
// as a rule, next to each other: the search finds the first line not ordered before the text
// and looks from there. Accents and the locale's special rules may put other lines between
// them ("résumé" between "resume" and "resumes"), so a few lines further are looked at too;
// a line of plain letters and digits that does not begin with a text of plain letters and digits
// ends the search at once, since no later line can begin with it.

namespace ostrel {

namespace {

// Lines looked at past the first one not ordered before the text.
constexpr int kLookAhead = 64;

bool IsAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool AllAsciiAlphanumeric(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAsciiAlphanumeric);
}

}  // namespace

int ShownList::FindPrefix(std::string_view prefix, int from) const {
  const int count = Count();
  if (count == 0) return -1;
  const bool fromInList = from >= 0 && from < count;
  if (prefix.empty()) return fromInList ? from : 0;
  if (fromInList && BeginsWithIgnoreCase(Line(from), prefix)) return from;

  // The first row whose line is not ordered before `prefix`; letter case ignored, lines that
  // differ in case only from it count as not before it.
  int low = 0;
  int high = count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (CompareTextIgnoreCase(Line(mid), prefix) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }

  const bool plainPrefix = AllAsciiAlphanumeric(prefix);
  const int last = std::min(count, low + kLookAhead);
  for (int row = low; row < last; ++row) {
    const std::string_view line = Line(row);
    if (BeginsWithIgnoreCase(line, prefix)) return row;
    if (plainPrefix && AllAsciiAlphanumeric(line.substr(0, prefix.size()))) break;
  }
  return -1;
}

}  // namespace ostrel
