// Every button and menu item of the main window reaches its rule, and a failure that no rule
// reports itself reaches the default handler with the window still open.
#include <QAction>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include "tests/ui/MainFormTest.h"

namespace ostrel::testing {
namespace {

using Lines = std::vector<std::string>;
using MainHandlers = MainFormTest;

// The rows run one after another in one fixture, each with its own window over the same store, so
// anything a row leaves behind has to be undone at the top of the loop.
TEST_F(MainHandlers, EachControlRunsItsRule) {
  const struct {
    const char* control;
    bool isButton;
    std::function<void(MainFormTest&)> check;
  } controls[] = {
      {"LoadFromRegButton", true,
       [](MainFormTest& t) {
         EXPECT_EQ(t.messages.Texts(), (Lines{"Your changes will be lost. Continue ?"}));
       }},
      {"SaveRegButton", true,
       [](MainFormTest& t) {
         // The typed "a" is stored as "A": the value is read from the SQLite store itself, beneath
         // the fault-injecting one.
         EXPECT_EQ(ReadValues(t.registry.Store(), kApplicationsKeyPath),
                   (std::vector<StoredValue>{StringValue("A", "1")}));
       }},
      {"BrowseButton", true,
       [](MainFormTest& t) {
         // An ASSERT leaves just this lambda. It guards the [0] below it, and the loop then goes
         // on with its remaining checks.
         ASSERT_EQ(t.files.requests.size(), 1U);
         EXPECT_EQ(t.files.requests[0].title, "Select something");
       }},
      {"MenuProgramHelp", false, [](MainFormTest& t) { EXPECT_EQ(t.documents.opened.size(), 1U); }},
      {"MenuProgramAbout", false, [](MainFormTest& t) { EXPECT_EQ(t.about.shown.size(), 1U); }},
      {"MenuProgramExit", false,
       [](MainFormTest& t) {
         EXPECT_EQ(t.messages.Texts(), (Lines{"Not all data has been saved. Exit anyway ?"}));
       }},
      {"MenuDataClear", false,
       [](MainFormTest& t) {
         EXPECT_EQ(t.messages.Texts(),
                   (Lines{"Are you sure you want to clear the current data ?"}));
       }},
      {"MenuDataLoad", false,
       [](MainFormTest& t) {
         EXPECT_EQ(t.messages.Texts(), (Lines{"Current data not saved. Continue loading ?"}));
       }},
      {"MenuDataSaveAs", false,
       [](MainFormTest& t) {
         ASSERT_EQ(t.files.requests.size(), 1U);
         EXPECT_EQ(t.files.requests[0].title, "Choose File to Save As");
       }},
      {"MenuToolsCopyApplicationsRestrictions", false,
       [](MainFormTest& t) { EXPECT_EQ(t.Restrictions().Lines, (Lines{"A=1"})); }},
      {"MenuToolsRemoveRestrictions1", false,
       [](MainFormTest& t) {
         EXPECT_EQ(t.messages.Texts(),
                   (Lines{"Data in registry cleared. Clear also the data you work on ?"}));
       }},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.control);
    // The "SaveRegButton" row writes A=1 here, and the next Open() would load it, so that later
    // rows would no longer start from an empty list.
    DeleteTree(registry.Store(), kApplicationsKeyPath);
    // These records belong to the fixture, not to the window, so they outlive each Open(). The
    // checks compare whole lists and exact counts, which one leftover entry would break.
    messages.shown.clear();
    files.requests.clear();
    documents.opened.clear();
    about.shown.clear();
    Open();
    AddPair("a", "1");  // modified, so that the questions come
    // Buttons get a real mouse click, while menu items are triggered through their QAction without
    // opening the menu.
    if (c.isButton)
      Click(c.control);
    else
      Trigger(c.control);
    c.check(*this);
    // The error texts are not cleared between rows, so an error in one row also fails the rows
    // after it.
    EXPECT_TRUE(errors.texts.empty());
  }
}

TEST_F(MainHandlers, AnExportToAnUnwritablePlaceReachesTheDefaultHandler) {
  TempDir folder;
  Open();
  AddPair("a", "1");
  // The temporary folder exists but the folder inside it is never created, so no file can be
  // opened at this path.
  const std::filesystem::path file = folder / "no such folder" / "apps.reg";
  files.answers = {file.string()};
  Trigger("MenuDataSaveAs");
  // Comparing the whole list also proves that the failure is reported once and not repeated.
  EXPECT_EQ(errors.texts, (Lines{"Cannot create file " + file.string()}));
  EXPECT_TRUE(Applications().Modified) << "the flag keeps its value";
  EXPECT_EQ(Applications().Lines, (Lines{"A=1"})) << "Lines still take the list";
  EXPECT_TRUE(Window().isVisible());
}

}  // namespace
}  // namespace ostrel::testing
