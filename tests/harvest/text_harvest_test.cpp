// The harvest of a window's texts on the fake desktop: its order, its
// menus, what it leaves out and its time budget.
#include "harvest/text_harvest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "platform/text_rules.h"

namespace tomarigi {
namespace {

using fake::FakeDesktop;
using Lines = std::vector<std::u16string>;

constexpr MenuEntry Text(std::u16string_view text, MenuHandle submenu = kNoMenu) {
  return MenuEntry{MenuEntryKind::kText, std::u16string(text), submenu};
}
const MenuEntry kSeparator{MenuEntryKind::kSeparator, u"", kNoMenu};

WindowHandle Target(FakeDesktop& desktop, std::u16string title = u"メモ帳") {
  return desktop.AddWindow(std::move(title), Rect{100, 100, 500, 400});
}

// File and edit menus: a drop-down with two items, a separator and a
// submenu of two items, then a second bar item.
MenuHandle EditorMenuBar(FakeDesktop& desktop) {
  const MenuHandle recent = desktop.AddMenu({Text(u"a.txt"), Text(u"b.txt")});
  const MenuHandle file = desktop.AddMenu({Text(u"開く(&O)\tCtrl+O"), Text(u"保存(&S)"), kSeparator,
                                           Text(u"最近使ったファイル(&R)", recent)});
  const MenuHandle edit = desktop.AddMenu({Text(u"元に戻す(&U)\tCtrl+Z")});
  return desktop.AddMenu({Text(u"ファイル(&F)", file), Text(u"編集(&E)", edit)});
}

WindowHandle Editor(FakeDesktop& desktop) {
  const WindowHandle target = Target(desktop);
  desktop.Find(target)->menuBar = EditorMenuBar(desktop);
  desktop.AddChild(target, u"OK");
  return target;
}

struct HarvestCase {
  const char* name;
  std::function<WindowHandle(FakeDesktop&)> scene;
  bool withMenus;
  Lines lines;
};

const Lines kEditorWithMenus = {u"メモ帳",
                                u"ファイル(&F)",
                                u">開く(&O)\tCtrl+O",
                                u">保存(&S)",
                                u">最近使ったファイル(&R)",
                                u">>a.txt",
                                u">>b.txt",
                                u"編集(&E)",
                                u">元に戻す(&U)\tCtrl+Z",
                                u"OK"};

std::vector<HarvestCase> HarvestCases() {
  return {
      {"menu bar walked depth first, separators give no line", Editor, true, kEditorWithMenus},
      {"check box off: title then the controls only", Editor, false, {u"メモ帳", u"OK"}},
      {"an item without text still has its submenu walked",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         const MenuHandle hidden = d.AddMenu({Text(u"隠れた項目")});
         const MenuHandle under = d.AddMenu({Text(u"区切りの下")});
         MenuEntry separatorWithSubmenu = kSeparator;
         separatorWithSubmenu.submenu = under;
         d.Find(target)->menuBar =
             d.AddMenu({Text(u"", hidden), separatorWithSubmenu, Text(u"ヘルプ(&H)")});
         return target;
       },
       true,
       {u"メモ帳", u">隠れた項目", u">区切りの下", u"ヘルプ(&H)"}},
      {"no menu bar: the system menu, then the controls",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         d.Find(target)->systemMenu =
             d.AddMenu({Text(u"元のサイズに戻す(&R)"), kSeparator, Text(u"閉じる(&C)\tAlt+F4")});
         d.AddChild(target, u"ボタン");
         return target;
       },
       true,
       {u"メモ帳", u"元のサイズに戻す(&R)", u"閉じる(&C)\tAlt+F4", u"ボタン"}},
      {"menu bar before system menu",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         d.Find(target)->systemMenu = d.AddMenu({Text(u"移動(&M)")});
         d.Find(target)->menuBar = d.AddMenu({Text(u"表示(&V)")});
         return target;
       },
       true,
       {u"メモ帳", u"表示(&V)", u"移動(&M)"}},
      {"owner-drawn and bitmap items give no line, their submenus are walked",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         const MenuHandle colours =
             d.AddMenu({Text(u"赤"), {MenuEntryKind::kBitmap, u"青", kNoMenu}});
         d.Find(target)->menuBar = d.AddMenu({{MenuEntryKind::kOwnerDrawn, u"item data", colours},
                                              {MenuEntryKind::kBitmap, u"bitmap", kNoMenu},
                                              Text(u"表示(&V)")});
         return target;
       },
       true,
       {u"メモ帳", u">赤", u"表示(&V)"}},
      {"descendants in enumeration order, empty texts leave no line",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         const WindowHandle group = d.AddChild(target, u"設定");
         d.AddChild(group, u"はい(&Y)");
         d.AddChild(d.AddChild(group, u""), u"孫の孫");
         d.AddChild(target, u"");
         d.AddChild(target, u"한국어 텍스트");
         return target;
       },
       true,
       {u"メモ帳", u"設定", u"はい(&Y)", u"孫の孫", u"한국어 텍스트"}},
      {"an empty title still gives the first line",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d, u"");
         d.AddChild(target, u"中身");
         return target;
       },
       true,
       {u"", u"中身"}},
      {"the title line carries the clock the title shows",
       [](FakeDesktop& d) { return Target(d, u" <2003/01/17 17:30:30> メモ帳"); },
       true,
       {u" <2003/01/17 17:30:30> メモ帳"}},
      {"a vanished target gives one empty line",
       [](FakeDesktop& d) {
         const WindowHandle target = Editor(d);
         d.CloseWindow(target);
         return target;
       },
       true,
       {u""}},
      {"password fields are never collected",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         d.AddChild(target, u"ユーザー名");
         d.Find(d.AddChild(target, u"秘密のパスワード"))->password = true;
         d.AddChild(target, u"ログイン");
         return target;
       },
       true,
       {u"メモ帳", u"ユーザー名", u"ログイン"}},
      {"texts keep ampersands and tabs and end at a NUL",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         d.AddChild(target, u"&&保存\t(S)");
         d.AddChild(target, std::u16string(u"前\0後", 3));
         d.Find(target)->menuBar = d.AddMenu({Text(std::u16string(u"表示\0隠れ", 5))});
         return target;
       },
       true,
       {u"メモ帳", u"表示", u"&&保存\t(S)", u"前"}},
      {"a text is cut at 1023 units without splitting a character",
       [](FakeDesktop& d) {
         const WindowHandle target = Target(d);
         d.AddChild(target, std::u16string(1022, u'a') + u"\U0001F600");
         d.AddChild(target, std::u16string(1100, u'b'));
         return target;
       },
       true,
       {u"メモ帳", std::u16string(1022, u'a'), std::u16string(1023, u'b')}},
  };
}

std::string CaseName(const ::testing::TestParamInfo<HarvestCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

class TextHarvestCasesTest : public ::testing::TestWithParam<HarvestCase> {};

TEST_P(TextHarvestCasesTest, GivesTheLinesInHarvestOrder) {
  FakeDesktop desktop;
  const WindowHandle target = GetParam().scene(desktop);
  const Harvest harvest = HarvestTexts(desktop, target, GetParam().withMenus);
  EXPECT_EQ(harvest.lines, GetParam().lines);
  EXPECT_FALSE(harvest.incomplete);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextHarvestCasesTest, ::testing::ValuesIn(HarvestCases()),
                         CaseName);

TEST(TextHarvestTest, SlowControlsAreLeftOutOnceTheBudgetIsSpent) {
  FakeDesktop desktop;
  const WindowHandle target = Target(desktop);
  // Each slow control answers after 300 ms: longer than one read may wait.
  // The quick ones between them are read while budget is left.
  for (int i = 0; i < 8; ++i) {
    desktop.Find(desktop.AddChild(target, u"遅い"))->readDelayMs = 300;
    desktop.Find(desktop.AddChild(target, u"速い" + std::u16string(1, u'0' + i)))->readDelayMs = 10;
  }
  const std::uint64_t started = desktop.MonotonicMilliseconds();
  const Harvest harvest = HarvestTexts(desktop, target, true);
  const std::uint64_t spent = desktop.MonotonicMilliseconds() - started;

  EXPECT_TRUE(harvest.incomplete);
  EXPECT_LE(spent, kHarvestBudgetMs);
  // 200 + 10 a pair: the fifth slow control gets the 160 ms left, and
  // nothing is read after it.
  EXPECT_EQ(harvest.lines, (Lines{u"メモ帳", u"速い0", u"速い1", u"速い2", u"速い3"}));
}

TEST(TextHarvestTest, AHungTargetCostsTheBudgetAndNoMore) {
  FakeDesktop desktop;
  const WindowHandle target = Target(desktop);
  for (int i = 0; i < 50; ++i) desktop.Find(desktop.AddChild(target, u"止まった"))->hung = true;
  const std::uint64_t started = desktop.MonotonicMilliseconds();
  const Harvest harvest = HarvestTexts(desktop, target, true);
  EXPECT_EQ(desktop.MonotonicMilliseconds() - started, kHarvestBudgetMs);
  EXPECT_TRUE(harvest.incomplete);
  EXPECT_EQ(harvest.lines, Lines{u"メモ帳"});
  // Five reads of 200 ms, then no more reads once nothing is left.
  EXPECT_EQ(desktop.controlTextReads, 5);
}

TEST(TextHarvestTest, TimePassingBetweenClockReadingsNeverStretchesTheBudget) {
  // The program's own work takes time between the budget check and the
  // next read (a busy machine: tens of milliseconds). The time left must
  // not be taken past the deadline, where it would wrap round to a whole
  // read's timeout.
  for (const std::uint32_t readDelayMs : {150u, 190u, 199u}) {
    for (std::uint64_t step = 1; step <= 30; ++step) {
      FakeDesktop desktop;
      const WindowHandle target = Target(desktop);
      for (int i = 0; i < 20; ++i) {
        desktop.Find(desktop.AddChild(target, u"遅い"))->readDelayMs = readDelayMs;
      }
      desktop.clockStepPerReading = step;
      const std::uint64_t started = desktop.MonotonicMilliseconds();
      const Harvest harvest = HarvestTexts(desktop, target, false);
      const std::uint64_t spent = desktop.MonotonicMilliseconds() - started;
      EXPECT_TRUE(harvest.incomplete);
      EXPECT_LE(spent, kHarvestBudgetMs + 3 * step)
          << "reads of " << readDelayMs << " ms, " << step << " ms between clock readings";
    }
  }
}

TEST(TextHarvestTest, AMenuClaimingMoreItemsThanItHasGivesOnlyItsItems) {
  for (const int claim : {100'000, 5'000'000}) {
    FakeDesktop desktop;
    const WindowHandle target = Target(desktop);
    const MenuHandle bar = desktop.AddMenu({Text(u"ファイル(&F)"), Text(u"編集(&E)")});
    desktop.ClaimMenuItemCount(bar, claim);
    desktop.Find(target)->menuBar = bar;
    const int callsBefore = desktop.callCount;
    const Harvest harvest = HarvestTexts(desktop, target, true);
    EXPECT_EQ(harvest.lines, (Lines{u"メモ帳", u"ファイル(&F)", u"編集(&E)"})) << claim;
    // Reading stops far short of the claim.
    EXPECT_LT(desktop.callCount - callsBefore, 20'000) << claim;
  }
}

TEST(TextHarvestTest, PasswordFieldsAreNotReadAtAll) {
  FakeDesktop desktop;
  const WindowHandle target = Target(desktop);
  desktop.Find(desktop.AddChild(target, u"秘密"))->password = true;
  HarvestTexts(desktop, target, true);
  EXPECT_EQ(desktop.controlTextReads, 0);
}

TEST(TextHarvestTest, AThousandControlsAreAllRead) {
  FakeDesktop desktop;
  const WindowHandle target = Target(desktop);
  Lines expected{u"メモ帳"};
  for (int i = 0; i < 1000; ++i) {
    std::u16string text = u"項目" + DecimalText(i);
    desktop.AddChild(target, text);
    expected.push_back(std::move(text));
  }
  const Harvest harvest = HarvestTexts(desktop, target, true);
  EXPECT_FALSE(harvest.incomplete);
  EXPECT_EQ(harvest.lines, expected);
}

}  // namespace
}  // namespace tomarigi
