// TransG32.dll as the program uses it: loaded by its full path, its four
// exports called on a memory DC holding a bitmap of known pixels, the files
// decoded with libpng's and libjpeg's readers.
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "capture/image_writer/image_writer_api.h"
#include "heap_in_use.h"
#include "image_decoders.h"
#include "test_images.h"
#include "transg32_location.h"

namespace tomarigi::image_writer {
namespace {

namespace api = image_writer_api;
using testing::DecodedImage;
using testing::TestImage;

// Widens each UTF-16 code unit to a wchar_t on its own; wchar_t is 16 bits on Windows, so a
// surrogate pair such as the emoji in the wide-path test passes through as the same two units.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// --- Owners ------------------------------------------------------------------------------------

class Library {
 public:
  // LOAD_WITH_ALTERED_SEARCH_PATH, given a full path, makes the loader look for the DLL's own
  // dependencies in the DLL's folder first; on failure module_ stays null, which SetUp reports
  // together with GetLastError.
  explicit Library(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {}
  ~Library() {
    // A null module_ means loading failed, and there is nothing to free.
    if (module_) FreeLibrary(module_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  HMODULE Get() const { return module_; }
  template <typename Function>
  Function Find(const char* name) const {
    // GetProcAddress returns null for a name the DLL does not export, which SetUp asserts against;
    // the cast goes through void* to reach the export's function-pointer type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

 private:
  HMODULE module_;
};

// A memory DC with a bitmap of known pixels selected, as the capture code
// hands it over.
class KnownDc {
 public:
  // kDibSection fills the bitmap's own memory directly; kCompatibleBitmap makes a device-dependent
  // bitmap in the screen's format and fills it through SetDIBits, so the exports are tried on both
  // kinds.
  enum class Kind { kDibSection, kCompatibleBitmap };

  // Builds one 32-bit BI_RGB header for both kinds of bitmap and a pixel buffer in the same
  // top-down row order as the y-outer loop, so row 0 of the buffer is image row 0.
  KnownDc(const TestImage& image, Kind kind) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width();
    info.bmiHeader.biHeight = -image.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x) {
        const testing::Rgb c = image.Get(x, y);
        // Each pixel becomes four bytes in GDI's blue, green, red, unused order, e.g. Rgb{10, 20,
        // 30} is stored as 30, 20, 10, 0.
        pixels.insert(pixels.end(), {c.b, c.g, c.r, 0});
      }
    if (kind == Kind::kDibSection) {
      void* bits = nullptr;
      bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      // If CreateDIBSection fails, bits stays null and the copy is skipped.
      if (bits) std::memcpy(bits, pixels.data(), pixels.size());
    } else {
      HDC screen = GetDC(nullptr);
      // Made against the screen DC, not dc_: a new memory DC holds only a 1x1 monochrome bitmap,
      // and a bitmap compatible with it would be monochrome too.
      bitmap_ = CreateCompatibleBitmap(screen, image.width(), image.height());
      SetDIBits(screen, bitmap_, 0, static_cast<UINT>(image.height()), pixels.data(), &info,
                DIB_RGB_COLORS);
      ReleaseDC(nullptr, screen);
    }
    // previous_ keeps the DC's original bitmap so the destructor can put it back; GDI does not
    // delete a bitmap while it is selected into a DC.
    previous_ = SelectObject(dc_, bitmap_);
  }
  ~KnownDc() {
    // Order matters: deselect bitmap_ first, then delete it, then delete the DC.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  KnownDc(const KnownDc&) = delete;
  KnownDc& operator=(const KnownDc&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // The bitmap's pixels as 32-bit top-down rows, read back through GDI.
  std::vector<uint8_t> Pixels(int32_t width, int32_t height) const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The size is computed in size_t so large areas do not overflow int, e.g. 37 x 23 x 4 = 3404
    // bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    HDC screen = GetDC(nullptr);
    // A 1x1 placeholder that takes the DC's bitmap slot while bitmap_ is read.
    HBITMAP unselected = CreateCompatibleBitmap(screen, 1, 1);
    // GetDIBits wants the bitmap not selected: swap it out for the read.
    SelectObject(dc_, unselected);
    GetDIBits(screen, bitmap_, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    // Selects bitmap_ again, so tests that check GetCurrentObject after a read still see the
    // original bitmap.
    SelectObject(dc_, bitmap_);
    DeleteObject(unselected);
    ReleaseDC(nullptr, screen);
    return pixels;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

// A fresh folder under the temporary directory, removed with its files.
class Folder {
 public:
  // Each Folder gets temp + "transg32-test-" + process id + "-" + a counter shared by every Folder
  // in the process, e.g. ...\transg32-test-4321-3 for the third one, so no two tests share a
  // folder.
  Folder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"transg32-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++counter_);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~Folder() {
    // Deletes only the files listed directly in the folder; a subfolder is not removed, and
    // RemoveDirectoryW fails on a folder that is not empty.
    for (const std::wstring& name : Names()) DeleteFileW((path_ + L"\\" + name).c_str());
    RemoveDirectoryW(path_.c_str());
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
  // Lists every entry under path_ except . and ..; the list is empty if the folder cannot be
  // searched, and the failure tests take an empty list to mean the export left no file behind.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path_ + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = data.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
  }

 private:
  static inline int counter_ = 0;
  std::wstring path_;
};

// Returns an empty vector if the file cannot be opened, and otherwise only the bytes one ReadFile
// call actually delivered, so a missing file reaches the decoders as no data instead of stopping
// the test.
std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  bytes.resize(read);
  CloseHandle(file);
  return bytes;
}

// Joins the test program's folder, up to and including its last backslash, with
// kTransG32FromTestFolder, then lets GetFullPathNameW resolve any . or .. parts; the load test
// compares the module's name against this exact string.
std::wstring DllPath() {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring relative(exe);
  relative.resize(relative.find_last_of(L'\\') + 1);
  relative += kTransG32FromTestFolder;
  wchar_t full[MAX_PATH];
  GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  return full;
}

// --- The fixture: the DLL and its exports ------------------------------------------------

class TransG32Test : public ::testing::Test {
 protected:
  // The library is loaded once per suite and shared by every test; each test's SetUp looks up the
  // four exports again.
  static void SetUpTestSuite() { library_ = new Library(DllPath()); }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  // A failed ASSERT here stops the test before its body runs, so every test body may call all four
  // exports without checking them.
  void SetUp() override {
    ASSERT_NE(library_->Get(), nullptr) << "cannot load the DLL, error " << GetLastError();
    jpeg_w_ = library_->Find<api::SaveJpegW>(api::kSaveJpegW);
    png_w_ = library_->Find<api::SavePngW>(api::kSavePngW);
    jpeg_a_ = library_->Find<api::SaveJpegA>(api::kSaveJpegA);
    png_a_ = library_->Find<api::SavePngA>(api::kSavePngA);
    ASSERT_NE(jpeg_w_, nullptr);
    ASSERT_NE(png_w_, nullptr);
    ASSERT_NE(jpeg_a_, nullptr);
    ASSERT_NE(png_a_, nullptr);
    // image_ gets the photo recipe's colour function; the PNG cases fill their own 37x23 image
    // instead.
    image_.Fill(testing::Photo().colour);
  }

  static inline Library* library_ = nullptr;
  api::SaveJpegW jpeg_w_ = nullptr;
  api::SavePngW png_w_ = nullptr;
  api::SaveJpegA jpeg_a_ = nullptr;
  api::SavePngA png_a_ = nullptr;
  // 45 x 31 is also the area the failure cases pass, so only the field under test is bad in each
  // case.
  TestImage image_{45, 31};
  // A new folder for each test object, removed with it at the end of the test.
  Folder folder_;
};

TEST_F(TransG32Test, LoadsFromItsFullPathBesideTheProgram) {
  wchar_t loaded[MAX_PATH];
  // Asks Windows which file it actually loaded, so a copy found somewhere else on the search path
  // would not match.
  GetModuleFileNameW(library_->Get(), loaded, MAX_PATH);
  EXPECT_EQ(std::wstring(loaded), DllPath());
}

// --- PNG: every mode, both kinds of bitmap, lossless where promised --------------------------

struct PngCase {
  const char* name;
  // The mode byte passed to the PNG export; the cases use 0, 1, 2 and 7.
  uint8_t mode;
  testing::Recipe recipe;
  KnownDc::Kind kind;
  // True: decoded pixels must equal the source exactly; false: they are only held to a PSNR of at
  // least 30.
  bool lossless;
  int colour_type;  // 2 RGB, 3 palette
};

class TransG32PngTest : public TransG32Test, public ::testing::WithParamInterface<PngCase> {};

// A snapshot of the bitmap is taken through GDI before the export, so the end of the test can show
// that the export left the DC's bitmap and its pixels untouched.
TEST_P(TransG32PngTest, WritesTheDcsPixels) {
  const PngCase& c = GetParam();
  TestImage image(37, 23);
  image.Fill(c.recipe.colour);
  KnownDc source(image, c.kind);
  const std::vector<uint8_t> before = source.Pixels(image.width(), image.height());
  const std::wstring path = folder_.File(L"capture.png");

  // A recognisable value: if the export fails without setting an error, the failure message shows
  // 12345.
  SetLastError(12345);
  ASSERT_EQ(png_w_(source.dc(), image.width(), image.height(), path.c_str(), c.mode), 1)
      << "error " << GetLastError();
  const DecodedImage decoded = testing::DecodePng(ReadFileBytes(path));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.width, image.width());
  EXPECT_EQ(decoded.height, image.height());
  EXPECT_EQ(decoded.colour_type, c.colour_type);
  if (c.lossless) {
    EXPECT_EQ(decoded.rgb, image.Rgb24());
  } else {
    EXPECT_GE(testing::Psnr(decoded.rgb, image.Rgb24()), 30.0);
  }
  // The DC keeps its bitmap, and the bitmap its pixels.
  EXPECT_EQ(GetCurrentObject(source.dc(), OBJ_BITMAP), source.bitmap());
  EXPECT_EQ(source.Pixels(image.width(), image.height()), before);
}

// Modes 0 and 1 must be lossless, writing RGB (type 2) for photos and a palette (type 3) for few
// colours; mode 2 always writes a palette and may lose detail; mode 7 is expected to behave like
// mode 0. Each case name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    ModesAndBitmaps, TransG32PngTest,
    ::testing::Values(
        PngCase{"NormalPhotoDib", 0, testing::Photo(), KnownDc::Kind::kDibSection, true, 2},
        PngCase{"NormalPhotoCompatible", 0, testing::Photo(), KnownDc::Kind::kCompatibleBitmap,
                true, 2},
        PngCase{"NormalFewColours", 0, testing::Colours(5), KnownDc::Kind::kDibSection, true, 3},
        PngCase{"NormalTwoColours", 0, testing::Colours(2), KnownDc::Kind::kCompatibleBitmap, true,
                3},
        PngCase{"FastPhoto", 1, testing::Photo(), KnownDc::Kind::kDibSection, true, 2},
        PngCase{"FastFewColours", 1, testing::Colours(17), KnownDc::Kind::kCompatibleBitmap, true,
                3},
        PngCase{"QuantizedPhoto", 2, testing::Photo(), KnownDc::Kind::kDibSection, false, 3},
        PngCase{"QuantizedScreen", 2, testing::Screen(), KnownDc::Kind::kCompatibleBitmap, false,
                3},
        PngCase{"UnknownModeIsNormal", 7, testing::Photo(), KnownDc::Kind::kDibSection, true, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// --- JPEG
// ------------------------------------------------------------------------------------------

TEST_F(TransG32Test, JpegBaselineAndProgressive) {
  KnownDc source(image_, KnownDc::Kind::kCompatibleBitmap);
  // Every nonzero value is expected to give a progressive frame (marker 0xC2) and zero a baseline
  // one (0xC0); each value writes its own file, e.g. capture1.jpg.
  for (int32_t progressive : {api::kBaseline, api::kProgressive, 1}) {
    const std::wstring path = folder_.File(L"capture" + std::to_wstring(progressive) + L".jpg");
    ASSERT_EQ(jpeg_w_(source.dc(), image_.width(), image_.height(), path.c_str(), 90, progressive),
              1);
    const DecodedImage decoded = testing::DecodeJpeg(ReadFileBytes(path));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.width, image_.width());
    EXPECT_EQ(decoded.height, image_.height());
    EXPECT_EQ(decoded.frame_marker, progressive ? 0xC2 : 0xC0);
    // At quality 90 the decoded image must stay within 35 dB PSNR of the source.
    EXPECT_GE(testing::Psnr(decoded.rgb, image_.Rgb24()), 35.0);
  }
  // Checked once, after all three saves from the same DC.
  EXPECT_EQ(GetCurrentObject(source.dc(), OBJ_BITMAP), source.bitmap());
}

TEST_F(TransG32Test, JpegQualityZeroIsOneAndAboveHundredIsHundred) {
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  // Each quality gets its own file name, e.g. q255.jpg; the byte comparisons below assume the
  // export writes the same bytes for the same input.
  auto save = [&](uint8_t quality) {
    const std::wstring path = folder_.File(L"q" + std::to_wstring(quality) + L".jpg");
    EXPECT_EQ(jpeg_w_(source.dc(), image_.width(), image_.height(), path.c_str(), quality, 0), 1);
    return ReadFileBytes(path);
  };
  // The quality field is a uint8_t, so 255 is the largest value that can be passed; 0 must clamp
  // to 1 and 255 to 100.
  EXPECT_EQ(save(0), save(1));
  EXPECT_EQ(save(255), save(100));
  EXPECT_NE(save(1), save(100));
}

TEST_F(TransG32Test, ASmallerAreaTakesTheTopLeftCorner) {
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  const std::wstring path = folder_.File(L"corner.png");
  // A 10 x 7 area inside the 45 x 31 bitmap must give a 10 x 7 PNG holding the bitmap's pixels at
  // the same x and y.
  ASSERT_EQ(png_w_(source.dc(), 10, 7, path.c_str(), api::kPngNormal), 1);
  const DecodedImage decoded = testing::DecodePng(ReadFileBytes(path));
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.width, 10);
  ASSERT_EQ(decoded.height, 7);
  for (int32_t y = 0; y < 7; ++y)
    for (int32_t x = 0; x < 10; ++x) {
      // Three bytes per decoded pixel, row by row, e.g. x 3, y 2 starts at (2 * 10 + 3) * 3 = 69.
      const size_t at = static_cast<size_t>(y * 10 + x) * 3;
      EXPECT_EQ((testing::Rgb{decoded.rgb[at], decoded.rgb[at + 1], decoded.rgb[at + 2]}),
                image_.Get(x, y));
    }
}

TEST_F(TransG32Test, AnAreaBeyondTheBitmapIsBlackThere) {
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  const std::wstring path = folder_.File(L"larger.png");
  // A 52 x 36 area over a 45 x 31 bitmap: the extra 7 columns and 5 rows must come out black,
  // everything else must match the bitmap.
  const int32_t width = image_.width() + 7;
  const int32_t height = image_.height() + 5;
  ASSERT_EQ(png_w_(source.dc(), width, height, path.c_str(), api::kPngNormal), 1);
  const DecodedImage decoded = testing::DecodePng(ReadFileBytes(path));
  ASSERT_TRUE(decoded.ok);
  ASSERT_EQ(decoded.width, width);
  ASSERT_EQ(decoded.height, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y * width + x) * 3;
      const testing::Rgb got{decoded.rgb[at], decoded.rgb[at + 1], decoded.rgb[at + 2]};
      const bool inside = x < image_.width() && y < image_.height();
      const testing::Rgb expected = inside ? image_.Get(x, y) : testing::Rgb{0, 0, 0};
      EXPECT_EQ(got, expected) << x << "," << y;
    }
}

// --- Paths
// -------------------------------------------------------------------------------------------

TEST_F(TransG32Test, WidePathsTakeNamesOutsideCodePage932) {
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  // Umlauts, Hangul and an emoji have no code page 932 form.
  const std::wstring name = Wide(u"キャプチャ_äöü_한국_\U0001F600");
  ASSERT_EQ(
      png_w_(source.dc(), image_.width(), image_.height(), folder_.File(name + L".png").c_str(), 0),
      1);
  // Progressive -1 is passed here.
  ASSERT_EQ(jpeg_w_(source.dc(), image_.width(), image_.height(),
                    folder_.File(name + L".jpg").c_str(), 90, -1),
            1);
  EXPECT_TRUE(testing::DecodePng(ReadFileBytes(folder_.File(name + L".png"))).ok);
  EXPECT_TRUE(testing::DecodeJpeg(ReadFileBytes(folder_.File(name + L".jpg"))).ok);
}

TEST_F(TransG32Test, AnsiPathsAreInTheAnsiCodePage) {
  // The ANSI exports are tested against code page 932 only; on another code page the test stops
  // here.
  ASSERT_EQ(GetACP(), 932u) << "the tests run with the Japanese code page";
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  const std::wstring png_name = Wide(u"画像表示ソフト.png");  // 表 and ソ hold a 0x5C byte
  const std::wstring jpeg_name = Wide(u"画像表示ソフト.jpg");
  auto ansi = [](const std::wstring& text) {
    // Code page 932 uses at most two bytes per character, hence MAX_PATH * 2.
    char bytes[MAX_PATH * 2];
    const int length =
        WideCharToMultiByte(932, 0, text.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    // The returned length counts the terminating zero, so one is dropped; a failed conversion
    // gives an empty string.
    return std::string(bytes, static_cast<size_t>(length > 0 ? length - 1 : 0));
  };
  // Mode 1 is one of the lossless modes, which is why the decoded PNG is compared exactly below.
  ASSERT_EQ(
      png_a_(source.dc(), image_.width(), image_.height(), ansi(folder_.File(png_name)).c_str(), 1),
      1)
      << "error " << GetLastError();
  ASSERT_EQ(jpeg_a_(source.dc(), image_.width(), image_.height(),
                    ansi(folder_.File(jpeg_name)).c_str(), 80, 0),
            1)
      << "error " << GetLastError();
  const DecodedImage png = testing::DecodePng(ReadFileBytes(folder_.File(png_name)));
  ASSERT_TRUE(png.ok) << png.error;
  EXPECT_EQ(png.rgb, image_.Rgb24());
  EXPECT_TRUE(testing::DecodeJpeg(ReadFileBytes(folder_.File(jpeg_name))).ok);
}

// --- Failures: result 0, the reason in GetLastError, no file ----------------------------------

struct FailureCase {
  const char* name;
  int32_t width;
  int32_t height;
  bool null_dc;
  bool null_path;
  // Ignored when null_path is set.
  const wchar_t* file;  // relative to the test folder
  DWORD error;
};

class TransG32FailureTest : public TransG32Test,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransG32FailureTest, ReturnsZeroSetsTheErrorAndLeavesNoFile) {
  const FailureCase& c = GetParam();
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  // The DC is still made in the null-DC case, so the bitmap check at the end runs for every case.
  const HDC dc = c.null_dc ? nullptr : source.dc();
  const std::wstring wide = folder_.File(c.file);
  const std::string narrow(wide.begin(), wide.end());  // the test folder's path is ASCII
  const wchar_t* wide_path = c.null_path ? nullptr : wide.c_str();
  const char* narrow_path = c.null_path ? nullptr : narrow.c_str();

  auto check = [&](const char* export_name, int32_t result) {
    EXPECT_EQ(result, 0) << export_name;
    EXPECT_EQ(GetLastError(), c.error) << export_name;
    EXPECT_TRUE(folder_.Names().empty()) << export_name;
  };
  // Cleared before each call so an error left by the previous export cannot satisfy the next
  // check.
  SetLastError(0);
  // The four calls use different modes and progressive values, so the checks apply whatever mode
  // is passed.
  check("JPEG W", jpeg_w_(dc, c.width, c.height, wide_path, 90, 0));
  SetLastError(0);
  check("PNG W", png_w_(dc, c.width, c.height, wide_path, 0));
  SetLastError(0);
  check("JPEG A", jpeg_a_(dc, c.width, c.height, narrow_path, 90, -1));
  SetLastError(0);
  check("PNG A", png_a_(dc, c.width, c.height, narrow_path, 2));
  EXPECT_EQ(GetCurrentObject(source.dc(), OBJ_BITMAP), source.bitmap());
}

// A file in a folder that does not exist must give ERROR_PATH_NOT_FOUND; zero width, negative
// height and a null path give ERROR_INVALID_PARAMETER; a null DC gives ERROR_INVALID_HANDLE.
INSTANTIATE_TEST_SUITE_P(
    Reasons, TransG32FailureTest,
    ::testing::Values(
        FailureCase{"MissingFolder", 45, 31, false, false, L"no such folder\\a.img",
                    ERROR_PATH_NOT_FOUND},
        FailureCase{"ZeroWidth", 0, 31, false, false, L"a.img", ERROR_INVALID_PARAMETER},
        FailureCase{"NegativeHeight", 45, -1, false, false, L"a.img", ERROR_INVALID_PARAMETER},
        FailureCase{"NullPath", 45, 31, false, true, L"", ERROR_INVALID_PARAMETER},
        FailureCase{"NullDc", 45, 31, true, false, L"a.img", ERROR_INVALID_HANDLE}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(TransG32Test, AJpegTooLargeForTheFormatIsRefused) {
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  const std::wstring path = folder_.File(L"wide.jpg");
  SetLastError(0);
  // 70000 is over 65535, the largest width a JPEG frame header can hold in its 16-bit field.
  EXPECT_EQ(jpeg_w_(source.dc(), 70000, 10, path.c_str(), 90, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(folder_.Names().empty());
}

TEST_F(TransG32Test, AFileInUseIsReportedAndKept) {
  // Another program holds the file open without sharing: CREATE_ALWAYS fails
  // and the existing file stays as it was.
  KnownDc source(image_, KnownDc::Kind::kDibSection);
  const std::wstring path = folder_.File(L"locked.png");
  // Share mode 0 keeps any other open of this file from succeeding while held is open.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  SetLastError(0);
  EXPECT_EQ(png_w_(source.dc(), image_.width(), image_.height(), path.c_str(), 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Closed after the checks so the Folder's destructor can delete the file.
  CloseHandle(held);
}

// The library stays loaded in the program: a large quantised PNG must give
// back all it took (libimagequant 2.17 alone keeps a row buffer per call).
TEST_F(TransG32Test, ALargeQuantizedPngHoldsNoMemoryAfterwards) {
  // Over 4 M pixels and 256 colours, in flat blocks (so it is quick).
  TestImage image(1024, 4200);
  // Colours cycle through 300 values in 16 x 16 blocks, e.g. x 40, y 20 gives block 2 + 7 = 9;
  // values above 255 wrap in uint8_t, so c = 100 gives (100, 44, 50).
  image.Fill([](int32_t x, int32_t y) {
    const int c = (x / 16 + y / 16 * 7) % 300;
    return testing::Rgb{static_cast<uint8_t>(c), static_cast<uint8_t>(c * 3),
                        static_cast<uint8_t>(c >> 1)};
  });
  KnownDc source(image, KnownDc::Kind::kDibSection);
  const std::wstring path = folder_.File(L"large.png");
  auto save = [&] {
    // Deleted first so every call creates the file anew.
    DeleteFileW(path.c_str());
    const int32_t saved =
        png_w_(source.dc(), image.width(), image.height(), path.c_str(), api::kPngQuantized);
    ASSERT_EQ(saved, 1) << "error " << GetLastError();
  };
  save();  // the first call may set up what later ones reuse
  // Measured after the first save, so anything that call sets up for reuse is not counted.
  const std::optional<size_t> before = testing::HeapInUse();
  if (!before) GTEST_SKIP() << "the heap cannot be measured here";
  save();
  save();
  const std::optional<size_t> after = testing::HeapInUse();
  ASSERT_TRUE(after);
  // Signed, so a heap that shrank gives a negative value and passes.
  const long long kept = static_cast<long long>(*after) - static_cast<long long>(*before);
  // Two saves may keep less than 4 x 1024 = 4096 bytes between them.
  EXPECT_LT(kept, 4 * image.width()) << kept << " bytes kept by two calls";
}

}  // namespace
}  // namespace tomarigi::image_writer
