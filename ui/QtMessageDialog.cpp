/*
 * Maps a message type and button set to a caption, a standard icon and labelled answers, then runs
 * a MessageBoxWindow made from them and returns its answer.
 */
#include "ui/QtMessageDialog.h"

#include <QStyle>

#include <vector>

#include "ui/DisplayText.h"
#include "ui/MessageBoxWindow.h"

namespace ostrel {
namespace {

QString Caption(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QStringLiteral("Warning");
    case MsgType::Error: return QStringLiteral("Error");
    case MsgType::Confirm: return QStringLiteral("Confirm");
  }
  // A value outside the cases above gets an empty caption; Icon and Choices likewise fall back to
  // the information icon and a lone OK.
  return QString();
}

QStyle::StandardPixmap Icon(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QStyle::SP_MessageBoxWarning;
    case MsgType::Error: return QStyle::SP_MessageBoxCritical;
    case MsgType::Confirm: return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

// The ampersands mark keyboard mnemonics. Each label travels with its answer, so the order can
// change without changing what a button means.
std::vector<MessageChoice> Choices(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel:
      return {{QStringLiteral("OK"), MsgAnswer::Ok}, {QStringLiteral("Cancel"), MsgAnswer::Cancel}};
    case MsgButtons::YesNoCancel:
      return {{QStringLiteral("&Yes"), MsgAnswer::Yes},
              {QStringLiteral("&No"), MsgAnswer::No},
              {QStringLiteral("Cancel"), MsgAnswer::Cancel}};
  }
  return {{QStringLiteral("OK"), MsgAnswer::Ok}};
}

}  // namespace

MsgAnswer QtMessageDialog::Show(MsgType type, const std::string& text, MsgButtons buttons) {
  MessageBoxWindow box(Caption(type), Icon(type), DisplayText(text), Choices(buttons),
                       MsgAnswer::Cancel, parent_.data());
  return box.Run();
}

}  // namespace ostrel
