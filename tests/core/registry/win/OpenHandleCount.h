#pragma once

namespace ostrel::testing {

// How many handles this process holds open, as the system's handle list shows them; -1 when
// the list cannot be had.
int OpenHandleCount();

}  // namespace ostrel::testing
