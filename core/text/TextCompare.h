#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// Letter-case-insensitive comparison of text in the user's default locale. Names are matched by
// case folding, the shown list is ordered by the locale's collation with letter case ignored.
// Text that is not valid in the platform's encoding still compares: its bytes stand for
// themselves.

// The folded form of `text`: two texts are equal ignoring letter case exactly when their folded
// forms are equal byte for byte.
std::string FoldCase(std::string_view text);

// FoldCase(text) into `out`, whose room serves again where it can: for folding many texts in turn.
void FoldCaseInto(std::string_view text, std::string& out);

// Whether `a` and `b` are equal when letter case is ignored.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

// Orders `a` and `b` as the shown list does: negative, zero or positive.
int CompareTextIgnoreCase(std::string_view a, std::string_view b);

// A key whose byte order (std::string's operator<) is the order of CompareTextIgnoreCase.
std::string CollationKey(std::string_view text);

// The first `length` bytes of CollationKey(text), all of it when it is shorter; cheaper than the
// whole key where the platform can stop early.
std::string CollationKeyPrefix(std::string_view text, std::size_t length);

// CollationKeyPrefix(text, length) into `out`, whose room serves again where it can.
void CollationKeyPrefixInto(std::string_view text, std::size_t length, std::string& out);

}  // namespace ostrel
