// What the about dialog's logic (AboutBox) needs of its on-screen window.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace tomarigi {

class AboutView {
 public:
  virtual ~AboutView() = default;
  virtual WindowHandle Handle() const = 0;
  virtual void SetVersionText(std::u16string_view text) = 0;
  virtual void FocusOk() = 0;
  // Link `index` (0 home page, 1 e-mail) is a check box: its tick and its
  // caption's underline.
  virtual void SetLinkTicked(int index, bool ticked) = 0;
  virtual void SetLinkUnderlined(int index, bool underlined) = 0;
  // Closes the dialog; AboutBox::OnClose runs on the way.
  virtual void Close() = 0;
};

}  // namespace tomarigi
