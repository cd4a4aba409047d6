// The capture view's file writers on the real system: bitmaps by the
// program, JPEG and PNG through TransG32.dll, also through a library that
// has only the narrow exports.
#include "capture/win32/win32_capture_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_libraries.h"
#include "platform/win32/windows_api.h"
#include "win32/temp_folder.h"

namespace tomarigi::win32 {
namespace {

// A folder of libraries, relative to this test program's folder, as a full
// path ending with a backslash.
std::u16string LibraryFolder(std::u16string_view relative) {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::u16string folder = FromWide(exe);
  folder.resize(folder.find_last_of(u'\\') + 1);
  folder += relative;
  if (folder.back() != u'\\') folder += u'\\';
  wchar_t full[MAX_PATH];
  GetFullPathNameW(Wide(folder), MAX_PATH, full, nullptr);
  return FromWide(full);
}

// A small window of this process to capture.
class SmallWindow {
 public:
  SmallWindow()
      : hwnd_(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48,
                              nullptr, nullptr, nullptr, nullptr)) {}
  ~SmallWindow() { DestroyWindow(hwnd_); }
  SmallWindow(const SmallWindow&) = delete;
  SmallWindow& operator=(const SmallWindow&) = delete;
  WindowHandle Handle() const { return FromHwnd(hwnd_); }

 private:
  HWND hwnd_;
};

std::string FileBytes(const std::u16string& path) {
  std::string bytes;
  HANDLE file =
      CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

struct LibraryCase {
  const char* name;
  const char16_t* libraries;  // kFullLibraryFolder or kNarrowOnlyLibraryFolder
  std::u16string folder;      // the capture's folder, in a fresh temporary one
  ImageFormat format;
  bool written;
  std::string_view fileStart;  // the format's signature, when written
  std::u16string_view reason;  // a part of the reason, when not
};

TEST(Win32CaptureViewTest, WritesThroughTheWideOrTheNarrowExports) {
  ASSERT_EQ(GetACP(), 932u);
  const LibraryCase cases[] = {
      {"wide exports, any name, PNG", kFullLibraryFolder, u"한국_äö", ImageFormat::kPng, true,
       "\x89PNG", u""},
      {"wide exports, any name, JPEG", kFullLibraryFolder, u"한국_äö", ImageFormat::kJpeg, true,
       "\xFF\xD8", u""},
      // 表 and ソ hold a 0x5C byte in Shift-JIS.
      {"narrow only, Shift-JIS name, PNG", kNarrowOnlyLibraryFolder, u"画像表示ソフト",
       ImageFormat::kPng, true, "\x89PNG", u""},
      {"narrow only, Shift-JIS name, JPEG", kNarrowOnlyLibraryFolder, u"画像表示ソフト",
       ImageFormat::kJpeg, true, "\xFF\xD8", u""},
      {"narrow only, other name, PNG", kNarrowOnlyLibraryFolder, u"한국", ImageFormat::kPng, false,
       "", u"DCSavetoPNGW がなく、このフォルダーの名前は Shift-JIS で表せません"},
      {"narrow only, other name, JPEG", kNarrowOnlyLibraryFolder, u"äö", ImageFormat::kJpeg, false,
       "", u"DCSavetoJPEGW がなく、このフォルダーの名前は Shift-JIS で表せません"},
  };
  const SmallWindow window;
  for (const LibraryCase& c : cases) {
    TempFolder temporary;
    const std::u16string folder = temporary.path() + u"\\" + c.folder;
    ASSERT_TRUE(CreateDirectoryW(Wide(folder), nullptr)) << c.name;
    Win32CaptureView view(LibraryFolder(c.libraries));
    const std::unique_ptr<CapturedImage> image = view.Grab(window.Handle(), false);
    ASSERT_TRUE(image) << c.name;
    const std::u16string path = folder + u"\\~tg0.tmp";
    const WriteOutcome outcome = view.WriteImage(*image, c.format, ImageOptions{}, path);
    EXPECT_EQ(outcome.written, c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(FileBytes(path).substr(0, c.fileStart.size()), c.fileStart) << c.name;
    } else {
      EXPECT_NE(outcome.reason.find(c.reason), std::u16string::npos) << c.name;
      EXPECT_EQ(FileBytes(path), "<missing>") << c.name;
    }
  }
}

TEST(Win32CaptureViewTest, AFileAlreadyThereIsLeftAlone) {
  const SmallWindow window;
  for (const ImageFormat format : {ImageFormat::kBmp, ImageFormat::kJpeg, ImageFormat::kPng}) {
    TempFolder folder;
    const std::u16string path = folder.Put(u"~tg0.tmp", "another program's");
    Win32CaptureView view(LibraryFolder(kFullLibraryFolder));
    const std::unique_ptr<CapturedImage> image = view.Grab(window.Handle(), false);
    ASSERT_TRUE(image);
    const WriteOutcome outcome = view.WriteImage(*image, format, ImageOptions{}, path);
    EXPECT_FALSE(outcome.written) << static_cast<int>(format);
    EXPECT_TRUE(outcome.pathTaken) << static_cast<int>(format);
    EXPECT_EQ(FileBytes(path), "another program's") << static_cast<int>(format);
  }
}

}  // namespace
}  // namespace tomarigi::win32
