// The driver's commands for the capture tests: what another program sees of
// a captured image on the clipboard, its own copy of a window's pixels to
// compare with, and the controls of the save dialog and message boxes.
#pragma once

#include <optional>
#include <sstream>
#include <string>

namespace tomarigi::e2e {

// Runs `command` if it is one of
//   clipformats                         -> ok <format>,<format>,... (numbers)
//   clipimage <x> <y> ...               -> ok <width>,<height>,<rrggbb>,... the clipboard's
//                                          bitmap (CF_BITMAP) and its pixels at the points
//   windowpixels <hwnd> <whole 0|1> <x> <y> ...
//                                       -> ok <width>,<height>,<rrggbb>,... the driver's own
//                                          copy of the window or its client area
//   windowdump <hwnd> <whole 0|1> <path>
//                                       -> ok <width>,<height>: the driver's own copy of the
//                                          window or its client area written to `path` (hex
//                                          text) as 32-bit BGRX rows, top row first
//   clipdump <path>                     -> ok <width>,<height>: the clipboard's bitmap, likewise
//   clipboardhold <1|0>                 -> ok: opens the clipboard and keeps it open, or closes it
//   comboselect <dialog> <id> <index>   -> ok: selects an entry of a combo box of a dialog
//                                          as the user would (with CBN_SELENDOK)
//   combocount <dialog> <id>            -> ok <entries>
//   combosel <dialog> <id>              -> ok <index of the selected entry, -1 for none>
//   closebox <hwnd>                     -> ok: what a click on the window's close box sends
// reading its arguments from `in`; nothing when the command is another one.
std::optional<std::string> RunCaptureCommand(const std::string& command, std::istringstream& in);

}  // namespace tomarigi::e2e
