#pragma once

#include <string>

#include "core/editor/DocumentOpener.h"
#include "core/editor/MessageDialog.h"
#include "core/editor/ProgramFolder.h"

namespace ostrel {

// The help file's name, as the product and its users know it.
inline constexpr const char* kHelpFileName = "OSTREL.TXT";

// Where the help file of the program in `programFolder` lies: beside the program (a build tree,
// Windows), else in the data folder of an installed package, ../share/ostrel-admin/ from the
// program's folder. When neither holds it, the path beside the program, so that opening it fails
// as for any missing help file.
std::string HelpFilePath(const std::string& programFolder);

// Help (F1): hands the help file of the program in `programFolder` to the document viewer; when
// that fails, says "Could not display help file." and where to look instead. True when shown.
bool ShowHelpFile(const ProgramFolder& programFolder, DocumentOpener& documents,
                  MessageDialog& messages);

}  // namespace ostrel
