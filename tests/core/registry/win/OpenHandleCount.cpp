/*
 * Counts this process's handles by taking a snapshot of the whole system's handle list, through a
 * function looked up in ntdll at run time, and matching each entry's owner against the current
 * process id; a missing module or function, or an error status from the query, gives -1 instead of
 * a count.
 */
#include "tests/core/registry/win/OpenHandleCount.h"

#include <windows.h>

#include <vector>

namespace ostrel::testing {

namespace {

// One entry of the system's handle list (NtQuerySystemInformation, class 16), laid out as the
// system lays it out.
struct HandleEntry {
  ULONG ownerProcessId;
  UCHAR objectType;
  UCHAR flags;
  USHORT handleValue;
  PVOID object;
  ACCESS_MASK access;
};

struct HandleList {
  // How many entries really follow; the one-element array below only marks where they start.
  ULONG count;
  HandleEntry entries[1];
};

constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

using QuerySystemInformation = LONG(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

}  // namespace

int OpenHandleCount() {
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  if (ntdll == nullptr) return -1;
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  std::vector<unsigned char> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    const LONG status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    // The buffer doubles from 1 MiB while the list does not fit. At 256 MiB (1 << 28) it stops
    // growing, and a further mismatch returns -1 below.
    if (status == kInfoLengthMismatch && buffer.size() < (1u << 28)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
  const DWORD self = ::GetCurrentProcessId();
  int count = 0;
  for (ULONG i = 0; i < list->count; ++i) {
    if (list->entries[i].ownerProcessId == self) ++count;
  }
  return count;
}

}  // namespace ostrel::testing
