// The popup menu's settings command: the settings dialog, modal over the
// tag; the settings it saved replace those in force.
#pragma once

#include <utility>

#include "core/command.h"
#include "platform/win32/windows_api.h"
#include "settings/win32/settings_window.h"

namespace tomarigi::win32 {

class SettingsCommand : public Command {
 public:
  SettingsCommand(AppState& app, Settings& settings, Platform& platform, HINSTANCE instance,
                  TimeFormatEditor editTimeFormat)
      : app_(app),
        settings_(settings),
        platform_(platform),
        instance_(instance),
        editTimeFormat_(std::move(editTimeFormat)) {}

  CommandFrame Frame() const override { return kSettingsCommandFrame; }
  CommandEffect Run(const CommandContext& context) override {
    SettingsWindow dialog(app_, settings_, platform_, ToHwnd(context.tag), instance_,
                          editTimeFormat_);
    return TakeSavedSettings(dialog.RunModal(), settings_);
  }

 private:
  AppState& app_;
  Settings& settings_;
  Platform& platform_;
  HINSTANCE instance_;
  TimeFormatEditor editTimeFormat_;
};

}  // namespace tomarigi::win32
