/*
 * Turns a registry result code into the system's message and, after a look at the process token,
 * adds a hint about elevation.
 */
#include "core/registry/win/RegistryReason.h"

#include "core/errors/SystemReason.h"

namespace ostrel::win {

namespace {

// Whether this process runs elevated; false when its token cannot say.
bool RunsElevated() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool known =
      ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) != 0;
  ::CloseHandle(token);
  return known && elevation.TokenIsElevated != 0;
}

}  // namespace

std::string RegistryReason(LONG code) {
  std::string reason = SystemReason(static_cast<unsigned long>(code));
  // The token is queried only after a refusal; one that cannot be read counts as not elevated, so
  // the hint is added then too.
  if (code == ERROR_ACCESS_DENIED && !RunsElevated()) {
    reason +=
        " The machine's configuration is changed from an elevated prompt or program "
        "(Run as administrator).";
  }
  return reason;
}

}  // namespace ostrel::win
