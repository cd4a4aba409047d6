/*
 * Formats a ClockTime as text from a format string of letter codes. NextToken reads one Token at a
 * position, Append writes that token's part of the output, and FormatClock walks the tokens from
 * the start to the end. A first pass over the format decides whether any AM/PM token is present,
 * which makes every hour run from 1 to 12. FormatClock also tracks whether the last token that was
 * not a literal or separator was an hour, so that "m" after it prints minutes. ClockFormatter
 * keeps the escaped form of the last format text and escapes the text again only when it changes.
 */
#include "clock/clock_format.h"

#include <array>

#include "platform/text_rules.h"

namespace tomarigi {
namespace {

// The five AM/PM kinds must stay last, because IsAmPm tests them with >=.
enum class Kind : std::uint8_t {
  kLiteral,  // `literal` is copied
  kNothing,  // a lone backslash at the end
  kTimeSeparator,
  kDateSeparator,
  kGeneral,  // c
  kDay,
  kDay2,
  kWeekdayShort,
  kWeekdayJapanese,
  kWeekdayLong,
  kWeekdayJapaneseLong,
  kShortDate,
  kLongDate,
  kWeekday,
  kWeekOfYear,
  kMonth,
  kMonth2,
  kMonthShort,
  kMonthLong,
  kQuarter,
  kEraInitial,
  kEraKanji,
  kEraName,
  kEraYear,
  kEraYear2,
  kDayOfYear,
  kYear2,
  kYear4,
  kHour,
  kHour2,
  kMinute,
  kMinute2,
  kSecond,
  kSecond2,
  kTime,  // ttttt
  kAmPmUpper,
  kAmPmLower,
  kApUpper,
  kApLower,
  kAmPmLocale,
};

// length is how many format characters the token uses up, and literal matters only for kLiteral.
struct Token {
  Kind kind;
  std::size_t length;
  char16_t literal = 0;
};

constexpr bool IsAmPm(Kind kind) { return kind >= Kind::kAmPmUpper; }

// Counts at most `most` equal characters. Callers pass a position holding c, so n is at least 1
// and kinds[n - 1] is in range. For "ddddddd", n is 6, and the seventh d starts the next token.
std::size_t RunLength(std::u16string_view format, std::size_t pos, char16_t c, std::size_t most) {
  std::size_t n = 0;
  while (pos + n < format.size() && n < most && format[pos + n] == c) ++n;
  return n;
}

bool StartsWith(std::u16string_view format, std::size_t pos, std::u16string_view token) {
  return format.substr(pos, token.size()) == token;
}

bool StartsWithIgnoringCase(std::u16string_view format, std::size_t pos,
                            std::u16string_view lowerToken) {
  // This check comes first so that the loop never reads past the end. Callers keep pos below the
  // size, so the subtraction cannot wrap.
  if (format.size() - pos < lowerToken.size()) return false;
  for (std::size_t i = 0; i < lowerToken.size(); ++i) {
    if (AsciiLower(format[pos + i]) != lowerToken[i]) return false;
  }
  return true;
}

// The caller guarantees that pos < f.size().
Token NextToken(std::u16string_view f, std::size_t pos) {
  const char16_t c = f[pos];
  switch (c) {
    case u'\\':
      // A backslash makes the next character print as itself, and the token uses up both
      // characters.
      if (pos + 1 < f.size()) return {Kind::kLiteral, 2, f[pos + 1]};
      return {Kind::kNothing, 1};
    case u':': return {Kind::kTimeSeparator, 1};
    case u'/': return {Kind::kDateSeparator, 1};
    case u'c': return {Kind::kGeneral, 1};
    case u'd': {
      static constexpr Kind kinds[] = {Kind::kDay,         Kind::kDay2,      Kind::kWeekdayShort,
                                       Kind::kWeekdayLong, Kind::kShortDate, Kind::kLongDate};
      const std::size_t n = RunLength(f, pos, u'd', 6);
      return {kinds[n - 1], n};
    }
    // Tried longest first: "aaaa" is checked before "aaa". Matching ignoring case catches "AMPM"
    // as well as "ampm". A lone "a" or "aa" does not match and prints as literal letters one at a
    // time.
    case u'a':
    case u'A':
      if (StartsWith(f, pos, u"AM/PM")) return {Kind::kAmPmUpper, 5};
      if (StartsWith(f, pos, u"am/pm")) return {Kind::kAmPmLower, 5};
      if (StartsWithIgnoringCase(f, pos, u"ampm")) return {Kind::kAmPmLocale, 4};
      if (StartsWith(f, pos, u"aaaa")) return {Kind::kWeekdayJapaneseLong, 4};
      if (StartsWith(f, pos, u"aaa")) return {Kind::kWeekdayJapanese, 3};
      if (StartsWith(f, pos, u"A/P")) return {Kind::kApUpper, 3};
      if (StartsWith(f, pos, u"a/p")) return {Kind::kApLower, 3};
      return {Kind::kLiteral, 1, c};
    case u'w':
      // "www" gives the week of the year followed by the weekday.
      return RunLength(f, pos, u'w', 2) == 2 ? Token{Kind::kWeekOfYear, 2}
                                             : Token{Kind::kWeekday, 1};
    case u'm': {
      static constexpr Kind kinds[] = {Kind::kMonth, Kind::kMonth2, Kind::kMonthShort,
                                       Kind::kMonthLong};
      const std::size_t n = RunLength(f, pos, u'm', 4);
      return {kinds[n - 1], n};
    }
    case u'q': return {Kind::kQuarter, 1};
    case u'g': {
      static constexpr Kind kinds[] = {Kind::kEraInitial, Kind::kEraKanji, Kind::kEraName};
      const std::size_t n = RunLength(f, pos, u'g', 3);
      return {kinds[n - 1], n};
    }
    case u'e':
      return RunLength(f, pos, u'e', 2) == 2 ? Token{Kind::kEraYear2, 2} : Token{Kind::kEraYear, 1};
    case u'y': {
      // A run of three is split in two: "yyy" gives kYear2, which uses up two characters, and the
      // last y becomes kDayOfYear.
      const std::size_t n = RunLength(f, pos, u'y', 4);
      if (n == 4) return {Kind::kYear4, 4};
      if (n >= 2) return {Kind::kYear2, 2};
      return {Kind::kDayOfYear, 1};
    }
    case u'h':
      return RunLength(f, pos, u'h', 2) == 2 ? Token{Kind::kHour2, 2} : Token{Kind::kHour, 1};
    case u'n':
      return RunLength(f, pos, u'n', 2) == 2 ? Token{Kind::kMinute2, 2} : Token{Kind::kMinute, 1};
    case u's':
      return RunLength(f, pos, u's', 2) == 2 ? Token{Kind::kSecond2, 2} : Token{Kind::kSecond, 1};
    case u't':
      // Fewer than five t's are printed as literal letters one by one.
      if (RunLength(f, pos, u't', 5) == 5) return {Kind::kTime, 5};
      return {Kind::kLiteral, 1, c};
    default: return {Kind::kLiteral, 1, c};
  }
}

constexpr std::array<std::u16string_view, 7> kWeekdaysShort = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                               u"Thu", u"Fri", u"Sat"};
constexpr std::array<std::u16string_view, 7> kWeekdaysLong = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
constexpr std::array<std::u16string_view, 7> kWeekdaysJapanese = {u"日", u"月", u"火", u"水",
                                                                  u"木", u"金", u"土"};
constexpr std::array<std::u16string_view, 12> kMonthsShort = {
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr std::array<std::u16string_view, 12> kMonthsLong = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};

struct Era {
  std::int32_t startYear, startMonth, startDay;
  std::u16string_view initial, kanji, name;
};
// The Japanese eras as Windows' calendar has them, newest first.
constexpr Era kEras[] = {
    {2019, 5, 1, u"R", u"令", u"令和"},   {1989, 1, 8, u"H", u"平", u"平成"},
    {1926, 12, 25, u"S", u"昭", u"昭和"}, {1912, 7, 30, u"T", u"大", u"大正"},
    {1868, 1, 1, u"M", u"明", u"明治"},  // also for earlier dates
};

// Compares (year, month, day) in that order against each era's start, newest first. For example,
// 2019-04-30 has not reached 2019-05-01, so 1989 Heisei is chosen. Dates before 1868 get the last
// entry.
const Era& EraOf(const ClockTime& t) {
  for (const Era& era : kEras) {
    const bool started =
        t.year != era.startYear
            ? t.year > era.startYear
            : (t.month != era.startMonth ? t.month > era.startMonth : t.day >= era.startDay);
    if (started) return era;
  }
  return kEras[std::size(kEras) - 1];
}

template <typename T>
std::u16string_view Pick(const T& names, std::int32_t index) {
  return (index >= 0 && index < static_cast<std::int32_t>(names.size()))
             ? names[static_cast<std::size_t>(index)]
             : std::u16string_view();
}

// Month, day, then the year modulo 100 padded to 2 digits, so 2024-03-05 gives 3/5/24 with a "/"
// separator.
void AppendShortDate(std::u16string& out, const ClockTime& t, const ClockLocale& locale) {
  AppendDecimal(out, t.month);
  out += locale.dateSeparator;
  AppendDecimal(out, t.day);
  out += locale.dateSeparator;
  AppendDecimal(out, t.year % 100, 2);
}

void AppendTime(std::u16string& out, const ClockTime& t, const ClockLocale& locale) {
  AppendDecimal(out, t.hour);
  out += locale.timeSeparator;
  AppendDecimal(out, t.minute, 2);
  out += locale.timeSeparator;
  AppendDecimal(out, t.second, 2);
}

bool UsesTwelveHourClock(std::u16string_view format) {
  for (std::size_t pos = 0; pos < format.size();) {
    const Token token = NextToken(format, pos);
    if (IsAmPm(token.kind)) return true;
    pos += token.length;
  }
  return false;
}

void Append(std::u16string& out, const Token& token, bool minutes, bool twelveHour,
            const ClockTime& t, const ClockLocale& locale) {
  const bool morning = t.hour < 12;
  // In 12-hour mode, 0 becomes 12, 13 becomes 1 and 12 stays 12. `morning` is always taken from
  // the 24-hour value.
  const std::int32_t hour = twelveHour ? (t.hour % 12 == 0 ? 12 : t.hour % 12) : t.hour;
  switch (token.kind) {
    case Kind::kLiteral: out += token.literal; break;
    case Kind::kNothing: break;
    case Kind::kTimeSeparator: out += locale.timeSeparator; break;
    case Kind::kDateSeparator: out += locale.dateSeparator; break;
    case Kind::kGeneral:
      AppendShortDate(out, t, locale);
      // At exactly midnight only the date is written.
      if (t.hour != 0 || t.minute != 0 || t.second != 0) {
        out += u' ';
        AppendTime(out, t, locale);
      }
      break;
    case Kind::kDay: AppendDecimal(out, t.day); break;
    case Kind::kDay2: AppendDecimal(out, t.day, 2); break;
    case Kind::kWeekdayShort: out += Pick(kWeekdaysShort, t.dayOfWeek); break;
    case Kind::kWeekdayJapanese: out += Pick(kWeekdaysJapanese, t.dayOfWeek); break;
    case Kind::kWeekdayLong: out += Pick(kWeekdaysLong, t.dayOfWeek); break;
    case Kind::kWeekdayJapaneseLong:
      out += Pick(kWeekdaysJapanese, t.dayOfWeek);
      out += u"曜日";
      break;
    case Kind::kShortDate: AppendShortDate(out, t, locale); break;
    case Kind::kLongDate:
      out += Pick(kMonthsLong, t.month - 1);
      out += u' ';
      AppendDecimal(out, t.day, 2);
      out += u", ";
      AppendDecimal(out, t.year);
      break;
    case Kind::kWeekday: AppendDecimal(out, t.dayOfWeek + 1); break;
    case Kind::kWeekOfYear: {
      // Weeks start on Sunday; week 1 holds 1 January.
      const std::int32_t firstWeekday = ((t.dayOfWeek - (t.dayOfYear - 1)) % 7 + 7) % 7;
      AppendDecimal(out, (t.dayOfYear - 1 + firstWeekday) / 7 + 1);
      break;
    }
    // After an hour token, "m" and "mm" print minutes instead of the month.
    case Kind::kMonth: AppendDecimal(out, minutes ? t.minute : t.month); break;
    case Kind::kMonth2: AppendDecimal(out, minutes ? t.minute : t.month, 2); break;
    case Kind::kMonthShort: out += Pick(kMonthsShort, t.month - 1); break;
    case Kind::kMonthLong: out += Pick(kMonthsLong, t.month - 1); break;
    case Kind::kQuarter: AppendDecimal(out, (t.month - 1) / 3 + 1); break;
    case Kind::kEraInitial: out += EraOf(t).initial; break;
    case Kind::kEraKanji: out += EraOf(t).kanji; break;
    case Kind::kEraName: out += EraOf(t).name; break;
    // The first year of an era is 1: 1989 gives Heisei 1, and January 2019 gives Heisei 31.
    case Kind::kEraYear: AppendDecimal(out, t.year - EraOf(t).startYear + 1); break;
    case Kind::kEraYear2: AppendDecimal(out, t.year - EraOf(t).startYear + 1, 2); break;
    case Kind::kDayOfYear: AppendDecimal(out, t.dayOfYear); break;
    case Kind::kYear2: AppendDecimal(out, t.year % 100, 2); break;
    case Kind::kYear4: AppendDecimal(out, t.year); break;
    case Kind::kHour: AppendDecimal(out, hour); break;
    case Kind::kHour2: AppendDecimal(out, hour, 2); break;
    case Kind::kMinute: AppendDecimal(out, t.minute); break;
    case Kind::kMinute2: AppendDecimal(out, t.minute, 2); break;
    case Kind::kSecond: AppendDecimal(out, t.second); break;
    case Kind::kSecond2: AppendDecimal(out, t.second, 2); break;
    case Kind::kTime: AppendTime(out, t, locale); break;
    case Kind::kAmPmUpper: out += morning ? u"AM" : u"PM"; break;
    case Kind::kAmPmLower: out += morning ? u"am" : u"pm"; break;
    case Kind::kApUpper: out += morning ? u'A' : u'P'; break;
    case Kind::kApLower: out += morning ? u'a' : u'p'; break;
    case Kind::kAmPmLocale: out += morning ? locale.am : locale.pm; break;
  }
}

}  // namespace

std::u16string EscapeFormatText(std::u16string_view format) {
  // Each listed character, the backslash included, is preceded by a backslash so that it prints as
  // itself. For example, "a!b" becomes "a\!b".
  static constexpr std::u16string_view kEscaped = u"\\!\"#$%&'=~^@{[<";
  std::u16string out;
  out.reserve(format.size() + 8);
  for (const char16_t c : format) {
    if (kEscaped.find(c) != std::u16string_view::npos) out += u'\\';
    out += c;
  }
  return out;
}

void FormatClock(std::u16string& out, std::u16string_view format, const ClockTime& time,
                 const ClockLocale& locale) {
  out.clear();
  // An empty format prints the same as "c", the general date and time.
  if (format.empty()) format = u"c";
  // This is decided over the whole format before any output, so an "h" that comes before "AM/PM"
  // is also printed in 12-hour form.
  const bool twelveHour = UsesTwelveHourClock(format);
  bool afterHour = false;
  for (std::size_t pos = 0; pos < format.size();) {
    const Token token = NextToken(format, pos);
    Append(out, token, afterHour, twelveHour, time, locale);
    // Literals and separators do not break the link between "h" and "m".
    if (token.kind != Kind::kLiteral && token.kind != Kind::kNothing &&
        token.kind != Kind::kTimeSeparator && token.kind != Kind::kDateSeparator) {
      // In "h:m" the separator leaves afterHour set, so m prints minutes. In "h d m", the d token
      // clears it, so m prints the month.
      afterHour = token.kind == Kind::kHour || token.kind == Kind::kHour2;
    }
    pos += token.length;
  }
}

const std::u16string& ClockFormatter::Format(std::u16string_view formatText, const ClockTime& time,
                                             const ClockLocale& locale) {
  // The first call, or a changed format text, escapes the text again. The returned reference is to
  // text_, which the next call overwrites.
  if (!primed_ || formatText != formatText_) {
    formatText_.assign(formatText);
    escaped_ = EscapeFormatText(formatText);
    primed_ = true;
  }
  FormatClock(text_, escaped_, time, locale);
  return text_;
}

}  // namespace tomarigi
