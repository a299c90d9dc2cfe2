/*
 * Takes the program's arguments apart and builds the texts that answer --help and --version. One
 * pass from left to right sorts each argument into a flag, the store or the operands, and the
 * first one that fits nowhere ends the pass with a UsageError. The operands keep their order and
 * are not checked here: neither the command's name nor the number of its arguments is looked at.
 * What the caller gets is plain data, with no registry or file touched on the way.
 */
#include "cli/CommandLine.h"

namespace ostrel::cli {

namespace {

// Shared by both spellings of the option; its length also tells where the value starts in the one
// with "=".
constexpr std::string_view kStoreOption = "--store";

// Both spellings pass through here, so "--store" followed by an empty argument and a bare
// "--store=" are refused alike. A store that is set in CommandLine is therefore never empty.
std::string StoreValue(const std::string& value) {
  if (value.empty()) throw UsageError("option '--store' needs a PATH that is not empty");
  return value;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Never goes back to false, so a second "--" is an operand like anything else after the first.
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested first, so that after "--" not even "--help" is read as an option. An empty argument
    // does not start with "-" and lands here too, which is how the empty VALUE of "set" that
    // removes a line gets through.
    if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
      line.operands.push_back(arg);
    } else if (arg == "--") {
      // The marker itself is dropped: "get applications -- -X" gives the operands get,
      // applications and -X.
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // The pass goes on after this flag, so an unknown option further on still throws.
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--replace") {
      line.replace = true;
    } else if (arg == "--strict") {
      line.strict = true;
    } else if (arg == "--writable") {
      line.writable = true;
    } else if (arg == kStoreOption) {
      // Must come before the ++i below, which would otherwise read past the end of args when the
      // option stands last.
      if (i + 1 == args.size()) throw UsageError("option '--store' needs a PATH");
      // Steps over the value so that the loop does not see it again. It is taken whatever it looks
      // like: in "--store --strict" the PATH is "--strict" and the strict flag stays off. When the
      // option is repeated, the last one counts.
      line.store = StoreValue(args[++i]);
    } else if (arg.starts_with(std::string(kStoreOption) + "=")) {
      // The option's 7 characters and the "=" are skipped: "--store=a=b" is cut at 8 and gives
      // "a=b". For a bare "--store=" the cut falls exactly at the end, which substr allows, and
      // StoreValue refuses the empty rest.
      line.store = StoreValue(arg.substr(kStoreOption.size() + 1));
    } else {
      // Also reached by "--storeX" and by joined short options such as "-hx", since options are
      // compared whole.
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  return line;
}

// One string literal made of adjacent pieces, which the preprocessor lines inside it select by
// platform: make-store is listed only outside Windows, and --store is described as a key there and
// as a file elsewhere. An option added to ParseCommandLine has to be added here by hand.
std::string HelpText() {
  return "Usage: ostrel-config [--store PATH] [--replace] [--strict] [--writable] COMMAND\n"
         "                     [ARGUMENT...]\n"
         "Reads and changes the machine-wide configuration of ostrel: its applications, its\n"
         "restrictions and its proxy server.\n"
         "\n"
         "Commands:\n"
         "  list SET                 print the data set's lines as NAME=VALUE, sorted as the\n"
         "                           window shows them\n"
         "  get SET NAME             print the value of NAME; exit status 1 when it is missing\n"
         "  set SET NAME VALUE       set NAME to VALUE, both upper-cased, and save the data set;\n"
         "                           an empty VALUE removes the line of NAME\n"
         "  unset SET NAME           remove the line of NAME and save the data set\n"
         "  export SET|all [FILE|-]  write a registration file, to standard output without FILE\n"
         "                           or with -; all writes both data sets and the proxy value;\n"
         "                           with --replace each data set's section is preceded by a\n"
         "                           line [-KEY], so that an import makes it exactly these lines\n"
         "  import FILE|-            merge the file's sections of the data sets and its proxy\n"
         "                           value into the registry, reading the file as the registry\n"
         "                           editor does; a line [-KEY] for a data set's key empties it\n"
         "                           first, one for the product key or a key above it both data\n"
         "                           sets and the proxy value; only the lines the file names\n"
         "                           change; other keys, values of other types and lines the\n"
         "                           registry editor does not read are left out, each with a\n"
         "                           note naming its line\n"
         "  diff FILE|-              show the notes and what import would change; exit status 1\n"
         "                           when it would change something, 0 when not\n"
         "  proxy [VALUE]            print the proxy value, or set it to VALUE as it is given\n"
         "  remove-restrictions      remove the restrictions key from the registry\n"
#ifndef _WIN32
         "  make-store [GROUP]       as root: make the store, its journal and its folder anew\n"
         "                           for the group GROUP (ostrel-admin), keeping the\n"
         "                           configuration\n"
#endif
         "\n"
         "SET is applications or restrictions.\n"
         "\n"
         "Options:\n"
#ifdef _WIN32
         "  --store KEY   work on the key KEY below HKEY_LOCAL_MACHINE as if it were\n"
         "                HKEY_LOCAL_MACHINE itself\n"
#else
         "  --store PATH  work on the registry store file PATH instead of the one named by\n"
         "                OSTREL_REGISTRY_DB, or else /var/lib/ostrel/registry.db\n"
#endif
         "  --replace     export: write the file that states the data sets' whole content\n"
         "  --strict      import, diff: refuse a file that gives any note, with exit status 2;\n"
         "                nothing is stored\n"
         "  --writable    diff: also fail, with exit status 2, where import would fail for a\n"
         "                registry that it cannot write; nothing is written\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and exit\n"
         "  --            take everything after it as arguments, also what begins with -\n"
         "\n"
         "Exit status: 0 on success, 1 when get finds no such name or diff finds changes,\n"
         "2 for a usage error or a failure.\n";
}

std::string VersionText() {
  // Starting from a std::string makes the + a string operation, as two character pointers cannot
  // be added. OSTREL_VERSION has to be a string literal, because it is joined to its neighbours at
  // compile time.
  return std::string(kProgramName) + " (OstrelAdmin) " OSTREL_VERSION "\n";
}

}  // namespace ostrel::cli
