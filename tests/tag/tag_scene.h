// The tag as the program builds it, on the fake desktop: start-up done,
// settings loaded, the menu's commands wired; not yet loaded. Shared by
// the tag's tests and the tick benchmark.
#pragma once

#include "capture/fake_capture_view.h"
#include "core/app_state.h"
#include "core/startup.h"
#include "platform/fake/fake_desktop.h"
#include "settings/settings.h"
#include "tag/fake_commands.h"
#include "tag/fake_tag_view.h"
#include "tag/tag.h"

namespace tomarigi::testing {

struct TagScene {
  static constexpr int kTagWidth = fake::FakeTagView::kOuterWidth;    // 168
  static constexpr int kTagHeight = fake::FakeTagView::kOuterHeight;  // 24

  TagScene() = default;

  static AppState Started(Platform& platform) {
    AppState app;
    InitializeApp(app, platform);
    return app;
  }

  fake::FakeDesktop desktop;
  AppState app = Started(desktop);
  Settings settings = LoadSettings(desktop, app);
  fake::FakeTagView view{desktop};
  fake::FakeCaptureView captureView{desktop};
  fake::FakeCommands commands{app, settings, desktop, captureView};
  Tag tag{app, settings, desktop, view, commands};
};

}  // namespace tomarigi::testing
