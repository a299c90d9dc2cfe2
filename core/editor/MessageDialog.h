#pragma once

#include <string>

namespace ostrel {

// The kind of a message; it sets the dialog's caption and icon ("Warning", "Error", "Confirm").
enum class MsgType { Warning, Error, Confirm };

// The button sets in use: "OK", "Cancel"; or "&Yes", "&No", "Cancel".
enum class MsgButtons { OkCancel, YesNoCancel };

enum class MsgAnswer { Ok, Cancel, Yes, No };

// A modal message box with a type, a text and a set of buttons, returning the button pressed.
// A line break inside `text` is a single carriage return. The windows implement it; tests
// answer it.
class MessageDialog {
 public:
  virtual ~MessageDialog() = default;
  virtual MsgAnswer Show(MsgType type, const std::string& text, MsgButtons buttons) = 0;
};

}  // namespace ostrel
