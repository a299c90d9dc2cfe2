#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

// Names and the values to give them, in order, as SetPairValue takes them (an empty value
// removes, unless added as kept): what ShownList::SetPairValues applies in one pass. Their text
// lies in a few large chunks, so that a million settings cost a few allocations instead of two
// strings each.
class PairSettings {
 public:
  PairSettings() = default;
  PairSettings(std::initializer_list<std::pair<std::string_view, std::string_view>> settings);

  // What an empty value does: removes the first line of the name, as SetPairValue does, or
  // sets that line (or a new one) to "NAME=", as a value the registry holds empty.
  enum class Empty : bool { Removes, Kept };
  void Add(std::string_view name, std::string_view value, Empty empty = Empty::Removes);

  std::size_t Size() const { return settings_.size(); }
  std::string_view Name(std::size_t i) const { return {settings_[i].text, settings_[i].nameSize}; }
  std::string_view Value(std::size_t i) const {
    return {settings_[i].text + settings_[i].nameSize, settings_[i].valueSize};
  }
  // Whether setting `i` removes a line instead of setting one.
  bool Removes(std::size_t i) const {
    return settings_[i].valueSize == 0 && !settings_[i].keepsEmpty;
  }

 private:
  struct Setting {
    const char* text;  // the name, the value right behind it
    std::uint32_t nameSize;
    std::uint32_t valueSize;
    bool keepsEmpty;
  };

  // Room for `size` bytes that stays where it is.
  char* Room(std::size_t size);

  std::vector<Setting> settings_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* free_ = nullptr;  // in the last chunk
  std::size_t left_ = 0;
};

}  // namespace ostrel
