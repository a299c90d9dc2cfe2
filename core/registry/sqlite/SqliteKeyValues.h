#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel {

class SqliteStatement;

// The values of one key, read in one pass and then looked up by name, so that walking a key of
// many values costs one query instead of two per value.
class SqliteKeyValues {
 public:
  struct Value {
    std::string name;
    std::uint32_t type = 0;
    std::string data;
  };

  // Reads every value with `listAll`, whose rows are name, folded name, type and data in the
  // key's order, and whose parameters 1 and 2 are the first and the last value id of the key.
  SqliteKeyValues(SqliteStatement& listAll, std::int64_t firstId, std::int64_t lastId);

  // The lookup table points into the folded names: a copy would point into the original's.
  SqliteKeyValues(const SqliteKeyValues&) = delete;
  SqliteKeyValues& operator=(const SqliteKeyValues&) = delete;

  const std::vector<Value>& All() const { return values_; }

  // The value named `name`, letter case ignored; nullptr when there is none.
  const Value* Find(std::string_view name);

 private:
  std::vector<Value> values_;
  std::vector<std::string> folded_;
  std::unordered_map<std::string_view, std::size_t> byFolded_;  // made at the first need
  std::size_t next_ = 0;  // where the last lookup ended: walks ask for the values in order
};

}  // namespace ostrel
