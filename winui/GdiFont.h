#pragma once

#include <windows.h>

#include <string>

#include "core/text/win/WideText.h"

namespace ostrel::winui {

// A font made for the windows, deleted exactly once when the object goes.
class GdiFont {
 public:
  // "MS Sans Serif" with a character height of `height` pixels, and so on.
  GdiFont(const std::string& face, int height)
      : font_(::CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, win::WideFromUtf8(face).c_str())) {}
  ~GdiFont() {
    if (font_ != nullptr) ::DeleteObject(font_);
  }
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  HFONT Get() const { return font_; }

 private:
  HFONT font_;
};

}  // namespace ostrel::winui
