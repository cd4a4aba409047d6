#include "platform/win32/win32_platform.h"

#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/windows_api.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace tomarigi::win32 {

std::int32_t TwipsPerPixel(int dpi) {
  if (dpi <= 0) return 15;
  return (1440 + dpi / 2) / dpi;
}

std::u16string Win32Platform::ExecutableFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size() || buffer.size() >= 32768) break;
    buffer.resize(buffer.size() * 2);
  }
  std::u16string path = FromWide(buffer.data(), length);
  const size_t slash = path.find_last_of(u"\\/");
  if (slash == std::u16string::npos) return {};
  std::u16string folder = path.substr(0, slash);
  // A drive root keeps its backslash: "C:\", never "C:".
  if (folder.size() == 2 && folder[1] == u':') folder += u'\\';
  return folder;
}

bool Win32Platform::IsNormalFile(std::u16string_view path) {
  const DWORD attributes = GetFileAttributesW(Wide(std::u16string(path)));
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

FileContents Win32Platform::ReadWholeFile(std::u16string_view path) {
  FileHandle file(CreateFileW(Wide(std::u16string(path)), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? FileReadStatus::kNotFound : FileReadStatus::kError, {}};
  }
  FileContents contents{FileReadStatus::kOk, {}};
  char buffer[16384];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) {
      return {FileReadStatus::kError, {}};
    }
    if (read == 0) break;
    contents.bytes.append(buffer, read);
  }
  return contents;
}

bool Win32Platform::ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
  const std::u16string target(path);
  const std::u16string temporary = target + u".new~";
  {
    FileHandle file(CreateFileW(Wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
      lastError_ = GetLastError();
      return false;
    }
    bool ok = true;
    size_t written = 0;
    while (ok && written < bytes.size()) {
      DWORD chunk = 0;
      const DWORD toWrite = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 20));
      ok = WriteFile(file.Get(), bytes.data() + written, toWrite, &chunk, nullptr) && chunk > 0;
      written += chunk;
    }
    ok = ok && FlushFileBuffers(file.Get());
    if (!ok) lastError_ = GetLastError();
    if (!file.Close() && ok) {
      lastError_ = GetLastError();
      ok = false;
    }
    if (!ok) {
      DeleteFileW(Wide(temporary));
      return false;
    }
  }
  // ReplaceFile keeps the old file's attributes and security; a missing file
  // is simply moved into place.
  const bool exists = GetFileAttributesW(Wide(target)) != INVALID_FILE_ATTRIBUTES;
  const bool replaced =
      exists ? ReplaceFileW(Wide(target), Wide(temporary), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                            nullptr, nullptr) != 0
             : MoveFileExW(Wide(temporary), Wide(target), MOVEFILE_WRITE_THROUGH) != 0;
  if (!replaced) {
    lastError_ = GetLastError();
    DeleteFileW(Wide(temporary));
  }
  return replaced;
}

std::u16string Win32Platform::LastErrorText() {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, lastError_, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message = length ? FromWide(text, length) : std::u16string();
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n')) {
    message.pop_back();
  }
  if (message.empty()) {
    const std::string code = std::to_string(lastError_);
    message = u"エラー " + std::u16string(code.begin(), code.end());
  }
  return message;
}

WindowHandle Win32Platform::GetForegroundWindow() { return FromHwnd(::GetForegroundWindow()); }

bool Win32Platform::IsWindow(WindowHandle window) { return ::IsWindow(ToHwnd(window)) != 0; }

std::int32_t Win32Platform::GetWindowLong(WindowHandle window, int index) {
  return static_cast<std::int32_t>(GetWindowLongPtrW(ToHwnd(window), index));
}

Rect Win32Platform::GetWindowRect(WindowHandle window) {
  RECT rect{};
  if (!::GetWindowRect(ToHwnd(window), &rect)) return {};
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Platform::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y,
                                 int cx, int cy, std::uint32_t flags) {
  const HWND hwnd = ToHwnd(window);
  // Another thread's window is changed by that thread: posting the request
  // keeps a program that stopped responding from freezing the caller.
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
    flags |= SWP_ASYNCWINDOWPOS;
  }
  ::SetWindowPos(hwnd, ToHwnd(insertAfter), x, y, cx, cy, flags);
}

bool Win32Platform::SetTopMost(WindowHandle window, bool topMost) {
  const HWND hwnd = ToHwnd(window);
  SetWindowPos(window, topMost ? swp::kTopMost : swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
  const auto isTopMost = [hwnd] {
    return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  // Another thread's window takes the posted change when its program gets
  // to it; a program that refuses or does not answer is given up on.
  for (int waited = 0;
       isTopMost() != topMost && waited < static_cast<int>(kForeignCallTimeoutMs) * 2;
       waited += 5) {
    if (!::IsWindow(hwnd)) return false;
    Sleep(5);
  }
  return isTopMost();
}

Rect Win32Platform::MonitorRect(WindowHandle window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR monitor = MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) {
    return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
}

void Win32Platform::OpenLink(std::u16string_view target) {
  const std::u16string link(target);
  ShellExecuteW(nullptr, L"open", Wide(link), L"", L"", SW_SHOWNORMAL);
}

std::u16string Win32Platform::GetWindowText(WindowHandle window, std::size_t maxChars) {
  if (maxChars == 0) return {};
  // Read on every tick while the clock runs: the usual size needs no heap.
  wchar_t small[1024];
  std::vector<wchar_t> large(maxChars > std::size(small) ? maxChars : 0);
  wchar_t* buffer = large.empty() ? small : large.data();
  buffer[0] = L'\0';
  // For another program's window the system answers from its own copy of
  // the title, so a program that stopped responding cannot block this.
  const int length = GetWindowTextW(ToHwnd(window), buffer, static_cast<int>(maxChars));
  return length > 0 ? FromWide(buffer, static_cast<size_t>(length)) : std::u16string();
}

bool Win32Platform::SetWindowText(WindowHandle window, std::u16string_view text) {
  const std::u16string title(text);
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(ToHwnd(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(title)),
                             SMTO_ABORTIFHUNG | SMTO_NORMAL, kForeignCallTimeoutMs, &result) != 0 &&
         result != 0;
}

std::u16string Win32Platform::ResourceString(int id) {
  // With a zero length LoadString hands out a pointer into the resource itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                 reinterpret_cast<wchar_t*>(&text), 0);
  return length > 0 && text ? FromWide(text, static_cast<size_t>(length)) : std::u16string();
}

LocalDateTime Win32Platform::LocalTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalDateTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

DisplayMetrics Win32Platform::Display() {
  const ScreenScale& scale = ScreenScale::Get();
  return DisplayMetrics{GetSystemMetrics(SM_CXSCREEN) * scale.tppX,
                        GetSystemMetrics(SM_CYSCREEN) * scale.tppY, scale.tppX, scale.tppY};
}

}  // namespace tomarigi::win32
