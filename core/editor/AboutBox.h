#pragma once

#include <string>

namespace ostrel {

// A plain modal message box with a caption, a text and one OK button. A line break in `text` is
// a single CR.
class AboutBox {
 public:
  virtual ~AboutBox() = default;
  virtual void Show(const std::string& caption, const std::string& text) = 0;
};

}  // namespace ostrel
