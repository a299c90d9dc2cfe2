#pragma once

#include <filesystem>
#include <string>

#include "core/ConfigError.h"

namespace ostrel {

// The registry file on disk, before SQLite opens it.

// The failure of a file that exists but is no usable registry store, for the reason `why`.
RegistryError UnusableStoreError(const std::filesystem::path& file, const std::string& why);

// Throws RegistryError when the file that exists at `file` cannot be an intact SQLite database:
// shorter than its header, without the SQLite header, or shorter than its header says while no
// write-ahead log could account for the difference (a truncated copy). An empty file passes:
// it is a database without tables.
void CheckStoreFileHeader(const std::filesystem::path& file);

// Creates `file` empty with mode 0644 and its missing folders with mode 0755, whatever the
// umask. A file that already exists is left as it is. Throws RegistryError.
void CreateStoreFile(const std::filesystem::path& file);

}  // namespace ostrel
