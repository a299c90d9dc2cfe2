#pragma once

namespace ostrel::cli {

// The exit statuses of ostrel-config, which scripts and configuration-management engines test.
inline constexpr int kExitSuccess = 0;
// get: the name is missing; diff: import would change something.
inline constexpr int kExitNotFoundOrChanges = 1;
// A usage error, or a failure of registry or file work.
inline constexpr int kExitFailure = 2;

}  // namespace ostrel::cli
