/*
 * Reads, writes and removes one string value of the product key, with a new accessor for each
 * call. Reading turns every standard exception into "no value", while writing and removing report
 * failures as RegistryError. Changes end with Commit(); on a store with transactions, an exception
 * before it releases the accessor and so undoes them.
 */
#include "core/registry/ProxySetting.h"

#include <exception>
#include <memory>

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/pairs/DataSets.h"
#include "core/registry/RegistryStringValue.h"

namespace ostrel {

namespace {
constexpr const char* kProxyValue = "proxy";
}  // namespace

std::string ReadProxySetting(RegistryStore& store) { return ReadProxyValue(store).value_or(""); }

std::optional<std::string> ReadProxyValue(RegistryStore& store) {
  try {
    auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
    if (!accessor->OpenKeyReadOnly(kProductKeyPath)) return std::nullopt;
    // The type is asked for first, so that a missing value (nullopt) and one that is there but is
    // no string ("") stay apart.
    const auto info = accessor->GetDataInfo(kProxyValue);
    if (!info) return std::nullopt;
    if (!IsStringValueType(info->type)) return std::string();
    std::string text = StringValueText(accessor->ReadData(kProxyValue));
    accessor->CloseKey();
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void WriteProxySetting(RegistryStore& store, std::string_view text) {
  const std::string createFailed = std::string("Failed to create key ") + kProductKeyPath;
  // The failure texts stand on their first line; the store's reason follows on the next.
  std::unique_ptr<RegistryAccessor> accessor;
  bool created = false;
  try {
    accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
    created = accessor->CreateKey(kProductKeyPath);
  } catch (const std::exception& failure) {
    throw RegistryError(WithReason(createFailed, failure));
  }
  // CreateKey may fail by returning false, with no reason to add. Thrown inside the try block,
  // this error would be caught there and its text wrapped a second time.
  if (!created) throw RegistryError(createFailed);
  // Stands outside the try blocks because WriteString's own errors already name the failed step
  // and the value.
  accessor->WriteString(kProductKeyPath, kProxyValue, text);
  try {
    accessor->Commit();
  } catch (const std::exception& failure) {
    throw RegistryError(
        WithReason(std::string("Failed to set data for '") + kProxyValue + "'", failure));
  }
}

void RemoveProxySetting(RegistryStore& store) {
  const std::string deleteFailed = std::string("Failed to delete value '") + kProxyValue + "'";
  std::unique_ptr<RegistryAccessor> accessor;
  try {
    accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  } catch (const std::exception& failure) {
    throw RegistryError(WithReason(deleteFailed, failure));
  }
  // The result is not needed: false only means that there was nothing to delete, and the commit
  // follows all the same.
  accessor->DeleteValue(kProductKeyPath, kProxyValue);
  try {
    accessor->Commit();
  } catch (const std::exception& failure) {
    throw RegistryError(WithReason(deleteFailed, failure));
  }
}

}  // namespace ostrel
