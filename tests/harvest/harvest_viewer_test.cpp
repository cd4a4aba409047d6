#include "harvest/harvest_viewer.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "harvest/fake_harvest_view.h"
#include "harvest/text_harvest.h"
#include "resources/harvest_layout.h"

namespace tomarigi {
namespace {

using Lines = std::vector<std::u16string>;

// Notes, at each z-order change of a window, whether the window was in the
// own-window registry then.
class OrderWatchingDesktop : public fake::FakeDesktop {
 public:
  void PlaceWindow(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                   std::uint32_t flags) override {
    if (registry) registeredAtZOrderChange.push_back(registry->IsOwnWindow(window));
    FakeDesktop::PlaceWindow(window, insertAfter, x, y, cx, cy, flags);
  }
  const OwnWindowRegistry* registry = nullptr;
  std::vector<bool> registeredAtZOrderChange;
};

class HarvestViewerTest : public ::testing::Test {
 protected:
  HarvestViewerTest()
      : tagWindow(desktop.AddWindow(u"", Rect{})),
        target(desktop.AddWindow(u"メモ帳", Rect{100, 100, 500, 400})),
        view(desktop),
        viewer(app, desktop, view, target) {
    app.ownWindows.RegisterOwnWindow(tagWindow);
    desktop.Find(target)->menuBar =
        desktop.AddMenu({{MenuEntryKind::kText, u"ファイル(&F)", kNoMenu}});
    desktop.AddChild(target, u"本文");
    desktop.registry = &app.ownWindows;
  }

  bool IsTopMost(WindowHandle window) {
    return (desktop.Window(window).exStyle & kWsExTopMost) != 0;
  }

  OrderWatchingDesktop desktop;
  AppState app;
  WindowHandle tagWindow = kNoWindow;
  WindowHandle target = kNoWindow;
  fake::FakeHarvestView view;
  HarvestViewer viewer;
};

TEST_F(HarvestViewerTest, LoadingPutsItOnTopRegistersItAndHarvestsTheTarget) {
  viewer.OnLoad();
  // Topmost first, then registered.
  EXPECT_EQ(desktop.registeredAtZOrderChange, std::vector<bool>{false});
  EXPECT_TRUE(IsTopMost(view.Handle()));
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(view.lines, (Lines{u"メモ帳", u"ファイル(&F)", u"本文"}));
  EXPECT_EQ(viewer.Lines(), view.lines);
}

TEST_F(HarvestViewerTest, HarvestingAgainEmptiesTheListAndReadsTheCheckBoxNow) {
  viewer.OnLoad();
  view.menusTicked = false;
  desktop.Find(target)->title = u"無題 - メモ帳";
  viewer.OnHarvestAgain();
  EXPECT_EQ(view.clears, 2);
  EXPECT_EQ(view.lines, (Lines{u"無題 - メモ帳", u"本文"}));
  view.menusTicked = true;
  viewer.OnHarvestAgain();
  EXPECT_EQ(view.lines, (Lines{u"無題 - メモ帳", u"ファイル(&F)", u"本文"}));
}

TEST_F(HarvestViewerTest, ATargetThatDidNotAnswerInTimeIsSaidSoInTheLastLine) {
  desktop.Find(desktop.AddChild(target, u"応答なし"))->hung = true;
  viewer.OnLoad();
  EXPECT_EQ(view.lines, (Lines{u"メモ帳", u"ファイル(&F)", u"本文",
                               std::u16string(res::kHarvestIncompleteNotice)}));
}

TEST_F(HarvestViewerTest, CopyPutsExactlyTheSelectedLineOnTheClipboard) {
  desktop.AddChild(target, u"&&名前を付けて保存\t(Ctrl+S)");
  viewer.OnLoad();
  view.selected = 3;
  viewer.OnCopy();
  EXPECT_EQ(desktop.clipboardText, u"&&名前を付けて保存\t(Ctrl+S)");
  EXPECT_EQ(desktop.clipboardOwner, view.Handle());
  view.selected = 0;
  viewer.OnCopy();
  EXPECT_EQ(desktop.clipboardText, u"メモ帳");
  EXPECT_EQ(desktop.clipboardWrites, 2);
}

TEST_F(HarvestViewerTest, CopyWithoutASelectionLeavesTheClipboardAlone) {
  viewer.OnLoad();
  desktop.clipboardText = u"前からある文字";
  view.selected = -1;
  viewer.OnCopy();
  EXPECT_EQ(desktop.clipboardText, u"前からある文字");
  EXPECT_EQ(desktop.clipboardWrites, 0);
}

TEST_F(HarvestViewerTest, ClosingLeavesTheTopmostBandThenTheRegistry) {
  viewer.OnLoad();
  viewer.OnCloseButton();
  EXPECT_TRUE(view.closeRequested);
  // The view's close handler: out of the band while still registered.
  desktop.placeWindowCalls.clear();
  desktop.registeredAtZOrderChange.clear();
  viewer.OnClose();
  ASSERT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(desktop.placeWindowCalls[0].insertAfter, swp::kNoTopMost);
  EXPECT_EQ(desktop.registeredAtZOrderChange, std::vector<bool>{true});
  EXPECT_FALSE(IsTopMost(view.Handle()));
  EXPECT_FALSE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(tagWindow));
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
  viewer.OnClose();  // a second close handler changes nothing
  EXPECT_EQ(desktop.placeWindowCalls.size(), 1u);
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
}

TEST_F(HarvestViewerTest, NothingIsKeptBetweenOpenings) {
  viewer.OnLoad();
  viewer.OnClose();
  desktop.Find(target)->title = u"別の題名";
  fake::FakeHarvestView again(desktop);
  HarvestViewer second(app, desktop, again, target);
  second.OnLoad();
  EXPECT_EQ(again.lines, (Lines{u"別の題名", u"ファイル(&F)", u"本文"}));
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(again.Handle()));
  EXPECT_FALSE(app.ownWindows.IsOwnWindow(view.Handle()));
  second.OnClose();
}

}  // namespace
}  // namespace tomarigi
