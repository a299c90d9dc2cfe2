/*
 * Runs the Windows open and save dialogs for a request and returns the chosen path as UTF-8, or
 * nothing on cancel. Choose converts the request's texts once, the filter through
 * FileFilterString, and takes the dialog's flags from FileDialogFlags. A refused start name is
 * retried without it; other failures are thrown.
 */
#include "winui/WinFileDialogs.h"

#include <commdlg.h>

#include <stdexcept>
#include <vector>

#include "core/text/win/WideText.h"

namespace ostrel::winui {
namespace {

// Room for the chosen file's full path; the longest path Windows handles.
constexpr std::size_t kPathRoom = 32768;

}  // namespace

std::string FileFilterString(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& filter : filters) {
    // A caption "Text" with the patterns "*.txt" and "*" becomes "Text", a zero byte, "*.txt;*.*"
    // and another zero byte.
    text += filter.caption;
    text.push_back('\0');
    for (std::size_t i = 0; i < filter.patterns.size(); ++i) {
      if (i > 0) text.push_back(';');
      text += filter.patterns[i] == "*" ? std::string("*.*") : filter.patterns[i];
    }
    text.push_back('\0');
  }
  text.push_back('\0');
  return text;
}

DWORD FileDialogFlags(const FileDialogRequest& request) {
  DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
  if (request.kind == FileDialogRequest::Kind::Open)
    flags |= OFN_FILEMUSTEXIST;
  else
    flags |= OFN_OVERWRITEPROMPT;
  if (request.shareAware) flags |= OFN_SHAREAWARE;
  return flags;
}

std::optional<std::string> WinFileDialogs::Choose(const FileDialogRequest& request) {
  // The dialog structure only points to these strings, so they must outlive each call.
  const std::wstring filter = win::WideFromUtf8(FileFilterString(request.filters));
  const std::wstring title = win::WideFromUtf8(request.title);
  const std::wstring extension = win::WideFromUtf8(request.defaultExtension);
  std::wstring initial = win::WideFromUtf8(request.initialFileName);
  for (;;) {
    // Every try starts from a zeroed buffer; copying at most kPathRoom - 1 characters keeps the
    // last one zero, so a cut start name is still terminated.
    std::vector<wchar_t> file(kPathRoom, L'\0');
    initial.copy(file.data(), std::min(initial.size(), kPathRoom - 1));
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = FileDialogFlags(request);
    const BOOL chosen = request.kind == FileDialogRequest::Kind::Open ? ::GetOpenFileNameW(&dialog)
                                                                      : ::GetSaveFileNameW(&dialog);
    if (chosen) return win::Utf8FromWide(file.data());
    const DWORD error = ::CommDlgExtendedError();
    if (error == 0) return std::nullopt;  // cancelled
    // A start name that is no file name (a Value field holding anything) opens the dialog
    // without one instead of not at all.
    if (error == FNERR_INVALIDFILENAME && !initial.empty()) {
      // With the name now empty, the same error would be thrown next time, so this retries at most
      // once.
      initial.clear();
      continue;
    }
    throw std::runtime_error("The file dialog could not be shown (error " + std::to_string(error) +
                             ")");
  }
}

}  // namespace ostrel::winui
