#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// One choice of a file dialog's filter: its caption and the patterns it lists.
struct FileFilter {
  std::string caption;                // "Registry Files"
  std::vector<std::string> patterns;  // {"*.reg"}; "*" lists everything
};

// What a window asks of a file dialog. Open dialogs only accept a file that exists in a folder
// that exists; save dialogs ask before an existing file is replaced, and append the default
// extension to a typed name that has none.
struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // without the dot; empty for none
  std::string initialFileName;   // preselected name (may be a full path); empty for none
  // A file that another program holds open can still be chosen. (Windows' dialogs otherwise
  // warn about it; other toolkits' dialogs never do.)
  bool shareAware = false;
};

// The file-open and file-save dialogs of the windows. Each front-end shows its toolkit's; tests
// answer them.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // Shows the dialog modally: the chosen file's full path, or nullopt when the user cancels.
  virtual std::optional<std::string> Choose(const FileDialogRequest& request) = 0;
};

}  // namespace ostrel
