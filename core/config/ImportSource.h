#pragma once

#include <istream>
#include <string>

#include "core/regfile/RegFileReader.h"

namespace ostrel {

// Reads the registration file `file`, or `in` (standard input) for "-", into `sink`. Throws
// FileError "Cannot open file %s" with the path, a CR and the reason when the file cannot be
// opened or is no regular file (a folder, a FIFO, a device), "%s is not a registration file..."
// when it does not begin with a registration file's header (BeginsWithRegFileHeader), and
// "Stream read error" when it cannot be read to its end.
void ReadImportSource(const std::string& file, std::istream& in, RegFileSink& sink);

}  // namespace ostrel
