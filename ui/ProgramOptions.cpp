/*
 * Settles what can go wrong or be answered before the event loop runs. AnswerWithoutWindow()
 * returns an exit status for the help and version options or a missing display, and nullopt when
 * the start may go on. StartFailureExit covers the start of Qt itself: while it lives, a fatal Qt
 * message ends the process with status 1. The handler it replaced is kept in a file-wide pointer,
 * so two instances must not overlap.
 */
#include "ui/ProgramOptions.h"

#include <QtGlobal>

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace ostrel {

namespace {

constexpr const char* kHelpText =
    "Usage: ostrel-admin [Qt options]\n"
    "       ostrel-admin --show-help\n"
    "Opens the window \"Ostrel Configuration\", in which the machine-wide configuration of\n"
    "ostrel is edited: its applications, its restrictions and its proxy server.\n"
    "\n"
    "Options:\n"
    "  --show-help  open the help file in the desktop's viewer, as F1 does, and exit;\n"
    "               exit status 1 when it cannot be shown\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "The usual options of Qt programs, such as -platform and -style, are taken too.\n"
    "\n"
    "The registry is the file named by OSTREL_REGISTRY_DB, or else /var/lib/ostrel/registry.db.\n"
    "ostrel-config does the same from a shell; see ostrel-admin(1) and ostrel-config(1).\n";

constexpr const char* kProgramNote = "ostrel-admin: ";

// A variable that is set but empty counts as not set.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Whether Qt has a display to open a window on, as far as can be told before starting it.
bool DisplayNamed(int argc, const char* const* argv) {
#if defined(_WIN32) || defined(__APPLE__)
  static_cast<void>(argc);
  static_cast<void>(argv);
  return true;
#else
  // A platform chosen by option may need no display, so its presence is enough; the value is left
  // to Qt.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
        arg.starts_with("--platform=")) {
      return true;
    }
  }
  return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
#endif
}

QtMessageHandler previousHandler = nullptr;

void ExitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previousHandler != nullptr) previousHandler(type, context, message);
  if (type == QtFatalMsg) {
    std::cerr << kProgramNote << "cannot open a window: the window system could not be started"
              << std::endl;
    // Returning from a fatal message would let Qt abort the process. _Exit gives a plain status
    // instead, running no destructors or exit handlers, so the note is flushed beforehand.
    std::_Exit(1);
  }
}

}  // namespace

std::optional<int> AnswerWithoutWindow(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err) {
  // The options are looked through before the display is checked, so help works without one. The
  // first match wins: "--version --help" prints the version.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == "--help" || arg == "-h") {
      out << kHelpText << std::flush;
      return 0;
    }
    if (arg == "--version") {
      out << "ostrel-admin (OstrelAdmin) " OSTREL_VERSION "\n" << std::flush;
      return 0;
    }
  }
  if (!DisplayNamed(argc, argv)) {
    err << kProgramNote << "cannot open a window: no display (DISPLAY is not set)" << std::endl;
    return 1;
  }
  return std::nullopt;
}

StartFailureExit::StartFailureExit() { previousHandler = qInstallMessageHandler(ExitOnFatal); }

StartFailureExit::~StartFailureExit() {
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}

}  // namespace ostrel
