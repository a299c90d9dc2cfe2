#pragma once

class QMenuBar;

namespace ostrel {

// The menu bar's keyboard mode, as F10 gives it on Windows and in other desktop programs: the
// first menu's title highlighted and no menu open, Left and Right move between the titles, Down
// or Enter opens one, Esc leaves and gives the focus back.
//
// Qt's menu bar has that mode but enters it only on a lone Alt key, and only where the style
// allows menus by Alt. AllowMenuBarKeyboardMode gives `bar` a style of its own that allows them
// and draws as the program's style does; EnterMenuBarKeyboardMode then enters the mode by the
// bar's own way, a lone Alt, given to the bar's window.
void AllowMenuBarKeyboardMode(QMenuBar& bar);
void EnterMenuBarKeyboardMode(QMenuBar& bar);

}  // namespace ostrel
