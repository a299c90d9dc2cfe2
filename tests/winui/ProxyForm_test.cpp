// The proxy dialog, shown modally by "Set Proxy Server" and driven by messages that wait in the
// queue until its own loop runs.
#include "tests/winui/MainFormFixture.h"

#include <oleacc.h>

#include "core/registry/ProxySetting.h"
#include "winui/AccessibleName.h"

namespace ostrel::testing {
namespace {

class ProxyFormTest : public MainFormTest {
 protected:
  // Posts `clicks` to the proxy dialog, then chooses "Set Proxy Server": the dialog's loop
  // takes them in order.
  void ShowWith(const std::vector<std::pair<UINT, WPARAM>>& messagesToDialog) {
    for (const auto& [message, wParam] : messagesToDialog)
      ::PostMessageA(proxy->Handle(), message, wParam, 0);
    Menu(IDM_TOOLS_SETPROXYSERVER);
  }

  std::string Field() const {
    return WindowText(::GetDlgItem(proxy->Handle(), IDC_PROXY_PROXYEDIT));
  }
};

WPARAM Clicked(int id) { return MAKEWPARAM(id, BN_CLICKED); }

TEST_F(ProxyFormTest, StartsWithTheStoredValueOrEmpty) {
  MakeWindows();
  EXPECT_EQ(Field(), "");
  proxy.reset();
  form.reset();
  WriteProxySetting(store, "cache:3128");
  MakeWindows();
  EXPECT_EQ(Field(), "cache:3128");
}

TEST_F(ProxyFormTest, NoProxyThenSaveAndCloseStoresNoproxyAndCloses) {
  MakeWindows();
  ShowWith({{WM_COMMAND, Clicked(IDC_PROXY_NOPROXYBUTTON)},
            {WM_COMMAND, Clicked(IDC_PROXY_SAVECLOSEBUTTON)}});
  EXPECT_EQ(ReadProxySetting(store), "noproxy");
  EXPECT_FALSE(::IsWindowVisible(proxy->Handle()));
  EXPECT_TRUE(::IsWindowEnabled(Main()));
}

TEST_F(ProxyFormTest, EnterSavesEvenAnEmptyFieldAndEscCancels) {
  WriteProxySetting(store, "old:8080");
  MakeWindows();
  ::SetDlgItemTextA(proxy->Handle(), IDC_PROXY_PROXYEDIT, "edited:1");
  // Esc in the field: Cancel; nothing is written and the field keeps its text.
  HWND field = ::GetDlgItem(proxy->Handle(), IDC_PROXY_PROXYEDIT);
  ::PostMessageA(proxy->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
  ::PostMessageA(field, WM_KEYDOWN, VK_ESCAPE, 1);
  Menu(IDM_TOOLS_SETPROXYSERVER);
  EXPECT_EQ(ReadProxySetting(store), "old:8080");
  EXPECT_EQ(Field(), "edited:1");
  // Enter in the field: "Save && Close", also with nothing in it.
  ::SetDlgItemTextA(proxy->Handle(), IDC_PROXY_PROXYEDIT, "");
  ::PostMessageA(proxy->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
  ::PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
  Menu(IDM_TOOLS_SETPROXYSERVER);
  EXPECT_EQ(ReadProxySetting(store), "");
  EXPECT_FALSE(::IsWindowVisible(proxy->Handle()));
}

TEST_F(ProxyFormTest, HelpOpensTheHelpFileAndTheDialogStays) {
  MakeWindows();
  ShowWith({{WM_COMMAND, Clicked(IDC_PROXY_HELPBUTTON)}, {WM_COMMAND, Clicked(IDC_PROXY_CANCEL)}});
  EXPECT_EQ(documents.opened, (std::vector<std::string>{"C:\\ostrel\\OSTREL.TXT"}));
}

// Where Alt+P left the focus; then Alt+N and Alt+S, typed where the focus is.
HWND g_focusAfterLabelKey = nullptr;

void CALLBACK SeeFocusThenPressButtons(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  g_focusAfterLabelKey = ::GetFocus();
  ::PostMessageA(::GetFocus(), WM_SYSCHAR, 'n', 1u << 29);
  ::PostMessageA(::GetFocus(), WM_SYSCHAR, 's', 1u << 29);
}

// Alt+P goes to the field the label names, past the buttons that follow the label in the tab
// order; Alt+N presses "No Proxy", Alt+S "Save && Close". The keys come as the characters the
// loop's translation makes of Alt with a letter.
TEST_F(ProxyFormTest, AccessKeysReachTheFieldAndTheButtons) {
  WriteProxySetting(store, "old:8080");
  MakeWindows();
  HWND dialog = proxy->Handle();
  HWND noProxy = ::GetDlgItem(dialog, IDC_PROXY_NOPROXYBUTTON);
  ::PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(noProxy), TRUE);
  ::PostMessageA(noProxy, WM_SYSCHAR, 'p', 1u << 29);
  g_focusAfterLabelKey = nullptr;
  ::SetTimer(nullptr, 0, 200, &SeeFocusThenPressButtons);
  Menu(IDM_TOOLS_SETPROXYSERVER);
  EXPECT_EQ(g_focusAfterLabelKey, ::GetDlgItem(dialog, IDC_PROXY_PROXYEDIT));
  EXPECT_EQ(ReadProxySetting(store), "noproxy");
  EXPECT_FALSE(::IsWindowVisible(dialog));
}

// The field comes last in the tab order, not after its label, and is named after the label
// for screen readers all the same: its accessible object says "Proxy". Where the system takes no
// annotations of accessible objects (Wine's oleacc refuses them), the name cannot be checked.
TEST_F(ProxyFormTest, TheFieldIsNamedAfterItsLabelForScreenReaders) {
  MakeWindows();
  HWND field = ::GetDlgItem(proxy->Handle(), IDC_PROXY_PROXYEDIT);
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HWND probe = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, proxy->Handle(), nullptr,
                                 nullptr, nullptr);
  const bool annotates = winui::AccessibleName(probe, "probe").Given();
  ::DestroyWindow(probe);
  if (!annotates) {
    if (SUCCEEDED(com)) ::CoUninitialize();
    GTEST_SKIP() << "this system takes no annotations of accessible objects";
  }
  IAccessible* accessible = nullptr;
  ASSERT_EQ(::AccessibleObjectFromWindow(field, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&accessible)),
            S_OK);
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
  EXPECT_EQ(std::wstring(name != nullptr ? name : L""), L"Proxy");
  ::SysFreeString(name);
  accessible->Release();
  if (SUCCEEDED(com)) ::CoUninitialize();
}

TEST(AccessKeyText, ALabelSaysItsTextWithoutTheAccessKey) {
  const struct {
    const char* label;
    const char* said;
  } cases[] = {{"&Proxy", "Proxy"},
               {"&Save && Close", "Save & Close"},
               {"No key", "No key"},
               {"Set &Proxy Server", "Set Proxy Server"},
               {"Ends in &", "Ends in &"}};
  for (const auto& c : cases) EXPECT_EQ(winui::TextWithoutAccessKey(c.label), c.said) << c.label;
}

// What a timer saw while the dialog's own loop ran.
struct WhileShown {
  HWND main = nullptr;
  HWND dialog = nullptr;
  bool seen = false;
  bool mainEnabled = true;
  bool dialogVisible = false;
  RECT place{};
};
WhileShown* g_whileShown = nullptr;

void CALLBACK LookAndCancel(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  WhileShown& seen = *g_whileShown;
  seen.seen = true;
  seen.mainEnabled = ::IsWindowEnabled(seen.main) != FALSE;
  seen.dialogVisible = ::IsWindowVisible(seen.dialog) != FALSE;
  ::GetWindowRect(seen.dialog, &seen.place);
  ::PostMessageA(seen.dialog, WM_COMMAND, MAKEWPARAM(IDC_PROXY_CANCEL, BN_CLICKED), 0);
}

TEST_F(ProxyFormTest, WhileShownTheMainWindowTakesNoInputAndTheDialogIsCentred) {
  MakeWindows();
  WhileShown seen{Main(), proxy->Handle()};
  g_whileShown = &seen;
  for (int showing = 0; showing < 2; ++showing) {
    seen.seen = false;
    ::SetTimer(nullptr, 0, 10, &LookAndCancel);
    Menu(IDM_TOOLS_SETPROXYSERVER);
    ASSERT_TRUE(seen.seen);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_TRUE(seen.dialogVisible);
    const int width = seen.place.right - seen.place.left;
    const int height = seen.place.bottom - seen.place.top;
    EXPECT_EQ(seen.place.left, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(seen.place.top, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    EXPECT_TRUE(::IsWindowEnabled(Main()));
    EXPECT_FALSE(::IsWindowVisible(proxy->Handle()));
  }
  g_whileShown = nullptr;
}

}  // namespace
}  // namespace ostrel::testing
