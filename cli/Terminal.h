#pragma once

namespace ostrel::cli {

// Whether the program's standard output is a terminal (on Windows: a console).
bool StandardOutputIsTerminal();

}  // namespace ostrel::cli
