#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ostrel::winui {

// A form of the resource scripts (a DIALOGEX template) read as the pixel layout it describes:
// the window's place and client size, its font's face and character height, and each control's
// rectangle in the client area. The dialog manager would read the same numbers as dialog
// units, which depend on the font and cannot give the pixels a form is drawn in.
struct PixelLayout {
  struct Control {
    int id = 0;
    RECT rect{};  // in the client area
  };
  POINT place{};  // of the window on the screen
  SIZE client{};
  std::string fontFace;  // the program's UTF-8 text
  int fontHeight = 0;    // character height in pixels
  std::vector<Control> controls;
};

// The layout of the form `templateId` in `module`, scaled from 96 dots per inch to the
// screen's. Throws std::runtime_error when the form is missing or malformed.
PixelLayout LoadPixelLayout(HINSTANCE module, int templateId);

// Puts `window` and its controls where `layout` says: the controls at their rectangles, the
// window's client area at the layout's size (the menu bar and frame around it), and, with
// `place`, the window at the layout's place. Every control gets `font`.
void ApplyPixelLayout(HWND window, const PixelLayout& layout, HFONT font, bool place);

}  // namespace ostrel::winui
