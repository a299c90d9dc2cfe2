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

// "EA1000=1" ... "EA1099=1" and then "\xC3\x89Z=1" ("ÉZ=1"), which is shown behind all of them:
// typing "\xC3\xA9" must reach it past a hundred lines that begin with its base letter.
inline StringList AccentedBehindPlainLines() {
  StringList lines;
  for (int i = 0; i < 100; ++i) lines.push_back("EA" + std::to_string(1000 + i) + "=1");
  lines.push_back("\xC3\x89Z=1");
  return lines;
}

}  // namespace ostrel::testing
