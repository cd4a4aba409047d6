// The about dialog's behaviour: version text, the two links, hover
// underlines, and its time in the own-window registry and topmost band.
#pragma once

#include <cstdint>
#include <string>

#include "core/command.h"
#include "core/dialog_presence.h"
#include "platform/platform.h"
#include "resources/about_layout.h"

namespace tomarigi {

struct AppState;
class AboutView;

// "Ver." + major + "." + minor + "." + revision + "k".
std::u16string AboutVersionText();

// What each link opens: the home page, and a "mailto:" link.
std::u16string LinkTarget(res::AboutLink link);

// The menu command opens the box over the tag, which stays where it is.
inline constexpr CommandFrame kAboutCommandFrame{};

class AboutBox {
 public:
  AboutBox(AppState& app, Platform& platform, AboutView& view);

  void OnLoad();
  void OnLinkClick(res::AboutLink link);
  void OnLinkMouseMove(res::AboutLink link);
  void OnBackgroundMouseMove();
  void OnBackgroundMouseUp();
  void OnOk();
  void OnClose();

 private:
  Platform& platform_;
  AboutView& view_;
  bool linkBusy_ = false;
  DialogPresence presence_;
};

}  // namespace tomarigi
