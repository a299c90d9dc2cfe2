#pragma once

#include <chrono>

#include "core/editor/MainEditor.h"
#include "tests/support/FixedProgramFolder.h"
#include "tests/support/RecordingAboutBox.h"
#include "tests/support/RecordingDocumentOpener.h"
#include "tests/support/RecordingErrorHandler.h"
#include "tests/support/RecordingMessageDialog.h"
#include "tests/support/ScriptedFileDialogs.h"

namespace ostrel::testing {

// The editor's services that a test answers and records itself, made in one place for the tests
// of the editor's rules and of both windows: the message dialog, the default handler, the file
// dialogs, the About box, the document opener and the program's folder.
struct EditorStandIns {
  // The services over `store`, with these stand-ins and `saveWait` as the save's pause.
  MainEditorServices Services(RegistryStore& store, std::chrono::milliseconds saveWait) {
    return {store, messages, errors, files, about, documents, programFolder, saveWait};
  }

  RecordingMessageDialog messages;
  RecordingErrorHandler errors;
  ScriptedFileDialogs files;
  RecordingAboutBox about;
  RecordingDocumentOpener documents;
  FixedProgramFolder programFolder;
};

}  // namespace ostrel::testing
