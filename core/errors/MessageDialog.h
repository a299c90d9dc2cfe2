#pragma once

#include <string>

#include "core/errors/FailureReason.h"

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

  // Shows `text` for a failure whose cause is known: `reason` is the failure's own message.
  // The window shows `text` as it stands, then a CR and the reason; a console may lay the reason
  // out in its own way.
  virtual MsgAnswer ShowFailure(MsgType type, const std::string& text, MsgButtons buttons,
                                const std::string& reason) {
    return Show(type, WithReason(text, reason), buttons);
  }
};

}  // namespace ostrel
