// The time-format dialog as a window of the fake desktop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clock/time_format_view.h"
#include "platform/fake/fake_desktop.h"

namespace tomarigi::fake {

class FakeTimeFormatView : public TimeFormatView {
 public:
  explicit FakeTimeFormatView(FakeDesktop& desktop)
      : handle_(desktop.AddWindow(u"Tomarigi - 時刻形式の設定", Rect{420, 320, 852, 573})) {}

  WindowHandle Handle() const override { return handle_; }
  void SetEntries(const std::vector<std::u16string>& list) override {
    entries = list;
    selected.reset();  // a list filled anew has no selection
    ++fills;
  }
  std::optional<int> SelectedEntry() const override { return selected; }
  void SetExplanation(std::u16string_view text) override { explanation = text; }
  void SetFormat(std::u16string_view text) override { format = text; }
  std::u16string Format() const override { return format; }
  void Close() override { closeRequested = true; }

  std::vector<std::u16string> entries;
  std::optional<int> selected;
  int fills = 0;  // times the list was filled
  std::u16string explanation;
  std::u16string format;
  bool closeRequested = false;

 private:
  WindowHandle handle_;
};

}  // namespace tomarigi::fake
