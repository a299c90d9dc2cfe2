#include "core/pairs/PairSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel {
namespace {

// Settings of every size, from empty to larger than the chunks the text is kept in, many
// enough to fill several chunks: each keeps its own name and value.
TEST(PairSettings, KeepsEveryNameAndValueAcrossChunks) {
  std::vector<std::pair<std::string, std::string>> added;
  for (int i = 0; i < 40000; ++i) {
    std::string name = i % 7 == 0 ? "" : "NAME" + std::to_string(i);
    std::string value = i % 5 == 0 ? "" : std::string(static_cast<std::size_t>(i % 97), 'v');
    if (i % 10000 == 1) value = std::string(std::size_t{3} << 20, static_cast<char>('a' + i % 26));
    added.emplace_back(std::move(name), std::move(value));
  }
  PairSettings settings;
  for (const auto& [name, value] : added) settings.Add(name, value);
  ASSERT_EQ(settings.Size(), added.size());
  for (std::size_t i = 0; i < added.size(); ++i) {
    ASSERT_EQ(settings.Name(i), added[i].first) << i;
    ASSERT_EQ(settings.Value(i), added[i].second) << i;
  }
}

TEST(PairSettings, TakesAListOfPairs) {
  const PairSettings settings{{"A", "1"}, {"", ""}, {"B", ""}};
  ASSERT_EQ(settings.Size(), 3u);
  EXPECT_EQ(settings.Name(0), "A");
  EXPECT_EQ(settings.Value(0), "1");
  EXPECT_EQ(settings.Name(1), "");
  EXPECT_EQ(settings.Value(2), "");
}

}  // namespace
}  // namespace ostrel
