/*
 * Runs a table of lines through ShownLineText and checks that each comes back as its own leading
 * bytes, whole up to kShownLineBytes and shortened beyond it.
 */
#include "core/shownlist/ShownLineText.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel {
namespace {

TEST(ShownLineText, ShowsTheBeginningOfLongLinesWithoutCuttingACharacter) {
  const std::string letter = "\xC3\xBC";
  const struct {
    const char* what;
    std::string line;
    // In bytes: the letter's first byte would still fit the limit, its second would not, hence one
    // less there.
    std::size_t shown;
  } cases[] = {
      {"short", "A=1", 3},
      {"exactly the limit", std::string(kShownLineBytes, 'x'), kShownLineBytes},
      {"one byte more", std::string(kShownLineBytes + 1, 'x'), kShownLineBytes},
      {"16 megabytes", std::string(16u << 20, 'v'), kShownLineBytes},
      // A two-byte UTF-8 letter across the limit is left out whole.
      {"a letter at the limit", std::string(kShownLineBytes - 1, 'x') + letter + "tail",
       kShownLineBytes - 1},
  };
  for (const auto& c : cases) {
    const std::string_view shown = ShownLineText(c.line);
    EXPECT_EQ(shown.size(), c.shown) << c.what;
    // The size alone would also accept bytes from elsewhere in the line.
    EXPECT_EQ(shown, std::string_view(c.line).substr(0, c.shown)) << c.what;
  }
}

}  // namespace
}  // namespace ostrel
