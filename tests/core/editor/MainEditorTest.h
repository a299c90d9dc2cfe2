#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/editor/MainEditor.h"
#include "core/pairs/DataSets.h"
#include "core/pairs/StringList.h"
#include "core/shownlist/ShownList.h"
#include "tests/support/EditorStandIns.h"
#include "tests/support/FaultInjectingStore.h"
#include "tests/support/RecordingEditorWindow.h"
#include "tests/support/RegistryContents.h"
#include "tests/support/TestRegistryStore.h"

namespace ostrel::testing {

using Lines = std::vector<std::string>;

// The editor's rules over a real registry store of the test's own (through the fault-injecting
// store, which passes everything on until told otherwise), with every dialog answered by the test
// and the window recorded.
class MainEditorTest : public ::testing::Test, public EditorStandIns {
 public:
  // A new editor that has run FormCreate, loading both data sets.
  MainEditor& Open() {
    editor_ = std::make_unique<MainEditor>(Services(store, std::chrono::milliseconds(1)), window);
    editor_->FormCreate();
    return *editor_;
  }

  MainEditor& Editor() { return *editor_; }
  const DataRec& Applications() const { return editor_->DataSets()[kApplicationsIndex]; }
  const DataRec& Restrictions() const { return editor_->DataSets()[kRestrictionsIndex]; }
  Lines Shown() const { return editor_->Shown().Lines(); }

  // "Add to List" with the fields holding `name` and `value`.
  FieldUpdate AddPair(const std::string& name, const std::string& value) {
    return editor_->AddButtonClick(name, value);
  }
  // The user picks the tab `tab`.
  void SwitchTab(int tab) {
    EXPECT_TRUE(editor_->TabControlChanging());
    editor_->TabControlChange(tab);
  }
  // The row of `line` in the shown list, or -1.
  int RowOf(const std::string& line) const {
    const ShownList& shown = editor_->Shown();
    for (int row = 0; row < shown.Count(); ++row)
      if (shown.Line(row) == line) return row;
    return -1;
  }
  // The key `path` holding exactly `values`, or no such key for none.
  void StoreKey(std::string_view path, const std::vector<StoredValue>& values) {
    DeleteTree(registry.Store(), path);
    if (!values.empty()) PutValues(registry.Store(), path, values);
  }
  // Asks the next questions' answers.
  void Answer(std::initializer_list<MsgAnswer> answers) { messages.answers = answers; }

  TestRegistryStore registry;
  FaultInjectingStore store{registry.Store()};
  RecordingEditorWindow window;

 private:
  std::unique_ptr<MainEditor> editor_;
};

}  // namespace ostrel::testing
