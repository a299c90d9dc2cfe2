#pragma once

#include <string>
#include <string_view>

#include "core/pairs/StringList.h"

namespace ostrel {

// A pair line is NAME=VALUE: its name is the text before its first "=" (empty without any "="),
// its value the text after it. Nothing is trimmed or escaped.

std::string PairName(std::string_view line);

// The line NAME=VALUE; and the value of a line: everything after its first "=", empty without.
std::string MakePairLine(std::string_view name, std::string_view value);
std::string PairValueOfLine(std::string_view line);

// Index of the first line that has an "=" and whose name equals `name` with letter case
// ignored; -1 when there is none. A line without "=" never matches, not even an empty name.
int IndexOfPairName(const StringList& list, std::string_view name);

// Everything after the "=" of the line that IndexOfPairName finds; empty when none is found.
std::string PairValue(const StringList& list, std::string_view name);

// With a value: the first line named `name` (any letter case) becomes name=value, with `name`
// as passed in; without such a line, name=value is added. With an empty value: that line is
// removed, and nothing is added. A plain list appends new lines; the shown list sorts them in
// (ShownListPairs.h).
void SetPairValue(StringList& list, std::string_view name, std::string_view value);

}  // namespace ostrel
