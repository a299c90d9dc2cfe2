#pragma once

#include <cstdio>
#include <string>

#include "core/pairs/StringList.h"

namespace ostrel::testing {

// Lines APP000000=C:\APPS\APP0.EXE ... for `count` applications, then ZEBRA and ZZZAPP, and two
// lines that differ from each other in letter case: what the windows' type-ahead is tried on.
inline StringList ManyApplicationLines(int count) {
  StringList lines;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "APP%06d", i);
    lines.push_back(std::string(name) + "=C:\\APPS\\APP" + std::to_string(i) + ".EXE");
  }
  lines.push_back("ZEBRA=C:\\Z\\ZEBRA.EXE");
  lines.push_back("ZZZAPP=C:\\Z\\ZZZAPP.EXE");
  lines.push_back("Alpha=1");
  lines.push_back("alpine=2");
  return lines;
}

}  // namespace ostrel::testing
