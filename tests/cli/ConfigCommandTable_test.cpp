// ostrel-config run as a subprocess over a registry of its own: each command, bad arguments,
// hostile names, values and files, and a store that is missing, unreadable or locked by another
// writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/DefaultErrorText.h"
#include "core/errors/SystemReason.h"
#include "tests/cli/ConfigFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRegistryStore.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sqlite3.h>
#include <sys/stat.h>
#endif

namespace ostrel::testing {
namespace {

namespace fs = std::filesystem;

// What the registry holds before the run.
enum class Seed {
  // The store is given kSeeded, whose lines are in mixed case and out of order, and
  // LoadConfiguration gives them back as kSample: the second line, "Calc", comes back as CALC
  // ahead of NOTEPAD. A row that sets `seeded` has that configuration stored in its place.
  Sample,      // kSample
  // Loading such a store must give three absent parts, which is not the same as two empty lists
  // and an empty proxy. The rows use it both for reads that find nothing and for changes that have
  // to make the store first.
  None,        // nothing: no store file, or an empty key
  // The test puts 200 "#" characters where the store would be, and afterwards checks that the run
  // left those bytes as they were.
  Unreadable,  // a store file that is no database (Linux only)
  // Reads still succeed under the lock. A run that has something to change waits until it gives up
  // with kLockedText, so these rows are slow by design of the wait, not because the program hangs.
  Locked,      // kSample, while another connection holds the write lock (Linux only)
};

// Exact compares the whole text, so an empty expectation means that nothing may be printed. Prefix
// is for long text such as the help, where only the beginning is held fast.
enum class Match { Exact, Prefix };

// What stands at a path in the test's folder before the run.
enum class FileKind { Regular, Folder, Fifo };

// A file in the test's folder: "{dir}" in a name stands for the folder, "{store}" for the
// store's location.
struct FileText {
  // The marks in the name are replaced just before use, because the folder is made anew for each
  // test and its path is not known when the table is built.
  std::string name;
  // These bytes are written and compared as they stand, with no marks replaced. They may hold NUL,
  // as the UTF-16 file and the program file of the table do, so they must be handled by length.
  std::string bytes;
  // With Folder and Fifo the bytes are ignored, and the rows give an empty string for them.
  FileKind kind = FileKind::Regular;
};

// One row of the table: what is there before the run, how the program is called, and what it must
// print and leave. Members that a row leaves out keep their defaults, which describe a quiet
// success: status 0, both streams empty, the registry unchanged. A row therefore states only what
// differs from that. Designated initialisers have to follow the order of declaration, so moving a
// member here breaks the rows that name it together with its neighbours.
struct CommandCase {
  // It becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores, which is all that GoogleTest accepts there.
  std::string name{};
  // "{dir}" and "{store}" are replaced in each argument. A row may pass a second "--store", as the
  // one without a path does, because the test's own pair merely comes first.
  std::vector<std::string> args{};  // after --store {store}
  // The marks are replaced here too. For diff this holds the notes about the file as well as the
  // differences, whereas import sends the same notes to standard error.
  std::string out{};
  std::string err{};
  // The rows use three values: 0 for success, 1 for an answer of "not there" from get or "there
  // are differences" from diff, and 2 for a refusal or a failure. A script can thus tell a
  // difference from an error.
  int status = 0;
  // Fed to standard input as it is, without replacing marks. The rows that read it name "-" as
  // their file.
  std::string in{};
  Seed seed = Seed::Sample;
  // The stored form and the loaded form can differ, so without `after` the registry is compared
  // with what LoadConfiguration gave just before the run, not with this value itself.
  std::optional<Configuration> seeded{};  // with Seed::Sample, stored instead of kSeeded
  // They are made after the store is seeded and before the program starts, in the order given
  // here.
  std::vector<FileText> files{};          // written before the run
  // It is compared with the loaded form, so its lines are written upper-cased and in sorted order
  // even where the row passes lower case. Take kExactApplications: OLD is set, the [-KEY] line
  // drops it together with the stored CALC and NOTEPAD, and the last section adds NOTEPAD again,
  // so one line remains. An absent part and an empty one count as different: unset of the only
  // restriction leaves an empty list, remove-restrictions leaves none at all.
  std::optional<Configuration> after{};   // without it: the registry as it was seeded
  // Both its existence and its content are tested by this: a file that is not there reads as empty
  // and so differs from the text expected.
  std::optional<FileText> fileAfter{};    // a file the run leaves
  Match outMatch = Match::Exact;
  Match errMatch = Match::Exact;
  // When this is false the program gets no "--store" from the test. The row either relies on the
  // variable or brings a "--store" of its own among its arguments.
  bool withStore = true;  // else OSTREL_REGISTRY_DB names the store
  // Such rows are taken out of the table on Windows before the tests are named, so they do not
  // show up there as skipped.
  bool linuxOnly = false;
  // It decides more than where the output goes: on a terminal list, get and proxy escape control
  // characters, and export refuses to write at all. The same command therefore has one row for
  // each kind of output.
  bool outToTerminal = false;         // standard output a terminal (Linux only); else a file
  // A failed run must not leave a half-made result behind: neither a folder for a store that could
  // not be created nor a file for an export that was refused.
  std::vector<std::string> absent{};  // paths that the run must not make
  // It goes with withStore = false. The registry made for the test is then not named to the
  // program at all, and the row still checks that its content stayed the same.
  std::optional<std::string> storeVariable{};  // OSTREL_REGISTRY_DB instead, without --store
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase. Without it a failing test would print the raw bytes of the struct in place of the
// row's name.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

// Seeded as another program might have written it: names and values not upper-cased.
const Configuration kSeeded{
    StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "Calc=c:\\tools\\calc.exe"},
    StringList{"GAMES=OFF"}, "proxy.example:8080"};
// The same as the window loads it.
const Configuration kSample{
    StringList{"CALC=C:\\TOOLS\\CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"},
    StringList{"GAMES=OFF"}, "proxy.example:8080"};

// Puts an expected state together from whole parts. A caller passes kSample's own list for a part
// that stays, and the proxy stays unless it is given. std::nullopt says that the key or value is
// gone, while StringList{} says that the key is there with no lines in it. The constants that call
// this at namespace scope must stand below kSample, since they are initialised in the order in
// which they are written.
Configuration Changed(std::optional<StringList> applications,
                      std::optional<StringList> restrictions,
                      std::optional<std::string> proxy = kSample.proxy) {
  return {std::move(applications), std::move(restrictions), std::move(proxy)};
}

// The brackets are part of the text, so that it can stand as a line of a file. A removal line is
// made from it by dropping the first character and putting "[-" in front: "[HKEY_..." becomes
// "[-HKEY_...".
const std::string kApplicationsSection =
    R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications])";
const std::string kRestrictionsSection =
    R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\restrictions])";
// The parent of the two keys above, and the key that holds the proxy value. That is why removing
// it empties both lists and takes the proxy away in a single line.
const std::string kProductSection = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel])";

// The lines stand in the loaded form, upper-cased and sorted, although the store holds "Calc" in
// mixed case and second. Backslashes are doubled because the format escapes them inside quotes;
// the raw strings show them exactly as they are in the file.
const std::string kApplicationsFile =
    CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("CALC"="C:\\TOOLS\\CALC.EXE")",
               R"("NOTEPAD"="C:\\WINDOWS\\NOTEPAD.EXE")"});
// The order is fixed: the proxy under the product key, then applications, then restrictions, with
// a blank line between sections. It serves in both directions, as what export all must write and
// as a file in which diff must find nothing to change.
const std::string kAllFile = CrLfLines(
    {"REGEDIT4", "", kProductSection, R"("proxy"="proxy.example:8080")", "", kApplicationsSection,
     R"("CALC"="C:\\TOOLS\\CALC.EXE")", R"("NOTEPAD"="C:\\WINDOWS\\NOTEPAD.EXE")", "",
     kRestrictionsSection, R"("GAMES"="OFF")"});

// A file as an administrator might write it: a data set's section with an addition and a
// removal, keys and values that import leaves alone, and the proxy value.
const std::string kMixedFile =
    CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("word"="c:\\office\\word.exe")",
               R"("CALC"=-)", "", R"([HKEY_CURRENT_USER\Software\Other])", R"("x"="y")", "",
               R"([-HKEY_LOCAL_MACHINE\SOFTWARE\Other])", "", kProductSection,
               R"("Proxy"="noproxy")", R"("Version"="3")"});
const std::string kMixedNotes = Lines({
    R"(ostrel-config: line 7: ignored [HKEY_CURRENT_USER\Software\Other]: not a key of the configuration)",
    R"(ostrel-config: line 10: ignored [-HKEY_LOCAL_MACHINE\SOFTWARE\Other]: import removes only the keys of the configuration)",
    R"(ostrel-config: line 14: ignored the value "Version" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel]: only "proxy" is taken from there)",
});
// Import merges, so NOTEPAD stays though the file does not mention it. CALC goes because of its
// "=-", word is added and loads upper-cased, and "Proxy" is taken for the proxy value in spite of
// its capital letter. The restrictions have no section in the file and stay as they were.
const Configuration kMixedImported =
    Changed(StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "WORD=C:\\OFFICE\\WORD.EXE"},
            kSample.restrictions, "noproxy");

// What export --replace writes: the whole configuration, each data set's key emptied first.
const std::string kReplaceFile =
    CrLfLines({"REGEDIT4", "", kProductSection, R"("proxy"="proxy.example:8080")", "",
               "[-" + kApplicationsSection.substr(1), kApplicationsSection,
               R"("CALC"="C:\\TOOLS\\CALC.EXE")", R"("NOTEPAD"="C:\\WINDOWS\\NOTEPAD.EXE")", "",
               "[-" + kRestrictionsSection.substr(1), kRestrictionsSection, R"("GAMES"="OFF")"});

// A file that makes the applications exactly one line: what its section said before the line
// [-KEY] goes with the key.
const std::string kExactApplications =
    CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("OLD"="gone")", "",
               "[-" + kApplicationsSection.substr(1), "", kApplicationsSection,
               R"("NOTEPAD"="C:\\WINDOWS\\NOTEPAD.EXE")"});

// The two lines of a command-line mistake. The rows that use it expect status 2 with it, and
// standard output stays empty, so that a caller who reads the output does not take the message for
// data.
std::string Usage(const std::string& problem) {
  return "ostrel-config: " + problem + "\nTry 'ostrel-config --help' for more information.\n";
}

// Names and values that would steer a terminal: concealed text (ESC [8m), a window title (OSC),
// a cleared screen, an 8-bit CSI, a byte that is no UTF-8, and a backslash before a tab.
const Configuration kHostile{
    StringList{"\x1b[8mHIDDEN=C:\\EVIL.EXE", "TITLE=\x1b]0;owned\x07", "TAB=A\\\tB",
               "C1=\xc2\x9b"
               "31m",
               "BAD=\xff"},
    StringList{"GAMES=OFF"}, "\x1b[2J\x1b[Hproxy.example:8080"};

// A registration file full of escape sequences, in names, values and section names.
const std::string kEscapeFile = CrLfLines({
    "REGEDIT4",
    "",
    kApplicationsSection,
    "\"HIDDEN\"=\"\x1b[8mc:\\\\evil.exe\"",
    R"("TITLE"=")"
    "\x1b]0;owned\x07"
    R"(")",
    R"("CLS"=")"
    "\x1b[2J\x1b[H"
    R"(")",
    R"("C1"=")"
    "\xc2\x9b"
    R"(31m")",
    R"("CR"=hex(1):41,0d,42,00)",
    R"("PATH"="c:\\xampp\\x1b")",
    R"("BS"="a\\)"
    "\x1b"
    R"(")",
    "",
    "[\x1b[2JHKEY_CURRENT_USER\x1b]0;x\x07]",
    R"("x"="y")",
    "",
    kProductSection,
    "\"\x1b[8mVersion\"=\"1\"",
    R"("proxy"=")"
    "\x1b[2Jnoproxy"
    R"(")",
});

// The file's C1 control U+009B as diff shows it: escaped byte by byte in UTF-8.
const std::string kShownC1 = R"(\xc2\x9b)";

// The byte FF of kHostile as the store keeps it: on Linux the byte itself; the Windows registry
// holds characters, and the byte reaches it as its Windows-1252 character, "ÿ".
#ifdef _WIN32
const std::string kStoredFF = "\xc3\xbf";
#else
// On Windows U+00FF is stored instead, which is C3 BF in UTF-8. Only the row that lists into a
// file needs this constant: the rows with a terminal do not run on Windows and can name the byte
// FF directly.
const std::string kStoredFF = "\xff";
#endif

// `file` is the name as the program shows it: a path, with its mark still to be replaced, or
// "Standard input" for "-". Unlike the usage messages this one has no program name in front.
std::string NotRegistrationFile(const std::string& file) {
  return file + " is not a registration file: it does not begin with \"REGEDIT4\" or " +
         "\"Windows Registry Editor Version 5.00\"\n";
}

// `name` has to be passed in its shown form, with ESC written as the four characters \x1b, because
// the message escapes what it quotes. The prefix "ostrel-config: " is 15 characters long, so
// callers that need the sentence after a line number or after "cannot export applications: " cut
// it off with substr(15).
std::string Refused(const std::string& name, const std::string& why) {
  return "ostrel-config: refused the name \"" + name + "\": " + why + "\n";
}

// A file whose applications hold every kind of name that set refuses, between two it takes: a
// name with "=", with an escape character, with a tab, and one longer than the Windows registry
// takes.
const std::string kRefusedNamesFile = CrLfLines(
    {"REGEDIT4", "", kApplicationsSection, R"("GOOD"="1")", R"("A=B"="v1")", "\"ESC\x1bX\"=\"v\"",
     "\"TAB\tX\"=\"v\"", "\"" + std::string(17000, 'N') + "\"=\"v\"", R"("ALSO"="2")"});
const std::string kRefusedNames =
    "ostrel-config: line 5: " + Refused("A=B", R"(a name cannot hold "=")").substr(15) +
    "ostrel-config: line 6: " +
    Refused(R"(ESC\x1bX)", "a name cannot hold a control character").substr(15) +
    "ostrel-config: line 7: " +
    Refused(R"(TAB\x09X)", "a name cannot hold a control character").substr(15) +
    "ostrel-config: line 8: refused a name of 17000 characters: the Windows registry takes at "
    "most 16383\n"
    "ostrel-config: refused the file: 4 lines hold a name that 'set' refuses\n";

// `text` as UTF-16LE after its byte-order mark (ASCII only).
std::string Utf16File(const std::string& text) {
  // FF FE is the byte-order mark U+FEFF with its low byte first, which tells a reader that the low
  // byte comes first in the units after it as well.
  std::string bytes = "\xff\xfe";
  // "G" becomes 47 00. The list of two characters keeps the NUL, where appending a C string would
  // stop in front of it. The zero upper byte is right for ASCII and for nothing else.
  for (const char c : text) bytes.append({c, '\0'});
  return bytes;
}

// The text for commands that begin by reading. A change to the same store has "Error writing to
// registry:" as its first line instead, so those rows spell out the message themselves.
const std::string kUnreadable =
    "Error reading from registry\n"
    "The registry file {store} is not a usable registry store: it is not an SQLite database\n";

// Another program holds the write lock and finishes nothing: a change waits its turn, then says
// what it waited for.
const std::string kLockedText =
    "The registry file {store} is locked by another program, which finished no change in 5 "
    "seconds of waiting; try again when it is done\n";

// The system's own words for a file that cannot be opened or created, as a line of the console's.
std::string ReasonLine(unsigned long code) { return DefaultErrorText(SystemReason(code)) + "\n"; }
#ifdef _WIN32
// Windows has two codes, one for a file that is missing in a folder that exists and one for a
// folder that is missing on the way. The rows therefore choose between two constants.
const unsigned long kNoFile = ERROR_FILE_NOT_FOUND;
const unsigned long kNoFolder = ERROR_PATH_NOT_FOUND;
// Opening a folder as a file for writing is answered with "access denied" by Windows, not with a
// code of its own.
const unsigned long kFolderInTheWay = ERROR_ACCESS_DENIED;
#else
const unsigned long kNoFile = ENOENT;
// POSIX reports a missing folder on the way with the same code as a missing file, so both
// constants are equal here.
const unsigned long kNoFolder = ENOENT;
// What open gives on Linux when a folder is to be opened for writing.
const unsigned long kFolderInTheWay = EISDIR;
#endif

// Builds the whole table, grouped by command and then by what can go wrong. Each row gets a
// registry and a folder of its own, so rows do not depend on their order and can be run alone. To
// add one, start from the defaults of CommandCase and state only the differences. A command that
// must change nothing needs no `after`: the test then compares the registry with its seeded state
// by itself, as it does for the refused and the failing commands.
std::vector<CommandCase> Cases() {
  // The terminal rows rest on one rule for backslashes. A control character is shown as \x and two
  // digits, so a stored backslash is doubled where it could be misread. The value "A", backslash,
  // tab, "B" is shown as A\\\x09B, and the stored text c:\xampp\x1b as c:\xampp\\x1b: "\x1b" looks
  // like an escape, "\xam" does not. Ordinary paths such as C:\WINDOWS\NOTEPAD.EXE stay as they
  // are. A reader can thus tell an escaped character from text that merely looks like one.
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
      {.name = "export_into_a_missing_folder_fails_and_says_why",
       .args = {"export", "all", "{dir}/none/all.reg"},
       .err = "Cannot create file {dir}/none/all.reg\n" + ReasonLine(kNoFolder),
       .status = 2},
      {.name = "export_onto_a_folder_fails_and_says_why",
       .args = {"export", "applications", "{dir}"},
       .err = "Cannot create file {dir}\n" + ReasonLine(kFolderInTheWay),
       .status = 2},
      {.name = "export_of_an_unknown_data_set_names_all_too",
       .args = {"export", "everything"},
       .err = Usage("unknown data set 'everything': use applications, restrictions or all"),
       .status = 2},
      {.name = "export_replace_empties_each_data_sets_key_first",
       .args = {"--replace", "export", "all"},
       .out = kReplaceFile},
      {.name = "export_replace_of_one_data_set",
       .args = {"export", "restrictions", "--replace"},
       .out = CrLfLines({"REGEDIT4", "", "[-" + kRestrictionsSection.substr(1),
                         kRestrictionsSection, R"("GAMES"="OFF")"})},
      {.name = "replace_is_only_for_export",
       .args = {"import", "--replace", "-"},
       .err = Usage("option '--replace' is only for export"),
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
      {.name = "import_of_an_exact_state_file_takes_the_lines_it_does_not_hold_away",
       .args = {"import", "-"},
       .in = kExactApplications,
       .after = Changed(StringList{"NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE"}, kSample.restrictions)},
      {.name = "diff_of_an_exact_state_file_shows_the_lines_that_go",
       .args = {"diff", "-"},
       .out = Lines({"applications:", "-Calc=c:\\tools\\calc.exe"}),
       .status = 1,
       .in = kExactApplications},
      {.name = "diff_of_the_replace_export_is_silent", .args = {"diff", "-"}, .in = kReplaceFile},
      {.name = "import_of_a_replace_export_makes_a_missing_store_its_copy",
       .args = {"import", "-"},
       .in = kReplaceFile,
       .seed = Seed::None,
       .after = kSample},
      {.name = "import_of_the_product_keys_removal_empties_both_data_sets_and_removes_the_proxy",
       .args = {"import", "-"},
       .in = CrLfLines({"REGEDIT4", "", "[-" + kProductSection.substr(1), "", kRestrictionsSection,
                        R"("CHAT"="OFF")"}),
       .after = Changed(StringList{}, StringList{"CHAT=OFF"}, std::nullopt)},
      {.name = "diff_of_the_product_keys_removal_shows_the_proxy_value_that_goes",
       .args = {"diff", "-"},
       .out =
           Lines({"applications:", "-Calc=c:\\tools\\calc.exe", "-NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE",
                  "restrictions:", "-GAMES=OFF", "proxy:", "-proxy.example:8080"}),
       .status = 1,
       .in = CrLfLines({"REGEDIT4", "", "[-" + kProductSection.substr(1)})},
      {.name = "diff_of_the_product_keys_removal_where_it_is_gone_is_silent",
       .args = {"diff", "-"},
       .in = CrLfLines({"REGEDIT4", "", "[-" + kProductSection.substr(1)}),
       .seeded = Configuration{StringList{}, StringList{}, std::nullopt}},
      {.name = "import_of_a_proxy_value_where_there_is_none_stores_it_empty",
       .args = {"import", "-"},
       .in = CrLfLines({"REGEDIT4", "", kProductSection, R"("proxy"="")"}),
       .seeded = Configuration{kSeeded.applications, kSeeded.restrictions, std::nullopt},
       .after = Changed(kSample.applications, kSample.restrictions, "")},
      {.name = "import_notes_a_proxy_value_that_is_no_string_and_keeps_the_proxy",
       .args = {"import", "-"},
       .err = Lines(
           {R"(ostrel-config: line 4: left out the value "proxy" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel]: it is not a string value)"}),
       .in = CrLfLines({"REGEDIT4", "", kProductSection, R"("proxy"=dword:00000001)"})},
      // hand-written files, read as the registry editor reads them
      {.name = "import_of_an_ancestors_removal_empties_the_configuration",
       .args = {"import", "-"},
       .err = Lines(
           {R"(ostrel-config: line 3: [-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel] empties the configuration; the other keys below it stay)"}),
       .in = CrLfLines({"REGEDIT4", "", R"([-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel])",
                        kApplicationsSection, R"("A1"="1")"}),
       .after = Changed(StringList{"A1=1"}, StringList{}, std::nullopt)},
      {.name = "import_leaves_out_other_types_and_lines_the_registry_editor_does_not_read",
       .args = {"import", "-"},
       .err = Lines({
           R"(ostrel-config: line 4: left out the value "D" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: it is not a string value)",
           R"(ostrel-config: line 5: left out the value "H" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: it is not a string value)",
           R"(ostrel-config: line 7: left out the value "BROKEN" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: the value has no closing quote)",
           R"(ostrel-config: line 8: left out the line: it is no entry: no quoted name or @ followed by "=")",
           R"(ostrel-config: line 9: left out the line: the section line has no closing "]")",
           R"(ostrel-config: line 11: left out the value "UNQ" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: the name is not in quotes)",
           R"(ostrel-config: line 12: left out the value "P" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: the value holds a backslash before neither a backslash nor a quote, which the registry editor does not keep (write \\ for one backslash))",
       }),
       .in = CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("D"=dword:00000001)",
                        R"("H"=hex:01,02)", R"("E"=hex(2):41,00)", R"("BROKEN"="unterminated)",
                        "garbage line here",
                        R"([HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\restrictions)",
                        R"("X2"="2")", "UNQ=VALUE", R"("P"="C:\WINDOWS")"}),
       .after = Changed(StringList{"CALC=C:\\TOOLS\\CALC.EXE", "E=A",
                                   "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "X2=2"},
                        kSample.restrictions)},
      {.name = "import_reads_blanks_and_root_names_as_the_registry_editor",
       .args = {"import", "-"},
       .err = Lines({
           R"(ostrel-config: line 3: ignored [- HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: the registry editor reads no such root key (write HKEY_LOCAL_MACHINE in full))",
           R"(ostrel-config: line 6: ignored [-HKLM\SOFTWARE\Vantrel\ostrel\restrictions]: the registry editor reads no such root key (write HKEY_LOCAL_MACHINE in full))",
       }),
       .in =
           CrLfLines({"REGEDIT4", "", "[- " + kApplicationsSection.substr(1), kApplicationsSection,
                      R"("X4"="4")", R"([-HKLM\SOFTWARE\Vantrel\ostrel\restrictions])"}),
       .after = Changed(
           StringList{"CALC=C:\\TOOLS\\CALC.EXE", "NOTEPAD=C:\\WINDOWS\\NOTEPAD.EXE", "X4=4"},
           kSample.restrictions)},
      {.name = "import_strict_refuses_a_file_with_a_note_and_stores_nothing",
       .args = {"--strict", "import", "-"},
       .err = Lines(
           {R"(ostrel-config: line 4: left out the value "D" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications]: it is not a string value)",
            "ostrel-config: refused the file with --strict: 1 note, nothing stored"}),
       .status = 2,
       .in = CrLfLines(
           {"REGEDIT4", "", kApplicationsSection, R"("D"=dword:00000001)", R"("NEW"="1")"})},
      {.name = "diff_strict_refuses_a_file_with_a_note",
       .args = {"diff", "--strict", "-"},
       .out = Lines(
           {R"(ostrel-config: line 3: ignored [HKEY_CURRENT_USER\Software\Other]: not a key of the configuration)",
            "ostrel-config: refused the file with --strict: 1 note, nothing stored"}),
       .status = 2,
       .in = CrLfLines({"REGEDIT4", "", R"([HKEY_CURRENT_USER\Software\Other])", R"("x"="y")"})},
      {.name = "import_strict_takes_a_file_without_notes",
       .args = {"--strict", "import", "-"},
       .in = CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("CHAT"="OFF")"}),
       .after = Changed(kSample.applications, StringList{"CHAT=OFF", "GAMES=OFF"})},
      {.name = "diff_writable_shows_what_would_change_and_writes_nothing",
       .args = {"diff", "--writable", "-"},
       .out = Lines({"restrictions:", "-GAMES=OFF", "+GAMES=ON"}),
       .status = 1,
       .in = CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("GAMES"="ON")"})},
      {.name = "writable_is_only_for_diff",
       .args = {"--writable", "import", "-"},
       .err = Usage("option '--writable' is only for diff"),
       .status = 2},
      {.name = "strict_is_only_for_import_and_diff",
       .args = {"--strict", "list", "applications"},
       .err = Usage("option '--strict' is only for import and diff"),
       .status = 2},
      {.name = "import_takes_a_proxy_written_as_string_hex_data",
       .args = {"import", "-"},
       .in = CrLfLines({"REGEDIT4", "", kProductSection, R"("proxy"=hex(1):78,00)"}),
       .after = Changed(kSample.applications, kSample.restrictions, "x")},
      {.name = "import_of_a_missing_file_fails",
       .args = {"import", "{dir}/none.reg"},
       .err = "Cannot open file {dir}/none.reg\n" + ReasonLine(kNoFile),
       .status = 2},
      {.name = "diff_shows_what_import_would_change_and_exits_1",
       .args = {"diff", "{dir}/mixed.reg"},
       .out = kMixedNotes +
              Lines({"applications:", "-Calc=c:\\tools\\calc.exe", "+word=c:\\office\\word.exe",
                     "proxy:", "-proxy.example:8080", "+noproxy"}),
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

      // what a person reads shows control characters escaped; a pipe or a file gets them as
      // they are stored
      {.name = "list_into_a_file_writes_the_stored_text_unchanged",
       .args = {"list", "applications"},
       .out = Lines({"\x1b[8MHIDDEN=C:\\EVIL.EXE", "BAD=" + kStoredFF,
                     "C1=\xc2\x9b"
                     "31M",
                     "TAB=A\\\tB", "TITLE=\x1b]0;OWNED\x07"}),
       .seeded = kHostile},
      {.name = "list_on_a_terminal_shows_control_characters_escaped",
       .args = {"list", "applications"},
       .out = Lines({R"(\x1b[8MHIDDEN=C:\EVIL.EXE)", R"(BAD=\xff)", R"(C1=\xc2\x9b31M)",
                     R"(TAB=A\\\x09B)", R"(TITLE=\x1b]0;OWNED\x07)"}),
       .seeded = kHostile,
       .outToTerminal = true},
      {.name = "get_into_a_file_writes_the_stored_value_unchanged",
       .args = {"get", "applications", "title"},
       .out = "\x1b]0;OWNED\x07\n",
       .seeded = kHostile},
      {.name = "get_on_a_terminal_shows_control_characters_escaped",
       .args = {"get", "applications", "tab"},
       .out = "A\\\\\\x09B\n",
       .seeded = kHostile,
       .outToTerminal = true},
      {.name = "get_on_a_terminal_leaves_plain_text_and_backslashes_alone",
       .args = {"get", "applications", "notepad"},
       .out = "C:\\WINDOWS\\NOTEPAD.EXE\n",
       .outToTerminal = true},
      {.name = "proxy_on_a_terminal_shows_control_characters_escaped",
       .args = {"proxy"},
       .out = "\\x1b[2J\\x1b[Hproxy.example:8080\n",
       .seeded = kHostile,
       .outToTerminal = true},
      {.name = "diff_of_a_file_full_of_escape_sequences_prints_no_control_character",
       .args = {"diff", "{dir}/escapes.reg"},
       .out = Lines(
           {R"(ostrel-config: line 12: ignored [\x1b[2JHKEY_CURRENT_USER\x1b]0;x\x07]: the registry editor reads no such root key (write HKEY_LOCAL_MACHINE in full))",
            R"(ostrel-config: line 16: ignored the value "\x1b[8mVersion" of [HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel]: only "proxy" is taken from there)",
            "applications:", R"(+BS=a\\\x1b)", "+C1=" + kShownC1 + "31m", R"(+CLS=\x1b[2J\x1b[H)",
            R"(+CR=A\x0dB)", R"(+HIDDEN=\x1b[8mc:\evil.exe)", R"(+PATH=c:\xampp\\x1b)",
            R"(+TITLE=\x1b]0;owned\x07)", "proxy:", "-proxy.example:8080", R"(+\x1b[2Jnoproxy)"}),
       .status = 1,
       .files = {{"{dir}/escapes.reg", kEscapeFile}}},
      // text that shows nothing itself but reorders or hides what is around it
      {.name = "list_on_a_terminal_shows_bidirectional_and_zero_width_characters_escaped",
       .args = {"list", "applications"},
       .out = Lines({R"(ADMIN\xe2\x80\x8b=C:\OK.EXE)", R"(EVIL=\xe2\x80\xaeEXE.TXT)",
                     R"(ISOLATE=\xe2\x81\xa6A\xe2\x81\xa9)", R"(MARK=\xef\xbb\xbfX)"}),
       .seeded = Configuration{StringList{"EVIL=\xe2\x80\xae"
                                          "EXE.TXT",
                                          "ADMIN\xe2\x80\x8b=C:\\OK.EXE",
                                          "ISOLATE=\xe2\x81\xa6"
                                          "A\xe2\x81\xa9",
                                          "MARK=\xef\xbb\xbfX"},
                               StringList{}, ""},
       .outToTerminal = true},
      {.name = "diff_shows_bidirectional_characters_escaped",
       .args = {"diff", "{dir}/bidi.reg"},
       .out = Lines({"applications:", R"(+A=\xe2\x80\xaeTXT.EXE)"}),
       .status = 1,
       .seed = Seed::None,
       .files = {{"{dir}/bidi.reg", CrLfLines({"REGEDIT4", "", kApplicationsSection,
                                               "\"A\"=\"\xe2\x80\xae"
                                               "TXT.EXE\""})}}},
      // a registration file goes into a file or a pipe, never onto a terminal, where its bytes
      // (UTF-16 above all) could make any of the terminal's commands
      {.name = "export_to_a_terminal_refuses",
       .args = {"export", "all"},
       .err = "ostrel-config: export writes a registration file, which is not shown on a "
              "terminal: name a FILE, or send standard output into a file or a pipe\n",
       .status = 2,
       .outToTerminal = true},
      {.name = "export_with_a_dash_to_a_terminal_refuses",
       .args = {"export", "applications", "-"},
       .err = "ostrel-config: export writes a registration file, which is not shown on a "
              "terminal: name a FILE, or send standard output into a file or a pipe\n",
       .status = 2,
       .outToTerminal = true},
      {.name = "errors_show_control_characters_escaped",
       .args = {"list", "\x1b]0;owned\x07"},
       .err = Usage(R"(unknown data set '\x1b]0;owned\x07': use applications or restrictions)"),
       .status = 2},

      // names that could not move to Windows and back
      {.name = "set_refuses_a_name_with_an_equals_sign",
       .args = {"set", "applications", "A=B", "X"},
       .err = Refused("A=B", R"(a name cannot hold "=")"),
       .status = 2},
      {.name = "set_refuses_a_name_with_an_escape_character",
       .args = {"set", "applications", "A\x1b[8mB", "X"},
       .err = Refused(R"(A\x1b[8mB)", "a name cannot hold a control character"),
       .status = 2},
      {.name = "set_refuses_a_name_with_a_tab",
       .args = {"set", "applications", "A\tB", "X"},
       .err = Refused(R"(A\x09B)", "a name cannot hold a control character"),
       .status = 2},
      {.name = "set_refuses_a_name_longer_than_the_windows_registry_takes",
       .args = {"set", "applications", std::string(16384, 'N'), "X"},
       .err = "ostrel-config: refused a name of 16384 characters: the Windows registry takes at "
              "most 16383\n",
       .status = 2},
      {.name = "set_counts_characters_as_the_windows_registry_does",
       .args = {"set", "applications",
                [] {
                  // The registry counts UTF-16 units. This character lies above U+FFFF and takes
                  // two of them, so 8192 characters make 16384 units, one more than the limit of
                  // 16383. Counting code points would give 8192 and let the name pass; counting
                  // bytes would give 32768 and a different number in the message.
                  std::string name;
                  for (int i = 0; i < 8192; ++i) name += "\xf0\x9f\x98\x80";  // U+1F600
                  return name;
                }(),
                "X"},
       .err = "ostrel-config: refused a name of 16384 characters: the Windows registry takes at "
              "most 16383\n",
       .status = 2,
       .linuxOnly = true},
      {.name = "set_takes_the_longest_name_the_windows_registry_takes",
       .args = {"set", "restrictions", std::string(16383, 'N'), "X"},
       .after =
           Changed(kSample.applications, StringList{"GAMES=OFF", std::string(16383, 'N') + "=X"})},

      // a file is refused whole when a data set's line holds a name that set refuses, and a
      // stored name that no file carries back fails the export
      {.name = "import_refuses_a_file_with_names_that_set_refuses",
       .args = {"import", "{dir}/names.reg"},
       .err = kRefusedNames,
       .status = 2,
       .files = {{"{dir}/names.reg", kRefusedNamesFile}}},
      {.name = "diff_refuses_a_file_with_names_that_set_refuses",
       .args = {"diff", "{dir}/names.reg"},
       .err = kRefusedNames,
       .status = 2,
       .files = {{"{dir}/names.reg", kRefusedNamesFile}}},
      {.name = "import_refuses_a_removal_of_a_refused_name",
       .args = {"import", "-"},
       .err =
           "ostrel-config: line 4: " + Refused("CALC=X", R"(a name cannot hold "=")").substr(15) +
           "ostrel-config: refused the file: 1 line holds a name that 'set' refuses\n",
       .status = 2,
       .in = CrLfLines({"REGEDIT4", "", kApplicationsSection, R"("CALC=X"=-)"})},
      {.name = "export_fails_on_a_stored_name_with_a_control_character",
       .args = {"export", "all"},
       .err = "ostrel-config: cannot export applications: " +
              Refused(R"(\x1b[8mHIDDEN)", "a name cannot hold a control character").substr(15),
       .status = 2,
       .seeded = kHostile},
      {.name = "export_fails_on_a_stored_name_longer_than_the_windows_registry_takes",
       .args = {"export", "restrictions", "{dir}/r.reg"},
       .err = "ostrel-config: cannot export restrictions: refused a name of 17000 characters: "
              "the Windows registry takes at most 16383\n",
       .status = 2,
       .seeded =
           Changed(kSample.applications, StringList{"GAMES=OFF", std::string(17000, 'N') + "=X"}),
       .linuxOnly = true,
       .absent = {"{dir}/r.reg"}},

      // only a regular file that begins with a registration file's header is read
      {.name = "import_refuses_a_folder",
       .args = {"import", "{dir}/folder.reg"},
       .err = "Cannot open file {dir}/folder.reg\nIt is a folder.\n",
       .status = 2,
       .files = {{"{dir}/folder.reg", "", FileKind::Folder}}},
      {.name = "import_refuses_a_fifo_without_waiting_for_a_writer",
       .args = {"import", "{dir}/fifo.reg"},
       .err = "Cannot open file {dir}/fifo.reg\nIt is not a regular file.\n",
       .status = 2,
       .files = {{"{dir}/fifo.reg", "", FileKind::Fifo}},
       .linuxOnly = true},
      {.name = "import_refuses_a_device_that_never_ends",
       .args = {"import", "/dev/zero"},
       .err = "Cannot open file /dev/zero\nIt is not a regular file.\n",
       .status = 2,
       .linuxOnly = true},
      {.name = "diff_refuses_a_device",
       .args = {"diff", "/dev/null"},
       .err = "Cannot open file /dev/null\nIt is not a regular file.\n",
       .status = 2,
       .linuxOnly = true},
      {.name = "import_refuses_an_empty_file",
       .args = {"import", "{dir}/empty.reg"},
       .err = NotRegistrationFile("{dir}/empty.reg"),
       .status = 2,
       .files = {{"{dir}/empty.reg", ""}}},
      {.name = "import_refuses_a_program",
       .args = {"import", "{dir}/program"},
       .err = NotRegistrationFile("{dir}/program"),
       .status = 2,
       .files = {{"{dir}/program", std::string("\x7f"
                                               "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                               16)}}},
      {.name = "import_refuses_a_section_without_a_header",
       .args = {"import", "{dir}/no-header.reg"},
       .err = NotRegistrationFile("{dir}/no-header.reg"),
       .status = 2,
       .files = {{"{dir}/no-header.reg", CrLfLines({kRestrictionsSection, R"("GAMES"="ON")"})}}},
      {.name = "import_refuses_a_header_that_only_begins_like_one",
       .args = {"import", "-"},
       .err = NotRegistrationFile("Standard input"),
       .status = 2,
       .in = CrLfLines({"REGEDIT45", "", kRestrictionsSection, R"("GAMES"="ON")"})},
      {.name = "diff_refuses_text_without_a_header",
       .args = {"diff", "-"},
       .err = NotRegistrationFile("Standard input"),
       .status = 2,
       .in = "GAMES=ON\n"},
      {.name = "import_takes_a_utf16_file_with_the_version_5_header",
       .args = {"import", "{dir}/v5.reg"},
       .files = {{"{dir}/v5.reg", Utf16File(CrLfLines({"Windows Registry Editor Version 5.00", "",
                                                       kRestrictionsSection, R"("GAMES"="ON")"}))}},
       .after = Changed(kSample.applications, StringList{"GAMES=ON"})},
      {.name = "import_takes_a_header_after_a_utf8_byte_order_mark",
       .args = {"import", "-"},
       .in = "\xef\xbb\xbf" + CrLfLines({"REGEDIT4 ", "", kRestrictionsSection, R"("GAMES"="ON")"}),
       .after = Changed(kSample.applications, StringList{"GAMES=ON"})},

      // the store: missing, named by the environment, unreadable, locked
      {.name = "missing_store_lists_nothing", .args = {"list", "applications"}, .seed = Seed::None},
      {.name = "missing_store_finds_nothing",
       .args = {"get", "applications", "calc"},
       .status = 1,
       .seed = Seed::None},
      {.name = "missing_store_is_made_by_a_save",
       .args = {"set", "applications", "a", "b"},
       .seed = Seed::None,
       .after = Configuration{StringList{"A=B"}, std::nullopt, std::nullopt}},
      {.name = "store_option_makes_no_missing_folder",
       .args = {"--store", "{dir}/none/registry.db", "set", "applications", "a", "b"},
       .err = "Error writing to registry:\nCannot create the registry file "
              "{dir}/none/registry.db: its folder {dir}/none does not exist\n",
       .status = 2,
       .withStore = false,
       .linuxOnly = true,
       .absent = {"{dir}/none"}},
      {.name = "store_variable_makes_no_missing_folder",
       .args = {"proxy", "noproxy"},
       .err = "Error writing to registry:\nCannot create the registry file "
              "{dir}/none/registry.db: its folder {dir}/none does not exist\n",
       .status = 2,
       .withStore = false,
       .linuxOnly = true,
       .absent = {"{dir}/none"},
       .storeVariable = "{dir}/none/registry.db"},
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
      // A store that cannot be written now: diff --writable fails where import would.
      {.name = "locked_store_diff_writable_fails_as_import_would",
       .args = {"diff", "--writable", "-"},
       .err = "Error writing to registry:\n" + kLockedText,
       .status = 2,
       .in = CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("GAMES"="ON")"}),
       .seed = Seed::Locked,
       .linuxOnly = true},
      {.name = "locked_store_diff_writable_passes_a_file_that_changes_nothing",
       .args = {"diff", "--writable", "-"},
       .in = CrLfLines({"REGEDIT4", "", kRestrictionsSection, R"("GAMES"="OFF")"}),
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

// The table as it applies to the system the test is built for. Filtering happens here, before
// GoogleTest sees the rows, so each registered test is one that can run.
std::vector<CommandCase> CasesForThisPlatform() {
  std::vector<CommandCase> cases = Cases();
#ifdef _WIN32
  // Both conditions are needed, because the rows with a terminal are marked by outToTerminal alone
  // and do not set linuxOnly as well.
  std::erase_if(cases, [](const CommandCase& c) { return c.linuxOnly || c.outToTerminal; });
#endif
  return cases;
}

// Replaces the marks in a copy of `text`, first each "{dir}" and then each "{store}". With the
// folder /tmp/t, "{dir}/none/all.reg" becomes "/tmp/t/none/all.reg". Text without a mark comes
// back unchanged, so the test can pass everything through it without asking first.
std::string Expanded(std::string text, const std::string& dir, const std::string& store) {
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"{dir}", dir}, {"{store}", store}}) {
    // The search goes on behind the inserted value, not at its start. A value that contained its
    // own mark would otherwise be replaced again and again, and the loop would not end.
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// Reads a file for an exact comparison. A file that cannot be opened gives an empty string, which
// then fails against the text expected.
std::string FileBytes(const fs::path& path) {
  // Binary mode keeps CR LF as two bytes on Windows, where text mode would hide a wrong line
  // ending.
  std::ifstream in(path, std::ios::binary);
  // istreambuf_iterator takes the bytes as they come; istream_iterator would skip blanks and line
  // breaks.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before. The stream writes by the string's length, so NUL bytes
// inside it reach the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The stream is a temporary and is closed at the end of this statement. The bytes are therefore
  // in the file before the program under test is started.
  std::ofstream(path, std::ios::binary) << bytes;
}

#ifndef _WIN32
// Another writer holding the store's write lock for as long as this object lives.
class StoreLock {
 public:
  // The store must exist already, so the registry has to be seeded first. A failure is recorded
  // with ADD_FAILURE because a constructor cannot use the ASSERT macros, which return a value of
  // type void.
  explicit StoreLock(const std::string& file) {
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new, empty database. BEGIN
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and so
    // lock nothing here.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "Cannot lock " << file << ": " << sqlite3_errmsg(db_);
    }
  }
  // Closing the connection rolls back the open transaction, which frees the lock and leaves the
  // store's content as it was. SQLite wants the handle closed after a failed open too, and a null
  // handle does no harm.
  ~StoreLock() { sqlite3_close(db_); }
  // A copy would close the same connection a second time.
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  // Null until sqlite3_open_v2 sets it, so the destructor has a defined value to work with in
  // every case.
  sqlite3* db_ = nullptr;
};
#endif

// Puts one entry of a row's `files` in place. `path` is the name with its marks already replaced;
// file.name still holds them and is not used here.
void MakeFile(const fs::path& path, const FileText& file) {
  switch (file.kind) {
    case FileKind::Regular: WriteBytes(path, file.bytes); return;
    // The name may end in .reg like that of a real file, so the program has to find out for itself
    // that it is a folder.
    case FileKind::Folder: fs::create_directory(path); return;
    case FileKind::Fifo:
#ifndef _WIN32
      // Nobody opens the other end. A program that opened this path in the ordinary way would wait
      // there for a writer, so the row would hang and not merely fail. ASSERT_EQ leaves the
      // function at once, which is possible only because it returns void.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
#endif
      return;
  }
}

// Whether `text`, written for a person, holds a byte that a terminal would act on: any control
// character but the line break, and on Linux a C1 control character or a byte of no character.
bool HoldsControlBytes(std::string_view text) {
  // Goes through the bytes and not through characters, since the text may hold bytes that form no
  // valid UTF-8.
  for (std::size_t i = 0; i < text.size(); ++i) {
    // char can be signed. Without the cast a byte such as C3 would be negative, count as less than
    // 0x20, and make every accented letter a control character.
    const auto byte = static_cast<unsigned char>(text[i]);
    // Tab and carriage return count as well, in line with the expected texts, which show them as
    // \x09 and \x0d. 0x7F is DEL, the one ASCII control character above the printable range.
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
#ifndef _WIN32
    // U+0080 to U+009F are written in UTF-8 as C2 followed by 80 to 9F; C2 9B, for example, is
    // U+009B, which some terminals take for ESC [. From C2 A0 on the characters are printable. A
    // C2 at the very end has no second byte to look at, hence the test of the length.
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return true;
    }
#endif
  }
  return false;
}

// The EXPECT macros let the test go on, so one failing run reports both streams, its status and
// the state of the registry together. `what` tells the two streams apart in the report.
void ExpectText(const std::string& actual, const std::string& expected, Match match,
                const char* what) {
  if (match == Match::Exact) {
    EXPECT_EQ(actual, expected) << what;
  } else {
    // The text is added to the message by hand, because EXPECT_TRUE on its own would report no
    // more than "false".
    EXPECT_TRUE(actual.starts_with(expected)) << what << ": " << actual;
  }
}

// It has no state of its own. What a row needs is made inside the test body, so it is fresh for
// each row and gone at its end.
class ConfigCommandRun : public ::testing::TestWithParam<CommandCase> {};

// Runs one row: seed the store, make the files, start the program, then check what it printed, its
// status and what it left. The order of the setup matters. The store must be seeded before it is
// locked, and the lock must be taken before the program starts and released before the checks. The
// checks on control characters and on the other store apply to every row, whatever it states.
TEST_P(ConfigCommandRun, PrintsExitsAndLeavesTheRegistryAsExpected) {
  const CommandCase& c = GetParam();
  TestRegistryStore registry;
  // This folder is the one that "{dir}" stands for. The program's run gets a different one, so
  // that nothing needed for running it turns up beside the files that a row names.
  TempDir dir;
  TempDir scratch;
  // It holds references to `dir` and `registry`, which live until the end of the test. Inputs and
  // expectations go through the same replacement, so a path in an error message matches the one
  // that was passed.
  const auto expand = [&](const std::string& text) {
    return Expanded(text, dir.Path().string(), registry.Location());
  };

  // A locked store is seeded as well, since the reads under the lock must find something. For the
  // other two kinds nothing may be stored here: it would create the very store that has to be
  // missing or unusable.
  if (c.seed == Seed::Sample || c.seed == Seed::Locked)
    StoreConfiguration(registry.Store(), c.seeded ? *c.seeded : kSeeded);
  // Read before the run, because afterwards the store may have been changed. It gives the loaded
  // form of the row's own configuration: kHostile, for instance, comes back upper-cased and
  // sorted, so the struct itself would not match at the end.
  const std::optional<Configuration> seeded =
      c.seeded ? std::optional(LoadConfiguration(registry.Store())) : std::nullopt;
  // An SQLite database begins with a fixed text of 16 bytes, which "#" does not match. The string
  // is kept for the comparison after the run.
  const std::string garbage(200, '#');
  if (c.seed == Seed::Unreadable) WriteBytes(registry.Location(), garbage);
  for (const FileText& file : c.files) MakeFile(expand(file.name), file);

  ProgramRequest request;
  // The pair goes in front of the row's arguments. Behind them it would be taken for plain
  // arguments in the row that uses "--". This line assigns the list and the next one appends to
  // it, so they cannot change places.
  if (c.withStore) request.args = {"--store", registry.Location()};
  for (const std::string& arg : c.args) request.args.push_back(expand(arg));
  // Marks are not replaced in standard input, nor in the content of files. The rows use them only
  // in names, arguments and expected texts.
  request.in = c.in;
  request.outToTerminal = c.outToTerminal;
  // Without --store the variable names the store; with it, a file that must stay unmade.
  const fs::path otherStore = dir / "not-this.db";
  // Three choices, in order: the row's own value; the decoy, if "--store" names the real store;
  // otherwise the real store. The variable is set in all three, so a value from the environment in
  // which the tests are started cannot lead the program to another registry.
  request.environment = {{"OSTREL_REGISTRY_DB", c.storeVariable ? expand(*c.storeVariable)
                                                : c.withStore   ? otherStore.string()
                                                                : registry.Location()}};

  // Declared outside the block, so that it is still there for the checks once the lock is gone.
  ProgramResult result;
  {
#ifndef _WIN32
    // An optional, because only the locked rows need the object, and it must live exactly as long
    // as the program runs. At the end of the block it is destroyed and the store is free again for
    // the loads below.
    std::optional<StoreLock> lock;
    if (c.seed == Seed::Locked) lock.emplace(registry.Location());
#endif
    // Returns once the program has ended, with both streams and the status.
    result = RunProgram(ConfigProgram(), request, scratch.Path());
  }

  // Replacing the marks here gives the expected text the same paths that the program was given.
  ExpectText(result.out, expand(c.out), c.outMatch, "standard output");
  ExpectText(result.err, expand(c.err), c.errMatch, "standard error");
  EXPECT_EQ(result.status, c.status);
  // What a person reads never steers the terminal.
  EXPECT_FALSE(HoldsControlBytes(result.err)) << result.err;
  // Output into a file or a pipe keeps the stored bytes, so it is left out here. Diff is checked
  // wherever its output goes, since it escapes in both cases. The test for emptiness protects
  // front() in the row without a command.
  if (c.outToTerminal || (!c.args.empty() && c.args.front() == "diff")) {
    EXPECT_FALSE(HoldsControlBytes(result.out)) << result.out;
  }
  // Shows that "--store" wins over the variable: had the program used the decoy for a change, this
  // file would exist.
  EXPECT_FALSE(fs::exists(otherStore));
  // This branch comes first because such a store cannot be loaded. Comparing the bytes also shows
  // that the program did not replace a file it could not read with a new store.
  if (c.seed == Seed::Unreadable) {
    EXPECT_EQ(FileBytes(registry.Location()), garbage);
  } else if (c.after) {
    // Loading goes through the store itself, not through the program, so a mistake in the
    // program's own output cannot hide one in what it saved.
    EXPECT_EQ(LoadConfiguration(registry.Store()), *c.after);
  } else if (c.seed == Seed::None) {
    // Reading, or a change that failed, must not leave empty keys behind: all three parts have to
    // be absent.
    EXPECT_EQ(LoadConfiguration(registry.Store()),
              (Configuration{std::nullopt, std::nullopt, std::nullopt}));
  } else {
    // Nothing was to change. The comparison is with the state loaded before the run if the row had
    // its own configuration, else with kSample, which is the loaded form of kSeeded.
    EXPECT_EQ(LoadConfiguration(registry.Store()), seeded ? *seeded : kSample);
  }
  if (c.fileAfter) {
    // The bytes are compared, so a wrong line ending or a missing last line break counts as a
    // difference.
    EXPECT_EQ(FileBytes(expand(c.fileAfter->name)), c.fileAfter->bytes);
  }
  // The path is added to the message because the check alone would not say which of several was
  // found.
  for (const std::string& path : c.absent) EXPECT_FALSE(fs::exists(expand(path))) << path;
}

// Makes one test of each row. ValuesIn copies the rows, so the temporary table may go away after
// this.
INSTANTIATE_TEST_SUITE_P(Commands, ConfigCommandRun, ::testing::ValuesIn(CasesForThisPlatform()),
                         [](const ::testing::TestParamInfo<CommandCase>& run) {
                           // Without this function the tests would be numbered, and the numbers
                           // would shift with each row added. With it a single row can be picked
                           // by name, for example with the filter *list_restrictions.
                           return run.param.name;
                         });

}  // namespace
}  // namespace ostrel::testing
