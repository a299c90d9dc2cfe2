/*
 * Builds a fresh message box for each call and blocks until it is closed.
 */
#include "ui/QtAboutBox.h"

#include <QIcon>
#include <QMessageBox>

#include "ui/DisplayText.h"

namespace ostrel {

void QtAboutBox::Show(const std::string& caption, const std::string& text) {
  QMessageBox box(parent_.data());
  box.setWindowTitle(DisplayText(caption));
  // Left to detect the format, Qt could render text that looks like HTML as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(DisplayText(text));
  const QIcon icon = parent_ ? parent_->windowIcon() : QIcon();
  if (!icon.isNull()) box.setIconPixmap(icon.pixmap(32, 32));
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace ostrel
