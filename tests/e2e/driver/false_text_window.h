// A window of another program whose controls answer text reads falsely, so
// the tests can show that nothing a program claims about its texts can hurt
// the program under test.
#pragma once

#include <optional>
#include <sstream>
#include <string>

namespace tomarigi::e2e {

// Runs `command` if it is
//   falsetextwindow <x> <y> <width> <height>   -> ok <window>
// reading its arguments from `in`; nothing when the command is another one.
// The window is titled "偽りの答え"; each of its controls writes as much of
// its text as the buffer holds and claims 10 characters more copied than
// the buffer's size. Their lengths and texts, in order:
//   - length -1, "長さは負";
//   - length 2, "短すぎる長さ" (the buffer holds "短す");
//   - length 0x7FFFFFFF, "巨大な長さ";
//   - length 2, "XXXXXX" written without a NUL over the whole buffer.
// Its own thread answers its messages until the window is closed.
std::optional<std::string> RunFalseTextWindowCommand(const std::string& command,
                                                     std::istringstream& in);

}  // namespace tomarigi::e2e
