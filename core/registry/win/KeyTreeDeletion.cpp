#include "core/registry/win/KeyTreeDeletion.h"

#include <vector>

#include "core/errors/ConfigError.h"
#include "core/registry/win/KeyEnumeration.h"
#include "core/registry/win/KeyHandle.h"
#include "core/text/win/WideText.h"

namespace ostrel::win {

LONG DeleteKeyTree(HKEY parent, const std::string& name, REGSAM view) {
  {
    KeyHandle key;
    if (const LONG opened = key.Open(parent, name, KEY_ALL_ACCESS | view);
        opened != ERROR_SUCCESS) {
      return opened;
    }
    std::vector<std::string> children;
    try {
      children = SubKeyNames(key.Get());
    } catch (const RegistryError&) {
      // Unlisted subkeys stay; deleting the key itself then fails and says so.
    }
    for (const std::string& child : children) DeleteKeyTree(key.Get(), child, view);
  }
  // Deleted through the parent's handle, which already lies in the right view.
  return ::RegDeleteKeyW(parent, WideFromUtf8(name).c_str());
}

}  // namespace ostrel::win
