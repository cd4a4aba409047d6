// The title writer over Win32: one worker thread sends the queued titles
// (WM_SETTEXT) one at a time, each given a generous time to be taken, so
// the user-interface thread never waits on another program.
#pragma once

#include <memory>

#include "platform/title_writer.h"

namespace tomarigi::win32 {

// How long a title write waits for the window's program: a busy program
// takes it within its next breath, while one that stopped answering holds
// up the writes behind it no longer than this.
inline constexpr unsigned kTitleWriteTimeoutMs = 1500;

class Win32TitleWriter : public TitleWriter {
 public:
  explicit Win32TitleWriter(unsigned timeoutMs = kTitleWriteTimeoutMs);
  // Drops the writes still queued. A write under way is left to finish on
  // its own: the program is on its way out and does not wait for it.
  ~Win32TitleWriter() override;
  Win32TitleWriter(const Win32TitleWriter&) = delete;
  Win32TitleWriter& operator=(const Win32TitleWriter&) = delete;

  void Write(WindowHandle window, std::u16string_view title) override;
  std::vector<TitleWriteOutcome> TakeOutcomes() override;
  bool WaitUntilIdle(std::uint32_t timeoutMs) override;
  bool IsHung(WindowHandle window) override;

 private:
  struct Shared;
  // Shared with the worker thread, which may outlive this object.
  std::shared_ptr<Shared> shared_;
};

}  // namespace tomarigi::win32
