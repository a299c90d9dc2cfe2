// The program ostrel-admin run as a process: what it answers without a display.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

struct EntryCase {
  std::string name{};
  std::vector<std::string> args{};
  std::string outStart{};  // what standard output begins with; empty: it stays empty
  std::string err{};
  int status = 0;
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

const std::string kNoDisplay =
    "ostrel-admin: cannot open a window: no display (DISPLAY is not set)\n";

class ProgramEntryRun : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ProgramEntryRun, AnswersWithoutADisplay) {
  const EntryCase& c = GetParam();
  TempDir scratch;
  ProgramRequest request;
  request.args = c.args;
  // No display of any kind, and a registry that must stay unmade.
  request.environment = {{"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"QT_QPA_PLATFORM", std::nullopt},
                         {"OSTREL_REGISTRY_DB", (scratch / "registry.db").string()}};
  const ProgramResult result = RunProgram(OSTREL_ADMIN_PROGRAM, request, scratch.Path());
  if (c.outStart.empty()) {
    EXPECT_EQ(result.out, "");
  } else {
    EXPECT_TRUE(result.out.starts_with(c.outStart)) << result.out;
  }
  EXPECT_EQ(result.err, c.err);
  EXPECT_EQ(result.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramEntryRun,
    ::testing::Values(
        EntryCase{.name = "help_prints_the_usage",
                  .args = {"--help"},
                  .outStart = "Usage: ostrel-admin [Qt options]\n"},
        EntryCase{.name = "short_help", .args = {"-h"}, .outStart = "Usage: ostrel-admin "},
        EntryCase{.name = "help_after_a_qt_option",
                  .args = {"-style", "fusion", "--help"},
                  .outStart = "Usage: ostrel-admin "},
        EntryCase{.name = "version",
                  .args = {"--version"},
                  .outStart = "ostrel-admin (OstrelAdmin) " OSTREL_VERSION "\n"},
        EntryCase{.name = "show_help_without_a_display_exits_1",
                  .args = {"--show-help"},
                  .err = kNoDisplay,
                  .status = 1},
        EntryCase{.name = "the_window_without_a_display_exits_1", .err = kNoDisplay, .status = 1}),
    [](const ::testing::TestParamInfo<EntryCase>& run) { return run.param.name; });

// A display that cannot be reached ends the start with Qt's reasons and exit status 1, where Qt
// alone would abort the program.
TEST(ProgramEntry, ADisplayThatCannotBeReachedEndsTheStartWithStatus1) {
  TempDir scratch;
  ProgramRequest request;
  request.args = {"--show-help"};
  request.environment = {{"DISPLAY", ":7777"},  // no X server listens there
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"QT_QPA_PLATFORM", std::nullopt},
                         {"OSTREL_REGISTRY_DB", (scratch / "registry.db").string()}};
  const ProgramResult result = RunProgram(OSTREL_ADMIN_PROGRAM, request, scratch.Path());
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.ends_with(
      "ostrel-admin: cannot open a window: the window system could not be started\n"))
      << result.err;
}

}  // namespace
}  // namespace ostrel::testing
