// The text viewer as a window of the fake desktop.
#pragma once

#include <string>
#include <vector>

#include "harvest/harvest_view.h"
#include "platform/fake/fake_desktop.h"

namespace tomarigi::fake {

class FakeHarvestView : public HarvestView {
 public:
  explicit FakeHarvestView(FakeDesktop& desktop)
      : handle_(desktop.AddWindow(u"Tomarigi - 画面内文字列取得", Rect{480, 380, 800, 640})) {}

  WindowHandle Handle() const override { return handle_; }
  bool MenusTicked() const override { return menusTicked; }
  void ClearLines() override {
    lines.clear();
    ++clears;
  }
  void AddLines(std::span<const std::u16string> added) override {
    lines.insert(lines.end(), added.begin(), added.end());
  }
  int SelectedLine() const override { return selected; }
  void Close() override { closeRequested = true; }

  // As the dialog opens: the check box ticked, nothing selected.
  bool menusTicked = true;
  int selected = -1;
  std::vector<std::u16string> lines;
  int clears = 0;
  bool closeRequested = false;

 private:
  WindowHandle handle_;
};

}  // namespace tomarigi::fake
