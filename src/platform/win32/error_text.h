// The system's description of an error code, in the user's language.
#pragma once

#include <string>

#include "platform/text_rules.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_api.h"

namespace tomarigi::win32 {

inline std::u16string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Freed on every path, also when FormatMessage fails and `text` stays null.
  const LocalMemory owned(text);
  std::u16string message = length && text ? FromWide(text, length) : std::u16string();
  // The system's texts end in a line break, which is trimmed here.
  while (!message.empty() && (message.back() == u'\r' || message.back() == u'\n')) {
    message.pop_back();
  }
  // A code the system has no text for gives the fixed label and the code in decimal, so 5 ends in
  // "5".
  if (message.empty()) {
    message = u"エラー " + DecimalText(error);
  }
  return message;
}

}  // namespace tomarigi::win32
