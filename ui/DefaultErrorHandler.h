#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>

#include "core/editor/ErrorHandler.h"

namespace ostrel {

// The program's handler of failures that no handler of their own catches: a modal box captioned
// "OstrelAdmin" with an error icon, the failure's text (DefaultErrorText) and an OK button;
// then back to the event loop.
class DefaultErrorHandler final : public ErrorHandler {
 public:
  explicit DefaultErrorHandler(QWidget* parent = nullptr) : parent_(parent) {}

  void HandleException(const std::exception& failure) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace ostrel
