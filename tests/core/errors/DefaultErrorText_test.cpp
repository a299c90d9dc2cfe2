// The text the default error handler shows for a failure's message.
#include "core/errors/DefaultErrorText.h"

#include <string>

#include "core/errors/ConfigError.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

// The last byte alone decides: a full stop is added only if that byte is greater than '.' (0x2E).
// '/' is 0x2F and gets one, '-' is 0x2D and does not. An empty message has no last byte and stays
// empty.
TEST(DefaultErrorText, AppendsAFullStopAfterCharactersAboveIt) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {"Failed to create key \\SOFTWARE\\Vantrel", "Failed to create key \\SOFTWARE\\Vantrel."},
      {"Disk full", "Disk full."},
      {"Already a sentence.", "Already a sentence."},
      {"Continue ?", "Continue ?."},  // '?' is above '.'
      {"Ends in a slash /", "Ends in a slash /."},
      {"Ends in a bracket (x)", "Ends in a bracket (x)"},  // ')' is below '.'
      {"Ends in a hyphen -", "Ends in a hyphen -"},
      {"Ends in a space ", "Ends in a space "},
      {"Ends in a break\r", "Ends in a break\r"},
      {"caf\xc3\xa9", "caf\xc3\xa9."},  // a byte above 127 counts as above '.'
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultErrorText(c.message), c.shown) << c.message;
}

TEST(DefaultErrorText, AFileFailureShowsTheSystemsReasonOnTheNextLine) {
  // The message gets its full stop before the "\r" that separates it from the reason.
  EXPECT_EQ(DefaultErrorText(FileError("Cannot create file Z:\\x.reg", "Path not found.")),
            "Cannot create file Z:\\x.reg.\rPath not found.");
  // With an empty reason there is no "\r" either, so no blank second line appears.
  EXPECT_EQ(DefaultErrorText(FileError("Stream write error", "")), "Stream write error.");
  EXPECT_EQ(DefaultErrorText(RegistryError("Failed to create key \\SOFTWARE")),
            "Failed to create key \\SOFTWARE.");
}

}  // namespace
}  // namespace ostrel::testing
