// How the driver writes texts and handles on its pipe: texts as
// hexadecimal UTF-16LE ("-" for an empty one), so any text passes
// unchanged; window handles in hexadecimal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/win32/windows_api.h"

namespace tomarigi::e2e {

inline std::string Hex(const std::wstring& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (wchar_t c : text) {
    const unsigned v = static_cast<unsigned>(c);
    const unsigned bytes[2] = {v & 0xFF, (v >> 8) & 0xFF};
    for (unsigned b : bytes) {
      out += digits[b >> 4];
      out += digits[b & 0xF];
    }
  }
  return out.empty() ? "-" : out;
}

inline std::wstring Unhex(const std::string& hex) {
  std::wstring out;
  if (hex == "-") return out;
  for (size_t i = 0; i + 3 < hex.size(); i += 4) {
    const unsigned lo = std::stoul(hex.substr(i, 2), nullptr, 16);
    const unsigned hi = std::stoul(hex.substr(i + 2, 2), nullptr, 16);
    out += static_cast<wchar_t>(lo | (hi << 8));
  }
  return out;
}

inline std::string HandleText(HWND hwnd) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  return buffer;
}

inline HWND ParseHandle(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(text, nullptr, 16)));
}

}  // namespace tomarigi::e2e
