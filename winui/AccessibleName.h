#pragma once

#include <windows.h>

#include <string>
#include <string_view>

struct IAccPropServices;

namespace ostrel::winui {

// A control's name for screen readers (its MSAA name), given to the control itself. Windows
// names an edit field after the static text that comes before it in the window order, which in
// a dialog is also the tab order; where the tab order puts the field's label elsewhere, the
// field would be named after some other text. This annotates the field's accessible object with
// the name, and takes the annotation back when it goes, while the field still exists. Where the
// system takes no annotations, the field keeps the name the system gives it: nothing else
// depends on it.
class AccessibleName {
 public:
  AccessibleName(HWND control, std::string_view name);  // UTF-8
  ~AccessibleName();
  AccessibleName(const AccessibleName&) = delete;
  AccessibleName& operator=(const AccessibleName&) = delete;

  // Whether the system took the name.
  bool Given() const { return services_ != nullptr; }

 private:
  HWND control_;
  bool comStarted_ = false;
  IAccPropServices* services_ = nullptr;
};

// A label's text as a screen reader says it: without the access key's "&", "&&" as one "&".
std::string TextWithoutAccessKey(std::string_view label);

}  // namespace ostrel::winui
