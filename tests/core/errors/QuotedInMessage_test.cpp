// Names and values quoted in messages: short ones whole, long ones by their start and length.
#include "core/errors/QuotedInMessage.h"

#include <string>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(QuotedInMessage, ShortTextsStayWholeLongOnesShowTheirStartAndLength) {
  const std::string cyrillic = "\xD0\x96";  // one character of two bytes
  const struct {
    const char* what;
    std::string text;
    std::string quoted;
  } cases[] = {
      {"empty", "", ""},
      {"short", "NOTEPAD", "NOTEPAD"},
      {"just short enough", std::string(80, 'N'), std::string(80, 'N')},
      {"one beyond", std::string(81, 'N'), std::string(60, 'N') + "\xE2\x80\xA6 (81 characters)"},
      {"a name of 17000", std::string(17000, 'N'),
       std::string(60, 'N') + "\xE2\x80\xA6 (17000 characters)"},
      {"characters, not bytes, are counted and kept whole", [&] {
         std::string t;
         for (int i = 0; i < 100; ++i) t += cyrillic;
         return t;
       }(),
       [&] {
         std::string t;
         for (int i = 0; i < 60; ++i) t += cyrillic;
         return t + "\xE2\x80\xA6 (100 characters)";
       }()},
      {"80 two-byte characters stay whole", [&] {
         std::string t;
         for (int i = 0; i < 80; ++i) t += cyrillic;
         return t;
       }(),
       [&] {
         std::string t;
         for (int i = 0; i < 80; ++i) t += cyrillic;
         return t;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedInMessage(c.text), c.quoted) << c.what;
}

}  // namespace
}  // namespace ostrel::testing
