// The harvest against the real system (under Wine in CI): menus of a
// window of this process (the system hands out no other process's menus
// under Wine), controls, password fields, the clipboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <thread>
#include <vector>

#include "harvest/text_harvest.h"
#include "platform/win32/fonts.h"
#include "platform/win32/handles.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_api.h"
#include "resources/harvest_layout.h"
#include "win32/false_text_control.h"

namespace tomarigi::win32 {
namespace {

using Lines = std::vector<std::u16string>;

std::u16string U16(const wchar_t* text) { return FromWide(text); }

// A top-level window of this thread, destroyed with its menus at the end.
class TestWindow {
 public:
  explicit TestWindow(const wchar_t* title) {
    static const bool registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"TomarigiHarvestTarget";
      return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    hwnd_ = CreateWindowExW(0, L"TomarigiHarvestTarget", title, WS_OVERLAPPEDWINDOW, 10, 10, 400,
                            300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() { DestroyWindow(hwnd_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Get() const { return hwnd_; }
  WindowHandle Handle() const { return FromHwnd(hwnd_); }
  HWND AddControl(const wchar_t* windowClass, const wchar_t* text, DWORD style = 0,
                  HWND parent = nullptr) {
    return CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 80, 20,
                           parent ? parent : hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }

 private:
  HWND hwnd_ = nullptr;
};

// The texts of a menu as GetMenuStringW reads them, each after `prefix`.
Lines MenuStrings(HMENU menu, const std::u16string& prefix) {
  Lines lines;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[256] = {};
    if (GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION) > 0) {
      lines.push_back(prefix + FromWide(text));
    }
  }
  return lines;
}

TEST(HarvestWin32Test, ReadsTheMenusDepthFirstAndTheControlsOfAWindow) {
  TestWindow window(L"取得のテスト");
  ASSERT_NE(window.Get(), nullptr);

  const HMENU deeper = CreatePopupMenu();
  AppendMenuW(deeper, MF_STRING, 4, L"深い項目");
  const HMENU recent = CreatePopupMenu();
  AppendMenuW(recent, MF_STRING, 3, L"a.txt");
  AppendMenuW(recent, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), L"もっと(&M)");
  const HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 1, L"開く(&O)\tCtrl+O");
  AppendMenuW(file, MF_STRING, 2, L"保存(&S)");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"最近(&R)");
  // Drawn by the program itself; its "text" is the program's data.
  AppendMenuW(file, MF_OWNERDRAW, 5, reinterpret_cast<const wchar_t*>(0x1234));
  const HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"ファイル(&F)");
  AppendMenuW(bar, MF_STRING, 6, L"ヘルプ(&H)");
  ASSERT_TRUE(SetMenu(window.Get(), bar));
  const HMENU system = GetSystemMenu(window.Get(), FALSE);
  ASSERT_NE(system, nullptr);
  AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(system, MF_STRING, 0x100, L"常に手前(&T)");

  window.AddControl(L"Button", L"はい(&Y)");
  window.AddControl(L"Static", L"ラベル");
  const HWND edit = window.AddControl(L"Edit", L"");
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"入力した文字"));
  window.AddControl(L"Edit", L"秘密のパスワード", ES_PASSWORD);
  const HWND group = window.AddControl(L"Static", L"");
  window.AddControl(L"Button", L"孫(&G)", 0, group);

  Win32Platform platform;
  Lines expected = {u"取得のテスト", u"ファイル(&F)", u">開く(&O)\tCtrl+O",
                    u">保存(&S)",    u">最近(&R)",    u">>a.txt",
                    u">>もっと(&M)", u">>>深い項目",  u"ヘルプ(&H)"};
  const Lines systemLines = MenuStrings(system, u"");
  ASSERT_FALSE(systemLines.empty());
  EXPECT_EQ(systemLines.back(), u"常に手前(&T)");
  expected.insert(expected.end(), systemLines.begin(), systemLines.end());
  for (const wchar_t* control : {L"はい(&Y)", L"ラベル", L"入力した文字", L"孫(&G)"}) {
    expected.push_back(U16(control));
  }

  const Harvest withMenus = HarvestTexts(platform, window.Handle(), true);
  EXPECT_EQ(withMenus.lines, expected);
  EXPECT_FALSE(withMenus.incomplete);

  const Harvest withoutMenus = HarvestTexts(platform, window.Handle(), false);
  EXPECT_EQ(withoutMenus.lines,
            (Lines{u"取得のテスト", u"はい(&Y)", u"ラベル", u"入力した文字", u"孫(&G)"}));
}

TEST(HarvestWin32Test, OnlyEditsWithThePasswordStyleArePasswordFields) {
  TestWindow window(L"パスワード");
  Win32Platform platform;
  const struct {
    const wchar_t* windowClass;
    DWORD style;
    bool password;
  } cases[] = {
      {L"Edit", ES_PASSWORD, true},
      {L"Edit", 0, false},
      // The same bit is BS_LEFTTEXT for a button.
      {L"Button", BS_AUTOCHECKBOX | BS_LEFTTEXT, false},
  };
  for (const auto& c : cases) {
    const HWND control = window.AddControl(c.windowClass, L"x", c.style);
    EXPECT_EQ(platform.IsPasswordField(FromHwnd(control)), c.password)
        << FromWide(c.windowClass).size();
  }
}

// Waits for `event` while answering this thread's messages (the other
// thread's window talks to its parent here).
void WaitAnswering(HANDLE event) {
  while (MsgWaitForMultipleObjects(1, &event, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

TEST(HarvestWin32Test, AControlWhoseThreadDoesNotAnswerIsLeftOut) {
  TestWindow window(L"止まったコントロール");
  window.AddControl(L"Static", L"動いている");
  HANDLE created = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // A control of another thread, which then stops answering messages.
  std::thread stuck([&] {
    const HWND control =
        CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"Static", L"止まっている", WS_CHILD | WS_VISIBLE, 0,
                        40, 80, 20, window.Get(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SetEvent(created);
    WaitForSingleObject(release, 30000);
    DestroyWindow(control);
    SetEvent(finished);
  });
  WaitAnswering(created);

  Win32Platform platform;
  const Harvest harvest = HarvestTexts(platform, window.Handle(), false, 300);
  SetEvent(release);
  WaitAnswering(finished);
  stuck.join();
  for (HANDLE event : {created, release, finished}) CloseHandle(event);
  EXPECT_EQ(harvest.lines, (Lines{u"止まったコントロール", u"動いている"}));
  EXPECT_TRUE(harvest.incomplete);
}

TEST(HarvestWin32Test, AControlClosedBeforeItsReadHasNoTextAndDidNotFailToAnswer) {
  TestWindow window(L"閉じたコントロール");
  const HWND control = window.AddControl(L"Static", L"消える");
  Win32Platform platform;
  EXPECT_EQ(platform.ReadControlText(FromHwnd(control), 1024, 100), u"消える");
  DestroyWindow(control);
  EXPECT_EQ(platform.ReadControlText(FromHwnd(control), 1024, 100), u"");
}

TEST(HarvestWin32Test, AControlAnsweringFalseCountsGivesOnlyWhatItWrote) {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FalseControlProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TomarigiFalseControl";
    return RegisterClassW(&windowClass) != 0;
  }();
  ASSERT_TRUE(registered);
  const struct {
    FalseAnswers answers;
    const wchar_t* expected;
  } cases[] = {
      // "No length" and a copy claimed far beyond the buffer.
      {{-1, L"偽の長さ", true, 5000, true}, L"偽の長さ"},
      {{-1, L"偽の長さ", true, 100'000'000}, L"偽の長さ"},
      // A length too short for the text: the buffer holds what was asked for.
      {{3, L"本当はもっと長い", true, 1'000'000}, L"本当は"},
      // A length beyond any buffer, and a negative copy.
      {{0x7FFFFFFF, L"巨大な長さ", true, -7}, L"巨大な長さ"},
      {{INTPTR_MAX, L"最大", true, INTPTR_MAX}, L"最大"},
      // No NUL written: the buffer's last unit stays ours.
      {{2, L"XXXXXXXX", false, 10, true}, L"XX"},
      // A copy claimed shorter than what was written is believed.
      {{10, L"0123456789", true, 4}, L"0123"},
  };
  TestWindow window(L"偽りの答え");
  Win32Platform platform;
  for (const auto& c : cases) {
    const HWND control = window.AddControl(L"TomarigiFalseControl", L"");
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c.answers));
    EXPECT_EQ(platform.ReadControlText(FromHwnd(control), 1024, 200), U16(c.expected))
        << "claimed length " << c.answers.claimedLength << ", copied " << c.answers.claimedCopied;
    DestroyWindow(control);
  }
}

TEST(HarvestWin32Test, CopiedTextIsUnicodeTextAndTheSystemOffersItToOlderPrograms) {
  TestWindow window(L"クリップボード");
  Win32Platform platform;
  const std::u16string line = u"&&名前を付けて保存\t(Ctrl+S) 한국어";
  ASSERT_TRUE(platform.SetClipboardText(window.Handle(), line));
  ASSERT_TRUE(OpenClipboard(window.Get()));
  const HANDLE unicode = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(unicode, nullptr);
  EXPECT_EQ(FromWide(static_cast<const wchar_t*>(GlobalLock(unicode))), line);
  GlobalUnlock(unicode);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  CloseClipboard();
}

TEST(HarvestWin32Test, TheViewersCaptionsFitTheirControlsAt96And144Dpi) {
  // The font and the layout both scale with the DPI; the fixed parts (a
  // button's edges, a check box's box and gap) are allowed for at their
  // 96-dpi size scaled up.
  WindowDc screen(nullptr);
  using res::HarvestControl;
  const struct {
    HarvestControl control;
    int decorationAt96;  // pixels beside the text
  } cases[] = {
      {HarvestControl::kHarvestAgain, 12},
      {HarvestControl::kCopy, 12},
      {HarvestControl::kClose, 12},
      {HarvestControl::kMenusCheck, 13 + 5},
  };
  for (const int dpi : {96, 144}) {
    GdiObject<HFONT> font(CreateFontFromSpec(res::kHarvestFont, dpi));
    const HGDIOBJ old = SelectObject(screen.Get(), font.Get());
    const int twipsPerPixel = TwipsPerPixel(dpi);
    for (const auto& c : cases) {
      const res::LayoutControl& row =
          res::kHarvestLayout[static_cast<size_t>(res::Index(c.control))];
      const std::u16string caption(row.caption);
      SIZE text{};
      GetTextExtentPoint32W(screen.Get(), Wide(caption), static_cast<int>(caption.size()), &text);
      EXPECT_LE(text.cx + MulDiv(c.decorationAt96, dpi, 96), row.rect.width / twipsPerPixel)
          << dpi << " dpi, caption of " << caption.size() << " characters";
      EXPECT_LE(text.cy, row.rect.height / twipsPerPixel) << dpi << " dpi";
    }
    SelectObject(screen.Get(), old);
  }
}

}  // namespace
}  // namespace tomarigi::win32
