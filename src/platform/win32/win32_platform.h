// The platform interface over the real Win32 API.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_title_writer.h"

namespace tomarigi::win32 {

// Implements Platform over the Win32 API; it owns one title writer for all title writes, and
// replaces files through a function pointer that tests can swap.
class Win32Platform : public Platform {
 public:
  std::u16string ExecutableFolder() override;
  bool IsNormalFile(std::u16string_view path) override;
  FileContents ReadWholeFile(std::u16string_view path) override;
  FileOutcome ReplaceFileContents(std::u16string_view path, std::string_view bytes) override;
  bool FileExists(std::u16string_view path) override;
  FileOutcome RemoveFile(std::u16string_view path) override;
  MoveOutcome MoveFileReplacing(std::u16string_view from, std::u16string_view to) override;
  ProcessIdentity CurrentProcess() override;
  bool IsProcessRunning(const ProcessIdentity& process) override;
  WindowHandle ForegroundWindow() override;
  bool WindowExists(WindowHandle window) override;
  std::int32_t ExtendedStyle(WindowHandle window) override;
  WindowIdentity WindowIdentityOf(WindowHandle window) override;
  Rect WindowRect(WindowHandle window) override;
  void PlaceWindow(WindowHandle window, WindowHandle insertAfter, int x, int y, int cx, int cy,
                   std::uint32_t flags) override;
  bool SetTopMost(WindowHandle window, bool topMost) override;
  // ReadWindowTitle passes kTextBufferChars (1024) here and still ends what comes back at its
  // first NUL and cuts it to 1023 units.
  std::u16string WindowText(WindowHandle window, std::size_t maxChars) override;
  TitleWriter& TitleWrites() override;
  std::vector<WindowHandle> DescendantWindows(WindowHandle window) override;
  // The optional lets a text that could not be read be told apart from an empty one.
  std::optional<std::u16string> ReadControlText(WindowHandle window, std::size_t maxChars,
                                                std::uint32_t timeoutMs) override;
  bool IsPasswordField(WindowHandle window) override;
  MenuHandle MenuBar(WindowHandle window) override;
  MenuHandle SystemMenu(WindowHandle window) override;
  int MenuItemCount(MenuHandle menu) override;
  MenuEntry MenuItemAt(MenuHandle menu, int position) override;
  Monitor MonitorOf(WindowHandle window) override;
  void OpenLink(std::u16string_view target) override;
  std::u16string ResourceString(int id) override;
  bool SetClipboardText(WindowHandle owner, std::u16string_view text) override;
  LocalDateTime LocalTime() override;
  std::uint64_t MonotonicMilliseconds() override;

  // ReplaceFileW's two file arguments (replaced, replacement), so tests can
  // stand in for what a file system does.
  using ReplaceFileFunction = bool (*)(const wchar_t* replaced, const wchar_t* replacement);
  // The pointer is stored as given and holds for every later call that replaces a file.
  void SetReplaceFile(ReplaceFileFunction replace) { replaceFile_ = replace; }

 private:
  // Static, so that it fits the plain function pointer type of replaceFile_.
  static bool ReplaceWithSystem(const wchar_t* replaced, const wchar_t* replacement);
  // Without SetReplaceFile, the system's own file replacement is used.
  ReplaceFileFunction replaceFile_ = ReplaceWithSystem;
  // Built with the default timeout, kTitleWriteTimeoutMs (1500 ms); when the platform is
  // destroyed, its destructor drops the writes still queued.
  Win32TitleWriter titleWriter_;
};

// How long a change of another program's window state waits for it.
inline constexpr unsigned kForeignCallTimeoutMs = 50;

// Twips per pixel at a given dots-per-inch (15 at 96 dpi).
std::int32_t TwipsPerPixel(int dpi);

}  // namespace tomarigi::win32
