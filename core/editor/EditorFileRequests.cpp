/*
 * Fills in the requests for the main window's file dialogs; fields not set here keep the defaults
 * of FileDialogRequest.
 */
#include "core/editor/EditorFileRequests.h"

namespace ostrel {

FileDialogRequest BrowseRequest(const std::string& initialFileName) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = "Select something";
  request.filters = {{"Programs", {"*.exe", "*.com", "*.bat", "*.pif"}}, {"All files", {"*"}}};
  request.initialFileName = initialFileName;
  request.shareAware = true;
  return request;
}

FileDialogRequest RegFileRequest(FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.title =
      kind == FileDialogRequest::Kind::Open ? "Choose File to Open" : "Choose File to Save As";
  request.filters = {{"Registry Files", {"*.reg"}}, {"All Files", {"*"}}};
  // Written without the dot, unlike the filter patterns, and given for opening as well as for
  // saving.
  request.defaultExtension = "reg";
  return request;
}

}  // namespace ostrel
