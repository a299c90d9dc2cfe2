#pragma once

#include <windows.h>

#include "core/editor/DocumentOpener.h"

namespace ostrel::winui {

// Opens a document with the shell's "open" action, its viewer's window maximised and owned by
// the owner window. The shell reports failure with a result of 32 or less.
class WinDocumentOpener final : public DocumentOpener {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }

  bool Open(const std::string& path) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace ostrel::winui
