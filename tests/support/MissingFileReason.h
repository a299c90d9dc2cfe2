#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <string>

#include "core/errors/SystemReason.h"

namespace ostrel {

// The system's own words for a file that is not there, as a failure to open one gives them.
inline std::string MissingFileReason() {
#ifdef _WIN32
  return SystemReason(static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
#else
  return SystemReason(static_cast<unsigned long>(ENOENT));
#endif
}

}  // namespace ostrel
