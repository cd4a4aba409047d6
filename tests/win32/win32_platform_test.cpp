// The Win32 platform layer against the real system (under Wine in CI).
#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>

#include "core/startup.h"
#include "platform/win32/dpi.h"
#include "platform/win32/error_text.h"
#include "platform/win32/fonts.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"
#include "resources/tag_face.h"
#include "win32/temp_folder.h"

namespace tomarigi::win32 {
namespace {

TEST(Win32PlatformTest, RunsWithCodePage932) {
  // Without the Japanese locale every Shift-JIS text test would be meaningless.
  EXPECT_EQ(GetACP(), 932u);
}

// The current directory is moved to a temporary folder so an answer based on it would differ; the
// expected value is the module path cut at its last backslash, with no trailing separator.
TEST(Win32PlatformTest, ExecutableFolderIsWhereTheExeIsNotTheCurrentFolder) {
  Win32Platform platform;
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::u16string expected = FromWide(exe);
  expected.resize(expected.find_last_of(u'\\'));
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  TempFolder elsewhere;
  SetCurrentDirectoryW(Wide(elsewhere.path()));
  EXPECT_EQ(platform.ExecutableFolder(), expected);
  // Restoring the previous directory before elsewhere goes out of scope matters: a folder that is
  // the current directory cannot be removed.
  SetCurrentDirectoryW(previous);
}

// Only a plain existing file counts; hidden and system files, a directory with a file-like name
// and a missing path are all rejected.
TEST(Win32PlatformTest, OnlyNormalFilesCount) {
  Win32Platform platform;
  TempFolder folder;
  const std::u16string normal = folder.Put(u"normal.dll", "MZ");
  const std::u16string hidden = folder.Put(u"hidden.dll", "MZ");
  // SetFileAttributesW replaces the whole attribute set, so the file ends up hidden and nothing
  // else.
  SetFileAttributesW(Wide(hidden), FILE_ATTRIBUTE_HIDDEN);
  const std::u16string system = folder.Put(u"system.dll", "MZ");
  SetFileAttributesW(Wide(system), FILE_ATTRIBUTE_SYSTEM);
  const std::u16string directory = folder.path() + u"\\TransG32.dll";
  CreateDirectoryW(Wide(directory), nullptr);

  EXPECT_TRUE(platform.IsNormalFile(normal));
  EXPECT_FALSE(platform.IsNormalFile(hidden));
  EXPECT_FALSE(platform.IsNormalFile(system));
  EXPECT_FALSE(platform.IsNormalFile(directory));
  EXPECT_FALSE(platform.IsNormalFile(folder.path() + u"\\missing.dll"));
}

// A missing file and a missing folder on the path are both kNotFound, while an existing directory
// under the file's name is kError.
TEST(Win32PlatformTest, ReadsMissingAndExistingFiles) {
  Win32Platform platform;
  TempFolder folder;
  EXPECT_EQ(platform.ReadWholeFile(folder.path() + u"\\none.ini").status,
            FileReadStatus::kNotFound);
  EXPECT_EQ(platform.ReadWholeFile(folder.path() + u"\\no\\such\\dir.ini").status,
            FileReadStatus::kNotFound);
  const std::u16string path = folder.Put(u"Setting.ini", "[Main]\r\n");
  const FileContents contents = platform.ReadWholeFile(path);
  EXPECT_EQ(contents.status, FileReadStatus::kOk);
  EXPECT_EQ(contents.bytes, "[Main]\r\n");
  CreateDirectoryW(Wide(folder.path() + u"\\dir.ini"), nullptr);
  EXPECT_EQ(platform.ReadWholeFile(folder.path() + u"\\dir.ini").status, FileReadStatus::kError);
}

// After two replaces the folder holds only Setting.ini, so whatever temporary file the replace
// uses is gone again.
TEST(Win32PlatformTest, ReplacingCreatesOrReplacesAndLeavesNoTemporaryFile) {
  Win32Platform platform;
  TempFolder folder;
  const std::u16string path = folder.path() + u"\\Setting.ini";
  ASSERT_TRUE(platform.ReplaceFileContents(path, "first").ok);
  EXPECT_EQ(platform.ReadWholeFile(path).bytes, "first");
  ASSERT_TRUE(platform.ReplaceFileContents(path, "second").ok);
  EXPECT_EQ(platform.ReadWholeFile(path).bytes, "second");
  EXPECT_EQ(folder.FileNames(), std::vector<std::u16string>{u"Setting.ini"});
}

// A read-only target makes the replace fail with the system's reason, while the old contents stay
// and no temporary file remains beside it.
TEST(Win32PlatformTest, AFailedReplaceLeavesTheOldFile) {
  Win32Platform platform;
  TempFolder folder;
  const std::u16string path = folder.Put(u"Setting.ini", "old");
  SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_READONLY);
  const FileOutcome readOnly = platform.ReplaceFileContents(path, "new");
  EXPECT_FALSE(readOnly.ok);
  EXPECT_FALSE(readOnly.reason.empty()) << "the system's reason comes with the failure";
  EXPECT_EQ(platform.ReadWholeFile(path).bytes, "old");
  EXPECT_EQ(folder.FileNames(), std::vector<std::u16string>{u"Setting.ini"});
  SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);

  // A folder that does not exist: nothing can be written, nothing is left.
  const FileOutcome noFolder =
      platform.ReplaceFileContents(folder.path() + u"\\gone\\Setting.ini", "new");
  EXPECT_FALSE(noFolder.ok);
  // The reason is the system's text for ERROR_PATH_NOT_FOUND, as ErrorText produces it.
  EXPECT_EQ(noFolder.reason, ErrorText(ERROR_PATH_NOT_FOUND));
}

// A successful removal has an empty reason; removing the same path again fails with the text for
// ERROR_FILE_NOT_FOUND.
TEST(Win32Platform, RemovingAFileSaysWhyItFailed) {
  Win32Platform platform;
  TempFolder folder;
  const std::u16string path = folder.Put(u"~tg0.tmp", "new");
  const FileOutcome removed = platform.RemoveFile(path);
  EXPECT_TRUE(removed.ok);
  EXPECT_EQ(removed.reason, u"");
  const FileOutcome again = platform.RemoveFile(path);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.reason, ErrorText(ERROR_FILE_NOT_FOUND));
}

// Stand-ins for ReplaceFileW failing with ERROR_UNABLE_TO_MOVE_REPLACEMENT
// without a backup name: the old file has been removed, the replacement is
// still under its own name.
bool RemoveOldThenFail(const wchar_t* replaced, const wchar_t*) {
  DeleteFileW(replaced);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return false;
}
// The same, and the name stays blocked (here by a folder) so the
// replacement cannot be moved into place either.
bool RemoveOldBlockNameThenFail(const wchar_t* replaced, const wchar_t*) {
  DeleteFileW(replaced);
  // A folder under the old name makes any later move of the replacement onto that name fail.
  CreateDirectoryW(replaced, nullptr);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return false;
}

// SetReplaceFile puts RemoveOldThenFail in place of the replace call. MoveFileReplacing must still
// move the temporary under the old name, report kMoved with an empty reason, and leave only
// shot.png.
TEST(Win32PlatformTest, AReplaceThatRemovedTheOldFileStillMovesTheNewOneIntoPlace) {
  Win32Platform platform;
  platform.SetReplaceFile(RemoveOldThenFail);
  TempFolder folder;
  const std::u16string path = folder.Put(u"shot.png", "old");
  const std::u16string temporary = folder.Put(u"~tg0.tmp", "new");
  const MoveOutcome moved = platform.MoveFileReplacing(temporary, path);
  EXPECT_EQ(moved.result, MoveResult::kMoved);
  EXPECT_EQ(moved.reason, u"");
  EXPECT_EQ(platform.ReadWholeFile(path).bytes, "new");
  EXPECT_EQ(folder.FileNames(), std::vector<std::u16string>{u"shot.png"});

  // The settings file takes the same way.
  ASSERT_TRUE(platform.ReplaceFileContents(path, "newer").ok);
  EXPECT_EQ(platform.ReadWholeFile(path).bytes, "newer");
  EXPECT_EQ(folder.FileNames(), std::vector<std::u16string>{u"shot.png"});
}

// With the name blocked by a folder, the result is kOldFileGone with a reason, and the temporary
// keeps the only copy of the new contents.
TEST(Win32PlatformTest, ANewFileThatCannotTakeTheNameOfARemovedOneIsKept) {
  Win32Platform platform;
  platform.SetReplaceFile(RemoveOldBlockNameThenFail);
  TempFolder folder;
  const std::u16string path = folder.Put(u"shot.png", "old");
  const std::u16string temporary = folder.Put(u"~tg0.tmp", "new");
  const MoveOutcome moved = platform.MoveFileReplacing(temporary, path);
  EXPECT_EQ(moved.result, MoveResult::kOldFileGone);
  EXPECT_FALSE(moved.reason.empty());
  EXPECT_EQ(platform.ReadWholeFile(temporary).bytes, "new");

  const std::u16string settings = folder.Put(u"Setting.ini", "old");
  EXPECT_FALSE(platform.ReplaceFileContents(settings, "new").ok);
  // The settings replace reaches the same blocked case and fails, leaving its new contents under
  // the name with ".new~" appended.
  EXPECT_EQ(platform.ReadWholeFile(settings + u".new~").bytes, "new") << "the only copy stays";
}

// --- Processes and window identities -------------------------------------------------

// A process started and ended; its handle kept open, as another program
// may keep it, so that the system still knows the ended process.
struct EndedProcess {
  // Runs a command that exits at once, with no window, and waits up to 10 seconds for it to end.
  // The open process handle keeps the ended process known to the system, so its id is not given to
  // another process. If the start fails, id stays 0 and the test's ASSERT stops it.
  EndedProcess() {
    wchar_t command[] = L"cmd.exe /c exit 0";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
      return;
    }
    // Only the process handle is kept; the thread handle is closed at once.
    CloseHandle(info.hThread);
    handle.Reset(info.hProcess);
    id = info.dwProcessId;
    WaitForSingleObject(info.hProcess, 10000);
  }
  KernelObject handle;
  DWORD id = 0;
};

// A process is identified by its id and its start time: this process runs, the same id with a
// later start time does not, and the ended process does not.
TEST(Win32PlatformTest, ThisProcessRunsAndAnEndedOneDoesNot) {
  Win32Platform platform;
  const ProcessIdentity self = platform.CurrentProcess();
  EXPECT_EQ(self.processId, GetCurrentProcessId());
  EXPECT_NE(self.startTime, 0u);
  EXPECT_TRUE(platform.IsProcessRunning(self));
  // The same id at another start time is a later process.
  EXPECT_FALSE(platform.IsProcessRunning(ProcessIdentity{self.processId, self.startTime + 1}));

  const EndedProcess ended;
  ASSERT_NE(ended.id, 0u);
  EXPECT_FALSE(platform.IsProcessRunning(ProcessIdentity{ended.id, 0}));
}

// The class name comes back in the system's spelling, "Static", not as passed to CreateWindowExW;
// once the window is destroyed, its identity is the default-constructed one.
TEST(Win32PlatformTest, AWindowIsKnownByItsProcessAndClass) {
  Win32Platform platform;
  const HWND window =
      CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(window);
  const WindowIdentity identity = platform.WindowIdentityOf(FromHwnd(window));
  EXPECT_EQ(identity.processId, GetCurrentProcessId());
  EXPECT_EQ(identity.className, u"Static");
  DestroyWindow(window);
  EXPECT_EQ(platform.WindowIdentityOf(FromHwnd(window)), WindowIdentity{});
}

// The desktop window lies on the primary monitor, whose rectangle starts at the origin and spans
// the screen size, with the system DPI as its scale.
TEST(Win32PlatformTest, AWindowsMonitorComesWithItsScale) {
  Win32Platform platform;
  const HWND desktop = GetDesktopWindow();
  const Monitor monitor = platform.MonitorOf(FromHwnd(desktop));
  EXPECT_EQ(monitor.rect,
            (Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  EXPECT_EQ(monitor.dpi, SystemDpi());
  // A window that is gone gets the nearest monitor, not a failure.
  EXPECT_EQ(platform.MonitorOf(WindowHandle{0xDEAD0}).rect, monitor.rect);
}

// Without the per-monitor functions (Windows 7) every scale is the
// system's and the frame is the system's own.
TEST(DpiFunctionsTest, MissingFunctionsFallBackToTheSystemScale) {
  // The fallback at 96 DPI must give the same frame as AdjustWindowRectEx called without a menu.
  const DpiFunctions missing = DpiFunctions::Missing();
  EXPECT_FALSE(missing.PerMonitor());
  EXPECT_EQ(missing.OfWindow(GetDesktopWindow()), SystemDpi());
  EXPECT_EQ(missing.OfMonitor(MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY)),
            SystemDpi());
  RECT viaFallback{0, 0, 100, 50};
  ASSERT_TRUE(missing.AdjustWindowRect(viaFallback, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, 96));
  RECT direct{0, 0, 100, 50};
  AdjustWindowRectEx(&direct, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
  EXPECT_TRUE(EqualRect(&viaFallback, &direct));
}

// The system's functions, given the system DPI, must agree with AdjustWindowRectEx in the same
// way.
TEST(DpiFunctionsTest, TheSystemsFunctionsAgreeWithTheFallbackAtTheSystemScale) {
  const DpiFunctions& system = DpiFunctions::System();
  EXPECT_EQ(system.OfMonitor(MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY)),
            SystemDpi());
  RECT scaled{0, 0, 100, 50};
  ASSERT_TRUE(system.AdjustWindowRect(scaled, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, SystemDpi()));
  RECT direct{0, 0, 100, 50};
  AdjustWindowRectEx(&direct, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
  EXPECT_TRUE(EqualRect(&scaled, &direct));
}

TEST(FontsTest, TheTagFontHasJapaneseGlyphs) {
  // The label and tooltips are Japanese: the font the layouts name must
  // resolve to one that can draw kana and kanji.
  WindowDc screen(nullptr);
  GdiObject<HFONT> font(CreateFontFromSpec(res::kTagLabelFont, 96));
  ASSERT_NE(font.Get(), nullptr);
  // The font is selected into the screen DC only for the two queries, and the old object is put
  // back before the DC is released.
  const HGDIOBJ old = SelectObject(screen.Get(), font.Get());
  WORD glyphs[3] = {};
  GetGlyphIndicesW(screen.Get(), L"\u3042\u73FE\u5728", 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.Get(), &metrics);
  SelectObject(screen.Get(), old);
  // With GGI_MARK_NONEXISTING_GLYPHS, a character the font lacks gets 0xFFFF, so every glyph must
  // differ from it.
  for (const WORD glyph : glyphs) EXPECT_NE(glyph, 0xFFFF);
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);
}

// The expected values are 1440 twips per inch over the DPI: 1440/96 = 15, 1440/120 = 12, 1440/144
// = 10, 1440/192 = 7.5. A DPI of 0 gives 15, the value for 96.
TEST(TwipsPerPixelTest, CommonDpiSettings) {
  EXPECT_EQ(TwipsPerPixel(96), 15);
  EXPECT_EQ(TwipsPerPixel(120), 12);
  EXPECT_EQ(TwipsPerPixel(144), 10);
  EXPECT_EQ(TwipsPerPixel(192), 8);  // 7.5 rounds up
  EXPECT_EQ(TwipsPerPixel(0), 15);
}

}  // namespace
}  // namespace tomarigi::win32
