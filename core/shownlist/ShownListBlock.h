#pragma once

// A block of the shown list: slots in shown order. Internal to core/shownlist/.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/shownlist/ShownListMemory.h"
#include "core/shownlist/ShownListSlots.h"

namespace ostrel::shown_list {

// The slots of a block, with the interface of a vector, in memory of one size for every block:
// room for the most lines a block holds before it is split, taken when the block first gets
// room, so that an insertion never moves the block, and a block given back serves the next.
class Block {
 public:
  static constexpr std::size_t kCapacity = kBlockMax + 1;

  using value_type = Slot;
  using iterator = Slot*;
  using const_iterator = const Slot*;

  Block() = default;
  Block(Block&& other) noexcept
      : slots_(std::exchange(other.slots_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  Block& operator=(Block&& other) noexcept {
    if (this != &other) {
      Release();
      slots_ = std::exchange(other.slots_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~Block() { Release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return slots_ == nullptr ? 0 : kCapacity; }

  // Takes the block's memory, when it has none yet; may throw std::bad_alloc.
  void reserve(std::size_t slots) {
    if (slots > kCapacity) throw std::length_error("ShownList: block too big");
    if (slots_ == nullptr && slots > 0) {
      slots_ = static_cast<Slot*>(TakePiece(kCapacity * sizeof(Slot)));
    }
  }

  Slot* data() { return slots_; }
  const Slot* data() const { return slots_; }
  Slot* begin() { return slots_; }
  Slot* end() { return slots_ + size_; }
  const Slot* begin() const { return slots_; }
  const Slot* end() const { return slots_ + size_; }
  Slot& operator[](std::size_t i) { return slots_[i]; }
  const Slot& operator[](std::size_t i) const { return slots_[i]; }
  Slot& back() { return slots_[size_ - 1]; }
  const Slot& back() const { return slots_[size_ - 1]; }

  void push_back(Slot&& slot) { insert(end(), std::move(slot)); }

  Slot* insert(Slot* at, Slot&& slot) {
    const std::size_t offset = Open(at, 1);
    slots_[offset] = std::move(slot);
    return slots_ + offset;
  }

  // The slots of [first, last), all of another block.
  template <typename Iterator>
  Slot* insert(Slot* at, Iterator first, Iterator last) {
    const std::size_t offset = Open(at, static_cast<std::size_t>(std::distance(first, last)));
    std::copy(first, last, slots_ + offset);
    return slots_ + offset;
  }

  void erase(Slot* at) { erase(at, at + 1); }
  void erase(Slot* first, Slot* last) {
    Slot* const newEnd = std::move(last, end(), first);
    Shrink(static_cast<std::size_t>(newEnd - slots_));
  }

  void resize(std::size_t size) {
    if (size < size_) {
      Shrink(size);
    } else {
      Open(end(), size - size_);
    }
  }

  template <typename Iterator>
  void assign(Iterator first, Iterator last) {
    clear();
    insert(begin(), first, last);
  }

  void clear() { Shrink(0); }

 private:
  // Makes `count` new slots at `at`, those after it moving up; returns the offset of `at`.
  std::size_t Open(Slot* at, std::size_t count) {
    const auto offset = static_cast<std::size_t>(at - slots_);
    if (size_ + count > kCapacity) throw std::length_error("ShownList: block too big");
    reserve(size_ + count);
    for (std::size_t i = 0; i < count; ++i) new (slots_ + size_ + i) Slot();
    std::move_backward(slots_ + offset, slots_ + size_, slots_ + size_ + count);
    size_ += count;
    return offset;
  }

  void Shrink(std::size_t size) {
    for (std::size_t i = size; i < size_; ++i) slots_[i].~Slot();
    size_ = size;
  }

  void Release() {
    if (slots_ == nullptr) return;
    clear();
    GivePiece(slots_, kCapacity * sizeof(Slot));
    slots_ = nullptr;
  }

  Slot* slots_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace ostrel::shown_list
