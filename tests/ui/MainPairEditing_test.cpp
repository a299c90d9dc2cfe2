// The controls below the list as the window wires them: the fields' text and the selected line
// in, the fields' new text and the focus out, and the busy "Save to Registry" button.
#include <QEvent>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;

using MainPairEditing = MainFormTest;

// The fields' text goes to the rules as typed, also beyond ASCII, and comes back emptied with
// the focus in the Name field.
TEST_F(MainPairEditing, AddToListTakesTheTypedFieldsAndEmptiesThem) {
  // The expected lines fix how text is stored: ASCII letters are raised to upper case, while other
  // bytes pass through unchanged. So the bytes of "café" become "CAF" followed by the same two
  // bytes \xc3\xa9, and a small é stays small.
  const struct {
    const char* what;
    std::string name;
    std::string value;
    Lines shown;
  } cases[] = {
      {"typed keys", "notepad", "c:\\win\\notepad.exe", {"A=1", "NOTEPAD=C:\\WIN\\NOTEPAD.EXE"}},
      {"beyond ASCII",
       "caf\xc3\xa9",
       "\xc3\xa9t\xc3\xa9",
       {"A=1", "CAF\xc3\xa9=\xc3\xa9T\xc3\xa9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempSqliteStore fresh;
    // Each case has its own store holding the pair A=1, which the window loads when it is made.
    // That is why both expected lists begin with A=1, and why the pair added by one case cannot
    // turn up in the next.
    PutValues(fresh.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
    RecordingMessageDialog asked;
    TMainForm window({fresh.Store(), asked, errors, files, about, documents, programFolder});
    window.show();
    // hasFocus() is true only inside the active window, so the focus check at the end of the case
    // depends on this activation and on the wait that follows it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* name = window.findChild<QLineEdit*>("NameEdit");
    auto* value = window.findChild<QLineEdit*>("ValueEdit");
    name->setFocus();
    TypeKeys(*name, c.name);
    value->setFocus();
    TypeKeys(*value, c.value);
    QTest::mouseClick(window.findChild<QPushButton*>("AddButton"), Qt::LeftButton);
    EXPECT_EQ(window.Editor().Shown().Lines(), c.shown);
    EXPECT_TRUE(window.Editor().DataSets()[kApplicationsIndex].Modified);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(value->text().isEmpty());
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(asked.shown.empty());
    window.hide();
  }
}

TEST_F(MainPairEditing, AddToListWithoutANameWarnsAndChangesNothing) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("A", "1")});
  Open();
  Type(ValueEdit(), "lonely");
  Click("AddButton");
  // The count is asserted, not just expected, because the next lines index the first message.
  ASSERT_EQ(messages.Texts(), (Lines{"Cannot add value without name."}));
  EXPECT_EQ(messages.shown[0].type, MsgType::Warning);
  EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(ListedLines(), (Lines{"A=1"}));
  EXPECT_FALSE(Applications().Modified);
  // A refused Add leaves the typed value in place, so the user can supply the missing name and
  // press the button again.
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("lonely"));
}

TEST_F(MainPairEditing, DeleteTakesTheSelectedPairBackIntoTheFields) {
  // The second value holds '=' itself, so its listed line is EDIT=A=B=C. Taking it back must split
  // at the first '=' alone: EDIT goes to the Name field and A=B=C to the Value field. A split at
  // the last one would give EDIT=A=B and C.
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("calc", "calc.exe"), StringValue("edit", "a=b=c")});
  Open();
  ClickRow(1);
  Click("DelButton");
  EXPECT_EQ(NameEdit().text(), QStringLiteral("EDIT"));
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("A=B=C")) << "the value keeps its own '='";
  EXPECT_EQ(ListedLines(), (Lines{"CALC=CALC.EXE"}));
  EXPECT_TRUE(Applications().Modified);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainPairEditing, DeleteWithoutASelectionDoesNothing) {
  // There are two ways to have no selection: no line to select, and a loaded line that nobody has
  // clicked. The second case shows that loading does not select a line by itself, or the button
  // would remove A=1.
  const struct {
    const char* what;
    std::vector<StoredValue> stored;
  } cases[] = {{"empty list", {}}, {"no line selected", {StringValue("A", "1")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempSqliteStore fresh;
    if (!c.stored.empty()) PutValues(fresh.Store(), kApplicationsKeyPath, c.stored);
    TMainForm window({fresh.Store(), messages, errors, files, about, documents, programFolder});
    window.show();
    // The lines are taken after loading and before the click, so one comparison serves both the
    // empty and the filled list.
    const Lines before = window.Editor().Shown().Lines();
    QTest::mouseClick(window.findChild<QPushButton*>("DelButton"), Qt::LeftButton);
    EXPECT_EQ(window.Editor().Shown().Lines(), before);
    EXPECT_FALSE(window.Editor().DataSets()[kApplicationsIndex].Modified);
    EXPECT_TRUE(window.findChild<QLineEdit*>("NameEdit")->text().isEmpty());
    window.hide();
  }
}

TEST_F(MainPairEditing, DoubleClickCopiesThePairAndAddPutsTheSameLineBack) {
  PutValues(registry.Store(), kApplicationsKeyPath,
            {StringValue("calc", "calc.exe"), StringValue("edit", "vi")});
  Open();
  DoubleClickRow(0);
  EXPECT_EQ(NameEdit().text(), QStringLiteral("CALC"));
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("CALC.EXE"));
  EXPECT_EQ(ListedLines(), (Lines{"CALC=CALC.EXE", "EDIT=VI"})) << "nothing removed";
  EXPECT_FALSE(Applications().Modified);
  // Adding a pair that is already listed leaves one line for it, not two. The data set is still
  // marked as modified, so the flag tells that an Add took place and not that the lines differ
  // from the stored ones.
  Click("AddButton");
  EXPECT_EQ(ListedLines(), (Lines{"CALC=CALC.EXE", "EDIT=VI"}));
  EXPECT_TRUE(Applications().Modified);
}

TEST_F(MainPairEditing, DoubleClickBelowTheLastLineTakesTheSelectedLine) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("calc", "calc.exe")});
  Open();
  // The double click below hits no line, so the pair can come only from the selection made here.
  ClickRow(0);
  QAbstractItemView& list = ListBox();
  const QPoint below(20, list.visualRect(list.model()->index(0, 0)).bottom() + 40);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(NameEdit().text(), QStringLiteral("CALC"));
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("CALC.EXE"));
}

TEST_F(MainPairEditing, BrowseStartsFromTheValueFieldAndPutsTheChosenPathThere) {
  Open();
  Type(ValueEdit(), "c:\\old\\path.exe");
  // The answers are used up in order: the first click on Browse gets a path, the second gets no
  // value, which stands for a cancelled dialog.
  files.answers = {std::string("/opt/Tools/My Editor.exe"), std::nullopt};
  Click("BrowseButton");
  ASSERT_EQ(files.requests.size(), 1U);
  EXPECT_EQ(files.requests[0].title, "Select something");
  EXPECT_EQ(files.requests[0].initialFileName, "c:\\old\\path.exe") << "the Value field's text";
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("/opt/Tools/My Editor.exe"));

  Click("BrowseButton");  // cancelled
  // The second request starts from the path chosen by the first, which shows that the field is
  // read anew at each click.
  EXPECT_EQ(files.requests.back().initialFileName, "/opt/Tools/My Editor.exe");
  EXPECT_EQ(ValueEdit().text(), QStringLiteral("/opt/Tools/My Editor.exe"));
  // Browse changes the field alone; the data set stays unmodified until the pair is added to the
  // list.
  EXPECT_FALSE(Applications().Modified);
}

// A store that lets a test look at the window when the registry work of a save begins.
class WatchedStore final : public RegistryStore {
 public:
  // The wrapped store is held by reference and not owned, so it must outlive this object.
  explicit WatchedStore(RegistryStore& inner) : inner_(inner) {}
  std::unique_ptr<RegistryAccessor> Open(RegistryRoot root, AccessMode mode) override {
    // The hook runs before the inner store is opened, so it sees the window while nothing has been
    // written through this accessor. Opening for another mode skips it, and so does an unset hook,
    // since calling an empty std::function throws.
    if (mode == AccessMode::Write && onWrite) onWrite();
    return inner_.Open(root, mode);
  }
  std::function<void()> onWrite;

 private:
  RegistryStore& inner_;
};

// Counts the paints of a button while it reads "Saving ...".
class SavingPaints final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (event->type() == QEvent::Paint && button != nullptr &&
        button->text() == QStringLiteral("Saving ..."))
      ++count;
    // Returning false passes the event on to the button. Returning true would swallow it, and the
    // caption being counted would not be drawn.
    return false;
  }
  int count = 0;
};

TEST_F(MainPairEditing, SaveShowsTheBusyButtonForTheWholeWriteAndStoresTheList) {
  // Declared before the window, so that it is destroyed after the window that uses it.
  WatchedStore watched(registry.Store());
  TMainForm window({watched, messages, errors, files, about, documents, programFolder,
                    std::chrono::milliseconds(1)});
  window.show();
  // A window that is not yet exposed may get no paint events, and the paint count below would then
  // stay at zero.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* save = window.findChild<QPushButton*>("SaveRegButton");
  SavingPaints paints;
  save->installEventFilter(&paints);
  std::vector<std::pair<QString, bool>> seen;
  // Minus one means that no write has begun yet, which keeps this state apart from a write that
  // began after zero paints.
  int paintsBeforeWrite = -1;
  watched.onWrite = [&] {
    seen.emplace_back(save->text(), save->isEnabled());
    // Only the first write records the count. Later writes in the same save find a value of zero
    // or more and leave it alone, so paints that come after the start of writing cannot hide a
    // missing one.
    if (paintsBeforeWrite < 0) paintsBeforeWrite = paints.count;
  };
  window.findChild<QLineEdit*>("NameEdit")->setText("notepad");
  window.findChild<QLineEdit*>("ValueEdit")->setText("c:\\win\\notepad.exe");
  QTest::mouseClick(window.findChild<QPushButton*>("AddButton"), Qt::LeftButton);
  QTest::mouseClick(save, Qt::LeftButton);

  // Without this check the loop below would pass on an empty vector, even if the save had opened
  // nothing for writing.
  ASSERT_FALSE(seen.empty());
  for (const auto& [text, enabled] : seen) {
    EXPECT_EQ(text, QStringLiteral("Saving ..."));
    EXPECT_FALSE(enabled);
  }
  EXPECT_GE(paintsBeforeWrite, 1) << "the busy caption is painted before the blocking write";
  EXPECT_EQ(save->text(), QStringLiteral("&Save to Registry"));
  EXPECT_TRUE(save->isEnabled());
  EXPECT_FALSE(window.Editor().DataSets()[kApplicationsIndex].Modified);
  EXPECT_EQ(window.Editor().DataSets()[kApplicationsIndex].Lines,
            (Lines{"NOTEPAD=C:\\WIN\\NOTEPAD.EXE"}));
  EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath),
            (std::vector<StoredValue>{StringValue("NOTEPAD", "C:\\WIN\\NOTEPAD.EXE")}));
  EXPECT_TRUE(messages.shown.empty());
  window.hide();
}

TEST_F(MainPairEditing, AfterAFailedSaveTheButtonReadsAsBeforeAndCanBePressed) {
  PutValues(registry.Store(), kApplicationsKeyPath, {StringValue("Old", "1")});
  Open();
  // The added pair is listed as A=1 ahead of OLD=1, so the first string written is A. This is why
  // the message names 'A' and not 'OLD'.
  AddPair("a", "1");
  store.FailOn(StoreOp::WriteString);
  Click("SaveRegButton");
  EXPECT_EQ(messages.Texts(), (Lines{"Error writing to registry:\rFailed to set data for 'A'"}));
  // After a failed write the data set must stay modified, or the unsaved pair would be taken as
  // stored.
  EXPECT_TRUE(Applications().Modified);
  EXPECT_EQ(Button("SaveRegButton").text(), QStringLiteral("&Save to Registry"));
  // This one is an assertion because a click on a disabled button does nothing, and the second
  // save below would fail for a misleading reason.
  ASSERT_TRUE(Button("SaveRegButton").isEnabled());
  EXPECT_TRUE(errors.texts.empty());

  Click("SaveRegButton");  // the fault was for one call only: this one goes through
  EXPECT_FALSE(Applications().Modified);
  // The value stored as "Old" comes back as "OLD", because the save writes the names in the upper
  // case they took on in the list.
  EXPECT_EQ(ReadValues(registry.Store(), kApplicationsKeyPath),
            (std::vector<StoredValue>{StringValue("A", "1"), StringValue("OLD", "1")}));
}

}  // namespace
}  // namespace ostrel::testing
