#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/editor/FileDialogs.h"

namespace ostrel::testing {

// File dialogs that record what the window asked for and answer from a queue set beforehand:
// a path is the file the user chose, nullopt is Cancel. With the queue empty they answer
// Cancel.
class ScriptedFileDialogs final : public FileDialogs {
 public:
  std::optional<std::string> Choose(const FileDialogRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<std::optional<std::string>> answers;
  std::vector<FileDialogRequest> requests;
};

}  // namespace ostrel::testing
