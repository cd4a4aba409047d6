// The about dialog's behaviour: version text, the two links, hover
// underlines, and its time in the own-window registry and topmost band.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tomarigi {

struct AppState;
class AboutView;

// "Ver." + major + "." + minor + "." + revision + "k".
std::u16string AboutVersionText();

// What each link opens: the home page, and a "mailto:" link.
std::u16string LinkTarget(int index);

class Form5 {
 public:
  Form5(AppState& app, Platform& platform, AboutView& view);

  void Form_Load();
  void Check1_Click(int index);
  void Check1_MouseMove(int index);
  void Form_MouseMove();
  void Form_MouseUp();
  void Command1_Click();
  void Form_QueryUnload();

 private:
  AppState& app_;
  Platform& platform_;
  AboutView& view_;
  std::int16_t registryIndex_ = 0;
  bool linkBusy_ = false;
  bool unloaded_ = false;
};

}  // namespace tomarigi
