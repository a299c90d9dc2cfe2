// Times the Windows program's main window under Wine, each figure beside its floor measured in
// the same run:
//   - start-up to the window shown (made, loaded, shown, painted) with an empty registry and with
//     100,000 applications, against a bare Win32 window holding a one-line list box, and against
//     the core's own part of the start (ReadRegistryList of both data sets, the applications
//     sorted into a ShownList), which the window adds to;
//   - a tab switch there and back, and scrolling the list to its end, at 1,000 and at 1,000,000
//     lines, against the core's own copying of the lines for the switch (ShownList::Lines and
//     Assign) and against the same scroll in the bare window's list;
//   - type-ahead: a name of eight letters typed in the list at 1,000 and at 1,000,000 lines,
//     against the same keys in the bare window's list and against each other.
// Prints the fastest of a few rounds of each. Needs a display (run it under xvfb-run); works in
// a key of its own below HKEY_LOCAL_MACHINE\SOFTWARE that it removes afterwards.
//
//   win_window_bench.exe [rounds]
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/editor/AboutBox.h"
#include "core/editor/DocumentOpener.h"
#include "core/editor/ErrorHandler.h"
#include "core/editor/FileDialogs.h"
#include "core/editor/MainEditor.h"
#include "core/editor/MessageDialog.h"
#include "core/editor/ProgramFolder.h"
#include "core/editor/RegistryListMessages.h"
#include "core/registry/win/WinRegistryStore.h"
#include "winui/Main.h"
#include "winui/MessageLoop.h"
#include "winui/ProgramWindows.h"
#include "winui/ResourceIds.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBenchKey = "SOFTWARE\\OstrelAdminWindowBench";

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The fastest of `rounds` runs of `work`, in milliseconds; `prepare` runs untimed before each.
double Fastest(int rounds, const std::function<void()>& prepare,
               const std::function<void()>& work) {
  double best = 1e300;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    const Clock::time_point start = Clock::now();
    work();
    best = std::min(best, Milliseconds(Clock::now() - start));
  }
  return best;
}

// Delivers what waits in the queue, painting included.
void Settle(HWND window, HACCEL shortcuts) {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    ostrel::winui::DeliverMessage(message, window, shortcuts);
}

void ShowAndPaint(HWND window, HACCEL shortcuts = nullptr) {
  ::ShowWindow(window, SW_SHOW);
  ::UpdateWindow(window);
  Settle(window, shortcuts);
}

class QuietDialogs final : public ostrel::MessageDialog,
                           public ostrel::ErrorHandler,
                           public ostrel::FileDialogs,
                           public ostrel::AboutBox,
                           public ostrel::DocumentOpener,
                           public ostrel::ProgramFolder {
 public:
  ostrel::MsgAnswer Show(ostrel::MsgType, const std::string& text, ostrel::MsgButtons) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return ostrel::MsgAnswer::Yes;
  }
  void HandleException(const std::exception& failure) override {
    std::fprintf(stderr, "failure: %s\n", failure.what());
  }
  std::optional<std::string> Choose(const ostrel::FileDialogRequest&) override {
    return std::nullopt;
  }
  void Show(const std::string&, const std::string&) override {}
  bool Open(const std::string&) override { return false; }
  std::string Path() const override { return "C:\\"; }
};

void RemoveBenchKey() {
  HKEY software = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                      &software) != ERROR_SUCCESS)
    return;
  ::RegDeleteTreeA(software, "OstrelAdminWindowBench");
  ::RegDeleteKeyA(software, "OstrelAdminWindowBench");
  ::RegCloseKey(software);
}

// Writes `count` applications straight into the registry (untimed).
void SeedApplications(int count) {
  RemoveBenchKey();
  const std::string path = std::string(kBenchKey) + "\\SOFTWARE\\Vantrel\\ostrel\\applications";
  HKEY key = nullptr;
  ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                    KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr);
  for (int i = 0; i < count; ++i) {
    const std::string name = "PROGRAM" + std::to_string(i);
    const std::string value = "C:\\PROGRAM FILES\\VENDOR\\PROGRAM" + std::to_string(i) + ".EXE";
    ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
  }
  ::RegCloseKey(key);
}

ostrel::StringList MakeLines(int count) {
  ostrel::StringList lines;
  lines.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    lines.push_back("PROGRAM" + std::to_string(i) + "=C:\\PROGRAM FILES\\VENDOR\\PROGRAM" +
                    std::to_string(i) + ".EXE");
  return lines;
}

// The floor: a plain window (the W functions, as the program's) with a list box of one line.
struct BareWindow {
  BareWindow() {
    window =
        ::CreateWindowExW(0, L"#32770", L"Bare", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 232, 276,
                          560, 420, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    list = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"ListBox", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 7, 26, 540, 264,
                             window, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(list, LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(L"PROGRAM0=C:\\PROGRAM FILES\\VENDOR\\PROGRAM0.EXE"));
  }
  ~BareWindow() { ::DestroyWindow(window); }
  HWND window;
  HWND list;
};

struct ProgramWindow {
  explicit ProgramWindow(ostrel::RegistryStore& store, QuietDialogs& dialogs)
      : form(::GetModuleHandleA(nullptr),
             ostrel::MainEditorServices{store, dialogs, dialogs, dialogs, dialogs, dialogs, dialogs,
                                        std::chrono::milliseconds(0)}) {}
  ostrel::winui::TMainForm form;
};

void ClickTab(HWND main, int index) {
  HWND tabs = ::GetDlgItem(main, IDC_TABCONTROL);
  RECT tab{};
  ::SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
  const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  ::SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageA(tabs, WM_LBUTTONUP, 0, at);
}

// Back to the first line, selected and painted (untimed, before each scroll): in the bare
// window's list box or the program's list view.
void ScrollToTop(HWND window, HWND list, HACCEL shortcuts) {
  wchar_t name[32] = {};
  ::GetClassNameW(list, name, 32);
  if (std::wstring(name) == L"SysListView32") {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    ::SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
  } else {
    ::SendMessageW(list, LB_SETTOPINDEX, 0, 0);
    ::SendMessageW(list, LB_SETCURSEL, 0, 0);
  }
  ::UpdateWindow(list);
  Settle(window, shortcuts);
}

// Types `keys` into `list` in quick succession, through the message loop, and paints it.
void TypeInto(HWND window, HWND list, HACCEL shortcuts, const wchar_t* keys) {
  ::SetFocus(list);
  for (const wchar_t* k = keys; *k != 0; ++k) ::PostMessageW(list, WM_CHAR, *k, 1);
  Settle(window, shortcuts);
  ::UpdateWindow(list);
}

// Scrolls `list` to its last line with the End key, through the message loop, and paints it.
void PressEnd(HWND window, HWND list, HACCEL shortcuts) {
  ::SetFocus(list);
  ::PostMessageA(list, WM_KEYDOWN, VK_END, 1);
  Settle(window, shortcuts);
  ::UpdateWindow(list);
}

void Row(const char* what, double ms, double floorMs, const char* floorName) {
  std::printf("%-44s %10.2f ms   floor %-28s %9.2f ms   ratio %8.2f\n", what, ms, floorName,
              floorMs, ms / floorMs);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  ostrel::winui::InitialiseCommonControls();
  QuietDialogs dialogs;
  ostrel::WinRegistryStore store(kBenchKey);

  const double bare = Fastest(
      rounds, [] {},
      [] {
        BareWindow window;
        ShowAndPaint(window.window);
      });

  std::printf("Start-up to the window shown (fastest of %d)\n", rounds);
  for (int count : {0, 100000}) {
    SeedApplications(count);
    // The core's part of the start: both data sets loaded, the applications sorted into the
    // shown list.
    const double core = Fastest(
        rounds, [] {},
        [&] {
          ostrel::StringList applications;
          ostrel::StringList restrictions;
          ostrel::LoadRegistryList(store, dialogs, ostrel::RegistryRoot::LocalMachine,
                                   ostrel::kApplicationsKeyPath, applications);
          ostrel::LoadRegistryList(store, dialogs, ostrel::RegistryRoot::LocalMachine,
                                   ostrel::kRestrictionsKeyPath, restrictions);
          ostrel::ShownList shown;
          shown.Assign(applications);
        });
    const double window = Fastest(
        rounds, [] {},
        [&] {
          ProgramWindow program(store, dialogs);
          ShowAndPaint(program.form.Handle(), program.form.Shortcuts());
        });
    const std::string name =
        count == 0 ? "empty registry" : std::to_string(count) + " applications";
    Row(("program window, " + name).c_str(), window, bare, "bare window, one line");
    Row(("program window, " + name).c_str(), window, core, "core load and sort");
  }
  RemoveBenchKey();

  std::printf("\nTab switch there and back; scrolling to the end; type-ahead (fastest of %d)\n",
              rounds);
  BareWindow floorWindow;
  ShowAndPaint(floorWindow.window);
  const double bareScroll = Fastest(
      rounds, [&] { ScrollToTop(floorWindow.window, floorWindow.list, nullptr); },
      [&] { PressEnd(floorWindow.window, floorWindow.list, nullptr); });
  const double bareTyped = Fastest(
      rounds, [&] { ScrollToTop(floorWindow.window, floorWindow.list, nullptr); },
      [&] { TypeInto(floorWindow.window, floorWindow.list, nullptr, L"program9"); });
  double scrollAt1k = 0;
  double typedAt1k = 0;
  for (int count : {1000, 1000000}) {
    const ostrel::StringList lines = MakeLines(count);
    ostrel::ShownList coreList;
    coreList.Assign(lines);
    ostrel::StringList kept;
    const double core = Fastest(
        rounds, [] {},
        [&] {
          kept = coreList.Lines();
          coreList.Assign(ostrel::StringList{});
          coreList.Assign(kept);
        });
    ProgramWindow program(store, dialogs);
    HWND main = program.form.Handle();
    program.form.Editor().Shown().Assign(lines);
    ShowAndPaint(main, program.form.Shortcuts());
    const double tabs = Fastest(
        rounds, [] {},
        [&] {
          ClickTab(main, 1);
          ::UpdateWindow(main);
          ClickTab(main, 0);
          ::UpdateWindow(main);
          Settle(main, program.form.Shortcuts());
        });
    HWND list = ::GetDlgItem(main, IDC_LISTBOX);
    const double scroll = Fastest(
        rounds, [&] { ScrollToTop(main, list, program.form.Shortcuts()); },
        [&] { PressEnd(main, list, program.form.Shortcuts()); });
    if (count == 1000) scrollAt1k = scroll;
    // Type-ahead: a name typed in the list, after a pause that starts a new search (untimed).
    const double typed = Fastest(
        rounds,
        [&] {
          ScrollToTop(main, list, program.form.Shortcuts());
          ::Sleep(1100);
        },
        [&] { TypeInto(main, list, program.form.Shortcuts(), L"program9"); });
    if (count == 1000) typedAt1k = typed;
    const std::string shown = std::to_string(count) + " lines";
    Row(("tab switch there and back, " + shown).c_str(), tabs, core, "core copies of the lines");
    Row(("scroll to the end, " + shown).c_str(), scroll, bareScroll, "bare window, one line");
    if (count != 1000)
      Row(("scroll to the end, " + shown).c_str(), scroll, scrollAt1k, "the same at 1000 lines");
    Row(("type-ahead \"program9\", " + shown).c_str(), typed, bareTyped, "bare window, one line");
    if (count != 1000)
      Row(("type-ahead \"program9\", " + shown).c_str(), typed, typedAt1k,
          "the same at 1000 lines");
  }
  return 0;
}
