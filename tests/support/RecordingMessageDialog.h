#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/editor/MessageDialog.h"

namespace ostrel::testing {

// A message dialog that records what it was asked to show and answers from a queue of answers
// set beforehand; with the queue empty it answers Cancel, as Esc would.
class RecordingMessageDialog final : public MessageDialog {
 public:
  struct Shown {
    MsgType type;
    std::string text;
    MsgButtons buttons;
  };

  MsgAnswer Show(MsgType type, const std::string& text, MsgButtons buttons) override {
    shown.push_back({type, text, buttons});
    if (answers.empty()) return MsgAnswer::Cancel;
    const MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // The texts shown so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& s : shown) texts.push_back(s.text);
    return texts;
  }

  std::deque<MsgAnswer> answers;
  std::vector<Shown> shown;
};

}  // namespace ostrel::testing
