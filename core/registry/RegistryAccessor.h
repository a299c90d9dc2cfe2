#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pairs/RegistryRoot.h"

namespace ostrel {

// Value types, numbered as the registry numbers them. Any other number is kept as it is.
namespace RegType {
inline constexpr std::uint32_t String = 1;        // REG_SZ
inline constexpr std::uint32_t ExpandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t Binary = 3;        // REG_BINARY
inline constexpr std::uint32_t Dword = 4;         // REG_DWORD
inline constexpr std::uint32_t MultiString = 7;   // REG_MULTI_SZ
}  // namespace RegType

struct ValueInfo {
  std::uint32_t type = 0;
  std::uint32_t size = 0;  // bytes of data
};

enum class AccessMode { Read, Write };

// One value of a key as ReadValues hands it over; the texts stay valid during the call only.
struct ValueView {
  std::string_view name;
  std::uint32_t type = 0;
  std::string_view data;  // raw
};

using ValueTypeFilter = std::function<bool(std::uint32_t type)>;
using ValueVisitor = std::function<void(const ValueView& value)>;

// One registry operation's access to the registry, with at most one current (open) key.
// An accessor is made for one operation and released when the operation ends; releasing it
// closes whatever it holds open. On a store with transactions everything done through one
// accessor becomes visible together at Commit(), and is undone when the accessor is released
// without it.
//
// Key paths are relative to the accessor's root; a leading backslash is allowed and removed.
// Key and value names match with letter case ignored and keep the case they were created with.
class RegistryAccessor {
 public:
  virtual ~RegistryAccessor() = default;

  // Opens `path` for reading as the current key. False when it does not exist or cannot be read.
  virtual bool OpenKeyReadOnly(std::string_view path) = 0;

  // Opens `path` with all access as the current key. A key exists when this succeeds.
  virtual bool OpenKey(std::string_view path) = 0;

  // All value names of the current key, the unnamed default value as "", in the registry's own
  // order. Throws RegistryError when they cannot be listed.
  virtual std::vector<std::string> GetValueNames() = 0;

  // Type and data size of a value of the current key; nullopt when it cannot be queried.
  virtual std::optional<ValueInfo> GetDataInfo(std::string_view name) = 0;

  // The raw data of a value of the current key. Throws RegistryError when it cannot be read.
  virtual std::string ReadData(std::string_view name) = 0;

  // Hands every value of the current key whose type `wanted` accepts to `visit`, in the
  // registry's order, with its data; a value whose type cannot be queried is passed over, and
  // the data of unwanted values is not read. Throws RegistryError when the values cannot be
  // read: those before the failure have been handed over, and `unread` then holds the names of
  // the values from the failed one on, as far as they are known.
  //
  // This default lists the names, then queries the type and reads the data of each value; a
  // store that can read them together does so.
  virtual void ReadValues(const ValueTypeFilter& wanted, const ValueVisitor& visit,
                          std::vector<std::string>& unread);

  // Creates `path` together with every missing parent. True when it exists afterwards. A store
  // that can say why it failed (no rights, a damaged or locked file) throws RegistryError with
  // that reason instead of returning false.
  virtual bool CreateKey(std::string_view path) = 0;

  // Opens `path` (creating it when missing) and stores `value` as the REG_SZ value `name` (its
  // bytes and one zero byte); the current key stays as it was. A save writes many values to one
  // path: the accessor may keep that key at hand for the next write, until it is released or
  // deletes a key. Throws RegistryError "Failed to create key %s" with `path` as passed in, or
  // "Failed to set data for '%s'" with `name`; a store that knows the reason adds it after a CR.
  virtual void WriteString(std::string_view path, std::string_view name,
                           std::string_view value) = 0;

  // Stores raw data of any type as the value `name` of the current key. Throws RegistryError
  // "Failed to set data for '%s'".
  virtual void WriteData(std::string_view name, std::uint32_t type, std::string_view data) = 0;

  // Deletes the value `name` of the key `path`; the current key stays as it was. True when it was
  // deleted; false when the key or the value does not exist. Throws RegistryError "Failed to
  // delete value '%s'" with `name`; a store that knows the reason adds it after a CR.
  virtual bool DeleteValue(std::string_view path, std::string_view name) = 0;

  // Deletes `path` with every subkey below it. True when `path` itself was deleted; false when
  // it does not exist. A store that can say why it failed throws RegistryError with the reason.
  virtual bool DeleteKey(std::string_view path) = 0;

  // Gives the key `path` the name `newName` in the same parent, with everything below it. True
  // when it was renamed; false when `path` does not exist or `newName` is taken. This default,
  // for a store that cannot rename a key, renames nothing. A store that can say why it failed
  // throws RegistryError with the reason.
  virtual bool RenameKey(std::string_view path, std::string_view newName) {
    static_cast<void>(path);
    static_cast<void>(newName);
    return false;
  }

  // Throws RegistryError unless this accessor could change the key `path` (write and delete its
  // values, delete it) or, when it is missing, make it below the nearest key above it that
  // exists; changes nothing, and closes the current key. A registry without any of these keys
  // (a store not made yet) passes: the first change makes it. This default opens the key with
  // all access (OpenKey) and names no reason when that fails; a store that can say why does.
  virtual void CheckKeyWritable(std::string_view path);

  // Closes the current key, if any.
  virtual void CloseKey() = 0;

  // Makes what this accessor did durable. Throws RegistryError when that fails.
  virtual void Commit() = 0;
};

// One hold of a registry's write lock, taken by RegistryStore::HoldWriteLock() and given back
// when this object goes away. Every accessor that the store hands out meanwhile works under it,
// so that what a change reads is what it changes: no other writer comes in between.
class RegistryWriteHold {
 public:
  virtual ~RegistryWriteHold() = default;

  // Makes what the accessors did under the hold durable. On a store with transactions, that is
  // one transaction from the hold's start, and releasing the hold without Commit() undoes it all.
  // Throws RegistryError when that fails.
  virtual void Commit() = 0;
};

// A registry: hands out one accessor per operation.
class RegistryStore {
 public:
  virtual ~RegistryStore() = default;

  // A new accessor on `root`. A Write accessor may change the registry; a Read accessor only
  // reads it and never creates anything. Throws RegistryError when the registry is unusable.
  virtual std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) = 0;

  // Takes the registry's write lock for a change made of several accessors (a read and the
  // write that follows from it), waiting for another writer's turn to end. Throws RegistryError
  // when the lock cannot be had, with a text that says what was waited for. This default, for
  // a store that no one else writes meanwhile, holds nothing.
  virtual std::unique_ptr<RegistryWriteHold> HoldWriteLock();

  // Why the store cannot hold the string value `name` = `value` (its length, a character it
  // cannot take), or nullopt when it can. A save asks it of every pair before it changes
  // anything. This default takes every value.
  virtual std::optional<std::string> RefusedValue(std::string_view name,
                                                  std::string_view value) const {
    static_cast<void>(name);
    static_cast<void>(value);
    return std::nullopt;
  }

  // True when others see a change only once it is committed, all of it at once (a store with
  // transactions); false when each step shows as it is made (the Windows registry).
  virtual bool ChangesShowAtCommit() const { return false; }
};

}  // namespace ostrel
