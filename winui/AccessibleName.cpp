/*
 * Names a window through the MSAA annotation service, keeping services_ from constructor to
 * destructor only when the name was taken, and separately strips access-key marks from labels.
 */
#include "winui/AccessibleName.h"

#include <objbase.h>
#include <oleacc.h>

#include "core/text/win/WideText.h"

namespace ostrel::winui {

AccessibleName::AccessibleName(HWND control, std::string_view name) : control_(control) {
  // The annotation service is a COM object of this thread's apartment.
  const HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, from a thread whose COM is already started, is a success too and needs its own
  // CoUninitialize.
  comStarted_ = SUCCEEDED(started);
  if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services_))))
    services_ = nullptr;
  if (services_ != nullptr &&
      FAILED(services_->SetHwndPropStr(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                       PROPID_ACC_NAME, win::WideFromUtf8(name).c_str()))) {
    // With services_ null, Given() is false and the destructor clears nothing.
    services_->Release();
    services_ = nullptr;
  }
}

AccessibleName::~AccessibleName() {
  if (services_ != nullptr) {
    MSAAPROPID property = PROPID_ACC_NAME;
    services_->ClearHwndProps(control_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property,
                              1);
    // The interface must go before COM is closed below.
    services_->Release();
  }
  if (comStarted_) ::CoUninitialize();
}

std::string TextWithoutAccessKey(std::string_view label) {
  std::string text;
  for (std::size_t i = 0; i < label.size(); ++i) {
    // Skips the mark and copies what follows: "&Name" gives "Name", "A&&B" gives "A&B"; a final
    // "&" stays.
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    text += label[i];
  }
  return text;
}

}  // namespace ostrel::winui
