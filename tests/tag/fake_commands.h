// The commands the tag's menu runs, as the tests wire them: the real
// capture commands on the fake capture view, and the dialogs as records
// of their openings with the frames and effects of the real ones.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "about/about_box.h"
#include "capture/capture_command.h"
#include "capture/fake_capture_view.h"
#include "core/command.h"
#include "harvest/harvest_viewer.h"
#include "settings/settings_dialog.h"

namespace tomarigi::fake {

class FakeCommands : public MenuCommands {
 public:
  FakeCommands(AppState& app, Settings& settings, Platform& platform, CaptureView& captureView)
      : settings_(settings),
        captureWhole_(app, settings, platform, captureView, CaptureArea::kWholeWindow),
        captureClient_(app, settings, platform, captureView, CaptureArea::kClientArea) {}

  // The commands the tests know; any other (the tag's own, the submenus)
  // is none of theirs.
  Command* Find(res::MenuCommand id) override {
    const auto found = wired_.find(id);
    return found == wired_.end() ? nullptr : found->second;
  }

  std::vector<std::string> shownDialogs;  // in the order they opened
  // The owner and target each dialog was opened with.
  std::vector<CommandContext> contexts;
  // What the settings dialog saves the next time it opens; nothing: cancelled.
  std::optional<Settings> settingsDialogSaves;
  // Runs while a dialog is open (ticks keep coming meanwhile).
  std::function<void()> whileModal;

 private:
  class Dialog : public Command {
   public:
    Dialog(FakeCommands& owner, std::string name, CommandFrame frame,
           std::function<CommandEffect()> effect = {})
        : owner_(owner), name_(std::move(name)), frame_(frame), effect_(std::move(effect)) {}
    CommandFrame Frame() const override { return frame_; }
    CommandEffect Run(const CommandContext& context) override {
      owner_.shownDialogs.push_back(name_);
      owner_.contexts.push_back(context);
      if (owner_.whileModal) owner_.whileModal();
      return effect_ ? effect_() : CommandEffect::kNone;
    }

   private:
    FakeCommands& owner_;
    std::string name_;
    CommandFrame frame_;
    std::function<CommandEffect()> effect_;
  };

  Settings& settings_;
  CaptureCommand captureWhole_;
  CaptureCommand captureClient_;
  Dialog about_{*this, "about", kAboutCommandFrame};
  Dialog harvest_{*this, "harvest", kHarvestCommandFrame};
  Dialog settingsDialog_{*this, "settings", kSettingsCommandFrame, [this] {
                           return TakeSavedSettings(
                               std::exchange(settingsDialogSaves, std::nullopt), settings_);
                         }};
  const std::map<res::MenuCommand, Command*> wired_{
      {res::MenuCommand::kCaptureWhole, &captureWhole_},
      {res::MenuCommand::kCaptureClient, &captureClient_},
      {res::MenuCommand::kHarvestTexts, &harvest_},
      {res::MenuCommand::kSettings, &settingsDialog_},
      {res::MenuCommand::kAbout, &about_},
  };
};

}  // namespace tomarigi::fake
