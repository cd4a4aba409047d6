#include "platform/win32/system_library.h"

#include <string_view>

#include "platform/win32/error_text.h"

namespace tomarigi::win32 {
namespace {

// The library by its full name in the system folder: for a system that
// does not know LOAD_LIBRARY_SEARCH_SYSTEM32 (Windows 7 without its update).
HMODULE LoadFromSystemFolder(const wchar_t* fileName) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  if (length == 0 || length >= path.size()) return nullptr;
  path.resize(length);
  path += L'\\';
  path += fileName;
  return LoadLibraryExW(path.c_str(), nullptr, 0);
}

std::u16string AsciiText(std::string_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace

bool SystemLibrary::Load() {
  if (module_.Valid()) return true;
  HMODULE module = LoadLibraryExW(fileName_, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  DWORD error = module ? 0 : GetLastError();
  if (!module && error == ERROR_INVALID_PARAMETER) {
    module = LoadFromSystemFolder(fileName_);
    error = module ? 0 : GetLastError();
  }
  module_.Reset(module);
  error_ = error;
  if (!module) {
    failure_ = FromWide(fileName_) + u" を読み込めませんでした。" + ErrorText(error);
    return false;
  }
  if (lifetime_ == LibraryLifetime::kProcess) {
    // Pinned, the library stays whatever is freed later, our own reference
    // included.
    HMODULE pinned = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                       reinterpret_cast<LPCWSTR>(module), &pinned);
  }
  failure_.clear();
  return true;
}

void* SystemLibrary::Address(const char* name) {
  if (!Load()) return nullptr;
  void* address = reinterpret_cast<void*>(GetProcAddress(module_.Get(), name));
  if (!address) {
    error_ = 0;
    failure_ = FromWide(fileName_) + u" に " + AsciiText(name) + u" がありません。";
  }
  return address;
}

}  // namespace tomarigi::win32
