/*
 * AboutBox is driven through a fake view on a fake desktop, and the tests check the version text,
 * the topmost style while open, the box's place among the program's own windows, link opening with
 * unticking, and hover underlining. The fixture registers the tag window before anything else, so
 * a count of one after closing means the box removed only itself. The fake's tick-change hook is
 * wired back into OnLinkClick, as a real check box would be.
 */
#include "about/about_box.h"

#include <gtest/gtest.h>

#include "about/fake_about_view.h"
#include "core/app_state.h"
#include "resources/about_layout.h"
#include "resources/tag_face.h"

namespace tomarigi {
namespace {

class AboutBoxTest : public ::testing::Test {
 protected:
  // The tag window stands in as the one own window that must survive the box; the hook makes every
  // SetLinkTicked call re-enter OnLinkClick, so that re-entry is part of what the tests exercise.
  AboutBoxTest() : view(desktop), about(app, desktop, view) {
    app.ownWindows.RegisterOwnWindow(WindowHandle{0x77});  // the tag window
    view.onTickChanged = [this](res::AboutLink link) { about.OnLinkClick(link); };
  }

  fake::FakeDesktop desktop;
  AppState app;
  fake::FakeAboutView view;
  AboutBox about;
};

// OnOk only asks the view to close; the topmost style and the own-window entry are undone in
// OnClose, after which only the tag window is left.
TEST_F(AboutBoxTest, WhileOpenItIsTopmostAndOneOfTheProgramsWindows) {
  about.OnLoad();
  EXPECT_EQ(view.versionText, u"Ver.0.0.1k");
  EXPECT_TRUE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(view.Handle()));
  about.OnOk();
  EXPECT_TRUE(view.closeRequested);
  about.OnClose();
  EXPECT_FALSE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_FALSE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
}

// Each pass builds a new view and dialog on the same app, so the check catches version text that
// grows or changes from one opening to the next.
TEST_F(AboutBoxTest, EveryOpeningShowsTheSameVersion) {
  for (int opening = 0; opening < 2; ++opening) {
    fake::FakeAboutView again(desktop);
    AboutBox dialog(app, desktop, again);
    dialog.OnLoad();
    EXPECT_EQ(again.versionText, u"Ver.0.0.1k");
    dialog.OnClose();
  }
}

// The short label of the tag and of the about box before load comes from
// the same version numbers as the full text.
TEST(ShortVersionLabel, RunsTheMinorAndRevisionNumbersTogether) {
  EXPECT_EQ(res::kAboutVersionBeforeLoad, u"Ver.0.01");
  EXPECT_EQ(res::kTagLabelCaption, u"TomarigiVer.0.01");
}

TEST_F(AboutBoxTest, ALinkOpensOnceAndIsUntickedWithTheFocusOnOk) {
  about.OnLoad();
  // Tick stands for the user's click and the direct OnLinkClick call follows it; unticking
  // re-enters OnLinkClick through the hook, yet exactly two links are expected to be opened for
  // the two names, so the re-entered call must open nothing.
  for (const res::AboutLink link : res::kAboutLinkNames) {
    view.Tick(link);
    about.OnLinkClick(link);
    EXPECT_FALSE(view.Ticked(link));
  }
  EXPECT_EQ(desktop.openedLinks,
            (std::vector<std::u16string>{u"https://tomarigi.example.org/",
                                         u"mailto:author@tomarigi.example.org"}));
  EXPECT_TRUE(view.okFocused);
}

// Moving onto the mail link leaves the home page underlined, so only a background move or a
// mouse-up clears the underlines.
TEST_F(AboutBoxTest, HoverUnderlinesOneLinkUntilThePointerCrossesTheBackground) {
  using enum res::AboutLink;
  about.OnLinkMouseMove(kHomePage);
  EXPECT_TRUE(view.Underlined(kHomePage));
  EXPECT_FALSE(view.Underlined(kMail));
  about.OnLinkMouseMove(kMail);
  EXPECT_TRUE(view.Underlined(kHomePage));
  EXPECT_TRUE(view.Underlined(kMail));
  about.OnBackgroundMouseMove();
  EXPECT_FALSE(view.Underlined(kHomePage));
  EXPECT_FALSE(view.Underlined(kMail));
  about.OnLinkMouseMove(kMail);
  about.OnBackgroundMouseUp();
  EXPECT_FALSE(view.Underlined(kMail));
}

}  // namespace
}  // namespace tomarigi
