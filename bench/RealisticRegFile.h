#pragma once

// Registration files as administrators' machines hold them, for the benchmarks of merging,
// import, diff and export: a few vendors' products, each with many numbered entries, so that
// names agree on their first twenty characters or more; some names in quotes; program paths on
// drives and UNC shares, with arguments such as /config "FILE" that the file escapes.

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/pairs/StringList.h"

namespace ostrel::bench {

// Entry i of a data set as NAME and VALUE, upper-cased as the window keeps them; `variant`
// gives other values for the same names.
inline std::string RealisticName(std::int64_t i) {
  static const char* const kProducts[] = {"CONTOSO OFFICE 2019 ",         "FABRIKAM \"CAD\" SUITE ",
                                          "NORTHWIND ERP CLIENT ",        "ADVENTURE WORKS VIEWER ",
                                          "TAILSPIN \"FLIGHT\" PLANNER ", "WINGTIP TOOLS "};
  const std::string number = std::to_string(1000000 + i).substr(1);
  return kProducts[i % 6] + number;
}

inline std::string RealisticValue(std::int64_t i, int variant) {
  const std::string number = std::to_string(1000000 + i).substr(1) + "-" + std::to_string(variant);
  switch (i % 4) {
    case 0: return "C:\\PROGRAM FILES\\CONTOSO\\OFFICE\\APP" + number + ".EXE";
    case 1:
      return "\\\\FILESRV01\\APPS$\\FABRIKAM\\CAD" + number +
             ".EXE /CONFIG \"\\\\FILESRV01\\CFG\\" + number + ".INI\"";
    case 2:
      return "D:\\NORTHWIND\\BIN\\ERP.EXE /CONFIG \"C:\\PROGRAMDATA\\NORTHWIND\\" + number +
             ".XML\"";
    default: return "\"C:\\PROGRAM FILES (X86)\\WINGTIP\\TOOL" + number + ".EXE\" -Q";
  }
}

// NAME=VALUE lines of entries [begin, end).
inline StringList RealisticLines(std::int64_t begin, std::int64_t end, int variant) {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(end - begin));
  for (std::int64_t i = begin; i < end; ++i) {
    lines.push_back(RealisticName(i) + "=" + RealisticValue(i, variant));
  }
  return lines;
}

// A text as a quoted string of a REGEDIT4 file.
inline void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// Writes the REGEDIT4 file of entries [begin, end) in the section of `key` (below
// HKEY_LOCAL_MACHINE, with its leading backslash).
inline void WriteRealisticRegFile(const std::string& path, std::string_view key, std::int64_t begin,
                                  std::int64_t end, int variant) {
  std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE";
  text.append(key).append("]\r\n");
  for (std::int64_t i = begin; i < end; ++i) {
    AppendQuoted(text, RealisticName(i));
    text += '=';
    AppendQuoted(text, RealisticValue(i, variant));
    text += "\r\n";
  }
  text += "\r\n";
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace ostrel::bench
