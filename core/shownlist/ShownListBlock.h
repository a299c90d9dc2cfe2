#pragma once

// A block of the shown list: slots in shown order. Internal to core/shownlist/.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/shownlist/ShownListMemory.h"
#include "core/shownlist/ShownListSlots.h"

namespace ostrel::shown_list {

// The slots of a block, with the interface of a vector, in memory of two sizes: room for the
// lines of a filled block and a quarter more, so that the first few lines added to a block do
// not move it, then for the most a block holds before it is split; blocks given back serve the
// next ones.
class Block {
 public:
  static constexpr std::size_t kFilledCapacity = kBlockFill + kBlockFill / 4;
  static constexpr std::size_t kCapacity = kBlockMax + 1;

  using value_type = Slot;
  using iterator = Slot*;
  using const_iterator = const Slot*;

  Block() = default;
  Block(Block&& other) noexcept
      : slots_(std::exchange(other.slots_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        capacity_(std::exchange(other.capacity_, 0)) {}
  Block& operator=(Block&& other) noexcept {
    if (this != &other) {
      Release();
      slots_ = std::exchange(other.slots_, nullptr);
      size_ = std::exchange(other.size_, 0);
      capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
  }
  ~Block() { Release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }

  // Room for `slots` slots, moving the block when it has less; may throw std::bad_alloc.
  void reserve(std::size_t slots) {
    if (slots <= capacity_) return;
    if (slots > kCapacity) throw std::length_error("ShownList: block too big");
    const std::size_t capacity = slots <= kFilledCapacity ? kFilledCapacity : kCapacity;
    auto* const moved = static_cast<Slot*>(TakePiece(capacity * sizeof(Slot)));
    for (std::size_t i = 0; i < size_; ++i) new (moved + i) Slot(std::move(slots_[i]));
    const std::size_t size = size_;
    Release();
    slots_ = moved;
    size_ = static_cast<std::uint32_t>(size);
    capacity_ = static_cast<std::uint32_t>(capacity);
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
    reserve(size_ + count);
    for (std::size_t i = 0; i < count; ++i) new (slots_ + size_ + i) Slot();
    std::move_backward(slots_ + offset, slots_ + size_, slots_ + size_ + count);
    size_ += static_cast<std::uint32_t>(count);
    return offset;
  }

  void Shrink(std::size_t size) {
    for (std::size_t i = size; i < size_; ++i) slots_[i].~Slot();
    size_ = static_cast<std::uint32_t>(size);
  }

  void Release() {
    if (slots_ == nullptr) return;
    clear();
    GivePiece(slots_, capacity_ * sizeof(Slot));
    slots_ = nullptr;
    capacity_ = 0;
  }

  Slot* slots_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace ostrel::shown_list
