// Names and values quoted in messages: short ones whole, long ones by their start and length.
#include "core/errors/QuotedInMessage.h"

#include <string>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

// `text` `times` times over.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(QuotedInMessage, ShortTextsStayWholeLongOnesShowTheirStartAndLength) {
  const std::string zhe = "\xD0\x96";  // one character of two bytes
  const std::string ellipsis = "\xE2\x80\xA6";
  const struct {
    const char* what;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"empty", "", ""},
      {"short", "NOTEPAD", "NOTEPAD"},
      {"just short enough", std::string(80, 'N'), std::string(80, 'N')},
      {"one beyond", std::string(81, 'N'), std::string(60, 'N') + ellipsis + " (81 characters)"},
      {"a name of 17000", std::string(17000, 'N'),
       std::string(60, 'N') + ellipsis + " (17000 characters)"},
      {"characters, not bytes, are counted and kept whole", Repeated(zhe, 100),
       Repeated(zhe, 60) + ellipsis + " (100 characters)"},
      {"80 two-byte characters stay whole", Repeated(zhe, 80), Repeated(zhe, 80)},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedInMessage(c.text), c.quoted) << c.what;
}

}  // namespace
}  // namespace ostrel::testing
