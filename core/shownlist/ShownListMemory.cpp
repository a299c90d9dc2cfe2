#include "core/shownlist/ShownListMemory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_POISON_PIECES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_POISON_PIECES 1
#endif
#endif
#if defined(OSTREL_POISON_PIECES)
#include <sanitizer/asan_interface.h>
#endif

namespace ostrel::shown_list {

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;  // one large page

// Memory outside the pieces handed out stays unreadable under the address sanitizer, so that
// a use after GivePiece or past a piece's end is caught as with the ordinary allocator.
void Hide([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(OSTREL_POISON_PIECES)
  ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}

void Show([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(OSTREL_POISON_PIECES)
  ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

// At least `bytes`, from the system, beginning at a large page's boundary on Linux so that
// all of it can be large pages; `bytes` a multiple of kChunkBytes.
char* MapLarge(std::size_t bytes) {
#if defined(__linux__)
  void* const mapped = mmap(nullptr, bytes + kChunkBytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(kChunkBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + bytes), start + kChunkBytes - aligned);
  char* const memory = reinterpret_cast<char*>(aligned);
  // A hint: where the system gives no large pages, this is ordinary memory.
  madvise(memory, bytes, MADV_HUGEPAGE);
  return memory;
#else
  return static_cast<char*>(::operator new(bytes));
#endif
}

void UnmapLarge(void* memory, [[maybe_unused]] std::size_t bytes) noexcept {
#if defined(__linux__)
  munmap(memory, bytes);
#else
  ::operator delete(memory);
#endif
}

std::size_t LargeSize(std::size_t bytes) {
  return (bytes + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
}

struct FreePiece {
  FreePiece* next;
};

class Pieces {
 public:
  void* Take(std::size_t bytes) {
    const std::size_t size = SizeOf(bytes);
    const std::lock_guard lock(mutex_);
    FreePiece*& head = free_[size / kStep];
    void* piece;
    if (head != nullptr) {
      piece = head;
      Show(piece, sizeof(FreePiece));
      head = head->next;
    } else {
      if (static_cast<std::size_t>(end_ - next_) < size) NextChunk();
      piece = next_;
      next_ += size;
    }
    ++taken_;
    Show(piece, bytes);
    return piece;
  }

  void Give(void* piece, std::size_t bytes) noexcept {
    const std::size_t size = SizeOf(bytes);
    const std::lock_guard lock(mutex_);
    Hide(piece, size);
    if (--taken_ == 0) {
      StartOver();
      return;
    }
    FreePiece*& head = free_[size / kStep];
    Show(piece, sizeof(FreePiece));
    static_cast<FreePiece*>(piece)->next = head;
    Hide(piece, sizeof(FreePiece));
    head = static_cast<FreePiece*>(piece);
  }

 private:
  static std::size_t SizeOf(std::size_t bytes) {
    return bytes == 0 ? kStep : (bytes + kStep - 1) / kStep * kStep;
  }

  // The rest of the current chunk (less than a piece) is left unused.
  void NextChunk() {
    if (used_ == chunks_.size()) {
      chunks_.reserve(chunks_.size() + 1);
      char* const chunk = MapLarge(kChunkBytes);
      Hide(chunk, kChunkBytes);
      chunks_.push_back(chunk);
    }
    next_ = chunks_[used_++];
    end_ = next_ + kChunkBytes;
  }

  // No piece is out: the chunks are carved again from the first, in order.
  void StartOver() {
    free_.fill(nullptr);
    used_ = 0;
    next_ = nullptr;
    end_ = nullptr;
  }

  std::mutex mutex_;
  std::array<FreePiece*, kLargestPiece / kStep + 1> free_{};
  std::vector<char*> chunks_;
  std::size_t used_ = 0;  // chunks carved so far
  char* next_ = nullptr;  // the uncarved rest of the last of them
  char* end_ = nullptr;
  std::size_t taken_ = 0;
};

// Never destroyed, so that lists which outlive it at the process's end can still give back.
Pieces& ThePieces() {
  static Pieces* const pieces = new Pieces;
  return *pieces;
}

std::atomic<PieceCheck> pieceCheck{nullptr};

}  // namespace

void SetPieceCheck(PieceCheck check) noexcept { pieceCheck.store(check); }

void* TakePiece(std::size_t bytes) {
  if (bytes > kLargestPiece && bytes < kChunkBytes) return ::operator new(bytes);
  if (const PieceCheck check = pieceCheck.load(std::memory_order_relaxed)) check();
  if (bytes >= kChunkBytes) return MapLarge(LargeSize(bytes));
  return ThePieces().Take(bytes);
}

void GivePiece(void* piece, std::size_t bytes) noexcept {
  if (bytes >= kChunkBytes) {
    UnmapLarge(piece, LargeSize(bytes));
  } else if (bytes > kLargestPiece) {
    ::operator delete(piece);
  } else {
    ThePieces().Give(piece, bytes);
  }
}

}  // namespace ostrel::shown_list
