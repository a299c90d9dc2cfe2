/*
 * Decides whether an open database is empty, current or to be refused, and builds the registry
 * schema in an empty one. The check goes from version number to tables to root key, each step
 * relying on the one before. Its separate queries see one state of the file only inside a
 * transaction of the caller's. Creation writes exactly what the check looks for, so the two must
 * change together.
 */
#include "core/registry/sqlite/SqliteSchema.h"

#include <limits>
#include <string>

#include "core/errors/ConfigError.h"
#include "core/registry/sqlite/SqliteConnection.h"
#include "core/registry/sqlite/SqliteStatement.h"

namespace ostrel {

namespace {

std::int64_t QueryInt(SqliteConnection& connection, const char* sql) {
  SqliteStatement statement(connection, sql);
  if (!statement.Step()) throw RegistryError("Registry store query returned nothing");
  return statement.ColumnInt(0);
}

}  // namespace

NewerSchemaError::NewerSchemaError(long long version)
    : RegistryError("The registry store has the newer schema version " + std::to_string(version) +
                    "; this program knows version " + std::to_string(kRegistrySchemaVersion)),
      version_(version) {}

SchemaState CheckRegistrySchema(SqliteConnection& connection) {
  const std::int64_t version = QueryInt(connection, "PRAGMA user_version");
  const std::int64_t objects =
      QueryInt(connection, "SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'");
  // A database with user_version 0 but, say, three tables is not empty: it falls through to the
  // version mismatch below and is refused.
  if (version == 0 && objects == 0) return SchemaState::Empty;
  if (version > kRegistrySchemaVersion) {
    throw NewerSchemaError(version);
  }
  if (version != kRegistrySchemaVersion) {
    throw RegistryError("The file is a database but not a registry store");
  }
  const std::int64_t tables =
      QueryInt(connection,
               "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('reg_keys', "
               "'reg_values')");
  // Tested before reg_keys is queried, since preparing a statement on a missing table would fail
  // with a less specific error.
  if (tables != 2) throw RegistryError("The registry store lacks its tables");
  SqliteStatement root(connection,
                       "SELECT count(*) FROM reg_keys WHERE id = ?1 AND parent IS NULL");
  root.BindInt(1, kLocalMachineKeyId);
  // count(*) yields a row even when nothing matches, so a missing root shows as 0.
  if (!root.Step() || root.ColumnInt(0) != 1) {
    throw RegistryError("The registry store lacks its root key");
  }
  return SchemaState::Current;
}

static_assert(kRegistrySchemaVersion == 1, "CreateRegistrySchema writes user_version 1");
static_assert(kLocalMachineKeyId == 1, "CreateRegistrySchema inserts the root as row 1");
// The right side is 2^31 - 2, well above the limit of 2^30; the subtracted 1 leaves room for a
// key's whole range of places.
static_assert(kKeyIdLimit <= std::numeric_limits<std::int64_t>::max() / kValueIdsPerKey - 1,
              "value ids fit in 64 bits");

// user_version rolls back together with the tables, so a failed creation leaves the database
// empty, not half made.
void CreateRegistrySchema(SqliteConnection& connection) {
  // Names are kept as written in `name` and matched through `folded`, their case-folded form;
  // the unique indexes on the folded names are what finds a key or value by name.
  connection.Execute(
      "CREATE TABLE reg_keys ("
      "  id INTEGER PRIMARY KEY,"
      "  parent INTEGER REFERENCES reg_keys(id),"
      "  name TEXT NOT NULL,"
      "  folded TEXT NOT NULL);"
      "CREATE UNIQUE INDEX reg_keys_by_name ON reg_keys(parent, folded);"
      // A value's id is its key's id times 2^32 plus its place in the key's order.
      "CREATE TABLE reg_values ("
      "  id INTEGER PRIMARY KEY,"
      "  key INTEGER NOT NULL REFERENCES reg_keys(id),"
      "  name TEXT NOT NULL,"
      "  folded TEXT NOT NULL,"
      "  type INTEGER NOT NULL,"
      "  data BLOB NOT NULL);"
      "CREATE UNIQUE INDEX reg_values_by_name ON reg_values(key, folded);"
      "INSERT INTO reg_keys(id, parent, name, folded)"
      "  VALUES (1, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');"
      "PRAGMA user_version = 1;");
}

}  // namespace ostrel
