// The window system's events that can change where the tag belongs, which
// of them matter for the tag's target, and the coalescing of a burst of
// them into one run of the tracking loop. The numbers are the window
// system's own, so the Win32 view passes events through unchanged.
#pragma once

#include <cstdint>

#include "platform/window_handle.h"

namespace tomarigi {

namespace win_event {
inline constexpr std::uint32_t kForeground = 0x0003;      // EVENT_SYSTEM_FOREGROUND
inline constexpr std::uint32_t kMinimizeStart = 0x0016;   // EVENT_SYSTEM_MINIMIZESTART
inline constexpr std::uint32_t kMinimizeEnd = 0x0017;     // EVENT_SYSTEM_MINIMIZEEND
inline constexpr std::uint32_t kDestroy = 0x8001;         // EVENT_OBJECT_DESTROY
inline constexpr std::uint32_t kLocationChange = 0x800B;  // EVENT_OBJECT_LOCATIONCHANGE
// The window itself, not one of its parts (caret, scroll bar, client area)
// nor a child element of it.
inline constexpr std::int32_t kObjectWindow = 0;  // OBJID_WINDOW
inline constexpr std::int32_t kChildSelf = 0;     // CHILDID_SELF
}  // namespace win_event

// One event as the system reports it.
struct WindowEvent {
  std::uint32_t event = 0;
  WindowHandle window = kNoWindow;
  std::int32_t object = win_event::kObjectWindow;
  std::int32_t child = win_event::kChildSelf;
};

enum class EventMeaning {
  kNothing,     // nothing the tracking loop would act on
  kTargetMay,   // the foreground, or the target's place or state, may have changed
  kTargetGone,  // the target has been destroyed
};

// What `event` means for a tag riding on `target` (kNoWindow for none).
// While the target is fixed the foreground does not count, as on a tick.
EventMeaning MeaningOf(const WindowEvent& event, WindowHandle target, bool fixedTarget);

// At most one follow-up run of the tracking loop is waiting at any time:
// the events of a burst (a window dragged reports every pixel) ask for it,
// and it runs once, when the message loop comes to it.
class FollowUps {
 public:
  // An event asks for a run; true when the caller is to queue one (none
  // is waiting yet).
  bool Ask() {
    const bool queue = !waiting_;
    waiting_ = true;
    return queue;
  }
  // The queued run has come, or could not be queued: later events queue
  // the next one.
  void Done() { waiting_ = false; }
  bool Waiting() const { return waiting_; }

 private:
  bool waiting_ = false;
};

}  // namespace tomarigi
