#include "core/registry/KeySetAside.h"

#include "core/errors/ConfigError.h"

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

bool Exists(RegistryAccessor& accessor, std::string_view path) {
  const bool exists = accessor.OpenKey(path);
  accessor.CloseKey();
  return exists;
}

}  // namespace

std::string AsidePath(std::string_view keyPath) {
  std::string path(WithoutTrailingBackslashes(keyPath));
  path.append(kAsideSuffix);
  return path;
}

void SetKeyAside(RegistryAccessor& accessor, std::string_view keyPath) {
  const std::string aside = AsidePath(keyPath);
  if (accessor.RenameKey(keyPath, LeafOf(aside))) return;
  if (!Exists(accessor, keyPath) && accessor.CreateKey(aside)) return;
  throw RegistryError("The key " + std::string(keyPath) + " could not be moved to " + aside);
}

void PutKeyAsideBack(RegistryAccessor& accessor, std::string_view keyPath) {
  const std::string aside = AsidePath(keyPath);
  accessor.DeleteKey(keyPath);  // false when it is not there
  if (!accessor.RenameKey(aside, LeafOf(keyPath))) {
    throw RegistryError("The key " + aside + " could not be moved back to " +
                        std::string(keyPath));
  }
}

bool RestoreKeyAside(RegistryAccessor& accessor, std::string_view keyPath) {
  if (!Exists(accessor, AsidePath(keyPath))) return false;
  PutKeyAsideBack(accessor, keyPath);
  return true;
}

void DropKeyAside(RegistryAccessor& accessor, std::string_view keyPath) {
  const std::string aside = AsidePath(keyPath);
  if (!accessor.DeleteKey(aside) && Exists(accessor, aside)) {
    throw RegistryError("The key " + aside + " was not deleted");
  }
}

}  // namespace ostrel
