/*
 * Takes one SQL statement through preparing, binding, stepping and reading, and turns a failure in
 * the first three into an exception with the connection's error. Parameters are bound before the
 * first step; after stepping, Reset must come before binding again, because SQLite refuses to bind
 * on a running statement.
 */
#include "core/registry/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include "core/registry/sqlite/SqliteConnection.h"

namespace ostrel {

SqliteStatement::SqliteStatement(SqliteConnection& connection, std::string_view sql)
    : connection_(connection) {
  if (sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()), &statement_,
                         nullptr) != SQLITE_OK) {
    // The destructor does not run when a constructor throws, so the cleanup is done here.
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    ThrowSqliteError(connection, "Registry store query failed");
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::CheckBind(int rc) {
  if (rc != SQLITE_OK) ThrowSqliteError(connection_, "Registry store query failed");
}

SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
  // A zero-length text is still text, not NULL: give SQLite a valid pointer.
  const char* data = text.empty() ? "" : text.data();
  CheckBind(sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8));
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  // A default-constructed view has a null pointer, which SQLite would bind as NULL; the data
  // column of reg_values is NOT NULL.
  const char* data = bytes.empty() ? "" : bytes.data();
  CheckBind(sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_STATIC));
  return *this;
}

SqliteStatement& SqliteStatement::BindInt(int index, std::int64_t value) {
  CheckBind(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  ThrowSqliteError(connection_, "Registry store query failed");
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the bindings, and with SQLITE_STATIC they would still point at the
  // caller's memory.
  sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::ColumnBytes(int column) const {
  return std::string(ColumnView(column));
}

std::string_view SqliteStatement::ColumnView(int column) const {
  // The blob is fetched before its size, as a conversion made by the first call can change the
  // byte count. NULL and zero-length values both come back as an empty view.
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr || size <= 0) return {};
  return std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace ostrel
