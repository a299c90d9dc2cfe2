/*
 * Moves a Configuration into a registry store and back, so a test can seed a store, run a command
 * and compare what is left. Storing splits each line into a name and a value; loading goes through
 * LoadRegistryList and ShownList, so the lines come back as ShownList gives them. The rest turns
 * configurations and line lists into text.
 */
#include "tests/cli/ConfigFixture.h"

#include "core/editor/RegistryListMessages.h"
#include "core/pairs/DataSets.h"
#include "core/registry/ProxySetting.h"
#include "core/shownlist/ShownList.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"

namespace ostrel::testing {

namespace {

std::optional<StringList> LoadDataSet(RegistryStore& store, const char* keyPath) {
  // Only a missing key gives nullopt; a key that exists gives a list, even an empty one.
  if (!KeyExists(store, keyPath)) return std::nullopt;
  RecordingMessageDialog dialog;
  StringList lines;
  LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, keyPath, lines);
  // A message in the recording dialog means the load failed, so throwing keeps a partial list out
  // of a comparison.
  if (!dialog.shown.empty()) throw std::runtime_error("The registry cannot be read");
  ShownList shown;
  shown.Assign(lines);
  return shown.Lines();
}

void StoreDataSet(RegistryStore& store, const char* keyPath,
                  const std::optional<StringList>& lines) {
  if (!lines) return;
  std::vector<StoredValue> values;
  for (const std::string& line : *lines) {
    // The first '=' ends the name, so "A=B=C" stores "B=C" under "A". Each line must hold one.
    const auto eq = line.find('=');
    values.push_back(StringValue(line.substr(0, eq), line.substr(eq + 1)));
  }
  PutValues(store, keyPath, values);
}

void PrintLines(const char* name, const std::optional<StringList>& lines, std::ostream* out) {
  *out << name << ": ";
  if (!lines) {
    *out << "(no key)";
    return;
  }
  *out << "{";
  for (const std::string& line : *lines) *out << " \"" << line << "\"";
  *out << " }";
}

// `end` also follows the last line; no lines give empty text.
std::string Joined(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(end);
  return text;
}

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it must stay in Configuration's
// namespace.
void PrintTo(const Configuration& configuration, std::ostream* out) {
  PrintLines("applications", configuration.applications, out);
  *out << ", ";
  PrintLines("restrictions", configuration.restrictions, out);
  if (configuration.proxy) {
    *out << ", proxy: \"" << *configuration.proxy << "\"";
  } else {
    *out << ", no proxy value";
  }
}

Configuration LoadConfiguration(RegistryStore& store) {
  return {LoadDataSet(store, kApplicationsKeyPath), LoadDataSet(store, kRestrictionsKeyPath),
          ReadProxyValue(store)};
}

void StoreConfiguration(RegistryStore& store, const Configuration& configuration) {
  StoreDataSet(store, kApplicationsKeyPath, configuration.applications);
  StoreDataSet(store, kRestrictionsKeyPath, configuration.restrictions);
  if (configuration.proxy) WriteProxySetting(store, *configuration.proxy);
}

std::string CrLfLines(const std::vector<std::string>& lines) { return Joined(lines, "\r\n"); }

std::string Lines(const std::vector<std::string>& lines) { return Joined(lines, "\n"); }

std::string ConfigProgram() { return ProgramBesideTests("ostrel-config").string(); }

}  // namespace ostrel::testing
