// The resources of the built tomarigi.exe as Windows reads them: the
// time-format catalogue's string table (language 1041) and the icon.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"
#include "resources/time_format_catalogue.h"

namespace tomarigi::win32 {
namespace {

// The cross build passes a Unix path; under Wine the Z: drive is the root.
std::wstring ExePath() {
  std::wstring path = L"" TOMARIGI_EXE_PATH;
  if (!path.empty() && path[0] == L'/') path.insert(0, L"Z:");
  return path;
}

// tomarigi.exe mapped for its resources only; none of its code runs.
class ResourceModule {
 public:
  explicit ResourceModule(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceModule() {
    if (module_) FreeLibrary(module_);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

class Icon {
 public:
  explicit Icon(HICON icon) : icon_(icon) {}
  ~Icon() {
    if (icon_) DestroyIcon(icon_);
  }
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;
  HICON Get() const { return icon_; }

 private:
  HICON icon_;
};

// The raw bytes of one resource, or nothing.
std::optional<std::basic_string_view<BYTE>> ResourceData(HMODULE module, LPCWSTR type, LPCWSTR name,
                                                         WORD language) {
  HRSRC found = FindResourceExW(module, type, name, language);
  if (!found) return std::nullopt;
  HGLOBAL loaded = LoadResource(module, found);
  const auto* data = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
  if (!data) return std::nullopt;
  return std::basic_string_view<BYTE>(data, SizeofResource(module, found));
}

// String `id` of the table in `language`, read from its block of sixteen as
// the file stores them: each a count of UTF-16 units, then the units. An
// absent block or slot reads as "".
std::u16string TableString(HMODULE module, int id, WORD language) {
  const auto block = ResourceData(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
  if (!block) return u"";
  const std::size_t units = block->size() / 2;
  const auto* text = reinterpret_cast<const char16_t*>(block->data());
  std::size_t at = 0;
  for (int slot = 0; slot < id % 16 && at < units; ++slot) at += 1 + text[at];
  if (at >= units || at + 1 + text[at] > units) return u"";
  return std::u16string(text + at + 1, text[at]);
}

class ExeResourcesTest : public ::testing::Test {
 protected:
  ResourceModule exe_{ExePath()};
};

TEST_F(ExeResourcesTest, TheManifestDeclaresLongPathsAndPerMonitorScales) {
  // Paths beyond MAX_PATH then work where the system allows them; every
  // window is drawn at its own monitor's scale.
  HRSRC found = FindResourceW(exe_.Get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(found, nullptr);
  HGLOBAL loaded = LoadResource(exe_.Get(), found);
  const auto* data = static_cast<const char*>(loaded ? LockResource(loaded) : nullptr);
  ASSERT_NE(data, nullptr);
  const std::string manifest(data, SizeofResource(exe_.Get(), found));
  EXPECT_NE(manifest.find("<longPathAware "
                          "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                          "</longPathAware>"),
            std::string::npos);
  EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
  EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
}

TEST_F(ExeResourcesTest, StringTableIsTheCatalogueExactly) {
  ASSERT_NE(exe_.Get(), nullptr) << "cannot load " << TOMARIGI_EXE_PATH;
  // Every slot of every block the catalogue touches: its strings where it
  // has them, nothing elsewhere.
  const int first = res::kTimeFormatCatalogue[0].id / 16 * 16;
  const int last = std::end(res::kTimeFormatCatalogue)[-1].id / 16 * 16 + 15;
  int compared = 0;
  for (int id = first; id <= last; ++id) {
    const std::u16string expected(res::CatalogueText(id).value_or(u""));
    EXPECT_EQ(TableString(exe_.Get(), id, res::kCatalogueLanguage), expected) << "string " << id;
    compared += expected.empty() ? 0 : 1;
  }
  EXPECT_EQ(compared, static_cast<int>(std::size(res::kTimeFormatCatalogue)));
}

TEST_F(ExeResourcesTest, LoadStringFindsTheJapaneseTable) {
  // The way a dialog reads it: the thread's UI language is Japanese.
  ASSERT_NE(exe_.Get(), nullptr);
  SetThreadUILanguage(res::kCatalogueLanguage);
  const wchar_t* text = nullptr;
  const int length = LoadStringW(exe_.Get(), 401, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_GT(length, 0);
  EXPECT_EQ(FromWide(text, static_cast<size_t>(length)), res::CatalogueText(401).value());
}

// The icon has an image drawn for each size, and each loads at its size.
class IconSizeTest : public ExeResourcesTest, public ::testing::WithParamInterface<int> {};

TEST_P(IconSizeTest, DrawnForTheSizeAndLoads) {
  ASSERT_NE(exe_.Get(), nullptr);
  const int size = GetParam();
  HRSRC group = FindResourceW(exe_.Get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr) << "no icon 1";
  HGLOBAL groupData = LoadResource(exe_.Get(), group);
  const int imageId = LookupIconIdFromDirectoryEx(static_cast<PBYTE>(LockResource(groupData)), TRUE,
                                                  size, size, LR_DEFAULTCOLOR);
  HRSRC image = FindResourceW(exe_.Get(), MAKEINTRESOURCEW(imageId), RT_ICON);
  ASSERT_NE(image, nullptr);
  const auto* header =
      static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(exe_.Get(), image)));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, size) << "the best image for " << size << " px is another size";
  EXPECT_EQ(header->biBitCount, 32);

  const Icon icon(static_cast<HICON>(
      LoadImageW(exe_.Get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
  ASSERT_NE(icon.Get(), nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon.Get(), &info));
  const GdiObject<HBITMAP> colour(info.hbmColor);
  const GdiObject<HBITMAP> mask(info.hbmMask);
  BITMAP bitmap{};
  ASSERT_NE(GetObjectW(colour.Get(), sizeof bitmap, &bitmap), 0);
  EXPECT_EQ(bitmap.bmWidth, size);
  EXPECT_EQ(bitmap.bmHeight, size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconSizeTest, ::testing::Values(16, 32, 48),
                         [](const ::testing::TestParamInfo<int>& test) {
                           return std::to_string(test.param) + "px";
                         });

}  // namespace
}  // namespace tomarigi::win32
