/*
 * Reads and writes the proxy value under the product key. A read gives empty text for a missing
 * key or value, a value that is not a string and a caught exception alike, so its caller cannot
 * tell these apart. A write reports failure by throwing, and commits as its last step.
 */
#include "core/ProxySetting.h"

#include <exception>
#include <memory>

#include "core/ConfigError.h"
#include "core/DataSets.h"
#include "core/RegistryStringValue.h"

namespace ostrel {

namespace {
constexpr const char* kProxyValue = "proxy";
}  // namespace

std::string ReadProxySetting(RegistryStore& store) {
  try {
    auto accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
    if (!accessor->OpenKeyReadOnly(kProductKeyPath)) return {};
    const auto info = accessor->GetDataInfo(kProxyValue);
    if (!info || !IsStringValueType(info->type)) return {};
    std::string text = StringValueText(accessor->ReadData(kProxyValue));
    accessor->CloseKey();
    return text;
  } catch (const std::exception&) {
    return {};
  }
}

void WriteProxySetting(RegistryStore& store, std::string_view text) {
  const std::string createFailed = std::string("Failed to create key ") + kProductKeyPath;
  std::unique_ptr<RegistryAccessor> accessor;
  // A store that cannot be opened for writing is reported with the same text as a key that cannot
  // be created.
  try {
    accessor = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
  } catch (const std::exception&) {
    throw RegistryError(createFailed);
  }
  if (!accessor->CreateKey(kProductKeyPath)) throw RegistryError(createFailed);
  accessor->WriteString(kProductKeyPath, kProxyValue, text);
  try {
    accessor->Commit();
  } catch (const std::exception&) {
    throw RegistryError(std::string("Failed to set data for '") + kProxyValue + "'");
  }
}

}  // namespace ostrel
