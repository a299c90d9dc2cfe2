#pragma once

#include <string>
#include <string_view>

#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// On a registry without transactions, a save keeps the old content of the key it replaces aside,
// in a sibling key of its own, until every pair is written: a failed save puts the old content
// back, and a save cut off by a kill or a power cut leaves it there for the next program that
// opens the registry to put back (RestoreKeyAside). The product reads only the data set's key.

// The sibling that keeps `keyPath`'s old content during a save: the key's own name between
// kAsidePrefix and kAsideSuffix ("\SOFTWARE\Vantrel\ostrel\-applications.before-save"). The
// name sorts before the key's own: Wine 8's RegRenameKey puts a key renamed to a name that sorts
// after its own out of its parent's order, and the parent's other subkeys are then lost.
inline constexpr std::string_view kAsidePrefix = "-";
inline constexpr std::string_view kAsideSuffix = ".before-save";
std::string AsidePath(std::string_view keyPath);

// Moves the key `keyPath` aside with everything below it, as a save's first step: the key is
// gone from its place at once. A key that does not exist leaves an empty key aside, so that a
// save cut off afterwards is still undone. Throws RegistryError when that fails; nothing has
// changed then.
void SetKeyAside(RegistryAccessor& accessor, std::string_view keyPath);

// Puts the values that SetKeyAside kept aside back in place of whatever `keyPath` holds now (the
// subkeys of the old key, which no data set has, are not), then drops the key aside. Throws
// RegistryError when it cannot; what is kept aside stays there then.
void PutKeyAsideBack(RegistryAccessor& accessor, std::string_view keyPath);

// PutKeyAsideBack when something is kept aside, as a save that was cut off left it; false when
// nothing is.
bool RestoreKeyAside(RegistryAccessor& accessor, std::string_view keyPath);

// Drops the content kept aside, once the save is complete. Throws RegistryError when it stays.
void DropKeyAside(RegistryAccessor& accessor, std::string_view keyPath);

}  // namespace ostrel
