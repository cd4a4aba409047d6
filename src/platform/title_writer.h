// Writes other programs' window titles without ever waiting on them.
//
// A title write is a message the window's program has to take. A busy
// program takes it late, a hung one not at all, and a write that times
// out may be lost or still arrive afterwards. So writes are queued and
// sent elsewhere, one at a time, in the order they were asked for; what
// became of each is reported back for the caller to collect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_handle.h"

namespace tomarigi {

enum class TitleWriteResult {
  // The window took the title.
  kLanded,
  // Its program did not take it in time, or the window is gone. The write
  // may have been lost or may still arrive; a later write to the same
  // window that lands arrives after it.
  kTimedOut,
  // A later write to the same window replaced it before it was sent.
  kSuperseded,
};

struct TitleWriteOutcome {
  WindowHandle window = kNoWindow;
  std::u16string title;
  TitleWriteResult result = TitleWriteResult::kLanded;
  friend bool operator==(const TitleWriteOutcome&, const TitleWriteOutcome&) = default;
};

class TitleWriter {
 public:
  virtual ~TitleWriter() = default;
  // Queues a write of `title` into the window's title and returns at once.
  // A write to the same window still waiting in the queue is replaced:
  // only the latest title of a window is ever waiting.
  virtual void Write(WindowHandle window, std::u16string_view title) = 0;
  // The outcomes of the writes finished (or replaced) since the last call,
  // in the order they finished.
  virtual std::vector<TitleWriteOutcome> TakeOutcomes() = 0;
  // Waits at most `timeoutMs` until no write is queued or under way; true
  // when none is.
  virtual bool WaitUntilIdle(std::uint32_t timeoutMs) = 0;
  // The system reports the window's program as not responding (it has not
  // taken its messages for several seconds).
  virtual bool IsHung(WindowHandle window) = 0;
};

}  // namespace tomarigi
