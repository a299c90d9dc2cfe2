#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/RegistryAccessor.h"
#include "core/registry/sqlite/SqliteKeyValues.h"
#include "core/registry/sqlite/SqliteStoreFile.h"

namespace ostrel {

// One operation's access to the SQLite registry file: one transaction, made and ended with this
// object; or, inside a hold of the write lock (HoldSqliteStore), a part of the hold's
// transaction. See SqliteRegistryStore for what the file and its transactions promise.
class SqliteRegistryAccessor final : public RegistryAccessor {
 public:
  struct Session;

  // Opens the store for `mode`. A Write accessor on an existing file takes the write lock now;
  // on a missing file it creates the file with its first change. Throws RegistryError when the
  // file is no usable store or stays locked longer than `busyTimeout`. `folders` says whether
  // the file's missing folders are made with it.
  SqliteRegistryAccessor(std::filesystem::path file, AccessMode mode,
                         std::chrono::milliseconds busyTimeout,
                         StoreFolders folders = StoreFolders::Make);
  // Works inside the transaction of `held`, which HoldSqliteStore made. What a Write accessor
  // changes is a savepoint of it: Commit() keeps it in the hold, releasing the accessor without
  // Commit() undoes it; the hold's own commit makes it all durable.
  SqliteRegistryAccessor(std::shared_ptr<Session> held, AccessMode mode);
  ~SqliteRegistryAccessor() override;

  // Takes the write lock of the store `file` (creating the file when it is missing) and begins
  // the transaction that accessors made on the returned session share until it is committed
  // with CommitHeld() or released. Throws RegistryError as a Write accessor does.
  static std::shared_ptr<Session> HoldSqliteStore(const std::filesystem::path& file,
                                                  std::chrono::milliseconds busyTimeout,
                                                  StoreFolders folders);
  static void CommitHeld(Session& held);

  bool OpenKeyReadOnly(std::string_view path) override;
  bool OpenKey(std::string_view path) override;
  std::vector<std::string> GetValueNames() override;
  std::optional<ValueInfo> GetDataInfo(std::string_view name) override;
  std::string ReadData(std::string_view name) override;
  // Reads the key's rows in one pass, straight from the query.
  void ReadValues(const ValueTypeFilter& wanted, const ValueVisitor& visit,
                  std::vector<std::string>& unread) override;
  bool CreateKey(std::string_view path) override;
  void WriteString(std::string_view path, std::string_view name, std::string_view value) override;
  void WriteData(std::string_view name, std::uint32_t type, std::string_view data) override;
  bool DeleteValue(std::string_view path, std::string_view name) override;
  bool DeleteKey(std::string_view path) override;
  void CloseKey() override;
  void Commit() override;

 private:
  // The open database, or nullptr when the file does not exist (a registry without keys).
  // With `create`, a missing file is created first. Throws RegistryError.
  Session* Use(bool create);
  // Begins the reader's transaction on `session`. False for a database without tables.
  bool BeginReading(Session& session);
  // Makes `session` ready for writing: begins the writer's transaction and sets the tables up
  // in an empty database.
  void BeginWriting(Session& session);
  // Throws RegistryError unless changes can be made in this accessor's transaction.
  Session& Writable();

  std::optional<std::int64_t> FindKey(Session& session, std::string_view path);
  std::int64_t MakeKey(Session& session, std::string_view path);
  // The values of the current key, read at the first need. Throws RegistryError.
  SqliteKeyValues& CurrentValues();
  void StoreValue(Session& session, std::int64_t key, std::string_view name, std::uint32_t type,
                  std::string_view data);

  std::filesystem::path file_;
  AccessMode mode_;
  std::chrono::milliseconds busyTimeout_;
  StoreFolders folders_;
  std::shared_ptr<Session> session_;
  bool held_ = false;        // works inside a hold's transaction
  std::string savepoint_;    // inside a hold: the savepoint of this Write accessor's changes
  bool noStore_ = false;     // a reader found no store: a registry without keys
  bool sawNoStore_ = false;  // an operation found no store file
  bool failed_ = false;      // the transaction was lost; nothing more may be changed
  std::optional<std::int64_t> current_;
  std::optional<SqliteKeyValues> values_;  // of the current key, until something changes
  std::string lastMadePath_;               // as passed in, of the key MakeKey() found or made last
  std::optional<std::int64_t> lastMadeKey_;
  std::string stringData_;         // WriteString's text with its zero byte
  std::string foldedName_;         // the folded name of the value being stored
  std::int64_t nextValueKey_ = 0;  // the key whose next value id is nextValueId_, 0 for none
  std::int64_t nextValueId_ = 0;
};

}  // namespace ostrel
