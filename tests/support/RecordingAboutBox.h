#pragma once

#include <string>
#include <vector>

#include "core/editor/AboutBox.h"

namespace ostrel::testing {

// An About box that records what it was asked to show; its one button needs no answer.
class RecordingAboutBox final : public AboutBox {
 public:
  struct Shown {
    std::string caption;
    std::string text;
  };

  void Show(const std::string& caption, const std::string& text) override {
    shown.push_back({caption, text});
  }

  std::vector<Shown> shown;
};

}  // namespace ostrel::testing
