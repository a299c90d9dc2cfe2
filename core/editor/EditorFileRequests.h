#pragma once

#include <string>

#include "core/editor/FileDialogs.h"

namespace ostrel {

// The file dialogs of the main window.

// "Browse": a program file for the Value field, starting from the field's text.
FileDialogRequest BrowseRequest(const std::string& initialFileName);

// "Load From" (Open) and "Save As" (Save): a registration file.
FileDialogRequest RegFileRequest(FileDialogRequest::Kind kind);

}  // namespace ostrel
