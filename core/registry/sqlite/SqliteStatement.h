#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace ostrel {

class SqliteConnection;

// One prepared statement with bound parameters, finalized when this object goes away.
// Parameters are numbered from 1, result columns from 0. Bound text and bytes are not copied:
// they must stay valid until the statement is reset.
class SqliteStatement {
 public:
  // Prepares fixed SQL text. Throws RegistryError.
  SqliteStatement(SqliteConnection& connection, std::string_view sql);
  ~SqliteStatement();

  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& BindText(int index, std::string_view text);
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  SqliteStatement& BindInt(int index, std::int64_t value);

  // Runs one step: true when a row is available, false when the statement is done.
  // Throws RegistryError on failure.
  bool Step();

  // Runs the statement to its end, expecting no rows back.
  void Run();

  // Makes the statement ready to run again; bindings are cleared.
  void Reset();

  std::int64_t ColumnInt(int column) const;
  // Text or blob bytes of a column, NUL bytes included.
  std::string ColumnBytes(int column) const;
  // The same bytes where SQLite holds them: valid until the next step or reset.
  std::string_view ColumnView(int column) const;

 private:
  void CheckBind(int rc);

  SqliteConnection& connection_;
  sqlite3_stmt* statement_ = nullptr;
};

// One use of a prepared statement that is kept for many: resets it (and clears its bindings)
// when the use ends, on every path, so that the next use starts afresh and bound text may go.
class StatementUse {
 public:
  explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
  ~StatementUse() { statement_.Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  SqliteStatement* operator->() { return &statement_; }

 private:
  SqliteStatement& statement_;
};

}  // namespace ostrel
