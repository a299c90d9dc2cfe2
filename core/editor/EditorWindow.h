#pragma once

namespace ostrel {

// What the editor's rules ask of the main window that shows them; each front-end implements it
// over its own toolkit.
class EditorWindow {
 public:
  virtual ~EditorWindow() = default;

  // Closes the main window. Closing goes through MainEditor::FormClose, which may keep it open.
  virtual void CloseWindow() = 0;

  // Shows the proxy dialog modally and returns once it has closed.
  virtual void ShowProxyDialog() = 0;

  // A save to the registry is about to block the window: "Save to Registry" reads "Saving ..."
  // and cannot be pressed, painted at once since no event is processed until the save returns.
  virtual void SaveStarted() = 0;
  // The save has returned, on every path: the button's caption and state as before.
  virtual void SaveEnded() noexcept = 0;
};

}  // namespace ostrel
