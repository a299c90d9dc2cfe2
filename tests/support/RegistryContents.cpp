/*
 * Sets up and reads back keys below the local machine root for tests. Each operation opens an
 * accessor of its own on the store passed in: the writing ones finish with Commit, the reading
 * ones open for reading and change nothing. ReadValue searches what ReadValues returns, and PutKey
 * is PutValues with no values.
 */
#include "tests/support/RegistryContents.h"

#include <utility>

#include "core/errors/ConfigError.h"

namespace ostrel::testing {

void PrintTo(const StoredValue& value, std::ostream* out) {
  *out << "{\"" << value.name << "\", type " << value.type << ", " << value.data.size()
       << " bytes \"";
  // Zero bytes are written out as \0 so that a terminator is visible in a failure message:
  // StringValue("A", "1") prints 2 bytes, "1\0".
  for (const char c : value.data) {
    if (c == '\0') {
      *out << "\\0";
    } else {
      *out << c;
    }
  }
  *out << "\"}";
}

StoredValue StringValue(std::string_view name, std::string_view text) {
  std::string data(text);
  data.push_back('\0');
  return {std::string(name), RegType::String, std::move(data)};
}

std::optional<std::vector<StoredValue>> ReadValues(RegistryStore& store, std::string_view path) {
  auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  if (!accessor->OpenKeyReadOnly(path)) return std::nullopt;
  std::vector<StoredValue> values;
  for (const std::string& name : accessor->GetValueNames()) {
    const auto info = accessor->GetDataInfo(name);
    // A listed value that cannot be queried throws, because nullopt already means that the key
    // does not exist.
    if (!info) throw RegistryError("Cannot query the value '" + name + "'");
    values.push_back({name, info->type, accessor->ReadData(name)});
  }
  return values;
}

std::optional<StoredValue> ReadValue(RegistryStore& store, std::string_view path,
                                     std::string_view name) {
  const auto values = ReadValues(store, path);
  if (!values) return std::nullopt;
  // Names are compared byte for byte, so "Old" does not find "OLD".
  for (const StoredValue& value : *values)
    if (value.name == name) return value;
  return std::nullopt;
}

bool KeyExists(RegistryStore& store, std::string_view path) {
  auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  return accessor->OpenKeyReadOnly(path);
}

void PutValues(RegistryStore& store, std::string_view path,
               const std::vector<StoredValue>& values) {
  auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  // CreateKey alone is not enough: the key must also be open before WriteData.
  if (!accessor->CreateKey(path) || !accessor->OpenKey(path)) {
    throw RegistryError("Failed to create key " + std::string(path));
  }
  for (const auto& value : values) accessor->WriteData(value.name, value.type, value.data);
  accessor->CloseKey();
  accessor->Commit();
}

void PutKey(RegistryStore& store, std::string_view path) { PutValues(store, path, {}); }

bool DeleteTree(RegistryStore& store, std::string_view path) {
  auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  const bool deleted = accessor->DeleteKey(path);
  accessor->Commit();
  return deleted;
}

}  // namespace ostrel::testing
