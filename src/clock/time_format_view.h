// What the time-format dialog's logic needs of its on-screen window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tomarigi {

class TimeFormatView {
 public:
  virtual ~TimeFormatView() = default;
  virtual WindowHandle Handle() const = 0;
  // The catalogue list: its entries (replacing any) and the selected one.
  virtual void SetEntries(const std::vector<std::u16string>& entries) = 0;
  virtual std::optional<int> SelectedEntry() const = 0;
  virtual void SetExplanation(std::u16string_view text) = 0;
  virtual void SetFormat(std::u16string_view text) = 0;
  virtual std::u16string Format() const = 0;
  virtual void Close() = 0;
};

}  // namespace tomarigi
