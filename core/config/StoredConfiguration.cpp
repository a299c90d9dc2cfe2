/*
 * Loads and saves the stored configuration for callers that hold no window. Data sets travel as
 * whole lists: a change of one pair loads all lines, edits them in a ShownList and writes them all
 * back, while the proxy value is read and written on its own. Failures of the proxy and
 * restrictions calls are turned here into the read or write error that callers expect.
 */
#include "core/config/StoredConfiguration.h"

#include <exception>
#include <utility>

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/pairs/DataSets.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryKeyRemoval.h"
#include "core/registry/RegistryList.h"
#include "core/shownlist/ShownListPairs.h"
#include "core/text/UpperCaseAscii.h"

namespace ostrel {

namespace {

// Loads the data set, sets `name` to `value` and saves it when that changed a line.
void ChangeStoredPair(RegistryStore& store, const NamedDataSet& set, const std::string& name,
                      const std::string& value) {
  ShownList shown;
  LoadDataSet(store, set, shown);
  const StringList before = shown.Lines();
  SetPairValue(shown, name, value);
  // Saving replaces the whole key, so an edit without effect, such as removing a name that is not
  // there, must not reach it.
  if (shown.Lines() != before) SaveDataSet(store, set, shown.Lines());
}

}  // namespace

void LoadDataSet(RegistryStore& store, const NamedDataSet& set, ShownList& shown,
                 LineCase lineCase) {
  StringList lines;
  LoadDataSet(store, set, shown, lines, lineCase);
}

void LoadDataSet(RegistryStore& store, const NamedDataSet& set, ShownList& shown, StringList& read,
                 LineCase lineCase) {
  // Reading goes into a local list, so that a failed read throws before `shown` or `read` is
  // touched.
  StringList lines;
  ReadRegistryList(store, RegistryRoot::LocalMachine, set.keyPath, lines, lineCase);
  shown.Assign(lines);
  // The move comes last, since Assign above still needs the lines.
  read = std::move(lines);
}

void SaveDataSet(RegistryStore& store, const NamedDataSet& set, const StringList& lines) {
  WriteRegistryList(store, RegistryRoot::LocalMachine, set.keyPath, lines, SaveWait(store));
}

std::chrono::milliseconds SaveWait(const RegistryStore& store) {
  return store.ChangesShowAtCommit() ? std::chrono::milliseconds(0) : kSaveWait;
}

void AddStoredPair(RegistryStore& store, const NamedDataSet& set, const std::string& name,
                   const std::string& value) {
  ChangeStoredPair(store, set, UpperCaseAscii(name), UpperCaseAscii(value));
}

void RemoveStoredPair(RegistryStore& store, const NamedDataSet& set, const std::string& name) {
  // The empty value is what makes SetPairValue take the line out.
  ChangeStoredPair(store, set, name, "");
}

// A missing value and an empty one look the same here; LoadProxyValue keeps them apart.
std::string LoadProxy(RegistryStore& store) { return LoadProxyValue(store).value_or(""); }

std::optional<std::string> LoadProxyValue(RegistryStore& store) {
  try {
    // Opened only to see whether that throws: the accessor is dropped at once, and ReadProxyValue
    // starts again from the store.
    store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  } catch (const std::exception& failure) {
    throw RegistryReadError(WithReason(kRegistryReadFailedText, failure));
  }
  return ReadProxyValue(store);
}

void SaveProxy(RegistryStore& store, const std::optional<std::string>& value) {
  try {
    if (value) {
      WriteProxySetting(store, *value);
    } else {
      RemoveProxySetting(store);
    }
  } catch (const ConfigError& failure) {
    throw RegistryWriteFailure(failure);
  }
}

void RemoveRestrictions(RegistryStore& store) {
  try {
    RemoveRegistryKey(store, kRestrictionsKeyPath);
  } catch (const ConfigError& failure) {
    throw RegistryWriteFailure(failure);
  }
}

}  // namespace ostrel
