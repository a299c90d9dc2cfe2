// The cache of sort keys: every key it gives is the one its maker makes, each made once while it
// is held, across generations of small room.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/text/win/SortKeyCache.h"

namespace ostrel::testing {
namespace {

using win::SortKeyCache;

// How often each text's key was made; the key is the text backwards behind a mark, so that a
// key given for the wrong text shows.
std::map<std::string, int>& Made() {
  static std::map<std::string, int> made;
  return made;
}

void MakeKey(std::string_view text, std::string& key) {
  ++Made()[std::string(text)];
  key.assign("#").append(text.rbegin(), text.rend());
}

std::string KeyFor(const std::string& text) {
  return "#" + std::string(text.rbegin(), text.rend());
}

class SortKeyCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Made().clear(); }
};

std::vector<std::string> Texts(int count, const std::string& stem) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(stem + std::to_string(i));
  return texts;
}

TEST_F(SortKeyCacheTest, MakesEachKeyOnceWhileItIsHeld) {
  SortKeyCache cache(1 << 16, 64, MakeKey);
  const std::vector<std::string> texts = Texts(20, "CONTOSO OFFICE 2019 ");
  for (int round = 0; round < 4; ++round) {
    for (const std::string& text : texts) EXPECT_EQ(cache.KeyOf(text), KeyFor(text));
  }
  for (const std::string& text : texts) EXPECT_EQ(Made()[text], 1) << text;
  EXPECT_EQ(cache.KeyOf(""), "#");
  EXPECT_EQ(cache.KeyOf(""), "#");
  EXPECT_EQ(Made()[""], 1);
}

// Runs of texts longer than a generation's room or count: the keys stay right while the
// generations turn over, and a run that fits the two generations is made once.
TEST_F(SortKeyCacheTest, GivesTheRightKeysWhileGenerationsTurnOver) {
  struct Case {
    std::size_t bytes;
    std::size_t entries;
    int texts;
    bool madeOnce;
  };
  for (const Case& c : {Case{4096, 16, 7, true}, Case{4096, 16, 200, false},
                        Case{300, 1024, 4, true}, Case{300, 1024, 100, false}}) {
    Made().clear();
    SortKeyCache cache(c.bytes, c.entries, MakeKey);
    const std::vector<std::string> texts = Texts(c.texts, "FABRIKAM \"CAD\" SUITE ");
    for (int round = 0; round < 3; ++round) {
      for (const std::string& text : texts) {
        ASSERT_EQ(cache.KeyOf(text), KeyFor(text)) << c.bytes << " " << c.entries << " " << text;
      }
    }
    int most = 0;
    for (const std::string& text : texts) most = std::max(most, Made()[text]);
    EXPECT_EQ(most == 1, c.madeOnce) << c.bytes << " " << c.entries << " " << c.texts;
  }
}

TEST_F(SortKeyCacheTest, KeepsAKeyInUseAcrossGenerations) {
  SortKeyCache cache(1 << 16, 8, MakeKey);  // four texts to a generation
  const std::string hot = "NORTHWIND ERP CLIENT";
  for (const std::string& text : Texts(40, "WINGTIP TOOLS ")) {
    EXPECT_EQ(cache.KeyOf(text), KeyFor(text));
    EXPECT_EQ(cache.KeyOf(hot), KeyFor(hot));
  }
  EXPECT_EQ(Made()[hot], 1);
}

TEST_F(SortKeyCacheTest, HoldsNoTextTooLargeForAGeneration) {
  SortKeyCache cache(256, 64, MakeKey);  // 256 bytes to a generation
  const std::string small = "ADVENTURE WORKS";
  EXPECT_EQ(cache.KeyOf(small), KeyFor(small));
  // Too large with its key, and too large alone.
  for (const std::size_t size : {130, 300}) {
    const std::string large(size, 'x');
    for (int round = 0; round < 3; ++round) EXPECT_EQ(cache.KeyOf(large), KeyFor(large));
    EXPECT_EQ(Made()[large], 3) << size;
  }
  EXPECT_EQ(cache.KeyOf(small), KeyFor(small));
  EXPECT_EQ(Made()[small], 1);  // the large texts took nobody's place
}

}  // namespace
}  // namespace ostrel::testing
