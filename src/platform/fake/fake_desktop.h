// An in-memory desktop for tests and benchmarks: top-level windows with
// titles, rectangles and extended styles, a foreground window, a display,
// and a small file system. It records the calls the logic makes so tests
// can count them and inspect their arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_title_writer.h"
#include "platform/geometry.h"
#include "platform/platform.h"

namespace tomarigi::fake {

// The process that owns the windows a test adds, unless it says otherwise.
inline constexpr std::uint32_t kFakeWindowsProcessId = 0x400;

struct FakeWindow {
  std::u16string title;
  Rect rect;
  std::int32_t exStyle = 0;
  bool visible = true;
  // A window whose program stopped answering (and the system reports it
  // hung): title writes time out at once and are lost.
  bool hung = false;
  // A window whose program is slow: title writes time out but arrive
  // later, when the test delivers them (DeliverLateTitles).
  bool slow = false;
  std::vector<std::u16string> lateTitles;
  // A window whose program is busy for this long at a time: a title write
  // waits for it (see FakeTitleWriter).
  std::uint32_t busyForMs = 0;
  // An elevated program's window: the system refuses to change its
  // always-on-top state for the program.
  bool refusesTopMost = false;

  // Child windows, in the order the system enumerates them; 0 for a
  // top-level window's parent. A child's text is its `title`; a hung
  // window's text reads time out too.
  WindowHandle parent = kNoWindow;
  std::vector<WindowHandle> children;
  // An edit control that hides what is typed into it.
  bool password = false;
  // How long the window's program takes to answer a text read: a read
  // advances the fake clock by this much, or by the read's timeout when
  // that is shorter (and the read then gets nothing).
  std::uint32_t readDelayMs = 0;
  MenuHandle menuBar = kNoMenu;
  MenuHandle systemMenu = kNoMenu;
  // A window of a per-monitor aware program: its size at a monitor's dots
  // per inch. Moved onto a monitor of another scale, it takes that size
  // there, as such a window does when the system tells it of the change.
  std::function<SizePixels(std::int32_t dpi)> sizeAtDpi;
  // The process that owns the window and its class.
  std::uint32_t processId = kFakeWindowsProcessId;
  std::u16string className = u"FakeWindow";
};

struct PlaceWindowCall {
  WindowHandle window;
  WindowHandle insertAfter;
  int x, y, cx, cy;
  std::uint32_t flags;
  friend bool operator==(const PlaceWindowCall&, const PlaceWindowCall&) = default;
};

// File attributes the way the file system reports them.
enum FileAttribute : std::uint32_t {
  kNormal = 0,
  kHidden = 0x2,
  kSystem = 0x4,
  kDirectory = 0x10,
};

class FakeDesktop : public Platform {
 public:
  FakeDesktop();

  // --- Setting the scene ----------------------------------------------------
  WindowHandle AddWindow(std::u16string title, Rect rect, std::int32_t exStyle = 0);
  // A child window of `parent` (a control) with the given text.
  WindowHandle AddChild(WindowHandle parent, std::u16string text);
  // Closes a window and all its descendants.
  void CloseWindow(WindowHandle window);
  // A menu of the given items; their submenus are menus made before.
  MenuHandle AddMenu(std::vector<MenuEntry> items);
  // Makes the menu report `count` items, whatever it holds.
  void ClaimMenuItemCount(MenuHandle menu, int count) { claimedMenuCounts_[menu] = count; }
  // The clock runs only when the test (or a slow window) moves it.
  void AdvanceClock(std::uint64_t milliseconds) { clockMs_ += milliseconds; }
  // Time the program itself takes between two readings of the clock.
  std::uint64_t clockStepPerReading = 0;
  // The title writes a slow window's program has not handled yet arrive.
  void DeliverLateTitles(WindowHandle window);
  void SetForeground(WindowHandle window) { foreground_ = window; }
  FakeWindow* Find(WindowHandle window);
  const FakeWindow& Window(WindowHandle window) const { return windows_.at(window); }
  void SetLocalTime(LocalDateTime time) { localTime_ = time; }
  // Monitors in virtual-screen pixels; the first is the primary one.
  void SetMonitors(const std::vector<Rect>& rects) {
    monitors_.clear();
    for (const Rect& rect : rects) monitors_.push_back(Monitor{rect, kDefaultDpi});
  }
  void SetMonitors(std::vector<Monitor> monitors) { monitors_ = std::move(monitors); }

  // The program as this process; other processes run only while listed in
  // `runningProcesses` (the program itself always runs).
  ProcessIdentity currentProcess{0x200, 1'000'000};
  std::vector<ProcessIdentity> runningProcesses;

  void SetExecutableFolder(std::u16string folder) { exeFolder_ = std::move(folder); }
  void PutFile(const std::u16string& path, std::string bytes, std::uint32_t attributes = kNormal);
  void PutDirectory(const std::u16string& path) { PutFile(path, {}, kDirectory); }
  std::optional<std::string> FileBytes(const std::u16string& path) const;
  // Makes reading or replacing `path` fail as a locked file or a full disk would.
  void FailReadsOf(const std::u16string& path) { failingReads_.push_back(path); }
  void FailWritesOf(const std::u16string& path) { failingWrites_.push_back(path); }
  // Makes replacing the file at `path` remove it and then fail to rename the
  // new file, which stays under its own name, as ReplaceFile can
  // (ERROR_UNABLE_TO_MOVE_REPLACEMENT) when even the retried rename fails.
  void LoseOldFileWhenReplacing(const std::u16string& path) { losingReplaces_.push_back(path); }
  // The reason every failed file operation gives.
  std::u16string failureReason = u"アクセスが拒否されました。";

  // --- What the logic did ---------------------------------------------------
  // Benchmarks switch the call records off; the counters always run.
  bool recordCalls = true;
  std::vector<PlaceWindowCall> placeWindowCalls;
  int fileWrites = 0;
  int titleReads = 0;
  // The title writes that landed.
  std::vector<std::pair<WindowHandle, std::u16string>> titleWrites;
  FakeTitleWriter titles{*this};
  std::vector<std::u16string> openedLinks;
  // The clipboard's Unicode text (nothing while it is empty) and who put it there.
  std::optional<std::u16string> clipboardText;
  WindowHandle clipboardOwner = kNoWindow;
  int clipboardWrites = 0;
  int controlTextReads = 0;
  // Every platform call, for counting the cost of a timer tick.
  int callCount = 0;

  // --- Platform ---------------------------------------------------------------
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
  std::u16string WindowText(WindowHandle window, std::size_t maxChars) override;
  TitleWriter& TitleWrites() override { return titles; }
  std::vector<WindowHandle> DescendantWindows(WindowHandle window) override;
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

 private:
  const Monitor& MonitorAt(const Rect& rect) const;
  struct File {
    std::string bytes;
    std::uint32_t attributes;
  };
  bool Fails(const std::vector<std::u16string>& list, std::u16string_view path) const;

  void AppendDescendants(const FakeWindow& window, std::vector<WindowHandle>& out) const;

  std::map<WindowHandle, FakeWindow> windows_;
  std::map<MenuHandle, std::vector<MenuEntry>> menus_;
  std::map<MenuHandle, int> claimedMenuCounts_;
  std::uintptr_t nextMenu_ = 0x20000;
  std::uint64_t clockMs_ = 1'000'000;
  std::uintptr_t nextHandle_ = 0x10010;
  WindowHandle foreground_ = kNoWindow;
  LocalDateTime localTime_{2003, 1, 17, 17, 30, 30};
  std::vector<Monitor> monitors_{Monitor{Rect{0, 0, 1280, 1024}, kDefaultDpi}};
  std::u16string exeFolder_ = u"C:\\Tools\\Tomarigi";
  std::map<std::u16string, File> files_;
  std::vector<std::u16string> failingReads_;
  std::vector<std::u16string> failingWrites_;
  std::vector<std::u16string> losingReplaces_;
};

}  // namespace tomarigi::fake
