/*
 * Hands out accessors to one SQLite registry file. The store itself has only a weak reference to a
 * hold's session: while something owns that session, Open() joins it, and afterwards each accessor
 * opens its own.
 */
#include "core/registry/sqlite/SqliteRegistryStore.h"

#include <utility>

#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/SqliteRegistryAccessor.h"

namespace ostrel {

SqliteRegistryStore::SqliteRegistryStore(std::filesystem::path file,
                                         std::chrono::milliseconds busyTimeout,
                                         StoreFolders folders)
    : file_(std::move(file)), busyTimeout_(busyTimeout), folders_(folders) {}

class SqliteRegistryStore::Hold final : public RegistryWriteHold {
 public:
  explicit Hold(std::shared_ptr<SqliteRegistryAccessor::Session> session)
      : session_(std::move(session)) {}
  void Commit() override { SqliteRegistryAccessor::CommitHeld(*session_); }

 private:
  std::shared_ptr<SqliteRegistryAccessor::Session> session_;
};

std::unique_ptr<RegistryAccessor> SqliteRegistryStore::Open(RegistryRoot root, AccessMode mode) {
  // HKEY_LOCAL_MACHINE is the only root there is.
  static_cast<void>(root);
  // The accessor shares ownership, so the session outlives a Hold released before it.
  if (auto held = held_.lock()) return std::make_unique<SqliteRegistryAccessor>(held, mode);
  return std::make_unique<SqliteRegistryAccessor>(file_, mode, busyTimeout_, folders_);
}

std::unique_ptr<RegistryWriteHold> SqliteRegistryStore::HoldWriteLock() {
  // Fails at once, where a second connection would wait for a lock this store holds itself. An
  // accessor still using an earlier hold's session counts too.
  if (!held_.expired()) throw RegistryError("The registry's write lock is held already");
  auto session = SqliteRegistryAccessor::HoldSqliteStore(file_, busyTimeout_, folders_);
  held_ = session;
  return std::make_unique<Hold>(std::move(session));
}

}  // namespace ostrel
