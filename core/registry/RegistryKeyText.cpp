/*
 * Words registry keys for failure texts; KeyNotText takes its key from MachineKeyName, so both
 * spell one key alike.
 */
#include "core/registry/RegistryKeyText.h"

namespace ostrel {

std::string MachineKeyName(std::string_view keyPath) {
  while (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
  std::string name = "HKEY_LOCAL_MACHINE";
  // A path of nothing but backslashes is empty by now and gives the bare root name.
  if (!keyPath.empty() && keyPath.front() != '\\') name += '\\';
  name += keyPath;
  return name;
}

std::string KeyNotText(std::string_view keyPath, std::string_view outcome,
                       std::string_view reason) {
  std::string text = "The key " + MachineKeyName(keyPath) + " was not " + std::string(outcome);
  if (!reason.empty()) text.append(": ").append(reason);
  return text;
}

}  // namespace ostrel
