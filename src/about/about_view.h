// What the about dialog's logic (AboutBox) needs of its on-screen window.
#pragma once

#include <string_view>

#include "platform/platform.h"
#include "resources/about_layout.h"

namespace tomarigi {

class AboutView {
 public:
  virtual ~AboutView() = default;
  virtual WindowHandle Handle() const = 0;
  virtual void SetVersionText(std::u16string_view text) = 0;
  virtual void FocusOk() = 0;
  // A link is a check box: its tick and its caption's underline.
  virtual void SetLinkTicked(res::AboutLink link, bool ticked) = 0;
  virtual void SetLinkUnderlined(res::AboutLink link, bool underlined) = 0;
  // Closes the dialog; AboutBox::OnClose runs on the way.
  virtual void Close() = 0;
};

}  // namespace tomarigi
