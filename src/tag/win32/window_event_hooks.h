// The tag's subscriptions to the system's window events: foreground changes
// of every other program for as long as the hooks live, and the moves,
// minimising, restoring and destruction of one target window. They are
// taken out of context: the system reports them on the thread that made
// them (this one) whenever it waits for messages, also inside a modal loop
// or a SendMessage, so the report only hands the event to Tag, which does
// no more than note it and queue a follow-up.
#pragma once

#include <array>

#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"
#include "tag/tag.h"

namespace tomarigi::win32 {

class WindowEventHooks {
 public:
  explicit WindowEventHooks(Tag& tag) : tag_(tag) {}
  ~WindowEventHooks();
  WindowEventHooks(const WindowEventHooks&) = delete;
  WindowEventHooks& operator=(const WindowEventHooks&) = delete;

  // Reports foreground changes from now on. False when the system refused:
  // the timer alone follows then.
  bool WatchForeground();
  // Reports the events of `target` only (none for nullptr or a window that
  // is gone), dropping those of the previous target.
  void WatchTarget(HWND target);
  // Reports nothing any more.
  void StopAll();

 private:
  static void CALLBACK Report(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child,
                              DWORD thread, DWORD time);

  Tag& tag_;
  WinEventHook foreground_;
  // The target's minimise/restore, destruction and location events: three
  // narrow ranges rather than one, so its other object events (focus,
  // selection, value changes of its controls) never wake this thread.
  std::array<WinEventHook, 3> target_;
};

}  // namespace tomarigi::win32
