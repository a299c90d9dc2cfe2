#pragma once

namespace ostrel {

class SqliteConnection;

// One transaction on a connection: begun when made, rolled back when this object goes away
// without Commit(). A writing transaction takes the write lock at once (BEGIN IMMEDIATE), so
// that two writers never both start and then fail half-way; a reading one sees one snapshot.
class SqliteTransaction {
 public:
  enum class Kind { Read, Write };

  // Throws RegistryError when the transaction cannot begin (for instance the store stays busy
  // longer than the connection's busy timeout).
  SqliteTransaction(SqliteConnection& connection, Kind kind);
  ~SqliteTransaction();

  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Commits. Throws RegistryError; the transaction is rolled back then.
  void Commit();

  bool Active() const { return active_; }

 private:
  void RollBackIfOpen() noexcept;

  SqliteConnection& connection_;
  bool active_ = false;
};

}  // namespace ostrel
