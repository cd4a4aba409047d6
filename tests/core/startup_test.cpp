/*
 * Checks InitializeApp on a fake desktop. It covers the app folder derived from the executable's
 * folder, whether the image library counts as present, and that the own-window registry is reset
 * without any file being written. LoadSettings then runs on the initialised state, because its
 * default save folder and allowed file type depend on it.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "platform/fake/fake_desktop.h"
#include "settings/settings.h"

namespace tomarigi {
namespace {

TEST(InitializeAppTest, TheAppFolderEndsWithExactlyOneBackslash) {
  const struct {
    std::u16string folder, appPath;
  } cases[] = {
      {u"C:\\Tools\\Tomarigi", u"C:\\Tools\\Tomarigi\\"},
      {u"C:\\", u"C:\\"},  // started from a drive's root
      {u"\\\\server\\share\\tag", u"\\\\server\\share\\tag\\"},
  };
  // A folder already ending in a backslash, such as a drive root, gets none added.
  for (const auto& c : cases) {
    fake::FakeDesktop desktop;
    desktop.SetExecutableFolder(c.folder);
    AppState app;
    InitializeApp(app, desktop);
    EXPECT_EQ(app.appFolder, c.appPath);
    EXPECT_EQ(LoadSettings(desktop, app).saveFolder, c.appPath);  // its default
  }
}

TEST(InitializeAppTest, OnlyANormalFileCountsAsTheImageLibrary) {
  const std::u16string library = u"C:\\Tools\\Tomarigi\\TransG32.dll";
  const struct {
    const char* name;
    std::uint32_t attributes;
    bool present;
  } cases[] = {
      {"normal file", fake::kNormal, true},
      {"directory", fake::kDirectory, false},
      {"hidden file", fake::kHidden, false},
      {"system file", fake::kSystem, false},
  };
  for (const auto& c : cases) {
    fake::FakeDesktop desktop;
    desktop.PutFile(library, "MZ", c.attributes);
    desktop.PutFile(u"C:\\Tools\\Tomarigi\\Setting.ini", "[Capture]\r\nFileType=1\r\n");
    AppState app;
    InitializeApp(app, desktop);
    EXPECT_EQ(app.imageLibraryPresent, c.present) << c.name;
    // FileType=1 from the settings file holds only when the library is present; otherwise it loads
    // as 0.
    EXPECT_EQ(LoadSettings(desktop, app).fileType, c.present ? 1 : 0) << c.name;
  }
}

TEST(InitializeAppTest, ResetsTheRegistryAndWritesNothing) {
  fake::FakeDesktop desktop;
  desktop.PutFile(u"C:\\Tools\\Tomarigi\\Setting.ini", "[Main]\r\nTiming=40\r\n");
  AppState app;
  app.ownWindows.RegisterOwnWindow(WindowHandle{0x55});
  InitializeApp(app, desktop);
  // The registration made before InitializeApp is cleared.
  EXPECT_EQ(app.ownWindows.OwnWindowCount(), 0);
  EXPECT_EQ(desktop.fileWrites, 0);
}

}  // namespace
}  // namespace tomarigi
