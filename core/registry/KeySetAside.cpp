/*
 * Moves a key's content to a sibling key before a save and brings it back or drops it afterwards.
 * The sibling's path is worked out from the key's path on every call, so the sibling's existence
 * is the only record that a save is unfinished. After SetKeyAside, either DropKeyAside or
 * PutKeyAsideBack ends the save; RestoreKeyAside first looks whether there is anything to put
 * back. None of them commits: that is left to the accessor's owner.
 */
#include "core/registry/KeySetAside.h"

#include <cstdint>
#include <vector>

#include "core/errors/ConfigError.h"
#include "core/registry/RegistryKeyText.h"

namespace ostrel {

namespace {

std::string_view WithoutTrailingBackslashes(std::string_view path) {
  while (path.ends_with('\\')) path.remove_suffix(1);
  return path;
}

std::string LeafOf(std::string_view path) {
  path = WithoutTrailingBackslashes(path);
  const std::size_t split = path.rfind('\\');
  return std::string(split == std::string_view::npos ? path : path.substr(split + 1));
}

// Leaves the accessor without a current key, whatever the answer.
bool Exists(RegistryAccessor& accessor, std::string_view path) {
  const bool exists = accessor.OpenKey(path);
  accessor.CloseKey();
  return exists;
}

struct KeptValue {
  std::string name;
  std::uint32_t type;
  std::string data;
};

}  // namespace

std::string AsidePath(std::string_view keyPath) {
  keyPath = WithoutTrailingBackslashes(keyPath);
  const std::size_t split = keyPath.rfind('\\');
  // For "\A\B\" the trimmed path splits at 2 and the name starts at 3, giving "\A\-B.before-save";
  // a path without a backslash is all name.
  const std::size_t leaf = split == std::string_view::npos ? 0 : split + 1;
  std::string path(keyPath.substr(0, leaf));
  path.append(kAsidePrefix).append(keyPath.substr(leaf)).append(kAsideSuffix);
  return path;
}

void SetKeyAside(RegistryAccessor& accessor, std::string_view keyPath) {
  const std::string aside = AsidePath(keyPath);
  if (accessor.RenameKey(keyPath, LeafOf(aside))) return;
  if (!Exists(accessor, keyPath) && accessor.CreateKey(aside)) return;
  throw RegistryError("The key " + MachineKeyName(keyPath) + " could not be moved to " +
                      MachineKeyName(aside));
}

void PutKeyAsideBack(RegistryAccessor& accessor, std::string_view keyPath) {
  const std::string aside = AsidePath(keyPath);
  // Copied back value by value rather than renamed: the key aside stays until the copy is
  // complete, so that a copy cut off is made again by the next program.
  std::vector<KeptValue> kept;
  std::vector<std::string> unread;
  if (!accessor.OpenKey(aside)) {
    throw RegistryError("The key " + MachineKeyName(aside) + " cannot be opened");
  }
  accessor.ReadValues(
      [](std::uint32_t) { return true; },
      [&kept](const ValueView& value) {
        kept.push_back({std::string(value.name), value.type, std::string(value.data)});
      },
      unread);
  accessor.CloseKey();
  // Without this, values that the failed save added under new names would stay among the old ones.
  accessor.DeleteKey(keyPath);  // false when it is not there
  if (!accessor.CreateKey(keyPath) || !accessor.OpenKey(keyPath)) {
    throw RegistryError("Failed to create key " + std::string(keyPath));
  }
  for (const KeptValue& value : kept) accessor.WriteData(value.name, value.type, value.data);
  accessor.CloseKey();
  DropKeyAside(accessor, keyPath);
}

bool RestoreKeyAside(RegistryAccessor& accessor, std::string_view keyPath) {
  // An empty key aside counts too: the key is then made again without values.
  if (!Exists(accessor, AsidePath(keyPath))) return false;
  PutKeyAsideBack(accessor, keyPath);
  return true;
}

void DropKeyAside(RegistryAccessor& accessor, std::string_view keyPath) {
  const std::string aside = AsidePath(keyPath);
  if (!accessor.DeleteKey(aside) && Exists(accessor, aside)) {
    throw RegistryError(KeyNotText(aside, "deleted"));
  }
}

}  // namespace ostrel
