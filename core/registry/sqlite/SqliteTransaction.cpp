/*
 * Runs one SQLite transaction through plain BEGIN, COMMIT and ROLLBACK statements; active_ tells
 * the destructor whether it still has one to end, and SQLite's autocommit flag tells whether a
 * ROLLBACK has anything to undo.
 */
#include "core/registry/sqlite/SqliteTransaction.h"

#include <sqlite3.h>

#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/SqliteConnection.h"

namespace ostrel {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, Kind kind)
    : connection_(connection) {
  connection_.Execute(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
  active_ = true;
}

SqliteTransaction::~SqliteTransaction() {
  if (active_) RollBackIfOpen();
}

void SqliteTransaction::RollBackIfOpen() noexcept {
  // SQLite may have ended the transaction on its own already (after some failures).
  if (sqlite3_get_autocommit(connection_.Handle()) == 0) {
    sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void SqliteTransaction::Commit() {
  // A second call after a commit, or after a failed one, does nothing.
  if (!active_) return;
  if (sqlite3_exec(connection_.Handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Copied before the rollback, since another statement on the connection can replace its error
    // text.
    std::string message = connection_.ErrorMessage();
    RollBackIfOpen();
    active_ = false;
    throw RegistryError("Could not commit to the registry: " + message);
  }
  active_ = false;
}

}  // namespace ostrel
