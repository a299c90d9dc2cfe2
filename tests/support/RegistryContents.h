#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/RegistryAccessor.h"

namespace ostrel::testing {

// Setting up and looking at registry keys in tests, through any store's accessors.

// One value as stored: its name as written, its type and its raw data.
struct StoredValue {
  std::string name;
  std::uint32_t type = RegType::String;
  std::string data;

  bool operator==(const StoredValue&) const = default;
};
void PrintTo(const StoredValue& value, std::ostream* out);

// A REG_SZ value as the registry keeps it: the text and one zero byte.
StoredValue StringValue(std::string_view name, std::string_view text);

// The values of `path` in the store's order, or nullopt when the key does not exist.
std::optional<std::vector<StoredValue>> ReadValues(RegistryStore& store, std::string_view path);

// The value `name` of `path` as stored, or nullopt when the key or the value does not exist.
std::optional<StoredValue> ReadValue(RegistryStore& store, std::string_view path,
                                     std::string_view name);

bool KeyExists(RegistryStore& store, std::string_view path);

// Creates `path` and writes `values` into it in order, in one committed accessor.
void PutValues(RegistryStore& store, std::string_view path, const std::vector<StoredValue>& values);

// Creates `path` (and its parents), in one committed accessor.
void PutKey(RegistryStore& store, std::string_view path);

// Deletes `path` with everything below it, in one committed accessor. True when it was deleted.
bool DeleteTree(RegistryStore& store, std::string_view path);

}  // namespace ostrel::testing
