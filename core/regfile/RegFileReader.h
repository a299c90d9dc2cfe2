#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/regfile/RegFileEntry.h"
#include "core/regfile/RegFileLines.h"

namespace ostrel {

// Where the reading of a registration file goes, in file order. Each call names the number of
// the file's line it comes from, from 1.
class RegFileSink {
 public:
  // A section line [NAME], its name in the program's encoding as it stands between "[" and the
  // line's last "]" (the registry editor takes the blanks there as part of the key's name; a
  // line [-NAME], which asks for the key's deletion, is no section to read and is not told).
  // Returns whether the entries under it are wanted.
  virtual bool Section(std::string_view name, std::size_t line) = 0;
  // One entry of a wanted section, its name and value in the program's encoding, with the
  // number of the line it begins on.
  virtual void Entry(const RegFileEntry& entry) = 0;
  // A line [-NAME], which asks for the deletion of the key NAME (as it stands after the "-");
  // the entries under it are not read.
  virtual void Deletion(std::string_view name, std::size_t line) {
    static_cast<void>(name);
    static_cast<void>(line);
  }
  // A line that the registry editor does not read, in a wanted section or as a section line:
  // `why` says why. A section line that it does not read (a blank after "[", no "]") leaves the
  // section before it in force, as it does there.
  virtual void Unread(std::size_t line, std::string_view why) {
    static_cast<void>(line);
    static_cast<void>(why);
  }

 protected:
  ~RegFileSink() = default;
};

// Reads a registration file in chunks through a fixed buffer and tells `sink` of its sections
// and of the entries of the sections it wants. Lines outside wanted sections are only looked at
// for a "[", so a file of any size passes through the same memory; only what the sink keeps
// grows with the file.
//
// The bytes may be UTF-16 (after its byte-order mark, as the registry editor writes
// "Windows Registry Editor Version 5.00" files), UTF-8 after its byte-order mark, or else 8-bit
// text, where each line is read as UTF-8 when it is valid UTF-8 and as Windows-1252 (on Windows:
// in the ANSI code page) otherwise, so that one line does not change how any other reads. Lines
// end in CR LF, LF or CR. The first line is not examined. Lines starting with ";" are comments;
// lines without "=" are skipped; hex data continued over lines ending in "\" is joined into one
// value, and hex(1): and hex(2): data, string values, become their text. A section line longer
// than a megabyte names no key: the entries under it are not read.
void ReadRegFile(const ReadFileBytes& read, RegFileSink& sink);
void ReadRegFile(std::string_view fileBytes, RegFileSink& sink);

// ReadRegFile on the file named `fileName`. Throws FileError "Cannot open file %s" with the path,
// a CR and the system's reason when it is no regular file or cannot be opened or read to its end
// (the sink may then have been told of part of it).
void ReadRegFileAt(const std::string& fileName, RegFileSink& sink);

// Reads the entries of every section named `section` (letter case ignored) and hands each to
// `onEntry`, in file order.
using RegFileEntryHandler = std::function<void(const RegFileEntry&)>;
void ReadRegFileSection(std::string_view fileBytes, std::string_view section,
                        const RegFileEntryHandler& onEntry);
void ReadRegFileSectionAt(const std::string& fileName, std::string_view section,
                          const RegFileEntryHandler& onEntry);

}  // namespace ostrel
