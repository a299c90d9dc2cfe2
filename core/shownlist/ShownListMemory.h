#pragma once

// The memory of the shown list's blocks and name index. Internal to core/shownlist/.

#include <cstddef>
#include <new>

namespace ostrel::shown_list {

// Pieces of memory up to kLargestPiece bytes, aligned to 16 bytes, carved out of large chunks
// that the system may back with large pages (on Linux, where it gives them on request), so
// that the blocks of a million lines take a few dozen entries of the processor's page table
// cache instead of thousands. Each size, in steps of 16 bytes, keeps the pieces given back for the next
// piece of that size, so edits and merges reuse memory; when every piece is back, the chunks
// are carved anew from their start. Chunks stay with the process for later lists. Pieces of a
// chunk or more (the arrays of the name index) are large pages of their own, given back to
// the system with the piece; those in between come from the ordinary allocator. Safe to use
// from several threads.
constexpr std::size_t kLargestPiece = 4096;

// Throws std::bad_alloc when the system has no memory to give.
void* TakePiece(std::size_t bytes);

// `bytes` as given to the TakePiece that returned `piece`.
void GivePiece(void* piece, std::size_t bytes) noexcept;

// For tests of what a failure leaves: when set, called before a piece is taken from the chunks
// or the system (those in between are the ordinary allocator's); what it throws is the
// failure of that piece.
using PieceCheck = void (*)();
void SetPieceCheck(PieceCheck check) noexcept;

// The same memory for containers.
template <typename T>
struct PieceAllocator {
  using value_type = T;

  PieceAllocator() = default;
  template <typename U>
  PieceAllocator(const PieceAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(TakePiece(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { GivePiece(p, n * sizeof(T)); }

  template <typename U>
  bool operator==(const PieceAllocator<U>&) const {
    return true;
  }
};

}  // namespace ostrel::shown_list
