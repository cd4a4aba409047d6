#include "tag/window_events.h"

namespace tomarigi {

EventMeaning MeaningOf(const WindowEvent& event, WindowHandle target, bool fixedTarget) {
  if (event.event == win_event::kForeground) {
    return fixedTarget ? EventMeaning::kNothing : EventMeaning::kTargetMay;
  }
  // The rest concern the target window itself: the same events come for
  // its caret, its scroll bars and its child windows, which move the tag
  // nowhere.
  if (target == kNoWindow || event.window != target || event.object != win_event::kObjectWindow ||
      event.child != win_event::kChildSelf) {
    return EventMeaning::kNothing;
  }
  switch (event.event) {
    case win_event::kLocationChange:
    case win_event::kMinimizeStart:
    case win_event::kMinimizeEnd: return EventMeaning::kTargetMay;
    case win_event::kDestroy: return EventMeaning::kTargetGone;
    default: return EventMeaning::kNothing;
  }
}

}  // namespace tomarigi
