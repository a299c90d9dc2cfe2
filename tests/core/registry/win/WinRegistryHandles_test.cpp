// Every registry key the backend opens is closed again: after each operation, on its successful
// and its failing paths, once its accessor is gone, this process holds as many handles as
// before.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/editor/RegistryListMessages.h"
#include "core/errors/ConfigError.h"
#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryKeyRemoval.h"
#include "core/registry/win/WinRegistryStore.h"
#include "tests/core/registry/win/OpenHandleCount.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/win/TestRegistryKey.h"

namespace ostrel::testing {
namespace {

using Operation = std::function<void(RegistryAccessor& writer, RegistryAccessor& reader)>;

// One row of the test: `what` labels its failures, and `operation` runs twice against the same
// registry, so it must not depend on something that its own first run removed.
struct HandleCase {
  const char* what;
  Operation operation;
};

// Swallows only RegistryError, so any other exception still fails the test. A call that does not
// throw passes as well: the cases look at handles, not at results.
void Ignore(const std::function<void()>& call) {
  try {
    call();
  } catch (const RegistryError&) {
  }
}

TEST(WinRegistryHandles, EveryOpenedKeyIsClosedOnEveryPath) {
  TestRegistryKey key;
  WinRegistryStore store(key.Path());
  RecordingMessageDialog dialog;
  const HandleCase cases[] = {
      {"open for reading, twice, then a missing key",
       [](RegistryAccessor&, RegistryAccessor& r) {
         // No CloseKey comes between these opens, so a handle that a later open replaced without
         // closing it would raise the count.
         r.OpenKeyReadOnly("\\Full");
         r.OpenKeyReadOnly("\\Full\\Sub");
         r.OpenKeyReadOnly("\\Missing");
       }},
      {"open for writing and close",
       [](RegistryAccessor& w, RegistryAccessor&) {
         w.OpenKey("\\Full");
         w.CloseKey();
         // Still open when the operation returns, which leaves the closing to the accessor's
         // destruction.
         w.OpenKey("\\Full");
       }},
      {"list, query and read values",
       [](RegistryAccessor&, RegistryAccessor& r) {
         r.OpenKeyReadOnly("\\Full");
         for (const std::string& name : r.GetValueNames()) {
           r.GetDataInfo(name);
           r.ReadData(name);
         }
       }},
      {"read a missing value and list without a key",
       [](RegistryAccessor&, RegistryAccessor& r) {
         r.OpenKeyReadOnly("\\Full");
         Ignore([&] { r.ReadData("missing"); });
         r.CloseKey();
         Ignore([&] { r.GetValueNames(); });
       }},
      {"create keys and write strings",
       [](RegistryAccessor& w, RegistryAccessor&) {
         w.CreateKey("\\New\\Deep\\Er");
         w.WriteString("\\New\\Other", "A", "1");
         w.WriteString("\\New\\Other", "A", "2");
       }},
      {"writes that fail",
       [](RegistryAccessor& w, RegistryAccessor& r) {
         Ignore([&] { r.WriteString("\\New", "A", "1"); });
         // The explicit length 3 keeps the zero byte in the name; from the bare literal the string
         // would end after "A" and be an ordinary name.
         Ignore([&] { w.WriteString("\\New", std::string("A\0B", 3), "1"); });
         // No OpenKey came before, so there is no current key to write to.
         Ignore([&] { w.WriteData("A", 1, "x"); });
         r.CreateKey("\\Never");
       }},
      {"write raw data to the current key",
       [](RegistryAccessor& w, RegistryAccessor&) {
         w.OpenKey("\\Full");
         w.WriteData("Raw", 3, "xyz");
       }},
      {"delete a tree, a missing key and the root",
       [](RegistryAccessor& w, RegistryAccessor&) {
         // The tree is built inside the operation because the first run deletes it and the counted
         // run needs one to delete again.
         w.WriteString("\\Tree\\A\\B", "v", "1");
         w.CreateKey("\\Tree\\C");
         w.DeleteKey("\\Tree");
         w.DeleteKey("\\Missing\\Key");
         w.DeleteKey("\\");
       }},
      {"save, load and remove a data set, write and read the proxy",
       [&](RegistryAccessor&, RegistryAccessor&) {
         // This case leaves its two accessors unused and goes through the store itself, while
         // those two are still alive.
         SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, "\\Set", {"A=1", "B=2"},
                          std::chrono::milliseconds(0));
         StringList lines;
         LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, "\\Set", lines);
         LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, "\\Missing", lines);
         // A name with a zero byte fails its write, and the save stops there.
         SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, "\\Set",
                          {"OK=1", std::string("A\0B=1", 5), "C=3"}, std::chrono::milliseconds(0));
         RemoveRegistryKey(store, "\\Set");
         WriteProxySetting(store, "host:80");
         ReadProxySetting(store);
       }},
  };

  {
    // The keys that several cases read. The block ends the writer's life before the first count.
    auto writer = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
    writer->WriteString("\\Full", "One", "1");
    writer->WriteString("\\Full", "Two", "2");
    writer->WriteString("\\Full\\Sub", "Three", "3");
  }
  // Both accessors are destroyed when this returns, so a count taken afterwards includes no handle
  // that they still rightly hold.
  auto run = [&](const Operation& operation) {
    auto writer = store.Open(RegistryRoot::LocalMachine, AccessMode::Write);
    auto reader = store.Open(RegistryRoot::LocalMachine, AccessMode::Read);
    operation(*writer, *reader);
  };
  for (const HandleCase& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.operation);  // whatever the system opens once for good is open from now on
    const int before = OpenHandleCount();
    // Without this check, two failed counts of -1 would compare equal below and the case would
    // pass.
    ASSERT_GE(before, 0) << "the system's handle list cannot be read";
    run(c.operation);
    // A handle left behind on each run shows here: from 100 at the start, the first run leaves 101
    // as `before`, and the second makes it 102.
    EXPECT_EQ(OpenHandleCount(), before);
  }
}

}  // namespace
}  // namespace ostrel::testing
