// The driver's commands for another program's dialogs: what a user does to
// scroll bars, list boxes and buttons that open further windows, and what
// another program can measure of a dialog's layout.
#pragma once

#include <optional>
#include <sstream>
#include <string>

namespace tomarigi::e2e {

// Runs `command` if it is one of
//   scrollpos <scroll bar>                        -> ok <position> (SBM_GETPOS)
//   hscroll <dialog> <scroll bar> <code> <count>  -> ok (WM_HSCROLL sent `count` times,
//                                                    as the bar sends it for its arrows)
//   postclick <button>                            -> ok (BM_CLICK posted: for a button
//                                                    that opens a modal window)
//   chooseline <list box> <index>                 -> ok (LB_SETCURSEL, then LBN_SELCHANGE
//                                                    to the parent, as a click sends it)
//   cursel <list box>                             -> ok <selected line> (-1: none)
//   childat <dialog> <x> <y>                      -> ok <handle> of the visible child on
//                                                    top at that point of the screen
//   dlgitem <dialog> <control id>                 -> ok <handle> (GetDlgItem)
//   clientorigin <window>                         -> ok <x>,<y> (the client area's top
//                                                    left corner on the screen)
//   textextent <hex face> <height> <charset> <hex text>
//                                                 -> ok <width>,<height> of the text in
//                                                    a font of that face, character
//                                                    height (pixels) and charset
//   systemmetric <index>                          -> ok <GetSystemMetrics(index)>
// reading its arguments from `in`; nothing when the command is another one.
std::optional<std::string> RunDialogCommand(const std::string& command, std::istringstream& in);

}  // namespace tomarigi::e2e
