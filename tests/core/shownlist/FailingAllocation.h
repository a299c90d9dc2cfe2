#pragma once

namespace ostrel {

// While it lives, the `allocations`th allocation through operator new or of a piece of the
// shown list's memory from now on (counting from 0) throws std::bad_alloc, once; every other
// one succeeds. For the failure paths of code that allocates as it goes.
class FailingAllocation {
 public:
  explicit FailingAllocation(long allocations);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

  // Whether the failure has happened.
  bool Failed() const;
};

}  // namespace ostrel
