#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <string>
#include <string_view>

#include "ui/ErrorHandler.h"

namespace ostrel {

// The text the default handler shows for `message`: the message itself, with a "." appended
// when its last character has a higher code (as an unsigned byte) than ".".
std::string DefaultErrorText(std::string_view message);

// The program's handler of failures that no handler of their own catches: a modal box captioned
// "OstrelAdmin" with an error icon, the failure's text and an OK button; then back to the
// event loop.
class DefaultErrorHandler final : public ErrorHandler {
 public:
  explicit DefaultErrorHandler(QWidget* parent = nullptr) : parent_(parent) {}

  void HandleException(const std::exception& failure) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ostrel
