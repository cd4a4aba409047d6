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
  // The window exists on the fake desktop from construction, so Handle is valid before OnLoad and
  // its extended style can be read back from the desktop.
  explicit FakeAboutView(FakeDesktop& desktop)
      : handle_(desktop.AddWindow(u"Tomarigi - バージョン情報", Rect{500, 400, 745, 620})) {}

  WindowHandle Handle() const override { return handle_; }
  void SetVersionText(std::u16string_view text) override { versionText = std::u16string(text); }
  void FocusOk() override { okFocused = true; }
  // The handler fires on unticking too, so whatever it calls must cope with a link that is already
  // unticked.
  void SetLinkTicked(res::AboutLink link, bool ticked) override {
    ticked_[At(link)] = ticked;
    // Changing the tick raises the click handler, as the check box does.
    if (onTickChanged) onTickChanged(link);
  }
  void SetLinkUnderlined(res::AboutLink link, bool underlined) override {
    underlined_[At(link)] = underlined;
  }
  void Close() override { closeRequested = true; }

  bool Ticked(res::AboutLink link) const { return ticked_[At(link)]; }
  bool Underlined(res::AboutLink link) const { return underlined_[At(link)]; }
  // Unlike SetLinkTicked this raises no handler; tests call OnLinkClick themselves after it.
  void Tick(res::AboutLink link) { ticked_[At(link)] = true; }

  // Starts at the before-load text, so a test can tell whether OnLoad replaced it.
  std::u16string versionText{res::kAboutVersionBeforeLoad};
  bool okFocused = false;
  bool closeRequested = false;
  std::function<void(res::AboutLink)> onTickChanged;

 private:
  // Index gives each link's slot in the two-element arrays below.
  static size_t At(res::AboutLink link) { return static_cast<size_t>(res::Index(link)); }

  WindowHandle handle_;
  std::array<bool, 2> ticked_{};
  std::array<bool, 2> underlined_{};
};

}  // namespace tomarigi::fake
