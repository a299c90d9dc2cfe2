/*
 * Wraps the registry list's read and write so that their own failure types become message boxes,
 * while other exceptions pass through to the caller.
 */
#include "core/editor/RegistryListMessages.h"

#include "core/errors/ConfigError.h"

namespace ostrel {

void LoadRegistryList(RegistryStore& store, MessageDialog& dialog, RegistryRoot root,
                      std::string_view keyPath, StringList& lines) {
  try {
    ReadRegistryList(store, root, keyPath, lines);
  } catch (const RegistryReadError& failure) {
    // The load still returns normally, so MainEditor goes on to show the lines and marks them
    // unmodified.
    dialog.Show(MsgType::Warning, failure.what(), MsgButtons::OkCancel);
  }
}

bool SaveRegistryList(RegistryStore& store, MessageDialog& dialog, RegistryRoot root,
                      std::string_view keyPath, const StringList& lines,
                      std::chrono::milliseconds wait) {
  try {
    WriteRegistryList(store, root, keyPath, lines, wait);
  } catch (const RegistryWriteError& failure) {
    dialog.Show(MsgType::Error, failure.what(), MsgButtons::OkCancel);
    return false;
  }
  return true;
}

}  // namespace ostrel
