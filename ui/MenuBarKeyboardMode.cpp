#include "ui/MenuBarKeyboardMode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>

namespace ostrel {

namespace {

// The program's style, with menus reached by Alt.
class AltKeyNavigationStyle : public QProxyStyle {
 public:
  AltKeyNavigationStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void AllowMenuBarKeyboardMode(QMenuBar& bar) {
  // The bar's own style: the other controls keep the program's. It goes with the bar.
  auto* style = new AltKeyNavigationStyle;
  style->setParent(&bar);
  bar.setStyle(style);
}

void EnterMenuBarKeyboardMode(QMenuBar& bar) {
  // The bar watches its window for Alt pressed alone (the shortcut check of Alt with no other
  // key) and enters the mode when Alt is let go. A key event of Alt itself counts Alt among its
  // modifiers when it was not held before: the press comes without it, the release with it.
  QWidget* window = bar.window();
  QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &altDown);
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(window, &altUp);
}

}  // namespace ostrel
