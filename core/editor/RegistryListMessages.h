#pragma once

#include <chrono>
#include <string_view>

#include "core/editor/MessageDialog.h"
#include "core/pairs/StringList.h"
#include "core/registry/RegistryAccessor.h"
#include "core/registry/RegistryList.h"

namespace ostrel {

// Loading and saving a data set's key as the window does: ReadRegistryList and WriteRegistryList,
// their failures shown through the message dialog with OK and Cancel, a read's as a warning and
// a save's as an error, whatever the answer.

// Fills `lines` as ReadRegistryList does; after a failure, with the lines as far as they got.
void LoadRegistryList(RegistryStore& store, MessageDialog& dialog, RegistryRoot root,
                      std::string_view keyPath, StringList& lines);

// Saves `lines` as WriteRegistryList does. True when every pair was written.
bool SaveRegistryList(RegistryStore& store, MessageDialog& dialog, RegistryRoot root,
                      std::string_view keyPath, const StringList& lines,
                      std::chrono::milliseconds wait = kSaveWait);

}  // namespace ostrel
