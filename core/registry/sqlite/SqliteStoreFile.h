#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "core/errors/ConfigError.h"

struct sqlite3_file;

namespace ostrel {

// The registry file on disk, before SQLite opens it, and the texts that name what is wrong with
// it. The store is one file with one side file: its rollback journal (the file's name followed
// by "-journal"), made with the store, with the store's owner, group and mode, and kept empty
// between changes, so that no writer ever needs to make or remove a file in the store's folder.

// The side files SQLite may open beside the store: the rollback journal, and the log and its
// index of a store that another program switched to write-ahead logging.
inline constexpr const char* kStoreSideFileSuffixes[] = {"-journal", "-wal", "-shm"};

// The failure of a file that exists but is no usable registry store; its text names the file.
class UnusableStoreFailure : public RegistryError {
 public:
  using RegistryError::RegistryError;
};

// The failure of a file that exists but is no usable registry store, for the reason `why`.
UnusableStoreFailure UnusableStoreError(const std::filesystem::path& file, const std::string& why);

// The failure of a store written by a newer version of the program, which is left alone.
RegistryError NewerStoreError(const std::filesystem::path& file, long long version);

// The group whose members save the machine's registry, as the package sets it up.
inline constexpr const char* kAdministratorsGroup = "ostrel-admin";

// What root runs to make the machine's store, or to make it anew keeping its content.
inline constexpr const char* kMakeStoreCommand = "ostrel-config make-store";

// `file` followed by `suffix` ("-journal", ...).
std::filesystem::path StoreSideFile(const std::filesystem::path& file, const char* suffix);

// The failure of a store that exists but that this user may not change: which file (or the
// folder, where the journal is made) cannot be written, and why; missing rights also say what
// would give them.
RegistryError StoreNotWritableError(const std::filesystem::path& file);

// The text of a failed file operation on `path` with errno `error`, as "Cannot <doing> <path>:
// <cause>"; missing rights also say what would give them, a full disk says so.
std::string FileFailureText(const std::string& doing, const std::filesystem::path& path, int error);

// `file` with its folder's path resolved (symbolic links and "..": the folder is the
// administrator's, its owner chose where it lies), its own name kept as it is, so that a link in
// the last place is seen as a link and refused. A missing folder is kept as it is.
std::filesystem::path ResolveStoreFolder(const std::filesystem::path& file);

// Throws RegistryError, naming the file, when the store or one of its side files is a symbolic
// link, anything else than a plain file, a file with more than one hard link, or a file that
// belongs to anyone but root or the user running the program: nothing is opened through it,
// nothing is read from it, nothing is written. Only looks (lstat), opens nothing.
void CheckStoreFiles(const std::filesystem::path& file);

// Throws RegistryError when the file that exists at `file` cannot be an intact SQLite database:
// shorter than its header, without the SQLite header, or shorter than its header says while no
// journal or log could account for the difference (a truncated copy). An empty file passes: it
// is a database without tables. The file is read through `handle`, the one SQLite opened: a
// descriptor of its own, once closed, would drop the locks SQLite holds on the file in this
// process.
void CheckStoreFileHeader(const std::filesystem::path& file, sqlite3_file* handle);

// The change counter in the header of the store open as `handle`: it grows with every change
// committed in rollback-journal mode. Zero when it cannot be read.
unsigned long StoreChangeCounter(sqlite3_file* handle);

// Who makes a missing store and its missing folders at the first write:
// - Package: the machine's own store; only root makes it, its folder and its journal, with the
//   package's owner, group and mode (MakeStoreAnew); anyone else is told what root runs;
// - Make: a store of one's own whose missing folders are made too;
// - MustExist: a store named by a path, which must lie in a folder that exists, so that a
//   mistyped path names no new, empty store.
enum class StoreFolders { Make, MustExist, Package };

// Creates `file` and its journal empty, with its missing folders (mode 0755, whatever the umask)
// when `folders` is Make, or as MakeStoreAnew does when it is Package. Both files are readable
// by all: mode 0644, or 0664 in a folder that its group may write. A file that already exists
// is left as it is. In a folder that others than its owner may write, only the folder's owner
// makes the store: a file made by someone else would stay theirs; in a folder of root's that
// this user may not write, the failure says what root runs. Throws RegistryError naming the
// file or folder and the cause.
void CreateStoreFile(const std::filesystem::path& file, StoreFolders folders = StoreFolders::Make);

// Creates `path` empty, never through a link nor over an existing file, owned by this user and
// the group `gid` (-1: the one the system gives it) with `mode` whatever the umask. False when
// something of that name exists. Throws RegistryError naming the file and the cause.
bool CreateEmptyFile(const std::filesystem::path& path, gid_t gid, mode_t mode, const char* what);

}  // namespace ostrel
