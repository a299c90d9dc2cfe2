#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/NamedDataSets.h"
#include "core/registry/RegistryAccessor.h"
#include "core/registry/RegistryList.h"
#include "core/shownlist/ShownList.h"

namespace ostrel {

// Reading and changing the stored configuration as the window's "Load from Registry", "Save to
// Registry", "Save && Close" and "Remove restrictions" do. A failure throws RegistryReadError or
// RegistryWriteError with the window's text.

// Fills `shown` with the data set's lines as loaded from the registry, upper-cased as the window
// shows them or as they are stored (ReadRegistryList); a missing key is an empty data set. After
// a failure `shown` is as it was.
void LoadDataSet(RegistryStore& store, const NamedDataSet& set, ShownList& shown,
                 LineCase lineCase = LineCase::Upper);
// The same, giving the lines also as they were read, in the registry's order, in `read`.
void LoadDataSet(RegistryStore& store, const NamedDataSet& set, ShownList& shown, StringList& read,
                 LineCase lineCase);

// Replaces the data set's key by `lines`: in one transaction where the store has them, with
// SaveWait's pause.
void SaveDataSet(RegistryStore& store, const NamedDataSet& set, const StringList& lines);

// The pause of a command's save between deleting the key and making it again. Where others see
// each step as it is made (the Windows registry), the window's pause, so that what the product
// sees is what the window's save shows it. Where they see the save only at its commit, none: it
// would show to nobody and only keep the other writers waiting.
std::chrono::milliseconds SaveWait(const RegistryStore& store);

// set, as "Add to List" followed by "Save to Registry": loads the data set, sets `name` to
// `value`, both upper-cased, with SetPairValue (an empty value removes the line) and saves it,
// unless that left every line as it was. The name is taken as it is: NameRules.h says which
// names set takes.
void AddStoredPair(RegistryStore& store, const NamedDataSet& set, const std::string& name,
                   const std::string& value);

// unset: loads the data set, removes the line named `name` (letter case ignored) and saves it;
// a missing name changes nothing.
void RemoveStoredPair(RegistryStore& store, const NamedDataSet& set, const std::string& name);

// The proxy value ("" when there is none). Throws RegistryReadError when the registry cannot be
// read at all, which reading the value alone would pass over as no value.
std::string LoadProxy(RegistryStore& store);
// The same, but nullopt when there is no proxy value at all.
std::optional<std::string> LoadProxyValue(RegistryStore& store);

// Stores `value` as the proxy value, as it is, untrimmed, also when it is empty; nullopt removes
// the value.
void SaveProxy(RegistryStore& store, const std::optional<std::string>& value);

// Removes the restrictions key with everything below it; a missing key is no failure.
void RemoveRestrictions(RegistryStore& store);

}  // namespace ostrel
