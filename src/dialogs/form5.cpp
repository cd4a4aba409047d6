/*
 * Runs the about dialog's events against an abstract view, so drawing and messages stay in the
 * window class. Load makes the window topmost and registers it, keeping the index that unload
 * hands back once. A link click opens its target and unticks the box, and hover events switch the
 * underlines.
 */
#include "dialogs/form5.h"

#include <string>

#include "core/app_state.h"
#include "dialogs/about_view.h"
#include "resources/about_dialog.h"

namespace tomarigi {
namespace {

std::u16string Digits(int value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::u16string AboutVersionText() {
  return u"Ver." + Digits(res::kVersionMajor) + u"." + Digits(res::kVersionMinor) + u"." +
         Digits(res::kVersionRevision) + u"k";
}

std::u16string LinkTarget(int index) {
  // Any index other than 0 opens the mail link.
  if (index == 0) return std::u16string(res::kHomePageAddress);
  return u"mailto:" + std::u16string(res::kMailAddress);
}

Form5::Form5(AppState& app, Platform& platform, AboutView& view)
    : app_(app), platform_(platform), view_(view) {}

void Form5::Form_Load() {
  platform_.SetWindowPos(view_.Handle(), swp::kTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
  // The index is kept for Form_QueryUnload; it is 0 when the registry was full, and removal
  // ignores 0.
  registryIndex_ = app_.ownWindows.RegisterOwnWindow(view_.Handle());
  view_.SetVersionText(AboutVersionText());
}

void Form5::Check1_Click(int index) {
  // Unticking the link below raises this handler again; that call stops here.
  if (linkBusy_) return;
  linkBusy_ = true;
  view_.FocusOk();
  platform_.OpenLink(LinkTarget(index));
  view_.SetLinkTicked(index, false);
  linkBusy_ = false;
}

void Form5::Check1_MouseMove(int index) { view_.SetLinkUnderlined(index, true); }

void Form5::Form_MouseMove() {
  view_.SetLinkUnderlined(0, false);
  view_.SetLinkUnderlined(1, false);
}

// A mouse-up over the background clears both underlines, as a move there does.
void Form5::Form_MouseUp() { Form_MouseMove(); }

void Form5::Command1_Click() { view_.Unload(); }

void Form5::Form_QueryUnload() {
  // Unload can be reached more than once; the flag keeps the registry removal to one.
  if (unloaded_) return;
  unloaded_ = true;
  platform_.SetWindowPos(view_.Handle(), swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
  app_.ownWindows.UnregisterOwnWindow(registryIndex_);
}

}  // namespace tomarigi
