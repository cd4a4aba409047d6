// What the text viewer's logic (HarvestViewer) needs of its on-screen window.
#pragma once

#include <span>
#include <string>

#include "platform/platform.h"

namespace tomarigi {

class HarvestView {
 public:
  virtual ~HarvestView() = default;
  virtual WindowHandle Handle() const = 0;
  // Whether "メニューも取得" is ticked now.
  virtual bool MenusTicked() const = 0;
  // Empties the list of lines.
  virtual void ClearLines() = 0;
  // Adds lines at the end of the list, in order, unsorted.
  virtual void AddLines(std::span<const std::u16string> lines) = 0;
  // The position of the selected line; -1 when none is selected.
  virtual int SelectedLine() const = 0;
  // Closes the viewer; its close handler runs on the way.
  virtual void Close() = 0;
};

}  // namespace tomarigi
