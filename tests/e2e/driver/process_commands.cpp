#include "process_commands.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/win32/windows_api.h"
#include "wire_format.h"

namespace tomarigi::e2e {
namespace {

struct CloseHandleDeleter {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ProcessHandle = std::unique_ptr<void, CloseHandleDeleter>;

// The programs this driver started, by process id, until the driver ends.
std::map<DWORD, ProcessHandle>& Started() {
  static std::map<DWORD, ProcessHandle> started;
  return started;
}

// "ok <exit code>" once the process has ended, "ok -" while it runs.
std::string ExitState(HANDLE process) {
  DWORD code = 0;
  if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return "ok -";
  if (!GetExitCodeProcess(process, &code)) return "err no exit code";
  return "ok " + std::to_string(code);
}

HANDLE Find(std::istringstream& in) {
  DWORD pid = 0;
  in >> pid;
  const auto found = Started().find(pid);
  return found == Started().end() ? nullptr : found->second.get();
}

}  // namespace

std::optional<std::string> RunProcessCommand(const std::string& command, std::istringstream& in) {
  if (command == "start") {
    std::string folderHex, commandHex;
    in >> folderHex >> commandHex;
    const std::wstring folder = Unhex(folderHex);
    std::wstring commandLine = Unhex(commandHex);
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
      return "err CreateProcess failed with error " + std::to_string(GetLastError());
    }
    CloseHandle(process.hThread);
    Started()[process.dwProcessId] = ProcessHandle(process.hProcess);
    return "ok " + std::to_string(process.dwProcessId);
  }
  if (command == "exitcode") {
    HANDLE process = Find(in);
    return process ? ExitState(process) : "err not started here";
  }
  if (command == "waitexit") {
    HANDLE process = Find(in);
    DWORD milliseconds = 0;
    in >> milliseconds;
    if (!process) return "err not started here";
    WaitForSingleObject(process, milliseconds);
    return ExitState(process);
  }
  if (command == "kill") {
    HANDLE process = Find(in);
    if (!process) return "err not started here";
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process, 1);
      WaitForSingleObject(process, 10000);
    }
    return ExitState(process);
  }
  return std::nullopt;
}

}  // namespace tomarigi::e2e
