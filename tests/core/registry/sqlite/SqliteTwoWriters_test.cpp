// Two processes saving the same key in turn: every save succeeds or reports the registry's own
// message, every load sees one whole save, and the store stays intact.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/editor/RegistryListMessages.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"
#include "core/text/UpperCaseAscii.h"
#include "tests/core/registry/sqlite/StoreChecks.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TempDir.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "\\SOFTWARE\\Vantrel\\ostrel\\restrictions";
constexpr int kSaves = 15;

StringList Lines(char which) {
  StringList lines;
  for (int i = 0; i < 150 + (which - 'A') * 40; ++i) {
    lines.push_back(std::string(1, which) + "N" + std::to_string(i) + "=" + which + "V" +
                    std::to_string(i));
  }
  return lines;
}

// Exit codes of a writer.
enum Outcome { kAllWell = 0, kStrangeMessage = 1, kMixedLoad = 2 };

// Saves its own lines kSaves times and loads the key after each save.
[[noreturn]] void Writer(const std::filesystem::path& file, char which, char other) {
  SqliteRegistryStore store(file);
  const StringList own = Lines(which);
  const StringList ownLoaded = Lines(which);
  const StringList otherLoaded = Lines(other);
  int outcome = kAllWell;
  for (int save = 0; save < kSaves; ++save) {
    RecordingMessageDialog dialog;
    if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, own, 2ms)) {
      // Each failure's own first line, its reason (if any) after a CR.
      for (const auto& text : dialog.Texts()) {
        const std::string first = text.substr(0, text.find('\r'));
        if (first != "Could not delete old registry settings." &&
            first != "Could not create registry key." && first != "Error writing to registry:") {
          outcome |= kStrangeMessage;
        }
      }
    }
    StringList loaded;
    LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, loaded);
    if (loaded != ownLoaded && loaded != otherLoaded) outcome |= kMixedLoad;
  }
  ::_exit(outcome);
}

TEST(SqliteTwoWriters, AlternatingSavesNeverCorruptOrMix) {
  TempDir temp;
  const auto file = temp / "registry.db";
  // The file comes into being while both are writing.
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) Writer(file, 'A', 'B');
  const pid_t second = ::fork();
  ASSERT_GE(second, 0);
  if (second == 0) Writer(file, 'B', 'A');

  for (const pid_t child : {first, second}) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kAllWell)
        << "1: a message that is not the registry's own, 2: a load saw a mix";
  }
  EXPECT_EQ(IntegrityOf(file), "ok");
  SqliteRegistryStore store(file);
  RecordingMessageDialog dialog;
  StringList loaded;
  LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, loaded);
  EXPECT_TRUE(loaded == Lines('A') || loaded == Lines('B'));
}

}  // namespace
}  // namespace ostrel::testing
