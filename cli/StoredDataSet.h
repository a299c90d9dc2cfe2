#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include "cli/CommandContext.h"
#include "cli/NamedDataSets.h"
#include "core/shownlist/ShownList.h"

namespace ostrel::cli {

// Loading and saving as the window's "Load from Registry" and "Save to Registry" do, with the
// window's messages.

// Fills `shown` with the data set's lines as loaded from the registry. False, with the message
// shown, when the registry could not be read; a missing key is an empty data set.
bool LoadDataSet(CommandContext& context, const NamedDataSet& set, ShownList& shown);

// Replaces the data set's key by the lines of `shown`: in one transaction where the store has
// them, with SaveWait's pause. False, with the message shown, when that failed.
bool SaveDataSet(CommandContext& context, const NamedDataSet& set, const ShownList& shown);
bool SaveDataSet(CommandContext& context, const NamedDataSet& set, const StringList& lines);

// The pause of a command-line save between deleting the key and making it again. Where others
// see each step as it is made (the Windows registry), the window's pause, so that what the
// product sees is what the window's save shows it. Where they see the save only at its commit,
// none: it would show to nobody and only keep the other writers waiting.
std::chrono::milliseconds SaveWait(const RegistryStore& store);

// The proxy value ("" when there is none); nullopt, with the message shown, when the registry
// cannot be read at all.
std::optional<std::string> LoadProxy(CommandContext& context);

// Stores `value` as the proxy value, as "Save && Close" does. False, with the message shown,
// when that failed.
bool SaveProxy(CommandContext& context, const std::string& value);

// Shows a failed registry change as the window shows it: "Error writing to registry:", a line
// break and the failure's text.
void ShowWriteFailure(CommandContext& context, const std::exception& failure);

}  // namespace ostrel::cli
