#pragma once

#include <string>
#include <system_error>

namespace ostrel {

// The system's own words for a failure's error code, as the user reads them elsewhere: on
// Windows the text that FormatMessageW gives for a Win32 error code (a registry function's
// result, GetLastError), in the user's language; elsewhere strerror's text for an errno. The
// text ends without a line break; an unknown code reads "Error N".
std::string SystemReason(unsigned long code);

// The same for an error code of the standard library: a Win32 code (the system category on
// Windows) through SystemReason, any other through its category's message.
std::string SystemReason(const std::error_code& error);

// The reason for the failure of the file or system function just called: on Windows the code
// the system gave (GetLastError; the C library's errno is its own, coarser word), else errno's
// text; nothing when neither names one. ClearLastReason() forgets earlier codes, so that the
// reason read after a call is that call's.
std::string LastSystemReason();
void ClearLastReason();

}  // namespace ostrel
