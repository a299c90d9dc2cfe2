// The proxy dialog's rules over a real registry store: the field's first text, No Proxy, and
// Save && Close.
#include "core/editor/ProxyEditor.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pairs/DataSets.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {
namespace {

// The "proxy" value as stored, or nullopt when there is none.
std::optional<StoredValue> StoredProxy(RegistryStore& store) {
  return ReadValue(store, kProductKeyPath, "proxy");
}

// The order of the members matters, as they are constructed in the order of declaration: the
// fault-injecting store wraps the registry's store, and the editor is given that store and the
// dialog. Writes through registry.Store() go past the injected failures, so tests use it to
// prepare and inspect the registry.
class ProxyEditorTest : public ::testing::Test {
 protected:
  TestRegistryStore registry;
  FaultInjectingStore store{registry.Store()};
  RecordingMessageDialog messages;
  ProxyEditor editor{store, messages};
};

TEST_F(ProxyEditorTest, FieldStartsWithTheStoredValue) {
  const struct {
    const char* what;
    std::optional<StoredValue> stored;
    std::string shown;
  } cases[] = {
      {"no product key", std::nullopt, ""},
      // As an import of [-...\ostrel] leaves it: made again by a data set's save, without it.
      {"a product key without the value", StringValue("Other", "x"), ""},
      {"host and port", StringValue("proxy", "proxy.example.com:8080"), "proxy.example.com:8080"},
      {"no proxy", StringValue("proxy", "noproxy"), "noproxy"},
      {"empty", StringValue("proxy", ""), ""},
      {"not a string", StoredValue{"proxy", RegType::Dword, std::string("\x01\0\0\0", 4)}, ""},
  };
  // The same editor serves all cases, so FormCreate has to read the store at every call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteTree(registry.Store(), kProductKeyPath);
    if (c.stored) PutValues(registry.Store(), kProductKeyPath, {*c.stored});
    EXPECT_EQ(editor.FormCreate(), c.shown);
  }
  // The last argument makes the failure sticky. Unlike the main editor's loading, this read fails
  // silently.
  store.FailOn(StoreOp::Open, 1, std::string("The registry store lacks its tables"), true);
  EXPECT_EQ(editor.FormCreate(), "") << "an unreadable value leaves the field empty";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProxyEditorTest, NoProxyFillsTheFieldOnly) {
  // Called without an editor object, so it has no store to write to. The text reaches the registry
  // only through saving.
  EXPECT_EQ(ProxyEditor::NoProxyButtonClick(), "noproxy");
  EXPECT_FALSE(KeyExists(registry.Store(), kProductKeyPath));
}

TEST_F(ProxyEditorTest, SaveAndCloseStoresTheFieldAsItIs) {
  for (const std::string text : {"", "proxy.example.com:3128", "noproxy", "  spaced:8080 "}) {
    SCOPED_TRACE("[" + text + "]");
    // Nothing is trimmed or checked: "  spaced:8080 " keeps its blanks, and an empty field is
    // stored as an empty value instead of removing the value.
    editor.SaveCLoseButtonClick(text);
    EXPECT_EQ(StoredProxy(registry.Store()), StringValue("proxy", text));
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ProxyEditorTest, AFailedWriteShowsTheReason) {
  const struct {
    StoreOp failing;
    std::string shown;
  } cases[] = {
      {StoreOp::CreateKey,
       "Error writing to registry:\rFailed to create key \\SOFTWARE\\Vantrel\\ostrel\\"},
      {StoreOp::WriteString, "Error writing to registry:\rFailed to set data for 'proxy'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(StoreOpName(c.failing));
    // Gives the value a known content that must survive, whether creating the key or writing the
    // string fails.
    PutValues(registry.Store(), kProductKeyPath, {StringValue("proxy", "stored.example.com:80")});
    messages.shown.clear();
    store.FailOn(c.failing);
    editor.SaveCLoseButtonClick("new.example.com:8080");
    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].type, MsgType::Error);
    EXPECT_EQ(messages.shown[0].text, c.shown);
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(StoredProxy(registry.Store()), StringValue("proxy", "stored.example.com:80"));
    // The accessor must be released after a failed write as well.
    EXPECT_EQ(store.LiveAccessors(), 0);
  }
}

}  // namespace
}  // namespace ostrel::testing
