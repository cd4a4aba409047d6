// The settings dialog as a window of the fake desktop: the controls' states
// by their entry in the layout.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_desktop.h"
#include "resources/settings_layout.h"
#include "settings/settings_dialog_view.h"

namespace tomarigi::fake {

class FakeSettingsView : public SettingsDialogView {
 public:
  using Control = res::SettingsControl;

  explicit FakeSettingsView(FakeDesktop& desktop)
      : handle_(desktop.AddWindow(u"Tomarigi - 設定", Rect{400, 300, 883, 751})) {}

  WindowHandle Handle() const override { return handle_; }
  void SetScrollValue(Control control, std::int32_t value) override { scroll[control] = value; }
  std::int32_t ScrollValue(Control control) const override {
    const auto it = scroll.find(control);
    return it == scroll.end() ? 0 : it->second;
  }
  void SetChecked(Control control, bool value) override {
    // Selecting an option clears the others of its group, as the buttons do.
    if (value) {
      for (const res::OptionGroup group : res::kSettingsOptionGroups) {
        if (std::find(group.begin(), group.end(), control) == group.end()) continue;
        for (const Control option : group) checked.erase(option);
      }
      checked.insert(control);
    } else {
      checked.erase(control);
    }
  }
  bool Checked(Control control) const override { return checked.count(control) != 0; }
  void SetText(Control control, std::u16string_view value) override { text[control] = value; }
  std::u16string Text(Control control) const override {
    const auto it = text.find(control);
    return it == text.end() ? std::u16string() : it->second;
  }
  void SetShown(Control control, bool value) override {
    if (value) {
      hidden.erase(control);
    } else {
      hidden.insert(control);
    }
  }
  void MovePreviewTag(std::int32_t left, std::int32_t top) override { previewTag = {left, top}; }
  std::optional<std::u16string> BrowseForFolder(std::u16string_view start) override {
    browsedFrom.emplace_back(start);
    return folderChosen;
  }
  std::optional<std::u16string> EditTimeFormat() override { return formatBuilt; }
  void ShowWarning(std::u16string_view message) override { warnings.emplace_back(message); }
  void Close() override { closeRequested = true; }

  // A control is shown when it and every frame around it are.
  bool Shown(Control control) const {
    for (int i = res::Index(control); i >= 0;
         i = res::kSettingsLayout[static_cast<size_t>(i)].container) {
      if (hidden.count(static_cast<Control>(i))) return false;
    }
    return true;
  }
  // The user picks an option (the dialog is told, as by a click).
  void Click(Control option) { SetChecked(option, true); }

  std::map<Control, std::int32_t> scroll;
  std::set<Control> checked;
  std::map<Control, std::u16string> text;
  std::set<Control> hidden;
  std::pair<std::int32_t, std::int32_t> previewTag{-1, -1};
  std::vector<std::u16string> browsedFrom;
  std::optional<std::u16string> folderChosen;
  std::optional<std::u16string> formatBuilt;
  std::vector<std::u16string> warnings;
  bool closeRequested = false;

 private:
  WindowHandle handle_;
};

}  // namespace tomarigi::fake
