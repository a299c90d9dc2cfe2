#pragma once

#include <windows.h>

#include <string>
#include <string_view>

struct IAccPropServices;

namespace ostrel::winui {

// A control's name for screen readers (MSAA, and UI Automation through it), given to the
// control itself. Windows names an edit field after the label that comes right before it in the
// window order, which is also the tab order; where the tab order puts the label elsewhere, the
// field would go unnamed. This annotates the field's accessible object with the name for as long
// as the object lives, and takes the annotation back when it goes, while the field still exists.
// Where the system cannot annotate, the field keeps the name Windows gives it: nothing else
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
