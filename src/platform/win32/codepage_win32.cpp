// Code page 932 through the system converter.
#include "platform/codepage.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::cp932 {

namespace {
constexpr UINT kCodePage = 932;
}

// Converts in two calls: the first asks for the byte count, the second fills the buffer. A failed
// sizing call (needed 0) gives an empty string, just like empty input.
std::string FromUtf16(std::u16string_view text) {
  if (text.empty()) return {};
  // This relies on wchar_t holding UTF-16 units on Windows.
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(kCodePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0) {
    WideCharToMultiByte(kCodePage, 0, wide, length, out.data(), needed, nullptr, nullptr);
  }
  return out;
}

// Uses the same two-step conversion; needed counts UTF-16 units, and a failed conversion yields an
// empty string.
std::u16string ToUtf16(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int needed = MultiByteToWideChar(kCodePage, 0, bytes.data(), length, nullptr, 0);
  std::u16string out(static_cast<size_t>(needed > 0 ? needed : 0), u'\0');
  if (needed > 0) {
    MultiByteToWideChar(kCodePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()),
                        needed);
  }
  return out;
}

}  // namespace tomarigi::cp932
