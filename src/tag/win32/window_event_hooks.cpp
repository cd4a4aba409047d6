#include "tag/win32/window_event_hooks.h"

#include "tag/window_events.h"

namespace tomarigi::win32 {
namespace {

// Out of context, never for this process's own windows (the tag, its
// dialogs): they are never the target.
constexpr DWORD kHookFlags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;

struct EventRange {
  DWORD first;
  DWORD last;
};
constexpr std::array<EventRange, 3> kTargetEvents{{
    {win_event::kMinimizeStart, win_event::kMinimizeEnd},
    {win_event::kDestroy, win_event::kDestroy},
    {win_event::kLocationChange, win_event::kLocationChange},
}};

// The hooks' callback carries no context: the one set of hooks of the
// tag's thread is found here. Only that thread reads and writes it (out of
// context hooks report on the thread that made them).
WindowEventHooks* current = nullptr;

HWINEVENTHOOK Hook(DWORD first, DWORD last, DWORD process, DWORD thread, WINEVENTPROC report) {
  return SetWinEventHook(first, last, nullptr, report, process, thread, kHookFlags);
}

}  // namespace

WindowEventHooks::~WindowEventHooks() { StopAll(); }

bool WindowEventHooks::WatchForeground() {
  current = this;
  foreground_.Reset(Hook(win_event::kForeground, win_event::kForeground, 0, 0, Report));
  return foreground_.Valid();
}

void WindowEventHooks::WatchTarget(HWND target) {
  for (WinEventHook& hook : target_) hook.Reset();
  DWORD process = 0;
  const DWORD thread = target ? GetWindowThreadProcessId(target, &process) : 0;
  // Gone already: its destruction has been or will be seen by the tick.
  if (thread == 0) return;
  current = this;
  for (std::size_t i = 0; i < kTargetEvents.size(); ++i) {
    target_[i].Reset(Hook(kTargetEvents[i].first, kTargetEvents[i].last, process, thread, Report));
  }
}

void WindowEventHooks::StopAll() {
  foreground_.Reset();
  for (WinEventHook& hook : target_) hook.Reset();
  if (current == this) current = nullptr;
}

void CALLBACK WindowEventHooks::Report(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object,
                                       LONG child, DWORD, DWORD) {
  // An event already on its way when its hook was removed may still come.
  if (!current) return;
  current->tag_.OnWindowEvent(WindowEvent{event, FromHwnd(hwnd), object, child});
}

}  // namespace tomarigi::win32
