#pragma once

class QWidget;

namespace ostrel {

// Moves the top-level `window` so that its frame sits in the middle of the usable area of its
// screen (the primary screen when it has none yet).
void CentreOnScreen(QWidget& window);

}  // namespace ostrel
