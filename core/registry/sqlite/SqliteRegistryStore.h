#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include "core/registry/RegistryAccessor.h"
#include "core/registry/sqlite/SqliteRegistryAccessor.h"
#include "core/registry/sqlite/SqliteStoreFile.h"

namespace ostrel {

// The registry kept in one SQLite database file: the machine's registry on Linux, which the
// product reads too. Its tables are described in docs/registry-store.md.
//
// - Reading never creates anything: a missing file is a registry with no keys.
// - The first write creates the file (mode 0644, 0664 in a folder its group writes), and its
//   missing folders (mode 0755) when `folders` allows it; in a folder that others may write,
//   only the folder's owner creates it.
// - Each accessor is one transaction: a Write accessor takes the write lock when it is opened
//   (waiting up to the busy timeout for another writer) and its changes become visible together
//   at Commit(); releasing it without Commit() undoes them.
// - HoldWriteLock() takes the write lock once for a change made of several accessors: every
//   accessor opened meanwhile, reading or writing, works in the hold's one transaction, which
//   the hold's Commit() commits.
// - A writer that finds the lock taken waits as long as the holders go on finishing changes,
//   and for the busy timeout after the last one it saw; then it fails, saying so.
// - The store and its side files are never reached through a symbolic link.
// - A file that exists but is no readable store of this schema version (not a database,
//   truncated, another program's database, a newer schema) is never changed: Open() throws
//   RegistryError for it.
class SqliteRegistryStore final : public RegistryStore {
 public:
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{5000};

  explicit SqliteRegistryStore(std::filesystem::path file,
                               std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout,
                               StoreFolders folders = StoreFolders::Make);

  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override;
  std::unique_ptr<RegistryWriteHold> HoldWriteLock() override;
  bool ChangesShowAtCommit() const override { return true; }

  const std::filesystem::path& File() const { return file_; }
  StoreFolders Folders() const { return folders_; }

 private:
  class Hold;

  std::filesystem::path file_;
  std::chrono::milliseconds busyTimeout_;
  StoreFolders folders_;
  std::weak_ptr<SqliteRegistryAccessor::Session> held_;  // the session of the hold, while it lasts
};

}  // namespace ostrel
