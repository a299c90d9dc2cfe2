#pragma once

#include <string>

#include "core/editor/MessageDialog.h"
#include "core/registry/RegistryAccessor.h"

namespace ostrel {

// The dialog's explanation of the value, two lines.
inline constexpr const char* kProxyExplanation =
    "Enter proxy (example: proxy.example.com:8080).\r"
    "Leave blank to cause ostrel to try to automatically determine it's proxy settings from the "
    "Windows Internet Settings.";

// The rules of the proxy dialog, which edits the product's "proxy" value (empty: detect
// automatically, "noproxy": no proxy, else host:port). The dialog is made once and shown again
// and again; its field is read from the registry only when it is made and otherwise keeps what
// it last held, saved or not. Cancel and Help are the front-end's own: Cancel closes without
// writing, Help runs the main window's MenuProgramHelpClick.
class ProxyEditor {
 public:
  ProxyEditor(RegistryStore& store, MessageDialog& messages);

  // When the dialog is made: the field's first text, the stored value ("" without one).
  std::string FormCreate();

  // "No Proxy": the field's new text. Nothing is saved; the dialog stays open.
  static std::string NoProxyButtonClick();

  // "Save && Close": stores `fieldText`, untrimmed, also when empty. A failed write shows
  // "Error writing to registry:", a CR and its reason. Either way the dialog closes afterwards.
  void SaveCLoseButtonClick(const std::string& fieldText);

 private:
  RegistryStore& store_;
  MessageDialog& messages_;
};

}  // namespace ostrel
