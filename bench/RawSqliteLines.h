#pragma once

// The floors' raw read of a store's values: the rows of a prepared SELECT of a value's name and
// its data (a string value's text with its zero byte) stepped into NAME=VALUE lines.

#include <sqlite3.h>

#include <string>

#include "core/pairs/StringList.h"

namespace ostrel::bench {

inline StringList StepIntoLines(sqlite3_stmt* select) {
  StringList lines;
  while (sqlite3_step(select) == SQLITE_ROW) {
    const auto* name = static_cast<const char*>(sqlite3_column_blob(select, 0));
    const auto nameSize = static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
    const auto* data = static_cast<const char*>(sqlite3_column_blob(select, 1));
    const auto dataSize = static_cast<std::size_t>(sqlite3_column_bytes(select, 1));
    std::string line;
    line.reserve(nameSize + dataSize);
    line.append(name, nameSize).append("=").append(data, dataSize > 0 ? dataSize - 1 : 0);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace ostrel::bench
