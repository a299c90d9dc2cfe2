// Loading and saving a data set's key in the SQLite store, from a thousand to a million values,
// each beside its floor in the same run: a load within 1.3 times a raw SELECT of the same rows
// into lines, a save (without the pause) within 1.2 times a raw transaction that deletes the
// key's rows and inserts the same rows through one prepared statement, in a store file of the
// same schema and settings. The counters give the medians and the ratios.

#include <benchmark/benchmark.h>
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
#include "core/editor/RegistryListMessages.h"
#include "core/registry/sqlite/SqliteRegistryStore.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;

constexpr const char* kKey = "\\SOFTWARE\\Vantrel\\ostrel\\applications";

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

StringList Pairs(std::int64_t count, const char* prefix) {
  StringList lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    lines.push_back(std::string(prefix) + "PROGRAM" + std::to_string(i) +
                    "=C:\\PROGRAM FILES\\VENDOR\\PROGRAM" + std::to_string(i) + ".EXE");
  }
  return lines;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double Median(std::vector<double> v) {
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
    StringList lines = bench::StepIntoLines(select);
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

void BM_ReadRegistryList(benchmark::State& state) {
  BenchFolder folder;
  SqliteRegistryStore store(folder.File());
  FailOnMessage dialog;
  const StringList saved = Pairs(state.range(0), "");
  if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, saved, 0ms)) {
    state.SkipWithError("could not set the key up");
    return;
  }
  RawStore raw(folder.File());
  std::vector<double> loads, selects;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      StringList lines;
      LoadRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, lines);
      if (lines.size() != saved.size()) state.SkipWithError("loaded the wrong number of lines");
      benchmark::DoNotOptimize(lines.data());
    }
    loads.push_back(MillisecondsSince(start));
    state.SetIterationTime(loads.back() / 1000);
    start = std::chrono::steady_clock::now();
    {
      const StringList lines = raw.Select();
      benchmark::DoNotOptimize(lines.data());
    }
    selects.push_back(MillisecondsSince(start));
  }
  state.counters["load_ms"] = Median(loads);
  state.counters["raw_select_ms"] = Median(selects);
  state.counters["load_per_raw_select"] = Median(loads) / Median(selects);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each save replaces the key's n values by n others, as a save after editing does; so does
// each raw transaction, in a store file of its own.
void BM_WriteRegistryList(benchmark::State& state) {
  BenchFolder folder;
  BenchFolder rawFolder;
  SqliteRegistryStore store(folder.File());
  SqliteRegistryStore rawStore(rawFolder.File());
  FailOnMessage dialog;
  const StringList first = Pairs(state.range(0), "A");
  const StringList second = Pairs(state.range(0), "B");
  if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, second, 0ms) ||
      !SaveRegistryList(rawStore, dialog, RegistryRoot::LocalMachine, kKey, second, 0ms)) {
    state.SkipWithError("could not set the key up");
    return;
  }
  RawStore raw(rawFolder.File());
  std::vector<double> saves, transactions;
  bool useFirst = true;
  for (auto _ : state) {
    const StringList& lines = useFirst ? first : second;
    auto start = std::chrono::steady_clock::now();
    if (!SaveRegistryList(store, dialog, RegistryRoot::LocalMachine, kKey, lines, 0ms)) {
      state.SkipWithError("the save failed");
    }
    saves.push_back(MillisecondsSince(start));
    state.SetIterationTime(saves.back() / 1000);
    start = std::chrono::steady_clock::now();
    raw.Replace(lines);
    transactions.push_back(MillisecondsSince(start));
    useFirst = !useFirst;
  }
  state.counters["save_ms"] = Median(saves);
  state.counters["raw_transaction_ms"] = Median(transactions);
  state.counters["save_per_raw_transaction"] = Median(saves) / Median(transactions);
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ReadRegistryList)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRegistryList)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrel
