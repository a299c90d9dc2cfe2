#pragma once

#include <cstdint>

#include "core/errors/ConfigError.h"

namespace ostrel {

class SqliteConnection;

// The tables of the registry file (see docs/registry-store.md). The schema version is kept in
// PRAGMA user_version; a file with a higher version is left alone.
inline constexpr int kRegistrySchemaVersion = 1;

// The row of reg_keys that stands for HKEY_LOCAL_MACHINE; keys directly below it have it as
// their parent.
inline constexpr std::int64_t kLocalMachineKeyId = 1;

// A value's id is its key's id times kValueIdsPerKey plus its place in the key's order, so that
// a key's values lie together in the table, in their order. Key ids stay below kKeyIdLimit.
inline constexpr std::int64_t kValueIdsPerKey = std::int64_t{1} << 32;
inline constexpr std::int64_t kKeyIdLimit = std::int64_t{1} << 30;

enum class SchemaState {
  Empty,    // a database without any table: a registry with no keys yet
  Current,  // the tables of kRegistrySchemaVersion
};

// The failure of a store with a newer schema version than kRegistrySchemaVersion.
class NewerSchemaError : public RegistryError {
 public:
  explicit NewerSchemaError(long long version);
  long long Version() const { return version_; }

 private:
  long long version_;
};

// Checks what the database holds. Throws RegistryError when it is not a usable registry store:
// not a database, another program's tables, a broken schema; NewerSchemaError for a newer one.
SchemaState CheckRegistrySchema(SqliteConnection& connection);

// Creates the tables in an empty database, inside the caller's transaction.
void CreateRegistrySchema(SqliteConnection& connection);

}  // namespace ostrel
