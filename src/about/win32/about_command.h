// The popup menu's about command: the about box, modal over the tag.
#pragma once

#include "about/win32/about_window.h"
#include "core/command.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

class AboutCommand : public Command {
 public:
  AboutCommand(AppState& app, Platform& platform, HINSTANCE instance)
      : app_(app), platform_(platform), instance_(instance) {}

  CommandFrame Frame() const override { return kAboutCommandFrame; }
  CommandEffect Run(const CommandContext& context) override {
    AboutWindow about(app_, platform_, ToHwnd(context.tag), instance_);
    about.RunModal();
    return CommandEffect::kNone;
  }

 private:
  AppState& app_;
  Platform& platform_;
  HINSTANCE instance_;
};

}  // namespace tomarigi::win32
