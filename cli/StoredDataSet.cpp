/*
 * Loads and saves data sets and the proxy value through the store and messages of the
 * CommandContext. A failure handled here goes to the user as a message, and the caller learns from
 * false or nullopt only that there was one, so it need not report it again.
 */
#include "cli/StoredDataSet.h"

#include <exception>
#include <string>

#include "core/errors/ConfigError.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryList.h"

namespace ostrel::cli {

bool LoadDataSet(CommandContext& context, const NamedDataSet& set, ShownList& shown) {
  // The read shows a message exactly when it fails.
  const int shownBefore = context.messages.Count();
  StringList lines;
  ReadRegistryList(context.store, context.messages, RegistryRoot::LocalMachine,
                   std::string(set.keyPath), lines);
  // The outcome of the read is taken from the message count: 2 before and 3 after means failure,
  // and `shown` then keeps its old lines.
  if (context.messages.Count() != shownBefore) return false;
  shown.Assign(lines);
  return true;
}

bool SaveDataSet(CommandContext& context, const NamedDataSet& set, const ShownList& shown) {
  return SaveDataSet(context, set, shown.Lines());
}

bool SaveDataSet(CommandContext& context, const NamedDataSet& set, const StringList& lines) {
  return WriteRegistryList(context.store, context.messages, RegistryRoot::LocalMachine,
                           std::string(set.keyPath), lines, SaveWait(context.store));
}

std::chrono::milliseconds SaveWait(const RegistryStore& store) {
  return store.ChangesShowAtCommit() ? std::chrono::milliseconds(0) : kSaveWait;
}

std::optional<std::string> LoadProxy(CommandContext& context) {
  // Reading the value never fails, so that a registry that cannot be read would pass for one
  // without a proxy value: make sure first that it can be read.
  try {
    // The returned accessor is dropped at once; what counts is whether opening throws.
    context.store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
  } catch (const std::exception& failure) {
    context.messages.ShowFailure(MsgType::Warning, kRegistryReadFailedText, MsgButtons::OkCancel,
                                 failure.what());
    return std::nullopt;
  }
  return ReadProxySetting(context.store);
}

bool SaveProxy(CommandContext& context, const std::string& value) {
  // Only a ConfigError becomes a message; an exception of another type passes on to the caller.
  try {
    WriteProxySetting(context.store, value);
  } catch (const ConfigError& failure) {
    ShowWriteFailure(context, failure);
    return false;
  }
  return true;
}

void ShowWriteFailure(CommandContext& context, const std::exception& failure) {
  context.messages.Show(MsgType::Error, std::string(kRegistryWriteFailedText) + failure.what(),
                        MsgButtons::OkCancel);
}

}  // namespace ostrel::cli
