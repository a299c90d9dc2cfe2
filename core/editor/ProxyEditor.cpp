/*
 * Carries the proxy text between the dialog's field and the registry, keeping no copy of its own.
 */
#include "core/editor/ProxyEditor.h"

#include <exception>

#include "core/registry/ProxySetting.h"
#include "core/registry/RegistryList.h"

namespace ostrel {

ProxyEditor::ProxyEditor(RegistryStore& store, MessageDialog& messages)
    : store_(store), messages_(messages) {}

std::string ProxyEditor::FormCreate() { return ReadProxySetting(store_); }

std::string ProxyEditor::NoProxyButtonClick() { return "noproxy"; }

void ProxyEditor::SaveCLoseButtonClick(const std::string& fieldText) {
  try {
    WriteProxySetting(store_, fieldText);
  } catch (const std::exception& failure) {
    // The failure ends here, so the caller learns of it only through the message and can close the
    // dialog either way.
    messages_.Show(MsgType::Error, std::string(kRegistryWriteFailedText) + failure.what(),
                   MsgButtons::OkCancel);
  }
}

}  // namespace ostrel
