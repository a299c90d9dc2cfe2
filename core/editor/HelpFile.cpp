/*
 * Looks for the help text in two places on disk, afresh at each call, and passes the path found to
 * the document opener, turning a failed open into an error message and a false result.
 */
#include "core/editor/HelpFile.h"

#include <filesystem>
#include <system_error>

#include "core/text/FilePath.h"

namespace ostrel {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
constexpr const char* kInstalledDataFolder = "..\\share\\ostrel-admin";
#else
constexpr char kSeparator = '/';
constexpr const char* kInstalledDataFolder = "../share/ostrel-admin";
#endif

bool IsFile(const std::string& path) {
  std::error_code error;
  // With the error_code overload a path that is missing or can't be examined gives false instead
  // of throwing.
  return std::filesystem::is_regular_file(FilePath(path), error);
}

// `name` in `folder`, joined with the system's separator unless `folder` already ends with one.
std::string InFolder(std::string folder, const std::string& name) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += kSeparator;
  return folder + name;
}

}  // namespace

std::string HelpFilePath(const std::string& programFolder) {
  std::string beside = InFolder(programFolder, kHelpFileName);
  if (IsFile(beside)) return beside;
  // From /usr/bin the joined path /usr/bin/../share/ostrel-admin/OSTREL.TXT becomes
  // /usr/share/ostrel-admin/OSTREL.TXT; this works on the text alone and follows no symbolic
  // links.
  const std::string installed =
      PathText(FilePath(InFolder(InFolder(programFolder, kInstalledDataFolder), kHelpFileName))
                   .lexically_normal());
  if (IsFile(installed)) return installed;
  return beside;
}

bool ShowHelpFile(const ProgramFolder& programFolder, DocumentOpener& documents,
                  MessageDialog& messages) {
  if (documents.Open(HelpFilePath(programFolder.Path()))) return true;
  messages.Show(MsgType::Error,
                "Could not display help file.\rTry to locate and read OSTREL.TXT by yourself.",
                MsgButtons::OkCancel);
  return false;
}

}  // namespace ostrel
