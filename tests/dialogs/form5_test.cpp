/*
 * Checks the about dialog's form against a fake view. Loading shows the version and makes the
 * window topmost and registered; OK requests unload, and the query-unload handler undoes both.
 * Ticking a link opens it once and unticks it. Mouse moves underline links until the pointer
 * crosses the background or the button is released.
 */
#include "dialogs/form5.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "platform/fake/fake_about_view.h"

namespace tomarigi {
namespace {

class Form5Test : public ::testing::Test {
 protected:
  Form5Test() : view(desktop), form(app, desktop, view) {
    // Registered beforehand so that the count after closing is 1, not 0.
    app.ownWindows.RegisterOwnWindow(0x77);  // the tag window
    // Routes the view's tick-change events to Check1_Click, so ticks changed by the view itself
    // also reach the form.
    view.onTickChanged = [this](int index) { form.Check1_Click(index); };
  }

  fake::FakeDesktop desktop;
  AppState app;
  fake::FakeAboutView view;
  Form5 form;
};

TEST_F(Form5Test, WhileOpenItIsTopmostAndOneOfTheProgramsWindows) {
  form.Form_Load();
  EXPECT_EQ(view.versionText, u"Ver.0.0.1k");
  EXPECT_TRUE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_TRUE(app.ownWindows.IsOwnWindow(view.Handle()));
  form.Command1_Click();
  EXPECT_TRUE(view.unloadRequested);
  form.Form_QueryUnload();
  EXPECT_FALSE(desktop.Window(view.Handle()).exStyle & kWsExTopMost);
  EXPECT_FALSE(app.ownWindows.IsOwnWindow(view.Handle()));
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 1);
}

TEST_F(Form5Test, EveryOpeningShowsTheSameVersion) {
  for (int opening = 0; opening < 2; ++opening) {
    fake::FakeAboutView again(desktop);
    Form5 dialog(app, desktop, again);
    dialog.Form_Load();
    EXPECT_EQ(again.versionText, u"Ver.0.0.1k");
    dialog.Form_QueryUnload();
  }
}

TEST_F(Form5Test, ALinkOpensOnceAndIsUntickedWithTheFocusOnOk) {
  form.Form_Load();
  for (const int link : {0, 1}) {
    view.Tick(link);
    // Check1_Click is also called directly after the tick, yet each link is opened only once.
    form.Check1_Click(link);
    EXPECT_FALSE(view.Ticked(link));
  }
  EXPECT_EQ(desktop.openedLinks,
            (std::vector<std::u16string>{u"https://tomarigi.example.org/",
                                         u"mailto:author@tomarigi.example.org"}));
  EXPECT_TRUE(view.okFocused);
}

TEST_F(Form5Test, HoverUnderlinesOneLinkUntilThePointerCrossesTheBackground) {
  // Underlines accumulate across links. Only a move over the form's background or a mouse-up
  // clears them all.
  form.Check1_MouseMove(0);
  EXPECT_TRUE(view.Underlined(0));
  EXPECT_FALSE(view.Underlined(1));
  form.Check1_MouseMove(1);
  EXPECT_TRUE(view.Underlined(0));
  EXPECT_TRUE(view.Underlined(1));
  form.Form_MouseMove();
  EXPECT_FALSE(view.Underlined(0));
  EXPECT_FALSE(view.Underlined(1));
  form.Check1_MouseMove(1);
  form.Form_MouseUp();
  EXPECT_FALSE(view.Underlined(1));
}

}  // namespace
}  // namespace tomarigi
