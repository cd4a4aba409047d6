// The driver's commands that start and watch other programs, so that the
// tests know each program's process id (and so its windows) and its exit.
#pragma once

#include <optional>
#include <sstream>
#include <string>

namespace tomarigi::e2e {

// Runs `command` if it is one of
//   start <hex folder> <hex command line>   -> ok <process id>
//   exitcode <process id>                   -> ok <exit code> | ok - (running)
//   waitexit <process id> <milliseconds>    -> ok <exit code> | ok - (still running)
//   kill <process id>                       -> ok <exit code>
// reading its arguments from `in`; nothing when the command is another one.
// Texts are hexadecimal UTF-16LE, as in every other command.
std::optional<std::string> RunProcessCommand(const std::string& command, std::istringstream& in);

}  // namespace tomarigi::e2e
