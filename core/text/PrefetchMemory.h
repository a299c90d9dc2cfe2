#pragma once

namespace ostrel {

// Asks the processor to fetch the memory at `address` ahead of its use, so that walks of memory
// in no particular order wait for several fetches at once instead of one after another.
inline void PrefetchMemory(const void* address) {
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
  // Not __builtin_prefetch: the compiler drops that where it sees the same memory read later,
  // even when the prefetch is what lets the reads in between overlap with the wait.
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

}  // namespace ostrel
