#include "about/about_box.h"

#include <string>

#include "about/about_view.h"
#include "core/app_state.h"
#include "platform/text_rules.h"
#include "resources/about_layout.h"
#include "resources/version.h"

namespace tomarigi {

std::u16string AboutVersionText() {
  return u"Ver." + DecimalText(TOMARIGI_VERSION_MAJOR) + u"." +
         DecimalText(TOMARIGI_VERSION_MINOR) + u"." + DecimalText(TOMARIGI_VERSION_PATCH) + u"k";
}

std::u16string LinkTarget(int index) {
  if (index == 0) return std::u16string(res::kHomePageAddress);
  return u"mailto:" + std::u16string(res::kMailAddress);
}

AboutBox::AboutBox(AppState& app, Platform& platform, AboutView& view)
    : app_(app), platform_(platform), view_(view), presence_(app.ownWindows, platform) {}

void AboutBox::OnLoad() {
  presence_.Enter(view_.Handle());
  view_.SetVersionText(AboutVersionText());
}

void AboutBox::OnLinkClick(int index) {
  // Unticking the link below raises this handler again; that call stops here.
  if (linkBusy_) return;
  linkBusy_ = true;
  view_.FocusOk();
  platform_.OpenLink(LinkTarget(index));
  view_.SetLinkTicked(index, false);
  linkBusy_ = false;
}

void AboutBox::OnLinkMouseMove(int index) { view_.SetLinkUnderlined(index, true); }

void AboutBox::OnBackgroundMouseMove() {
  view_.SetLinkUnderlined(0, false);
  view_.SetLinkUnderlined(1, false);
}

void AboutBox::OnBackgroundMouseUp() { OnBackgroundMouseMove(); }

void AboutBox::OnOk() { view_.Close(); }

void AboutBox::OnClose() { presence_.Leave(); }

}  // namespace tomarigi
