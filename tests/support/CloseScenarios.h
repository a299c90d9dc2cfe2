#pragma once

#include <optional>

#include "core/editor/MessageDialog.h"

namespace ostrel::testing {

// What closing the main window does with unsaved changes, the same in both windows; each
// window's test runs every case over each of its ways of closing, with fresh windows for each.
// The test adds a pair on the tabs named, goes back to the Applications tab and closes the
// window, answering the question, if one is expected, with `answer`.
inline constexpr const char* kCloseQuestion = "Not all data has been saved. Exit anyway ?";

struct CloseScenario {
  const char* name;
  bool editApplications;
  bool editRestrictions;
  std::optional<MsgAnswer> answer;  // nullopt: no question expected
  bool closes;
};

inline const CloseScenario kCloseScenarios[] = {
    {"nothing modified", false, false, std::nullopt, true},
    {"applications, Yes", true, false, MsgAnswer::Yes, true},
    // The unsaved restrictions count on the other tab too.
    {"restrictions only, No", false, true, MsgAnswer::No, false},
    {"restrictions only, Cancel", false, true, MsgAnswer::Cancel, false},
    {"restrictions only, Yes", false, true, MsgAnswer::Yes, true},
};

}  // namespace ostrel::testing
