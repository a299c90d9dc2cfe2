#pragma once

#include <filesystem>
#include <string>

#include "core/errors/ConfigError.h"

namespace ostrel {

// The registry file on disk, before SQLite opens it.

// The failure of a file that exists but is no usable registry store, for the reason `why`.
RegistryError UnusableStoreError(const std::filesystem::path& file, const std::string& why);

// The failure of a store that exists but that this user may not change: which file cannot be
// written, and why; missing rights also say what would give them.
RegistryError StoreNotWritableError(const std::filesystem::path& file);

// Throws RegistryError when the file that exists at `file` cannot be an intact SQLite database:
// shorter than its header, without the SQLite header, or shorter than its header says while no
// write-ahead log could account for the difference (a truncated copy). An empty file passes:
// it is a database without tables.
void CheckStoreFileHeader(const std::filesystem::path& file);

// Whether the first write of a store may make the missing folders above its file: only the
// machine's own store may, so that a mistyped path names no new, empty store.
enum class StoreFolders { Make, MustExist };

// Creates `file` empty, with its missing folders (mode 0755, whatever the umask) when `folders`
// allows it. The file is readable by all: mode 0644, or 0664 in a folder that its group may
// write (the administrators' folder), so that the whole group can save; SQLite gives its -wal
// and -shm files the same mode. A file that already exists is left as it is. Throws
// RegistryError naming the file or folder and the cause.
void CreateStoreFile(const std::filesystem::path& file, StoreFolders folders = StoreFolders::Make);

}  // namespace ostrel
