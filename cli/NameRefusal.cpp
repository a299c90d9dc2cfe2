/*
 * Asks BreachOfNameRule about a name and words its answer as a note. A name that is too long is
 * described by its length alone, while the other two breaches quote it through VisibleText.
 */
#include "cli/NameRefusal.h"

#include "cli/VisibleText.h"
#include "core/pairs/PairNameRule.h"

namespace ostrel::cli {

std::optional<std::string> NameRefusal(std::string_view name) {
  const std::optional<NameBreach> breach = BreachOfNameRule(name);
  if (!breach) return std::nullopt;
  const auto refused = [name](const char* why) {
    return "refused the name \"" + VisibleText(name) + "\": " + why;
  };
  switch (breach->kind) {
    case NameBreach::Kind::TooLong:
      return "refused a name of " + std::to_string(breach->length) +
             " characters: the Windows registry takes at most " +
             std::to_string(kLongestValueName);
    case NameBreach::Kind::HoldsEquals:
      return refused("a name cannot hold \"=\"");
    case NameBreach::Kind::HoldsControl:
      return refused("a name cannot hold a control character");
  }
  // Reached only by a kind without a case above, which then counts as no refusal.
  return std::nullopt;
}

}  // namespace ostrel::cli
