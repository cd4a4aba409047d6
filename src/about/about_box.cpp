/*
 * Drives the about dialog through the AboutView interface. OnLoad enters the dialog's window into
 * DialogPresence and shows the version text, and OnClose leaves it again, so the two calls pair
 * up. A link click opens the link's target through the platform and then unticks the link's check
 * box. Mouse moves over a link underline it, and moves or mouse-ups over the background clear
 * every underline.
 */
#include "about/about_box.h"

#include <string>

#include "about/about_view.h"
#include "core/app_state.h"
#include "platform/text_rules.h"
#include "resources/about_layout.h"
#include "resources/version.h"

namespace tomarigi {

std::u16string AboutVersionText() {
  // For version 1.2.3 this gives "Ver.1.2.3k".
  return u"Ver." + DecimalText(TOMARIGI_VERSION_MAJOR) + u"." +
         DecimalText(TOMARIGI_VERSION_MINOR) + u"." + DecimalText(TOMARIGI_VERSION_PATCH) + u"k";
}

std::u16string LinkTarget(res::AboutLink link) {
  switch (link) {
    case res::AboutLink::kHomePage: return std::u16string(res::kHomePageAddress);
    case res::AboutLink::kMail: return u"mailto:" + std::u16string(res::kMailAddress);
  }
  // Reached only for a value outside both cases, and then gives an empty target.
  return {};
}

AboutBox::AboutBox(AppState& app, Platform& platform, AboutView& view)
    : platform_(platform), view_(view), presence_(app.ownWindows, platform) {}

void AboutBox::OnLoad() {
  presence_.Enter(view_.Handle());
  view_.SetVersionText(AboutVersionText());
}

void AboutBox::OnLinkClick(res::AboutLink link) {
  // Unticking the link below raises this handler again; that call stops here.
  if (linkBusy_) return;
  linkBusy_ = true;
  view_.FocusOk();
  platform_.OpenLink(LinkTarget(link));
  view_.SetLinkTicked(link, false);
  linkBusy_ = false;
}

void AboutBox::OnLinkMouseMove(res::AboutLink link) { view_.SetLinkUnderlined(link, true); }

void AboutBox::OnBackgroundMouseMove() {
  for (const res::AboutLink link : res::kAboutLinkNames) view_.SetLinkUnderlined(link, false);
}

// A mouse-up clears the underlines the same way a move over the background does.
void AboutBox::OnBackgroundMouseUp() { OnBackgroundMouseMove(); }

void AboutBox::OnOk() { view_.Close(); }

void AboutBox::OnClose() { presence_.Leave(); }

}  // namespace tomarigi
