// The popup menu's text viewer command: the viewer on the current target,
// modal over the tag. The tag's tracking pauses meanwhile, so every
// harvest while it is open reads the same window.
#pragma once

#include "core/command.h"
#include "harvest/win32/harvest_window.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

class HarvestCommand : public Command {
 public:
  HarvestCommand(AppState& app, Platform& platform, HINSTANCE instance)
      : app_(app), platform_(platform), instance_(instance) {}

  CommandFrame Frame() const override { return kHarvestCommandFrame; }
  CommandEffect Run(const CommandContext& context) override {
    HarvestWindow viewer(app_, platform_, ToHwnd(context.tag), instance_, context.target);
    viewer.RunModal();
    return CommandEffect::kNone;
  }

 private:
  AppState& app_;
  Platform& platform_;
  HINSTANCE instance_;
};

}  // namespace tomarigi::win32
