// The about dialog as a window of the fake desktop.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "about/about_view.h"
#include "platform/fake/fake_desktop.h"
#include "resources/about_layout.h"

namespace tomarigi::fake {

class FakeAboutView : public AboutView {
 public:
  explicit FakeAboutView(FakeDesktop& desktop)
      : handle_(desktop.AddWindow(u"Tomarigi - バージョン情報", Rect{500, 400, 745, 620})) {}

  WindowHandle Handle() const override { return handle_; }
  void SetVersionText(std::u16string_view text) override { versionText = std::u16string(text); }
  void FocusOk() override { okFocused = true; }
  void SetLinkTicked(int index, bool ticked) override {
    ticked_[static_cast<size_t>(index)] = ticked;
    // Changing the tick raises the click handler, as the check box does.
    if (onTickChanged) onTickChanged(index);
  }
  void SetLinkUnderlined(int index, bool underlined) override {
    underlined_[static_cast<size_t>(index)] = underlined;
  }
  void Close() override { closeRequested = true; }

  bool Ticked(int index) const { return ticked_[static_cast<size_t>(index)]; }
  bool Underlined(int index) const { return underlined_[static_cast<size_t>(index)]; }
  void Tick(int index) { ticked_[static_cast<size_t>(index)] = true; }

  std::u16string versionText{res::kAboutVersionBeforeLoad};
  bool okFocused = false;
  bool closeRequested = false;
  std::function<void(int)> onTickChanged;

 private:
  WindowHandle handle_;
  std::array<bool, 2> ticked_{};
  std::array<bool, 2> underlined_{};
};

}  // namespace tomarigi::fake
