#pragma once

#include <cstddef>
#include <string_view>

namespace ostrel {

// How many bytes from the start of a file BeginsWithRegFileHeader needs to decide.
inline constexpr std::size_t kRegFileHeaderBytes = 128;

// Whether a file begins with the header line of a registration file, "REGEDIT4" or
// "Windows Registry Editor Version 5.00", after a byte-order mark, with its characters read as
// the reader reads them (UTF-16 after its mark, NUL characters dropped, blanks around the line
// ignored). `start` holds the file's first kRegFileHeaderBytes bytes, or the whole file when it
// is shorter; a header line must end within them.
bool BeginsWithRegFileHeader(std::string_view start);

}  // namespace ostrel
