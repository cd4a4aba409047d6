// The driver's commands that move a window and watch another follow it, for
// tools/measure_follow.py: the time is taken inside the driver, so the pipe
// to the test and Python's own scheduling do not add to it.
#pragma once

#include <optional>
#include <sstream>
#include <string>

namespace tomarigi::e2e {

// Runs `command` if it is one of
//   minimize <hwnd>                -> ok   (ShowWindow SW_MINIMIZE)
//   restore <hwnd>                 -> ok   (ShowWindow SW_RESTORE)
//   followlag <target> <x> <y> <width> <height> <follower> <fx> <fy> <timeout ms>
//       -> ok <microseconds> | err timeout <left>,<top>
//          moves `target` to the rectangle, then watches the top-left corner
//          of `follower` until it is at (fx, fy): the microseconds from just
//          before the move to the first look that finds it there
// reading its arguments from `in`; nothing when the command is another one.
std::optional<std::string> RunFollowCommand(const std::string& command, std::istringstream& in);

}  // namespace tomarigi::e2e
