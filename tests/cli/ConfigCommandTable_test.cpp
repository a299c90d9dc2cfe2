// ostrel-config run as a subprocess over a registry of its own: each command, bad arguments,
// and a store that is missing, unreadable or locked by another writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/ConfigFixture.h"
#include "tests/cli/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

#ifndef _WIN32
#include <sqlite3.h>
#endif

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;

// What the registry holds before the run.
enum class Seed {
  Sample,      // kSample
  None,        // nothing: no store file, or an empty key
  Unreadable,  // a store file that is no database (Linux only)
  Locked,      // kSample, while another connection holds the write lock (Linux only)
};

enum class Match { Exact, Prefix };

// A file in the test's folder: "{dir}" in a name stands for the folder, "{store}" for the
// store's location.
struct FileText {
  std::string name;
  std::string bytes;
};

struct CommandCase {
  std::string name{};
  std::vector<std::string> args{};  // after --store {store}
  std::string out{};
  std::string err{};
  int status = 0;
  std::string in{};
  Seed seed = Seed::Sample;
  std::vector<FileText> files{};         // written before the run
  std::optional<Configuration> after{};  // without it: the registry as it was seeded
  std::optional<FileText> fileAfter{};   // a file the run leaves
  Match outMatch = Match::Exact;
  Match errMatch = Match::Exact;
  bool withStore = true;  // else OSTREL_REGISTRY_DB names the store
  bool linuxOnly = false;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// Seeded as another program might have written it: names and values not upper-cased.
const Configuration kSeeded{
    StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "Calc=c:\\tools\\calc.exe"},
    StringList{"GAMES=OFF"}, "proxy.example:8080"};
// The same as the window loads it.
const Configuration kSample{
    StringList{"CALC=C:\\TOOLS\\CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"},
    StringList{"GAMES=OFF"}, "proxy.example:8080"};

Configuration Changed(std::optional<StringList> applications,
                      std::optional<StringList> restrictions, std::string proxy = kSample.proxy) {
  return {std::move(applications), std::move(restrictions), std::move(proxy)};
}

const std::string kApplicationsSection =
    R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications])";
const std::string kRestrictionsSection =
    R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\restrictions])";
const std::string kProductSection = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel])";

const std::string kApplicationsFile =
    CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("CALC"="C:\\TOOLS\\CALC.EXE")",
               R"("NOTEPAD"="C:\\WINDOWS\\NOTEPAD.EXE")"});
const std::string kAllFile = CrLfLines(
    {"REGEDIT4", "", kProductSection, R"("proxy"="proxy.example:8080")", "", kApplicationsSection,
     R"("CALC"="C:\\TOOLS\\CALC.EXE")", R"("NOTEPAD"="C:\\WINDOWS\\NOTEPAD.EXE")", "",
     kRestrictionsSection, R"("GAMES"="OFF")"});

// A file as an administrator might write it: a data set's section with an addition and a
// removal, keys and values that import leaves alone, and the proxy value.
const std::string kMixedFile =
    CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("word"="c:\\office\\word.exe")",
               R"("CALC"=-)", "", R"([HKEY_CURRENT_USER\Software\Other])", R"("x"="y")", "",
               R"([-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\restrictions])", "", kProductSection,
               R"("Proxy"="noproxy")", R"("Version"="3")"});
const std::string kMixedNotes = Lines({
    R"(ostrel-config: ignored [HKEY_CURRENT_USER\Software\Other]: not a key of the configuration)",
    R"(ostrel-config: ignored [-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\restrictions]: import removes no key)",
    R"(ostrel-config: ignored the value "Version" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel]: only "proxy" is taken from there)",
});
const Configuration kMixedImported =
    Changed(StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "WORD=C:\\OFFICE\\WORD.EXE"},
            kSample.restrictions, "noproxy");

std::string Usage(const std::string& problem) {
  return "ostrel-config: " + problem + "\nTry 'ostrel-config --help' for more information.\n";
}

const std::string kUnreadable =
    "Error reading from registry\n"
    "The registry file {store} is not a usable registry store: it is not an SQLite database\n";

// Another program holds the write lock and finishes nothing: a change waits its turn, then says
// what it waited for.
const std::string kLockedText =
    "The registry file {store} is locked by another program, which finished no change in 5 "
    "seconds of waiting; try again when it is done\n";

std::vector<CommandCase> Cases() {
  return {
      // list and get
      {.name = "list_shows_the_lines_upper_cased_in_the_windows_order",
       .args = {"list", "applications"},
       .out = Lines({"CALC=C:\\TOOLS\\CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"})},
      {.name = "list_restrictions", .args = {"list", "restrictions"}, .out = "GAMES=OFF\n"},
      {.name = "get_finds_a_name_in_any_letter_case",
       .args = {"get", "applications", "notepad"},
       .out = "C:\\WINDOWS\\NOTEPAD.EXE\n"},
      {.name = "get_of_a_missing_name_exits_1",
       .args = {"get", "restrictions", "NOTEPAD"},
       .status = 1},

      // set and unset
      {.name = "set_adds_the_pair_upper_cased",
       .args = {"set", "applications", "word", "c:\\office\\word.exe"},
       .after = Changed(StringList{"CALC=C:\\TOOLS\\CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE",
                                   "WORD=C:\\OFFICE\\WORD.EXE"},
                        kSample.restrictions)},
      {.name = "set_replaces_a_name_in_any_letter_case",
       .args = {"set", "applications", "calc", "d:\\calc.exe"},
       .after = Changed(StringList{"CALC=D:\\CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"},
                        kSample.restrictions)},
      {.name = "set_with_an_empty_value_removes_the_line",
       .args = {"set", "applications", "Calc", ""},
       .after = Changed(StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"}, kSample.restrictions)},
      {.name = "set_keeps_blanks_and_equals_signs",
       .args = {"set", "restrictions", " a b ", "x=y "},
       .after = Changed(kSample.applications, StringList{" A B =X=Y ", "GAMES=OFF"})},
      {.name = "set_without_a_name_is_refused",
       .args = {"set", "applications", "", "x"},
       .err = "Cannot add value without name.\n",
       .status = 2},
      {.name = "unset_removes_the_line",
       .args = {"unset", "restrictions", "games"},
       .after = Changed(kSample.applications, StringList{})},
      {.name = "unset_of_a_missing_name_changes_nothing",
       .args = {"unset", "applications", "WORD"}},

      // export
      {.name = "export_writes_the_data_set_to_standard_output",
       .args = {"export", "applications"},
       .out = kApplicationsFile},
      {.name = "export_to_dash_writes_to_standard_output",
       .args = {"export", "restrictions", "-"},
       .out = CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("GAMES"="OFF")"})},
      {.name = "export_all_writes_the_proxy_and_both_data_sets",
       .args = {"export", "all"},
       .out = kAllFile},
      {.name = "export_to_a_file",
       .args = {"export", "applications", "{dir}/apps.reg"},
       .fileAfter = FileText{"{dir}/apps.reg", kApplicationsFile}},
      {.name = "export_into_a_missing_folder_fails",
       .args = {"export", "all", "{dir}/none/all.reg"},
       .err = "Cannot create file {dir}/none/all.reg.\n",
       .status = 2},

      // import and diff
      {.name = "import_merges_the_data_sets_and_the_proxy_and_ignores_the_rest",
       .args = {"import", "{dir}/mixed.reg"},
       .err = kMixedNotes,
       .files = {{"{dir}/mixed.reg", kMixedFile}},
       .after = kMixedImported},
      {.name = "import_reads_standard_input",
       .args = {"import", "-"},
       .in =
           CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("GAMES"="ON")", R"("CHAT"="OFF")"}),
       .after = Changed(kSample.applications, StringList{"CHAT=OFF", "GAMES=ON"})},
      {.name = "import_sets_an_empty_string_and_removes_only_what_is_written_minus",
       .args = {"import", "-"},
       .in = CrLfLines(
           {"REGEDIT4", "", kApplicationsSection, R"("CALC"="")", R"("NOTEPAD"=-)", R"("NEW"="")"}),
       .after = Changed(StringList{"CALC=", "NEW="}, kSample.restrictions)},
      {.name = "import_of_a_missing_file_fails",
       .args = {"import", "{dir}/none.reg"},
       .err = "Cannot open file {dir}/none.reg\n",
       .status = 2,
       .errMatch = Match::Prefix},
      {.name = "diff_shows_what_import_would_change_and_exits_1",
       .args = {"diff", "{dir}/mixed.reg"},
       .out = Lines({"applications:", "-CALC=C:\\TOOLS\\CALC.EXE", "+word=c:\\office\\word.exe",
                     "proxy:", "-proxy.example:8080", "+noproxy"}),
       .err = kMixedNotes,
       .status = 1,
       .files = {{"{dir}/mixed.reg", kMixedFile}}},
      {.name = "diff_of_the_exported_configuration_is_silent",
       .args = {"diff", "-"},
       .in = kAllFile},
      {.name = "diff_takes_letter_case_as_no_change",
       .args = {"diff", "-"},
       .in = CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("calc"="c:\\tools\\calc.exe")"})},

      // proxy and remove-restrictions
      {.name = "proxy_prints_the_value", .args = {"proxy"}, .out = "proxy.example:8080\n"},
      {.name = "proxy_sets_the_value_untrimmed",
       .args = {"proxy", " noproxy "},
       .after = Changed(kSample.applications, kSample.restrictions, " noproxy ")},
      {.name = "proxy_sets_an_empty_value",
       .args = {"proxy", ""},
       .after = Changed(kSample.applications, kSample.restrictions, "")},
      {.name = "remove_restrictions_removes_the_key",
       .args = {"remove-restrictions"},
       .after = Changed(kSample.applications, std::nullopt)},

      // help, version and bad arguments
      {.name = "help",
       .args = {"--help"},
       .out = "Usage: ostrel-config ",
       .outMatch = Match::Prefix},
      {.name = "version",
       .args = {"--version"},
       .out = "ostrel-config (OstrelAdmin) " OSTREL_VERSION "\n"},
      {.name = "no_command", .args = {}, .err = Usage("no command given"), .status = 2},
      {.name = "unknown_command",
       .args = {"show"},
       .err = Usage("unknown command 'show'"),
       .status = 2},
      {.name = "unknown_data_set",
       .args = {"list", "Applications"},
       .err = Usage("unknown data set 'Applications': use applications or restrictions"),
       .status = 2},
      {.name = "too_few_arguments",
       .args = {"set", "applications", "word"},
       .err = Usage("too few arguments for 'set'"),
       .status = 2},
      {.name = "too_many_arguments",
       .args = {"get", "applications", "a", "b"},
       .err = Usage("too many arguments for 'get'"),
       .status = 2},
      {.name = "unknown_option",
       .args = {"list", "-x", "applications"},
       .err = Usage("unknown option '-x'"),
       .status = 2},
      {.name = "store_without_a_path",
       .args = {"list", "applications", "--store"},
       .err = Usage("option '--store' needs a PATH"),
       .status = 2},
      {.name = "double_dash_takes_what_follows_as_arguments",
       .args = {"set", "restrictions", "--", "ZONE", "-1"},
       .after = Changed(kSample.applications, StringList{"GAMES=OFF", "ZONE=-1"})},

      // the store: missing, named by the environment, unreadable, locked
      {.name = "missing_store_lists_nothing", .args = {"list", "applications"}, .seed = Seed::None},
      {.name = "missing_store_finds_nothing",
       .args = {"get", "applications", "calc"},
       .status = 1,
       .seed = Seed::None},
      {.name = "missing_store_is_made_by_a_save",
       .args = {"set", "applications", "a", "b"},
       .seed = Seed::None,
       .after = Configuration{StringList{"A=B"}, std::nullopt, ""}},
      {.name = "store_named_by_the_environment",
       .args = {"get", "applications", "calc"},
       .out = "C:\\TOOLS\\CALC.EXE\n",
       .withStore = false,
       .linuxOnly = true},
      {.name = "unreadable_store_list",
       .args = {"list", "applications"},
       .err = kUnreadable,
       .status = 2,
       .seed = Seed::Unreadable,
       .linuxOnly = true},
      {.name = "unreadable_store_set_saves_nothing",
       .args = {"set", "applications", "a", "b"},
       .err = "Error writing to registry:\n"
              "The registry file {store} is not a usable registry store: it is not an SQLite "
              "database\n",
       .status = 2,
       .seed = Seed::Unreadable,
       .linuxOnly = true},
      {.name = "unreadable_store_proxy",
       .args = {"proxy"},
       .err = kUnreadable,
       .status = 2,
       .seed = Seed::Unreadable,
       .linuxOnly = true},
      {.name = "unreadable_store_diff",
       .args = {"diff", "-"},
       .err = kUnreadable,
       .status = 2,
       .in = kAllFile,
       .seed = Seed::Unreadable,
       .linuxOnly = true},
      {.name = "locked_store_still_reads",
       .args = {"export", "applications"},
       .out = kApplicationsFile,
       .seed = Seed::Locked,
       .linuxOnly = true},
      {.name = "locked_store_set_fails_after_waiting",
       .args = {"set", "applications", "a", "b"},
       .err = "Error writing to registry:\n" + kLockedText,
       .status = 2,
       .seed = Seed::Locked,
       .linuxOnly = true},
      {.name = "locked_store_import_fails",
       .args = {"import", "-"},
       .err = "Error reading from registry\n" + kLockedText,
       .status = 2,
       .in = CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("GAMES"="ON")"}),
       .seed = Seed::Locked,
       .linuxOnly = true},
      {.name = "locked_store_remove_restrictions_fails",
       .args = {"remove-restrictions"},
       .err = "Error writing to registry:\n" + kLockedText,
       .status = 2,
       .seed = Seed::Locked,
       .linuxOnly = true},
  };
}

std::vector<CommandCase> CasesForThisPlatform() {
  std::vector<CommandCase> cases = Cases();
#ifdef _WIN32
  std::erase_if(cases, [](const CommandCase& c) { return c.linuxOnly; });
#endif
  return cases;
}

std::string Expanded(std::string text, const std::string& dir, const std::string& store) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{dir}", dir}, {"{store}", store}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

#ifndef _WIN32
// Another writer holding the store's write lock for as long as this object lives.
class StoreLock {
 public:
  explicit StoreLock(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "Cannot lock " << file << ": " << sqlite3_errmsg(db_);
    }
  }
  ~StoreLock() { sqlite3_close(db_); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  sqlite3* db_ = nullptr;
};
#endif

void ExpectText(const std::string& actual, const std::string& expected, Match match,
                const char* what) {
  if (match == Match::Exact) {
    EXPECT_EQ(actual, expected) << what;
  } else {
    EXPECT_TRUE(actual.starts_with(expected)) << what << ": " << actual;
  }
}

class ConfigCommandRun : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ConfigCommandRun, PrintsExitsAndLeavesTheRegistryAsExpected) {
  const CommandCase& c = GetParam();
  TestRegistryStore registry;
  TempDir dir;
  TempDir scratch;
  const auto expand = [&](const std::string& text) {
    return Expanded(text, dir.Path().string(), registry.Location());
  };

  if (c.seed == Seed::Sample || c.seed == Seed::Locked)
    StoreConfiguration(registry.Store(), kSeeded);
  const std::string garbage(200, '#');
  if (c.seed == Seed::Unreadable) WriteBytes(registry.Location(), garbage);
  for (const FileText& file : c.files) WriteBytes(expand(file.name), file.bytes);

  ProgramRequest request;
  if (c.withStore) request.args = {"--store", registry.Location()};
  for (const std::string& arg : c.args) request.args.push_back(expand(arg));
  request.in = c.in;
  // Without --store the variable names the store; with it, a file that must stay unmade.
  const fs::path otherStore = dir / "not-this.db";
  request.environment = {
      {"OSTREL_REGISTRY_DB", c.withStore ? otherStore.string() : registry.Location()}};

  ProgramResult result;
  {
#ifndef _WIN32
    std::optional<StoreLock> lock;
    if (c.seed == Seed::Locked) lock.emplace(registry.Location());
#endif
    result = RunProgram(ConfigProgram(), request, scratch.Path());
  }

  ExpectText(result.out, expand(c.out), c.outMatch, "standard output");
  ExpectText(result.err, expand(c.err), c.errMatch, "standard error");
  EXPECT_EQ(result.status, c.status);
  EXPECT_FALSE(fs::exists(otherStore));
  if (c.seed == Seed::Unreadable) {
    EXPECT_EQ(FileBytes(registry.Location()), garbage);
  } else if (c.after) {
    EXPECT_EQ(LoadConfiguration(registry.Store()), *c.after);
  } else if (c.seed == Seed::None) {
    EXPECT_EQ(LoadConfiguration(registry.Store()), (Configuration{std::nullopt, std::nullopt, ""}));
  } else {
    EXPECT_EQ(LoadConfiguration(registry.Store()), kSample);
  }
  if (c.fileAfter) {
    EXPECT_EQ(FileBytes(expand(c.fileAfter->name)), c.fileAfter->bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, ConfigCommandRun, ::testing::ValuesIn(CasesForThisPlatform()),
                         [](const ::testing::TestParamInfo<CommandCase>& run) {
                           return run.param.name;
                         });

}  // namespace
}  // namespace ostrel::testing
