// release_probe.exe: looks at the installed programs from outside, as a user or Explorer would,
// for the Windows release's check (tests/release/check-windows-release.sh).
//   release_probe.exe show TITLE     waits up to 30 s for a visible top-level window of that
//                                    title and prints its class and client size
//   release_probe.exe key-f1 TITLE   gives that window the F1 key (down and up), as the keyboard
//                                    would, through the program's own message loop
//   release_probe.exe close TITLE    closes that window as its close box does and waits up to
//                                    30 s for it to go
//   release_probe.exe version FILE   prints the file's version resource: FileVersion,
//                                    ProductVersion and OriginalFilename, one a line
//   release_probe.exe manifest FILE  prints the file's application manifest (the RT_MANIFEST
//                                    resource that Windows reads when it starts the program)
// Exit status 0 on success, 1 when the window is not there (or does not go) or the file has no
// version, 2 for a usage error.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD kWaitMs = 30000;
constexpr DWORD kStepMs = 100;

HWND FindShownWindow(const std::wstring& title) {
  const HWND window = FindWindowW(nullptr, title.c_str());
  return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

HWND WaitForShownWindow(const std::wstring& title) {
  for (DWORD waited = 0; waited < kWaitMs; waited += kStepMs) {
    if (const HWND window = FindShownWindow(title)) return window;
    Sleep(kStepMs);
  }
  return nullptr;
}

int Show(HWND window) {
  wchar_t class_name[256] = {};
  GetClassNameW(window, class_name, 256);
  RECT client{};
  GetClientRect(window, &client);
  std::wprintf(L"shown: class %ls, client %ldx%ld\n", class_name, client.right, client.bottom);
  return 0;
}

int KeyF1(HWND window) {
  // A key press reaches the window that has the focus; the program's message loop looks at
  // every message for its shortcuts first, whichever of its windows it is for.
  const LPARAM down = 1 | (static_cast<LPARAM>(MapVirtualKeyW(VK_F1, MAPVK_VK_TO_VSC)) << 16);
  const LPARAM up = down | (1L << 30) | (1L << 31);
  if (!PostMessageW(window, WM_KEYDOWN, VK_F1, down) ||
      !PostMessageW(window, WM_KEYUP, VK_F1, up)) {
    std::fprintf(stderr, "cannot post the key: error %lu\n", GetLastError());
    return 1;
  }
  return 0;
}

int Close(HWND window, const std::wstring& title) {
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  for (DWORD waited = 0; waited < kWaitMs; waited += kStepMs) {
    if (FindWindowW(nullptr, title.c_str()) == nullptr) return 0;
    Sleep(kStepMs);
  }
  std::fprintf(stderr, "the window is still there\n");
  return 1;
}

std::wstring VersionString(const void* data, const wchar_t* name) {
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data, path.c_str(), &value, &length) || length == 0) return L"(none)";
  return static_cast<const wchar_t*>(value);
}

int Version(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) {
    std::fwprintf(stderr, L"%ls has no version resource\n", file.c_str());
    return 1;
  }
  std::wstring buffer(size / sizeof(wchar_t) + 1, L'\0');
  if (!GetFileVersionInfoW(file.c_str(), 0, size, buffer.data())) {
    std::fprintf(stderr, "cannot read the version: error %lu\n", GetLastError());
    return 1;
  }
  for (const wchar_t* name : {L"FileVersion", L"ProductVersion", L"OriginalFilename"})
    std::wprintf(L"%ls\n", VersionString(buffer.data(), name).c_str());
  return 0;
}

// The manifest resource is read as Windows reads it, from the file's resources, without running
// the program.
int Manifest(const std::wstring& file) {
  const HMODULE module = LoadLibraryExW(file.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) {
    std::fprintf(stderr, "cannot load the file: error %lu\n", GetLastError());
    return 1;
  }
  int status = 1;
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes != nullptr) {
    std::fwrite(bytes, 1, SizeofResource(module, found), stdout);
    status = 0;
  } else {
    std::fwprintf(stderr, L"%ls has no manifest resource\n", file.c_str());
  }
  FreeLibrary(module);
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: release_probe.exe show|key-f1|close TITLE | version|manifest FILE\n");
    return 2;
  }
  const std::wstring action = argv[1];
  if (action == L"version") return Version(argv[2]);
  if (action == L"manifest") return Manifest(argv[2]);
  const std::wstring title = argv[2];
  const HWND window = WaitForShownWindow(title);
  if (window == nullptr) {
    std::fwprintf(stderr, L"no window \"%ls\" is shown\n", title.c_str());
    return 1;
  }
  if (action == L"show") return Show(window);
  if (action == L"key-f1") return KeyF1(window);
  if (action == L"close") return Close(window, title);
  std::fprintf(stderr, "unknown action\n");
  return 2;
}
