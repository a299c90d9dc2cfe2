#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <string_view>

#include "core/errors/ConfigError.h"
#include "core/pairs/StringList.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The pause between deleting a data set's key and creating it again when saving.
inline constexpr std::chrono::milliseconds kSaveWait{1000};

// The message shown when the registry cannot be read.
inline constexpr const char* kRegistryReadFailedText = "Error reading from registry";
// What begins the message of a failed registry change, before the failure's own text.
inline constexpr const char* kRegistryWriteFailedText = "Error writing to registry:\r";

// A failed change of the registry as the window words it: kRegistryWriteFailedText, then the
// failure's own text.
RegistryWriteError RegistryWriteFailure(const std::exception& failure);

// How ReadRegistryList gives the lines: upper-cased (ASCII letters only), as the window shows
// them, or as they are stored, as an import that is to change only the lines it names keeps them.
enum class LineCase { Upper, AsStored };

// Each string value's name as it is stored, told as the value is read: a line cannot tell a name
// that holds "=" from its value, nor its letter case once upper-cased.
using StoredNameLook = std::function<void(std::string_view name)>;

// Replaces the content of `lines` by the string values of `keyPath`, one NAME=VALUE line each,
// in `lineCase`, in the registry's order; values of other types are left out; `look`, when
// given, is told each name. A missing key leaves `lines` as they were, silently. A failure while
// reading leaves `lines` as far as they got and throws RegistryReadError: "Error reading from
// registry", a CR and the store's reason.
void ReadRegistryList(RegistryStore& store, RegistryRoot root, std::string_view keyPath,
                      StringList& lines, LineCase lineCase = LineCase::Upper,
                      const StoredNameLook& look = {});

// Replaces the key `keyPath` by the pairs of `lines`: deletes it with everything below it, waits
// `wait`, creates it again and writes every pair as a string value. A failure throws
// RegistryWriteError, its text saying which step failed: "Could not delete old registry
// settings.", "Could not create registry key." (each with a CR and the reason) or "Error writing
// to registry:", a CR and the failure. A pair that the store cannot hold (RefusedValue) fails the
// save before anything is changed. On a store whose changes show only at their commit the wait
// comes before the write lock is taken, as nobody could see it in between, and a failure undoes
// everything. Elsewhere the old key is kept aside instead of deleted (KeySetAside.h) and put back
// before a failure is thrown.
void WriteRegistryList(RegistryStore& store, RegistryRoot root, std::string_view keyPath,
                       const StringList& lines, std::chrono::milliseconds wait = kSaveWait);

}  // namespace ostrel
