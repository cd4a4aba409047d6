#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_rules.h"
#include "platform/win32/dpi.h"
#include "platform/win32/error_text.h"
#include "platform/win32/file_writing.h"
#include "platform/win32/handles.h"
#include "platform/win32/on_demand_libraries.h"
#include "platform/win32/windows_api.h"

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

namespace {

FileOutcome Failed(DWORD error) { return {false, ErrorText(error)}; }

}  // namespace

FileOutcome Win32Platform::ReplaceFileContents(std::u16string_view path, std::string_view bytes) {
  const std::u16string target(path);
  const std::u16string temporary = target + u".new~";
  const WholeFileResult written =
      WriteWholeFile(Wide(temporary), CREATE_ALWAYS, bytes.data(), bytes.size());
  if (written.error) return Failed(written.error);
  MoveOutcome moved = MoveFileReplacing(temporary, target);
  switch (moved.result) {
    case MoveResult::kMoved: return {true, {}};
    case MoveResult::kNothingMoved: DeleteFileW(Wide(temporary)); break;
    // The old file is gone: the new contents beside it are all that is left.
    case MoveResult::kOldFileGone: break;
  }
  return {false, std::move(moved.reason)};
}

bool Win32Platform::FileExists(std::u16string_view path) {
  const DWORD attributes = GetFileAttributesW(Wide(std::u16string(path)));
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileOutcome Win32Platform::RemoveFile(std::u16string_view path) {
  if (DeleteFileW(Wide(std::u16string(path)))) return {true, {}};
  return Failed(GetLastError());
}

bool Win32Platform::ReplaceWithSystem(const wchar_t* replaced, const wchar_t* replacement) {
  return ReplaceFileW(replaced, replacement, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr) != 0;
}

MoveOutcome Win32Platform::MoveFileReplacing(std::u16string_view from, std::u16string_view to) {
  const std::u16string source(from);
  const std::u16string target(to);
  // ReplaceFile keeps the old file's attributes and security; a missing file
  // is simply moved into place.
  const bool exists = GetFileAttributesW(Wide(target)) != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    if (MoveFileExW(Wide(source), Wide(target), MOVEFILE_WRITE_THROUGH)) {
      return {MoveResult::kMoved, {}};
    }
    return {MoveResult::kNothingMoved, ErrorText(GetLastError())};
  }
  if (replaceFile_(Wide(target), Wide(source))) return {MoveResult::kMoved, {}};
  const DWORD replaceError = GetLastError();
  // Without a backup name, ERROR_UNABLE_TO_MOVE_REPLACEMENT means the old
  // file is already gone and the new one still under its own name (with
  // ..._2 the old one lives on under a name of the system's choosing). The
  // new file must not be lost with the old one: it takes the name now.
  const bool oldRemoved = replaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                          replaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
  if (!oldRemoved || GetFileAttributesW(Wide(source)) == INVALID_FILE_ATTRIBUTES) {
    return {MoveResult::kNothingMoved, ErrorText(replaceError)};
  }
  if (MoveFileExW(Wide(source), Wide(target), MOVEFILE_WRITE_THROUGH)) {
    return {MoveResult::kMoved, {}};
  }
  return {MoveResult::kOldFileGone, ErrorText(GetLastError())};
}

// --- Processes ---------------------------------------------------------------------

namespace {

// When the process started, in 100 ns units of system time; 0 when the
// system does not say.
std::uint64_t StartTimeOf(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

ProcessIdentity Win32Platform::CurrentProcess() {
  return ProcessIdentity{GetCurrentProcessId(), StartTimeOf(GetCurrentProcess())};
}

bool Win32Platform::IsProcessRunning(const ProcessIdentity& process) {
  const KernelObject handle(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, process.processId));
  if (!handle.Valid()) {
    // A process of another user or integrity level runs but cannot be
    // opened: only one that is surely gone counts as ended.
    return GetLastError() == ERROR_ACCESS_DENIED;
  }
  // The handle of an ended process stays valid while anyone holds one; and
  // an id is given again to a later process.
  if (WaitForSingleObject(handle.Get(), 0) != WAIT_TIMEOUT) return false;
  return StartTimeOf(handle.Get()) == process.startTime;
}

// --- Windows -----------------------------------------------------------------------

WindowHandle Win32Platform::ForegroundWindow() { return FromHwnd(::GetForegroundWindow()); }

bool Win32Platform::WindowExists(WindowHandle window) { return ::IsWindow(ToHwnd(window)) != 0; }

std::int32_t Win32Platform::ExtendedStyle(WindowHandle window) {
  return static_cast<std::int32_t>(GetWindowLongPtrW(ToHwnd(window), GWL_EXSTYLE));
}

WindowIdentity Win32Platform::WindowIdentityOf(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(hwnd, &processId)) return {};
  // Class names are at most 256 characters.
  wchar_t name[257] = {};
  const int length = GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  if (length <= 0) return {};
  return WindowIdentity{processId, FromWide(name, static_cast<size_t>(length))};
}

Rect Win32Platform::WindowRect(WindowHandle window) {
  RECT rect{};
  if (!::GetWindowRect(ToHwnd(window), &rect)) return {};
  return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Platform::PlaceWindow(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx,
                                int cy, std::uint32_t flags) {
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
  PlaceWindow(window, topMost ? swp::kTopMost : swp::kNoTopMost, 0, 0, 0, 0, swp::kZOrderOnly);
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

Monitor Win32Platform::MonitorOf(WindowHandle window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  const HMONITOR monitor = MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) {
    return Monitor{Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                   SystemDpi()};
  }
  return Monitor{
      Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom},
      DpiFunctions::System().OfMonitor(monitor)};
}

void Win32Platform::OpenLink(std::u16string_view target) {
  const std::u16string link(target);
  OnDemandLibraries& libraries = SystemFunctions();
  const ShellFunctions* shell = libraries.Shell();
  if (!shell) {
    // Over the window that asked (the about box), which waits for it.
    MessageBoxW(GetActiveWindow(), Wide(libraries.Failure()), Wide(link), MB_OK | MB_ICONERROR);
    return;
  }
  shell->execute(nullptr, L"open", Wide(link), L"", L"", SW_SHOWNORMAL);
}

std::u16string Win32Platform::WindowText(WindowHandle window, std::size_t maxChars) {
  if (maxChars == 0) return {};
  // Read on every tick while the clock runs: the usual size needs no heap.
  wchar_t small[1024];
  std::vector<wchar_t> large(maxChars > std::size(small) ? maxChars : 0);
  wchar_t* buffer = large.empty() ? small : large.data();
  buffer[0] = L'\0';
  // For another program's window the system answers from its own copy of
  // the title, so a program that stopped responding cannot block this.
  const int capacity = static_cast<int>(std::min<size_t>(maxChars, INT_MAX));
  const int length = GetWindowTextW(ToHwnd(window), buffer, capacity);
  if (length <= 0) return {};
  return FromWide(buffer, std::min<size_t>(static_cast<size_t>(length), maxChars - 1));
}

TitleWriter& Win32Platform::TitleWrites() { return titleWriter_; }

std::u16string Win32Platform::ResourceString(int id) {
  // With a zero length LoadString hands out a pointer into the resource itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                 reinterpret_cast<wchar_t*>(&text), 0);
  return length > 0 && text ? FromWide(text, static_cast<size_t>(length)) : std::u16string();
}

// --- Window contents ---------------------------------------------------------------

namespace {

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<WindowHandle>*>(list)->push_back(FromHwnd(hwnd));
  return TRUE;
}

// The longest menu item text read (longer ones are cut): far beyond any
// real menu, small enough that a corrupt length costs no memory.
constexpr size_t kMaxMenuTextChars = 4096;

// The buffer a control's text is read into: its claimed length and one
// more for the NUL, at most `maxChars`. The claim is the control's program's
// word: a negative or absurd one is taken as "as much as the buffer holds".
size_t TextReadCapacity(LRESULT claimedLength, size_t maxChars) {
  if (claimedLength < 0 || static_cast<ULONGLONG>(claimedLength) >= maxChars) return maxChars;
  return static_cast<size_t>(claimedLength) + 1;
}

// What a program wrote into `buffer`: up to the first NUL it wrote, never
// into the buffer's last unit (kept for the NUL), and no further than it
// claims to have copied when that claim fits the buffer at all.
std::u16string TextWritten(const std::vector<wchar_t>& buffer, LRESULT claimedCopied) {
  if (buffer.empty()) return {};
  size_t limit = buffer.size() - 1;
  if (claimedCopied >= 0 && static_cast<ULONGLONG>(claimedCopied) < limit) {
    limit = static_cast<size_t>(claimedCopied);
  }
  const auto written = buffer.begin() + static_cast<std::ptrdiff_t>(limit);
  const auto end = std::find(buffer.begin(), written, L'\0');
  return FromWide(buffer.data(), static_cast<size_t>(end - buffer.begin()));
}

bool IsEditClassName(std::u16string_view name) {
  // "Edit", and the rich edits ("RichEdit20W", "RICHEDIT50W", ...).
  std::u16string lower(name);
  for (char16_t& c : lower) c = AsciiLower(c);
  return lower == u"edit" || lower.starts_with(u"richedit");
}

}  // namespace

std::vector<WindowHandle> Win32Platform::DescendantWindows(WindowHandle window) {
  std::vector<WindowHandle> descendants;
  // The system answers from its own window tree: no message is sent.
  if (::IsWindow(ToHwnd(window))) {
    EnumChildWindows(ToHwnd(window), CollectWindow, reinterpret_cast<LPARAM>(&descendants));
  }
  return descendants;
}

std::optional<std::u16string> Win32Platform::ReadControlText(WindowHandle window,
                                                             std::size_t maxChars,
                                                             std::uint32_t timeoutMs) {
  // GetWindowText never asks another program for a control's live text (an
  // edit's typed text); these messages do, each given up on when its
  // program does not answer in time.
  const HWND hwnd = ToHwnd(window);
  const ULONGLONG started = GetTickCount64();
  DWORD_PTR answer = 0;
  // A control closed after it was enumerated is no program failing to answer.
  const auto notAnswered = [hwnd]() -> std::optional<std::u16string> {
    if (!::IsWindow(hwnd)) return std::u16string();
    return std::nullopt;
  };
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer)) {
    return notAnswered();
  }
  if (answer == 0 || maxChars < 2) return std::u16string();
  const ULONGLONG spent = GetTickCount64() - started;
  if (spent >= timeoutMs) return std::nullopt;
  const size_t capacity = TextReadCapacity(static_cast<LRESULT>(answer), maxChars);
  std::vector<wchar_t> buffer(capacity, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer.data()),
                           SMTO_ABORTIFHUNG, static_cast<UINT>(timeoutMs - spent), &copied)) {
    return notAnswered();
  }
  return TextWritten(buffer, static_cast<LRESULT>(copied));
}

bool Win32Platform::IsPasswordField(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_PASSWORD) == 0) return false;
  // The style bit means something else for other classes; a superclassed
  // edit (a framework's own edit class) still reports "Edit" as its real class.
  wchar_t name[64] = {};
  const UINT length = RealGetWindowClassW(hwnd, name, static_cast<UINT>(std::size(name)));
  if (length > 0 && IsEditClassName(FromWide(name, length))) return true;
  const int own = GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return own > 0 && IsEditClassName(FromWide(name, static_cast<size_t>(own)));
}

MenuHandle Win32Platform::MenuBar(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  // Only a top-level window has a menu bar; a child's "menu" is its id.
  if (!::IsWindow(hwnd) || (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) return kNoMenu;
  const HMENU menu = GetMenu(hwnd);
  return menu && IsMenu(menu) ? FromHmenu(menu) : kNoMenu;
}

MenuHandle Win32Platform::SystemMenu(WindowHandle window) {
  const HWND hwnd = ToHwnd(window);
  if (!::IsWindow(hwnd)) return kNoMenu;
  const HMENU menu = ::GetSystemMenu(hwnd, FALSE);
  return menu && IsMenu(menu) ? FromHmenu(menu) : kNoMenu;
}

int Win32Platform::MenuItemCount(MenuHandle menu) { return GetMenuItemCount(ToHmenu(menu)); }

MenuEntry Win32Platform::MenuItemAt(MenuHandle menu, int position) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
  if (!GetMenuItemInfoW(ToHmenu(menu), static_cast<UINT>(position), TRUE, &info)) return {};
  MenuEntry entry;
  entry.submenu = FromHmenu(info.hSubMenu);
  // An owner-drawn item's "text" is its program's data, a bitmap item's a
  // bitmap: neither is read.
  if (info.fType & MFT_OWNERDRAW) {
    entry.kind = MenuEntryKind::kOwnerDrawn;
    return entry;
  }
  if (info.fType & MFT_BITMAP) {
    entry.kind = MenuEntryKind::kBitmap;
    return entry;
  }
  if (info.fType & MFT_SEPARATOR) {
    entry.kind = MenuEntryKind::kSeparator;
    return entry;
  }
  info.fMask = MIIM_STRING;
  info.dwTypeData = nullptr;
  info.cch = 0;
  if (!GetMenuItemInfoW(ToHmenu(menu), static_cast<UINT>(position), TRUE, &info) || info.cch == 0) {
    return entry;
  }
  // The item's own length decides the buffer, up to a bound: a longer text
  // is read cut.
  const size_t capacity = std::min<size_t>(info.cch, kMaxMenuTextChars - 1) + 1;
  std::vector<wchar_t> buffer(capacity, L'\0');
  info.dwTypeData = buffer.data();
  info.cch = static_cast<UINT>(buffer.size());
  if (GetMenuItemInfoW(ToHmenu(menu), static_cast<UINT>(position), TRUE, &info)) {
    entry.text = FromWide(buffer.data(), std::min<size_t>(info.cch, buffer.size() - 1));
  }
  return entry;
}

// --- Clipboard ---------------------------------------------------------------------

bool Win32Platform::SetClipboardText(WindowHandle owner, std::u16string_view text) {
  GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
  if (!memory.Get()) return false;
  {
    auto* data = static_cast<char16_t*>(GlobalLock(memory.Get()));
    if (!data) return false;
    std::copy(text.begin(), text.end(), data);
    data[text.size()] = u'\0';
    GlobalUnlock(memory.Get());
  }
  const OpenClipboardSession clipboard(ToHwnd(owner));
  if (!clipboard.Open() || !EmptyClipboard()) return false;
  // The system makes CF_TEXT from it for programs that ask for that.
  if (!SetClipboardData(CF_UNICODETEXT, memory.Get())) return false;
  memory.Release();  // the clipboard owns it now
  return true;
}

LocalDateTime Win32Platform::LocalTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalDateTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::uint64_t Win32Platform::MonotonicMilliseconds() { return GetTickCount64(); }

}  // namespace tomarigi::win32
