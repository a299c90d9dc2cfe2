#include "core/registry/RegistryList.h"

#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/errors/ConfigError.h"
#include "core/errors/FailureReason.h"
#include "core/errors/QuotedInMessage.h"
#include "core/registry/KeySetAside.h"
#include "core/registry/RegistryKeyText.h"
#include "core/registry/RegistryStringValue.h"
#include "core/text/FoldedNameGroups.h"
#include "core/text/TextCompare.h"
#include "core/text/UpperCaseAscii.h"

namespace ostrel {

namespace {

constexpr const char* kDeleteFailed = "Could not delete old registry settings.";
constexpr const char* kCreateFailed = "Could not create registry key.";

// A pair line's name: the text before its first "=", and empty for a line without any "=", which
// therefore names the key's default value.
std::string_view NameOfLine(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

// For every line, the value that PairValue(lines, name of the line) finds: the value of the first
// line bearing that name, letter case ignored. Each name is folded once, into a buffer that
// serves again, and the lines are gathered by the hashes of their folded names; a name is folded
// a second time only where two hashes meet.
std::vector<std::string_view> FirstValues(const StringList& lines) {
  if (lines.size() >= FoldedNameGroups::kNone) throw std::length_error("Too many values");
  std::vector<std::string_view> values(lines.size());
  auto valueOf = [&](std::size_t line) {
    const std::string_view text = lines[line];
    return text.substr(text.find('=') + 1);
  };
  FoldedNameGroups groups(lines.size());
  std::string folded;
  std::string other;
  std::vector<std::size_t> withoutEquals;
  std::optional<std::size_t> emptyName;  // the first line beginning with "="
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      // Names the default value, but bears no value: that of the first line beginning with
      // "=", wherever it is.
      withoutEquals.push_back(i);
      continue;
    }
    FoldCaseInto(line.substr(0, eq), folded);
    if (folded.empty() && !emptyName) emptyName = i;
    auto sameName = [&](std::uint32_t earlier) {
      FoldCaseInto(NameOfLine(lines[earlier]), other);
      return other == folded;
    };
    const std::uint32_t first =
        groups.Add(HashFoldedName(folded), static_cast<std::uint32_t>(i), sameName);
    values[i] = valueOf(first);
  }
  if (emptyName) {
    for (const std::size_t i : withoutEquals) values[i] = valueOf(*emptyName);
  }
  return values;
}

}  // namespace

RegistryWriteError RegistryWriteFailure(const std::exception& failure) {
  return RegistryWriteError(std::string(kRegistryWriteFailedText) + failure.what());
}

void ReadRegistryList(RegistryStore& store, RegistryRoot root, std::string_view keyPath,
                      StringList& lines, LineCase lineCase, const StoredNameLook& look) {
  std::unique_ptr<RegistryAccessor> accessor;
  try {
    accessor = store.Open(root, AccessMode::Read);
  } catch (const std::exception& failure) {
    // A registry that cannot be read at all (a damaged store file) is a read failure; the lines
    // stay as they are.
    throw RegistryReadError(WithReason(kRegistryReadFailedText, failure));
  }
  if (!accessor->OpenKeyReadOnly(keyPath)) return;
  // Each string value becomes its NAME=VALUE line as it is read, values of other types are
  // passed over.
  StringList read;
  std::vector<std::string> unread;
  try {
    accessor->ReadValues(
        IsStringValueType,
        [&read, lineCase, &look](const ValueView& value) {
          if (look) look(value.name);
          const std::string_view text = StringValueText(value.data);
          std::string line;
          line.reserve(value.name.size() + 1 + text.size());
          line.append(value.name).append("=").append(text);
          if (lineCase == LineCase::Upper) UpperCaseAsciiInPlace(line);
          read.push_back(std::move(line));
        },
        unread);
    lines = std::move(read);
  } catch (const std::exception& failure) {
    // Lines as far as they got: those read, then the bare names of the values not read. Values
    // that could not even be listed leave the lines as they were.
    if (!read.empty() || !unread.empty()) {
      read.insert(read.end(), std::make_move_iterator(unread.begin()),
                  std::make_move_iterator(unread.end()));
      lines = std::move(read);
    }
    accessor->CloseKey();
    throw RegistryReadError(WithReason(kRegistryReadFailedText, failure));
  }
  accessor->CloseKey();
}

namespace {

// The first pair that the store cannot hold, as the failure of its write would say it, with the
// reason after a CR; nullopt when it takes them all.
std::optional<std::string> FirstRefusedPair(const RegistryStore& store, const StringList& lines,
                                            const std::vector<std::string_view>& values) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view name = NameOfLine(lines[i]);
    if (const std::optional<std::string> why = store.RefusedValue(name, values[i])) {
      return "Failed to set data for '" + QuotedInMessage(name) + "'\r" + *why;
    }
  }
  return std::nullopt;
}

}  // namespace

void WriteRegistryList(RegistryStore& store, RegistryRoot root, std::string_view keyPath,
                       const StringList& lines, std::chrono::milliseconds wait) {
  // Where others see each step as it is made, the pause lies between deleting the old key and
  // creating it again. Where they see the save only at its commit, all of it at once, the pause
  // comes first, before the write lock is taken: inside the transaction it would show to no one
  // and only keep every other writer waiting.
  const bool atCommit = store.ChangesShowAtCommit();
  std::vector<std::string_view> values;
  try {
    values = FirstValues(lines);
  } catch (const std::exception& failure) {
    throw RegistryWriteFailure(failure);
  }
  // A pair that cannot be written fails the save before anything is changed.
  if (const std::optional<std::string> refused = FirstRefusedPair(store, lines, values)) {
    throw RegistryWriteError(std::string(kRegistryWriteFailedText) + *refused);
  }
  if (atCommit) std::this_thread::sleep_for(wait);

  // A store with transactions undoes everything when the accessor is released without
  // Commit(). Elsewhere the old key is kept aside rather than deleted, and put back after a
  // failure; a save cut off leaves it aside for the next program that opens the registry.
  std::unique_ptr<RegistryAccessor> accessor;
  try {
    accessor = store.Open(root, AccessMode::Write);
    if (!atCommit) {
      SetKeyAside(*accessor, keyPath);
    } else {
      // Deleted also when the look said it was not there: a look that failed for another reason
      // must not leave old values for the new ones to be merged into.
      const bool exists = accessor->OpenKey(keyPath);
      accessor->CloseKey();
      if (!accessor->DeleteKey(keyPath) && exists) {
        throw RegistryError(KeyNotText(keyPath, "deleted"));
      }
    }
  } catch (const std::exception& failure) {
    throw RegistryWriteError(WithReason(kDeleteFailed, failure));
  }
  // Puts the old content back before the failure goes on; what cannot be put back now stays
  // aside for the next program.
  auto restore = [&] {
    if (atCommit) return;
    try {
      PutKeyAsideBack(*accessor, keyPath);
    } catch (const std::exception&) {
    }
  };

  if (!atCommit) std::this_thread::sleep_for(wait);

  std::string notCreated = KeyNotText(keyPath, "created");
  try {
    if (accessor->CreateKey(keyPath)) notCreated.clear();
  } catch (const std::exception& failure) {
    notCreated = failure.what();
  }
  if (!notCreated.empty()) {
    restore();
    throw RegistryWriteError(WithReason(kCreateFailed, notCreated));
  }

  try {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      accessor->WriteString(keyPath, NameOfLine(lines[i]), values[i]);
    }
    accessor->CloseKey();
    accessor->Commit();
    if (!atCommit) DropKeyAside(*accessor, keyPath);
  } catch (const std::exception& failure) {
    restore();
    throw RegistryWriteFailure(failure);
  }
}

}  // namespace ostrel
