#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

namespace ostrel::testing {

// A thread of its own that waits for a dialog of this process with `caption` to appear (the
// real MessageBoxA or file dialog that the test's thread is showing), hands it to `answer`, and
// ends. `answer` looks at the dialog across threads and answers it as a user would. The test
// shows the dialog after starting the thread and joins it once the dialog has returned.
class AnsweringThread {
 public:
  AnsweringThread(std::string caption, std::function<void(HWND dialog)> answer);
  ~AnsweringThread();
  AnsweringThread(const AnsweringThread&) = delete;
  AnsweringThread& operator=(const AnsweringThread&) = delete;

  // Whether the dialog appeared in time.
  bool Found() const { return found_; }

 private:
  bool found_ = false;
  std::thread thread_;
};

struct DialogButton {
  std::string text;
  HWND window;
  bool isDefault;
};

// The push buttons of `dialog` from left to right.
std::vector<DialogButton> ButtonsOf(HWND dialog);

// The icon that `dialog` shows, or nullptr.
HICON IconOf(HWND dialog);

// The text of the first static text of `dialog` that is no icon.
std::string MessageOf(HWND dialog);

}  // namespace ostrel::testing
