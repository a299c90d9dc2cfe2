#pragma once

// What the benchmarks of the store share: a folder of their own, a dialog that must not be
// shown, medians, and the floors' raw SQLite access to a data set's key in a store file.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/RawSqliteLines.h"
#include "core/editor/MessageDialog.h"
#include "core/pairs/StringList.h"

namespace ostrel::bench {

// A folder of its own for one benchmark's store file, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("ostrel-bench-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path File() const { return path_ / "registry.db"; }

 private:
  std::filesystem::path path_;
};

// Saving or loading must not show anything; a message means the benchmark measured a failure.
class FailOnMessage final : public MessageDialog {
 public:
  MsgAnswer Show(MsgType, const std::string& text, MsgButtons) override {
    throw std::runtime_error("unexpected message: " + text);
  }
};

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The store file's data set key as raw SQLite sees it: one connection, and the id range of the
// key's values.
class RawStore {
 public:
  explicit RawStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot open the store file");
    }
    Execute("PRAGMA synchronous = FULL");
    Execute("PRAGMA secure_delete = OFF");
    sqlite3_stmt* key = Prepare("SELECT key FROM reg_values LIMIT 1");
    if (sqlite3_step(key) != SQLITE_ROW) throw std::runtime_error("the store holds no values");
    key_ = sqlite3_column_int64(key, 0);
    sqlite3_finalize(key);
  }
  ~RawStore() { sqlite3_close(db_); }
  RawStore(const RawStore&) = delete;
  RawStore& operator=(const RawStore&) = delete;

  // The key's rows as NAME=VALUE lines, in their order.
  StringList Select() {
    sqlite3_stmt* select = Prepare(
        "SELECT name, CAST(data AS BLOB) FROM reg_values WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    BindRange(select);
    StringList lines = StepIntoLines(select);
    sqlite3_finalize(select);
    return lines;
  }

  // Deletes the key's rows and inserts `lines` as its rows, in one transaction.
  void Replace(const StringList& lines) {
    Execute("BEGIN IMMEDIATE");
    sqlite3_stmt* remove = Prepare("DELETE FROM reg_values WHERE id BETWEEN ?1 AND ?2");
    BindRange(remove);
    sqlite3_step(remove);
    sqlite3_finalize(remove);
    sqlite3_stmt* insert = Prepare(
        "INSERT INTO reg_values(id, key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, 1, ?5)");
    std::int64_t id = key_ * (std::int64_t{1} << 32) + 1;
    std::string folded;
    for (const std::string& line : lines) {
      const std::size_t eq = line.find('=');
      folded.assign(line, 0, eq);
      for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      sqlite3_bind_int64(insert, 1, id++);
      sqlite3_bind_int64(insert, 2, key_);
      sqlite3_bind_text(insert, 3, line.data(), static_cast<int>(eq), SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, folded.data(), static_cast<int>(folded.size()), SQLITE_STATIC);
      // The text with its zero byte, as a string value is stored.
      sqlite3_bind_blob(insert, 5, line.data() + eq + 1, static_cast<int>(line.size() - eq),
                        SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error("raw insert failed");
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Execute("COMMIT");
  }

 private:
  void Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
    return statement;
  }
  void BindRange(sqlite3_stmt* statement) const {
    sqlite3_bind_int64(statement, 1, key_ * (std::int64_t{1} << 32));
    sqlite3_bind_int64(statement, 2, (key_ + 1) * (std::int64_t{1} << 32) - 1);
  }

  sqlite3* db_ = nullptr;
  std::int64_t key_ = 0;
};

}  // namespace ostrel::bench
