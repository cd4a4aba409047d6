// The system libraries loaded when a feature first needs them, against the
// real system (under Wine in CI), and the import table of the built
// tomarigi.exe, which must not name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/com_apartment.h"
#include "platform/win32/handles.h"
#include "platform/win32/on_demand_libraries.h"
#include "platform/win32/system_library.h"
#include "platform/win32/windows_api.h"
#include "win32/temp_folder.h"

namespace tomarigi::win32 {
namespace {

TEST(SystemLibraryTest, FindsAFunctionOfASystemLibrary) {
  SystemLibrary version(L"version.dll");
  EXPECT_FALSE(version.Loaded());  // nothing is loaded before it is asked for
  decltype(&::GetFileVersionInfoSizeW) size = nullptr;
  ASSERT_TRUE(version.Find("GetFileVersionInfoSizeW", size));
  EXPECT_TRUE(version.Loaded());
  DWORD handle = 0;
  wchar_t kernel32[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(L"kernel32.dll"), kernel32, MAX_PATH), 0u);
  EXPECT_GT(size(kernel32, &handle), 0u);
}

TEST(SystemLibraryTest, IsFreedWithItsOwnerOrKeptToTheProcesssEnd) {
  // Libraries this test program does not load otherwise.
  struct Case {
    const wchar_t* file;
    const char* function;
    LibraryLifetime lifetime;
    bool loadedAfterwards;
  };
  for (const Case& c : {Case{L"msimg32.dll", "AlphaBlend", LibraryLifetime::kOwner, false},
                        Case{L"mpr.dll", "WNetGetConnectionW", LibraryLifetime::kProcess, true}}) {
    SCOPED_TRACE(c.function);
    if (GetModuleHandleW(c.file)) GTEST_SKIP() << "already loaded by the test program";
    {
      SystemLibrary library(c.file, c.lifetime);
      void (*function)() = nullptr;
      ASSERT_TRUE(library.Find(c.function, function));
    }
    EXPECT_EQ(GetModuleHandleW(c.file) != nullptr, c.loadedAfterwards);
  }
}

TEST(SystemLibraryTest, AMissingFunctionIsAFailureThatNamesIt) {
  SystemLibrary version(L"version.dll");
  void (*missing)() = reinterpret_cast<void (*)()>(1);
  EXPECT_FALSE(version.Find("NoSuchFunctionAnywhere", missing));
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(version.Failure().find(u"NoSuchFunctionAnywhere"), std::u16string::npos);
  EXPECT_NE(version.Failure().find(u"version.dll"), std::u16string::npos);
}

TEST(SystemLibraryTest, AMissingLibraryIsAFailureThatNamesIt) {
  SystemLibrary missing(L"no-such-library-tomarigi.dll");
  void (*function)() = nullptr;
  EXPECT_FALSE(missing.Find("Anything", function));
  EXPECT_FALSE(missing.Load());  // asked again, it fails again without harm
  EXPECT_FALSE(missing.Loaded());
  EXPECT_NE(missing.Failure().find(u"no-such-library-tomarigi.dll"), std::u16string::npos);
}

TEST(SystemLibraryTest, IsNotLoadedFromTheCurrentFolder) {
  // A library of the same name in the current folder is not the system's:
  // it is never the one loaded.
  TempFolder folder;
  folder.Put(u"tomarigi-planted.dll", "not a library");
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(Wide(folder.path()));
  SystemLibrary library(L"tomarigi-planted.dll");
  const bool loaded = library.Load();
  SetCurrentDirectoryW(previous);
  EXPECT_FALSE(loaded);
  // Not found, rather than found and refused as a bad image.
  EXPECT_EQ(library.Error(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(OnDemandLibrariesTest, EverySetIsCompleteOnThisSystem) {
  std::thread([] {
    OnDemandLibraries libraries;
    EXPECT_NE(libraries.Shell(), nullptr) << testing::PrintToString(libraries.Failure());
    EXPECT_NE(libraries.CommonDialogs(), nullptr);
    EXPECT_NE(libraries.Dwm(), nullptr);
    EXPECT_NE(libraries.Themes(), nullptr);
    // Asked again, the same set.
    EXPECT_EQ(libraries.Dwm(), libraries.Dwm());
  }).join();
}

TEST(OnDemandLibrariesTest, TheShellComesWithTheThreadInASingleThreadedApartment) {
  std::thread([] {
    {
      OnDemandLibraries libraries;
      ASSERT_NE(libraries.Shell(), nullptr);
      // Asking for another kind of apartment now fails: this one is single-threaded.
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    // Left again with the libraries: the thread may enter any apartment.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(again, S_OK);
    if (SUCCEEDED(again)) CoUninitialize();
  }).join();
}

TEST(OnDemandLibrariesTest, TheDwmNeedsNoApartment) {
  std::thread([] {
    OnDemandLibraries libraries;
    ASSERT_NE(libraries.Dwm(), nullptr);
    // No apartment was entered: a multi-threaded one can be.
    const HRESULT entered = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(entered, S_OK);
    if (SUCCEEDED(entered)) CoUninitialize();
  }).join();
}

TEST(ComApartmentTest, WithoutCoNothingIsEntered) {
  SystemLibrary missing(L"no-such-library-tomarigi.dll");
  ComApartment apartment(missing);
  EXPECT_FALSE(apartment.Enter());
  EXPECT_FALSE(apartment.Enter());
}

// --- The built program's import table -------------------------------------------------------

// The cross build passes a Unix path; under Wine the Z: drive is the root.
std::wstring ExePath() {
  std::wstring path = L"" TOMARIGI_EXE_PATH;
  if (!path.empty() && path[0] == L'/') path.insert(0, L"Z:");
  return path;
}

template <typename T>
std::optional<T> ReadAt(const std::vector<char>& file, size_t offset) {
  if (offset > file.size() || file.size() - offset < sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, file.data() + offset, sizeof(T));
  return value;
}

// The names of the libraries a PE file imports from, in lower case; nothing
// when the file is not a 64-bit PE file.
std::optional<std::vector<std::string>> ImportedLibraries(const std::vector<char>& file) {
  const auto dos = ReadAt<IMAGE_DOS_HEADER>(file, 0);
  if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < 0) return std::nullopt;
  const auto ntOffset = static_cast<size_t>(dos->e_lfanew);
  const auto nt = ReadAt<IMAGE_NT_HEADERS64>(file, ntOffset);
  if (!nt || nt->Signature != IMAGE_NT_SIGNATURE ||
      nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    return std::nullopt;
  }
  const size_t sections =
      ntOffset + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader;
  // A relative virtual address as an offset into the file.
  const auto fileOffset = [&](DWORD rva) -> std::optional<size_t> {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const auto section =
          ReadAt<IMAGE_SECTION_HEADER>(file, sections + i * sizeof(IMAGE_SECTION_HEADER));
      if (!section) return std::nullopt;
      if (rva >= section->VirtualAddress &&
          rva - section->VirtualAddress < section->SizeOfRawData) {
        return size_t{section->PointerToRawData} + (rva - section->VirtualAddress);
      }
    }
    return std::nullopt;
  };
  const IMAGE_DATA_DIRECTORY imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto at = fileOffset(imports.VirtualAddress);
  if (!at) return std::nullopt;
  std::vector<std::string> names;
  for (;; *at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto descriptor = ReadAt<IMAGE_IMPORT_DESCRIPTOR>(file, *at);
    if (!descriptor) return std::nullopt;
    if (descriptor->Name == 0) break;
    const auto name = fileOffset(descriptor->Name);
    if (!name) return std::nullopt;
    std::string text;
    for (size_t i = *name; i < file.size() && file[i] != '\0'; ++i) {
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(file[i])));
    }
    names.push_back(text);
  }
  return names;
}

TEST(ProgramImportsTest, TheLibrariesLoadedOnDemandAreNotImported) {
  const FileHandle exe(CreateFileW(ExePath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(exe.Valid());
  LARGE_INTEGER size{};
  ASSERT_TRUE(GetFileSizeEx(exe.Get(), &size));
  std::vector<char> file(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(exe.Get(), file.data(), static_cast<DWORD>(file.size()), &read, nullptr));
  ASSERT_EQ(read, file.size());
  const auto imported = ImportedLibraries(file);
  ASSERT_TRUE(imported.has_value());
  // What the tag needs to show itself is imported.
  for (const char* needed : {"user32.dll", "gdi32.dll", "comctl32.dll"}) {
    EXPECT_NE(std::find(imported->begin(), imported->end(), needed), imported->end()) << needed;
  }
  for (const char* onDemand :
       {"shell32.dll", "ole32.dll", "comdlg32.dll", "dwmapi.dll", "uxtheme.dll", "shcore.dll"}) {
    EXPECT_EQ(std::find(imported->begin(), imported->end(), onDemand), imported->end()) << onDemand;
  }
}

}  // namespace
}  // namespace tomarigi::win32
