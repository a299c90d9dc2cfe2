#pragma once

#include <optional>
#include <ostream>

namespace ostrel {

// What the program answers before it starts Qt, so that it works without a display: --help and
// --version print their text; a start without any display to open a window on (no -platform,
// no QT_QPA_PLATFORM, no DISPLAY and no WAYLAND_DISPLAY) is refused with a message. The exit
// status, or nullopt when the window is to be started.
std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err);

// While it lives, a fatal failure of Qt (a display that cannot be reached, a platform that
// cannot be loaded) ends the program with exit status 1 and a message after Qt's own, instead
// of aborting it. Made before the QApplication and ended once it stands.
class StartFailureExit {
 public:
  StartFailureExit();
  ~StartFailureExit();
  StartFailureExit(const StartFailureExit&) = delete;
  StartFailureExit& operator=(const StartFailureExit&) = delete;
};

}  // namespace ostrel
