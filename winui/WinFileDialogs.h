#pragma once

#include <windows.h>

#include <string>

#include "core/editor/FileDialogs.h"

namespace ostrel::winui {

// The filter string of GetOpenFileNameW and GetSaveFileNameW for `filters`: each choice's
// caption and its patterns (joined by ";"; "*" lists everything as "*.*"), every part ending
// in a zero byte, and one more zero byte at the end.
std::string FileFilterString(const std::vector<FileFilter>& filters);

// The OFN_ flags of a request: an open dialog takes only an existing file in an existing folder,
// a save dialog asks before replacing an existing file; neither shows a read-only check box,
// both can be resized, and a share-aware one takes a file that another program holds open.
DWORD FileDialogFlags(const FileDialogRequest& request);

// The file dialogs as Windows shows them: GetOpenFileNameW and GetSaveFileNameW, modal to the
// owner window.
class WinFileDialogs final : public FileDialogs {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  std::optional<std::string> Choose(const FileDialogRequest& request) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace ostrel::winui
