#pragma once

#include <functional>

#include "core/editor/EditorWindow.h"

namespace ostrel::testing {

// The main window as the editor's rules see it in tests: counts what it is asked to do, and runs
// the hooks a test sets when a save starts and ends, so that it can see what happened between.
class RecordingEditorWindow final : public EditorWindow {
 public:
  void CloseWindow() override { ++closeRequests; }
  void ShowProxyDialog() override { ++proxyDialogShows; }
  void SaveStarted() override {
    ++savesStarted;
    if (onSaveStarted) onSaveStarted();
  }
  void SaveEnded() noexcept override {
    ++savesEnded;
    if (onSaveEnded) onSaveEnded();
  }

  int closeRequests = 0;
  int proxyDialogShows = 0;
  int savesStarted = 0;
  int savesEnded = 0;
  std::function<void()> onSaveStarted;
  std::function<void()> onSaveEnded;
};

}  // namespace ostrel::testing
