#include "core/registry/sqlite/SqliteRegistryAccessor.h"

#include <sqlite3.h>
#include <unistd.h>

#include <utility>

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/errors/QuotedInMessage.h"
#include "core/registry/sqlite/SqliteConnection.h"
#include "core/registry/sqlite/SqliteKeyPath.h"
#include "core/registry/sqlite/SqliteKeyValues.h"
#include "core/registry/sqlite/SqliteSchema.h"
#include "core/registry/sqlite/SqliteStatement.h"
#include "core/registry/sqlite/SqliteStoreFile.h"
#include "core/registry/sqlite/SqliteTransaction.h"
#include "core/text/TextCompare.h"

namespace ostrel {

namespace {

// The subtree of key ?1: the key and every key below it.
constexpr const char* kTreeCte =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL "
    "SELECT k.id FROM reg_keys k JOIN tree t ON k.parent = t.id) ";

std::string Text(std::string_view view) { return std::string(view); }

// Keeps the store in rollback-journal mode (see docs/registry-store.md): the journal is kept
// beside the store and emptied when a change ends (as KeptJournalVfs also does where SQLite
// would remove it), and a reader needs nothing beside the file. A store that another program
// switched to write-ahead logging is switched back; that needs the file to itself, and when another
// program holds it the store goes on in its current mode (as safe), and the next writer tries
// again.
void UseKeptJournal(SqliteConnection& connection) noexcept {
  sqlite3_exec(connection.Handle(), "PRAGMA journal_mode = TRUNCATE", nullptr, nullptr, nullptr);
}

// The failure of a writer whose store root made anew while it waited for the old one's lock:
// what it would write there nobody would read.
class StoreReplacedError : public RegistryError {
 public:
  using RegistryError::RegistryError;
};

// Whether the store holds nothing but its root key.
bool HoldsNoKeys(SqliteConnection& connection) {
  SqliteStatement keys(connection,
                       "SELECT (SELECT count(*) FROM reg_keys) = 1 AND "
                       "NOT EXISTS (SELECT 1 FROM reg_values)");
  return keys.Step() && keys.ColumnInt(0) == 1;
}

bool FileWasReplaced(SqliteConnection& connection) {
  int moved = 0;
  return sqlite3_file_control(connection.Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) ==
             SQLITE_OK &&
         moved != 0;
}

// Whether `file` exists in any form, a link to nothing included.
bool Exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::symlink_status(file, error).type() !=
         std::filesystem::file_type::not_found;
}

// Runs `look`, a look at the store's schema, and says what makes `file` no store of ours: a
// store only in use, or a failure that names its cause already, passes as it is.
template <typename Look>
auto NamingStoreFailures(const std::filesystem::path& file, Look&& look) {
  try {
    return look();
  } catch (const SqliteLockedError&) {
    throw;  // a sound store, only in use
  } catch (const UnusableStoreFailure&) {
    throw;
  } catch (const NewerSchemaError& newer) {
    throw NewerStoreError(file, newer.Version());
  } catch (const RegistryError& failure) {
    throw UnusableStoreError(file, failure.what());
  }
}

}  // namespace

struct SqliteRegistryAccessor::Session {
  Session(const std::filesystem::path& file, AccessMode mode, std::chrono::milliseconds timeout)
      : connection(file.string(), ConnectionMode(file, mode), timeout) {}

  // A reader who may write the file opens it for writing too, though it changes nothing: a
  // change that was interrupted (its writer killed) is then undone from its journal at once,
  // which a connection for reading only may not do, and the store reads again for everyone.
  static SqliteConnection::Mode ConnectionMode(const std::filesystem::path& file, AccessMode mode) {
    if (mode == AccessMode::Write || ::access(file.c_str(), W_OK) == 0) {
      return SqliteConnection::Mode::ReadWrite;
    }
    return SqliteConnection::Mode::ReadOnly;
  }

  // Prepares the statements of a store whose tables exist.
  void Prepare() {
    findKey.emplace(connection, "SELECT id FROM reg_keys WHERE parent = ?1 AND folded = ?2");
    keyExists.emplace(connection, "SELECT 1 FROM reg_keys WHERE id = ?1");
    // A key's values: the ids from ?1 to ?2.
    listValues.emplace(connection,
                       "SELECT name, folded, type, CAST(data AS BLOB) FROM reg_values "
                       "WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    readValues.emplace(connection,
                       "SELECT name, type, CAST(data AS BLOB) FROM reg_values "
                       "WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    lastValue.emplace(
        connection,
        "SELECT id FROM reg_values WHERE id BETWEEN ?1 AND ?2 ORDER BY id DESC LIMIT 1");
  }

  void PrepareWrites() {
    insertKey.emplace(connection, "INSERT INTO reg_keys(parent, name, folded) VALUES (?1, ?2, ?3)");
    storeValue.emplace(connection,
                       "INSERT INTO reg_values(id, key, name, folded, type, data) "
                       "VALUES (?6, ?1, ?2, ?3, ?4, ?5) ON CONFLICT(key, folded) DO UPDATE SET "
                       "type = excluded.type, data = excluded.data");
    deleteValue.emplace(connection, "DELETE FROM reg_values WHERE key = ?1 AND folded = ?2");
    deleteTreeValues.emplace(connection, std::string(kTreeCte) +
                                             "DELETE FROM reg_values WHERE key IN "
                                             "(SELECT id FROM tree)");
    deleteTreeKeys.emplace(
        connection,
        std::string(kTreeCte) + "DELETE FROM reg_keys WHERE id IN (SELECT id FROM tree)");
  }

  SqliteConnection connection;
  std::optional<SqliteTransaction> transaction;
  bool createdSchema = false;  // this session set the store's tables up
  int savepoints = 0;          // savepoints begun so far, for their names
  std::optional<SqliteStatement> findKey, keyExists, listValues, readValues, lastValue;
  std::optional<SqliteStatement> insertKey, storeValue, deleteValue, deleteTreeValues,
      deleteTreeKeys;
};

SqliteRegistryAccessor::SqliteRegistryAccessor(std::filesystem::path file, AccessMode mode,
                                               std::chrono::milliseconds busyTimeout,
                                               StoreFolders folders)
    : file_(std::move(file)), mode_(mode), busyTimeout_(busyTimeout), folders_(folders) {
  Use(false);
}

SqliteRegistryAccessor::SqliteRegistryAccessor(std::shared_ptr<Session> held, AccessMode mode)
    : file_(held->connection.File()),
      mode_(mode),
      busyTimeout_(0),
      folders_(StoreFolders::MustExist),
      session_(std::move(held)),
      held_(true) {
  if (mode_ != AccessMode::Write) return;
  savepoint_ = "ostrel_change_" + std::to_string(++session_->savepoints);
  session_->connection.Execute(("SAVEPOINT " + savepoint_).c_str());
}

SqliteRegistryAccessor::~SqliteRegistryAccessor() {
  // Undoes this accessor's part of a hold's transaction, unless SQLite ended it already.
  if (held_ && !savepoint_.empty() && sqlite3_get_autocommit(session_->connection.Handle()) == 0) {
    const std::string undo = "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_;
    sqlite3_exec(session_->connection.Handle(), undo.c_str(), nullptr, nullptr, nullptr);
  }
}

std::shared_ptr<SqliteRegistryAccessor::Session> SqliteRegistryAccessor::HoldSqliteStore(
    const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
    StoreFolders folders) {
  SqliteRegistryAccessor opener(file, AccessMode::Write, busyTimeout, folders);
  // A hold begins with the file there, so that whoever waits for it waits on the file's lock.
  // What the opener found before is of no matter: the hold reads everything under the lock, so
  // that another's making the store meanwhile changes nothing that it acted on.
  opener.sawNoStore_ = false;
  opener.Use(true);
  return std::move(opener.session_);
}

void SqliteRegistryAccessor::CommitHeld(Session& held) {
  if (!held.transaction || !held.transaction->Active()) return;
  if (sqlite3_get_autocommit(held.connection.Handle()) != 0) {
    throw RegistryError("The registry transaction was ended by an earlier failure");
  }
  held.transaction->Commit();
}

SqliteRegistryAccessor::Session* SqliteRegistryAccessor::Use(bool create) {
  if (session_) return session_.get();
  if (noStore_) return nullptr;
  if (!Exists(file_)) {
    if (!create) {
      // A reader sees the registry as it was when it began.
      noStore_ = mode_ == AccessMode::Read;
      sawNoStore_ = true;
      return nullptr;
    }
    CreateStoreFile(file_, folders_);
  }
  // Nothing is opened, nothing written, through a link that another user may have planted.
  const std::filesystem::path file = ResolveStoreFolder(file_);
  for (int attempt = 0;; ++attempt) {
    CheckStoreFiles(file);
    auto session = std::make_shared<Session>(file, mode_, busyTimeout_);
    if (mode_ == AccessMode::Read) {
      if (!BeginReading(*session)) {
        noStore_ = true;
        return nullptr;
      }
    } else {
      try {
        BeginWriting(*session);
      } catch (const StoreReplacedError&) {
        if (attempt < 3) continue;  // the new store, from the start
        throw;
      }
    }
    session_ = std::move(session);
    return session_.get();
  }
}

bool SqliteRegistryAccessor::BeginReading(Session& session) {
  session.transaction.emplace(session.connection, SqliteTransaction::Kind::Read);
  session.connection.CheckFileHeader();
  return NamingStoreFailures(file_, [&] {
    if (CheckRegistrySchema(session.connection) == SchemaState::Empty) return false;
    session.Prepare();
    return true;
  });
}

void SqliteRegistryAccessor::BeginWriting(Session& session) {
  // SQLite opens a file that this user may not write for reading only, and says so only at the
  // first change.
  if (sqlite3_db_readonly(session.connection.Handle(), "main") == 1) {
    throw StoreNotWritableError(file_);
  }
  NamingStoreFailures(file_, [&] {
    // Nothing is changed before the file is known to be a store of ours.
    SqliteTransaction look(session.connection, SqliteTransaction::Kind::Read);
    session.connection.CheckFileHeader();
    CheckRegistrySchema(session.connection);
    look.Commit();
  });
  UseKeptJournal(session.connection);
  session.connection.Execute("PRAGMA synchronous = FULL");
  // Some builds of SQLite zero every deleted row, which costs a save of many values more than
  // its writes; the registry holds nothing that must not outlive its deletion.
  session.connection.Execute("PRAGMA secure_delete = OFF");
  // Large pages keep a key of many values in few pages. Only a file without any content yet
  // takes the size; for any other file this changes nothing.
  sqlite3_exec(session.connection.Handle(), "PRAGMA page_size = 16384", nullptr, nullptr, nullptr);
  session.transaction.emplace(session.connection, SqliteTransaction::Kind::Write);
  if (FileWasReplaced(session.connection)) {
    throw StoreReplacedError("The registry file " + file_.string() + " was made anew again and " +
                             "again while this waited for it; nothing was saved, try again");
  }
  const SchemaState state =
      NamingStoreFailures(file_, [&] { return CheckRegistrySchema(session.connection); });
  if (state == SchemaState::Empty) {
    CreateRegistrySchema(session.connection);
    session.createdSchema = true;
  } else if (sawNoStore_ && !HoldsNoKeys(session.connection)) {
    // Another writer changed the store while this one waited for the lock. This accessor has
    // already seen a registry without keys and may have acted on it (a save found no old key
    // to delete), so it must not go on. A store set up without keys (as root makes the machine's
    // store) is what it saw.
    throw RegistryError("Another program changed the registry meanwhile");
  }
  session.Prepare();
  session.PrepareWrites();
}

SqliteRegistryAccessor::Session& SqliteRegistryAccessor::Writable() {
  if (mode_ != AccessMode::Write) throw RegistryError("The registry was opened for reading");
  if (failed_) throw RegistryError("The registry transaction was ended by an earlier failure");
  Session* session = Use(true);
  // SQLite ends a transaction on its own after some failures (a full disk, for one); later
  // changes would then be committed one by one, so none may be made.
  if (session->transaction->Active() && sqlite3_get_autocommit(session->connection.Handle()) != 0) {
    failed_ = true;
    throw RegistryError("The registry transaction was ended by an earlier failure");
  }
  return *session;
}

namespace {

// The key below `parent` whose folded name is `folded`.
std::optional<std::int64_t> FindChildKey(SqliteStatement& findKey, std::int64_t parent,
                                         const std::string& folded) {
  StatementUse find(findKey);
  find->BindInt(1, parent).BindText(2, folded);
  if (!find->Step()) return std::nullopt;
  return find->ColumnInt(0);
}

}  // namespace

std::optional<std::int64_t> SqliteRegistryAccessor::FindKey(Session& session,
                                                            std::string_view path) {
  std::int64_t key = kLocalMachineKeyId;
  for (const std::string_view name : KeyPathNames(path)) {
    const std::optional<std::int64_t> child = FindChildKey(*session.findKey, key, FoldCase(name));
    if (!child) return std::nullopt;
    key = *child;
  }
  return key;
}

std::int64_t SqliteRegistryAccessor::MakeKey(Session& session, std::string_view path) {
  // A save writes every value by the same path: the last one is kept at hand.
  if (lastMadeKey_ && lastMadePath_ == path) return *lastMadeKey_;
  std::int64_t key = kLocalMachineKeyId;
  for (const std::string_view name : KeyPathNames(path)) {
    const std::string folded = FoldCase(name);
    if (const std::optional<std::int64_t> child = FindChildKey(*session.findKey, key, folded)) {
      key = *child;
      continue;
    }
    StatementUse insert(*session.insertKey);
    insert->BindInt(1, key).BindText(2, name).BindText(3, folded);
    insert->Run();
    key = sqlite3_last_insert_rowid(session.connection.Handle());
  }
  lastMadePath_ = path;
  lastMadeKey_ = key;
  return key;
}

void SqliteRegistryAccessor::StoreValue(Session& session, std::int64_t key, std::string_view name,
                                        std::uint32_t type, std::string_view data) {
  if (current_ == key) values_.reset();
  if (key <= 0 || key >= kKeyIdLimit) throw RegistryError("The registry has too many keys");
  // A new value's id follows the key's last one. This accessor holds the write lock, so it counts
  // on from the last id it found; an existing value keeps its id and leaves a gap.
  if (nextValueKey_ != key) {
    StatementUse last(*session.lastValue);
    last->BindInt(1, key * kValueIdsPerKey).BindInt(2, (key + 1) * kValueIdsPerKey - 1);
    nextValueId_ = last->Step() ? last->ColumnInt(0) + 1 : key * kValueIdsPerKey + 1;
    nextValueKey_ = key;
  }
  if (nextValueId_ >= (key + 1) * kValueIdsPerKey) {
    throw RegistryError("The registry key has too many values");
  }
  FoldCaseInto(name, foldedName_);
  StatementUse store(*session.storeValue);
  store->BindInt(1, key).BindText(2, name).BindText(3, foldedName_).BindInt(4, type);
  store->BindBlob(5, data).BindInt(6, nextValueId_);
  store->Run();
  ++nextValueId_;
}

bool SqliteRegistryAccessor::OpenKeyReadOnly(std::string_view path) {
  CloseKey();
  try {
    Session* session = Use(false);
    if (session == nullptr) return false;
    current_ = FindKey(*session, path);
  } catch (const RegistryError&) {
    return false;
  }
  return current_.has_value();
}

bool SqliteRegistryAccessor::OpenKey(std::string_view path) {
  if (mode_ != AccessMode::Write) {
    CloseKey();
    return false;
  }
  return OpenKeyReadOnly(path);
}

SqliteKeyValues& SqliteRegistryAccessor::CurrentValues() {
  if (!current_ || !session_) throw RegistryError("No registry key is open");
  if (!values_) {
    values_.emplace(*session_->listValues, *current_ * kValueIdsPerKey,
                    (*current_ + 1) * kValueIdsPerKey - 1);
  }
  return *values_;
}

std::vector<std::string> SqliteRegistryAccessor::GetValueNames() {
  std::vector<std::string> names;
  const auto& all = CurrentValues().All();
  names.reserve(all.size());
  for (const auto& value : all) names.push_back(value.name);
  return names;
}

std::optional<ValueInfo> SqliteRegistryAccessor::GetDataInfo(std::string_view name) {
  try {
    const SqliteKeyValues::Value* value = CurrentValues().Find(name);
    if (value == nullptr) return std::nullopt;
    return ValueInfo{value->type, static_cast<std::uint32_t>(value->data.size())};
  } catch (const RegistryError&) {
    return std::nullopt;
  }
}

std::string SqliteRegistryAccessor::ReadData(std::string_view name) {
  const SqliteKeyValues::Value* value = CurrentValues().Find(name);
  if (value == nullptr)
    throw RegistryError("Invalid registry value '" + QuotedInMessage(name) + "'");
  return value->data;
}

void SqliteRegistryAccessor::ReadValues(const ValueTypeFilter& wanted, const ValueVisitor& visit,
                                        std::vector<std::string>& unread) {
  unread.clear();
  if (!current_ || !session_) throw RegistryError("No registry key is open");
  StatementUse read(*session_->readValues);
  read->BindInt(1, *current_ * kValueIdsPerKey).BindInt(2, (*current_ + 1) * kValueIdsPerKey - 1);
  while (read->Step()) {
    const auto type = static_cast<std::uint32_t>(read->ColumnInt(1));
    if (!wanted(type)) continue;
    visit(ValueView{read->ColumnView(0), type, read->ColumnView(2)});
  }
}

bool SqliteRegistryAccessor::CreateKey(std::string_view path) {
  if (mode_ != AccessMode::Write) return false;
  MakeKey(Writable(), path);
  return true;
}

void SqliteRegistryAccessor::WriteString(std::string_view path, std::string_view name,
                                         std::string_view value) {
  Session* session = nullptr;
  std::int64_t key = 0;
  try {
    session = &Writable();
    key = MakeKey(*session, path);
  } catch (const RegistryError& failure) {
    throw RegistryError(WithReason("Failed to create key " + Text(path), failure));
  }
  // Room for the zero byte first: growing a long text by one byte would hold it twice.
  stringData_.clear();
  stringData_.reserve(value.size() + 1);
  stringData_.append(value).push_back('\0');
  try {
    StoreValue(*session, key, name, RegType::String, stringData_);
  } catch (const RegistryError& failure) {
    throw RegistryError(
        WithReason("Failed to set data for '" + QuotedInMessage(name) + "'", failure));
  }
}

void SqliteRegistryAccessor::WriteData(std::string_view name, std::uint32_t type,
                                       std::string_view data) {
  try {
    Session& session = Writable();
    if (!current_) throw RegistryError("No registry key is open");
    StoreValue(session, *current_, name, type, data);
  } catch (const RegistryError& failure) {
    throw RegistryError(
        WithReason("Failed to set data for '" + QuotedInMessage(name) + "'", failure));
  }
}

bool SqliteRegistryAccessor::DeleteValue(std::string_view path, std::string_view name) {
  try {
    if (mode_ != AccessMode::Write) throw RegistryError("The registry was opened for reading");
    if (Use(false) == nullptr) return false;  // a registry without keys
    Session& session = Writable();
    const std::optional<std::int64_t> key = FindKey(session, path);
    if (!key) return false;
    FoldCaseInto(name, foldedName_);
    StatementUse remove(*session.deleteValue);
    remove->BindInt(1, *key).BindText(2, foldedName_);
    remove->Run();
    if (current_ == key) values_.reset();
    return sqlite3_changes(session.connection.Handle()) > 0;
  } catch (const RegistryError& failure) {
    throw RegistryError(
        WithReason("Failed to delete value '" + QuotedInMessage(name) + "'", failure));
  }
}

bool SqliteRegistryAccessor::DeleteKey(std::string_view path) {
  if (mode_ != AccessMode::Write || Use(false) == nullptr) return false;
  Session& session = Writable();
  const std::optional<std::int64_t> key = FindKey(session, path);
  // The root itself cannot be deleted.
  if (!key || *key == kLocalMachineKeyId) return false;
  {
    StatementUse values(*session.deleteTreeValues);
    values->BindInt(1, *key);
    values->Run();
  }
  {
    StatementUse keys(*session.deleteTreeKeys);
    keys->BindInt(1, *key);
    keys->Run();
  }
  lastMadeKey_.reset();
  nextValueKey_ = 0;
  values_.reset();
  if (current_) {
    StatementUse exists(*session.keyExists);
    exists->BindInt(1, *current_);
    if (!exists->Step()) current_.reset();
  }
  return true;
}

void SqliteRegistryAccessor::CloseKey() {
  current_.reset();
  values_.reset();
}

void SqliteRegistryAccessor::Commit() {
  if (failed_) throw RegistryError("The registry transaction was ended by an earlier failure");
  if (!session_ || !session_->transaction->Active()) return;
  if (mode_ == AccessMode::Write && sqlite3_get_autocommit(session_->connection.Handle()) != 0) {
    failed_ = true;
    throw RegistryError("The registry transaction was ended by an earlier failure");
  }
  if (held_) {
    // Kept in the hold's transaction, which makes it durable with everything else.
    if (savepoint_.empty()) return;
    session_->connection.Execute(("RELEASE " + savepoint_).c_str());
    savepoint_.clear();
    return;
  }
  try {
    session_->transaction->Commit();
  } catch (const RegistryError&) {
    failed_ = true;
    throw;
  }
}

}  // namespace ostrel
