#pragma once

#include <functional>
#include <string_view>

#include "core/RegFileEntry.h"

namespace ostrel {

// Reads the entries of the section [`section`] from the whole bytes of a registration file and
// hands each one to `onEntry`, in file order, its name and value in the program's encoding.
//
// The bytes may be UTF-16 (after its byte-order mark, as the registry editor writes
// "Windows Registry Editor Version 5.00" files), UTF-8 with or without a byte-order mark, or
// else 8-bit text: Windows-1252, on Windows the ANSI code page. Lines end in CR LF, LF or CR.
// The first line is not examined. Section names match with letter case ignored, and every
// section of that name is read. A section line [-NAME] asks for the key's deletion: it is no
// section to read. Lines starting with ";" are comments; lines without "=" are skipped; hex data
// continued over lines ending in "\" is joined into one value.
void ReadRegFileSection(std::string_view fileBytes, std::string_view section,
                        const std::function<void(const RegFileEntry&)>& onEntry);

}  // namespace ostrel
