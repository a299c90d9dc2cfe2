// ostrel-config.exe killed in the middle of its save, at every stage of it: in the pause after
// the old key went aside, and while the new pairs are being written. The Windows registry has no
// transactions; the next command, whichever it is, puts the old data set back whole.

#ifdef _WIN32

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/pairs/DataSets.h"
#include "core/registry/KeySetAside.h"
#include "tests/cli/ConfigFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {
namespace {

using namespace std::chrono_literals;

// How many values the key `path` below HKEY_LOCAL_MACHINE holds; -1 when it does not exist.
long ValueCount(const std::string& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) !=
      ERROR_SUCCESS) {
    return -1;
  }
  DWORD values = 0;
  ::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                     nullptr, nullptr, nullptr);
  ::RegCloseKey(key);
  return static_cast<long>(values);
}

TEST(ConfigKilledWindows, AKilledSaveIsUndoneByTheNextCommand) {
  // Enough pairs that writing them takes a while: the kill comes while they are written.
  StringList old;
  for (int i = 0; i < 20000; ++i) {
    old.push_back("PROGRAM" + std::to_string(i) + "=C:\\PROGRAMS\\P" + std::to_string(i) + ".EXE");
  }
  const struct {
    const char* what;
    long writtenBeforeKill;  // -1: in the pause, before the key is made again
  } cases[] = {{"in the pause", -1}, {"after the first pairs", 1}, {"half-way", 10000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRegistryStore registry;
    StoreConfiguration(registry.Store(), {old, StringList{"GAMES=OFF"}, "p:1"});
    const Configuration before = LoadConfiguration(registry.Store());
    const std::string key = registry.Location() + kApplicationsKeyPath;
    const std::string aside = registry.Location() + AsidePath(kApplicationsKeyPath);

    std::wstring commandLine =
        L"ostrel-config.exe --store " +
        std::wstring(registry.Location().begin(), registry.Location().end()) +
        L" set applications word c:\\word.exe";
    const std::filesystem::path program = ConfigProgram();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                 nullptr, nullptr, &startup, &process));
    // Waits for the stage of the save to kill it in, or for its end.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    auto reached = [&] {
      if (ValueCount(aside) < 0) return false;
      const long written = ValueCount(key);
      return c.writtenBeforeKill < 0 ? written < 0 : written >= c.writtenBeforeKill;
    };
    while (!reached() && std::chrono::steady_clock::now() < deadline &&
           ::WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
      std::this_thread::sleep_for(1ms);
    }
    if (c.writtenBeforeKill < 0) std::this_thread::sleep_for(300ms);
    const bool killed = ::TerminateProcess(process.hProcess, 9) != 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ASSERT_TRUE(killed);
    ASSERT_EQ(status, 9u) << "the save ended before it was killed";
    ASSERT_GE(ValueCount(aside), 0) << "the old key is kept aside";
    const long left = ValueCount(key);
    EXPECT_LT(left, static_cast<long>(old.size())) << "the product sees a part meanwhile";

    // Any command, here one of the other data set, puts the old applications back.
    TempDir scratch;
    ProgramRequest request;
    request.args = {"--store", registry.Location(), "list", "restrictions"};
    const ProgramResult list = RunProgram(program, request, scratch.Path());
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "GAMES=OFF\n");
    EXPECT_EQ(ValueCount(aside), -1);
    EXPECT_EQ(ValueCount(key), static_cast<long>(old.size()));
    EXPECT_TRUE(LoadConfiguration(registry.Store()) == before) << "the old configuration, whole";
  }
}

}  // namespace
}  // namespace ostrel::testing

#endif
