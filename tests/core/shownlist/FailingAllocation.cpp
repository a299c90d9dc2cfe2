#include "tests/core/shownlist/FailingAllocation.h"

#include <cstdlib>
#include <new>

#include "core/shownlist/ShownListMemory.h"

namespace {

// Allocations left before the one that fails; negative for none.
thread_local long allocationsLeft = -1;
thread_local bool failed = false;

void CountAllocation() {
  if (allocationsLeft >= 0 && allocationsLeft-- == 0) {
    failed = true;
    throw std::bad_alloc();
  }
}

}  // namespace

// The program's operator new: malloc, failing where a FailingAllocation asks for it.
void* operator new(std::size_t size) {
  CountAllocation();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace ostrel {

FailingAllocation::FailingAllocation(long allocations) {
  allocationsLeft = allocations;
  failed = false;
  shown_list::SetPieceCheck(CountAllocation);
}

FailingAllocation::~FailingAllocation() {
  shown_list::SetPieceCheck(nullptr);
  allocationsLeft = -1;
}

bool FailingAllocation::Failed() const { return failed; }

}  // namespace ostrel
