// The title clock's format language.
//
// A format is read left to right; at each position the longest token that
// starts there is taken, a backslash makes the next character literal, and
// any other character is copied. "m"/"mm" mean minutes when the nearest
// token before them (literals and separators skipped) is "h" or "hh".
// Any of "AM/PM", "am/pm", "A/P", "a/p" or "AMPM" puts "h"/"hh" on a 12-hour
// clock. An empty format formats as "c".
#pragma once

#include <string>
#include <string_view>

#include "clock/clock_time.h"

namespace tomarigi {

// Locale values the language refers to; the defaults are those used where
// the user's locale sets none.
struct ClockLocale {
  std::u16string timeSeparator = u":";
  std::u16string dateSeparator = u"/";
  std::u16string am = u"AM";
  std::u16string pm = u"PM";
};

// Puts a backslash before each of  \ ! " # $ % & ' = ~ ^ @ { [ <  so that
// the user sees these characters as typed.
std::u16string EscapeFormatText(std::u16string_view format);

// Formats `time` by `format` (already escaped) into `out`, replacing its
// contents; `out` keeps its capacity, so a caller that reuses it does not
// allocate on every tick.
void FormatClock(std::u16string& out, std::u16string_view format, const ClockTime& time,
                 const ClockLocale& locale = {});

// The clock text of one tick: FormatText escaped and formatted. Keeps the
// escaped format and the output buffer between calls.
class ClockFormatter {
 public:
  const std::u16string& Format(std::u16string_view formatText, const ClockTime& time,
                               const ClockLocale& locale = {});

 private:
  std::u16string formatText_;
  std::u16string escaped_;
  std::u16string text_;
  bool primed_ = false;
};

}  // namespace tomarigi
