// Random Setting.ini files and settings records for property tests: files
// as hand edits, other tools and truncation leave them (either encoding,
// byte-order marks, stray bytes, broken double-byte characters, NULs,
// every kind of line end), and texts mixing blanks, quotes and characters
// Shift-JIS lacks.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "support.h"

namespace tomarigi::testing {

struct RandomIni {
  std::string bytes;
  bool utf16 = false;
};

template <typename T>
const T& Pick(std::mt19937& random, const std::vector<T>& choices) {
  return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
}

inline int Between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// Pieces of the settings file's own names and syntax, so that random files
// often hold the sections and keys the writer has to find.
inline std::u16string RandomIniText(std::mt19937& random) {
  static const std::vector<std::u16string> pieces = {u"[Main]",
                                                     u"[Position]",
                                                     u"[Capture]",
                                                     u"[Ravelle]",
                                                     u"[s]",
                                                     u"[",
                                                     u"]",
                                                     u"Timing",
                                                     u"X",
                                                     u"Type",
                                                     u"SaveFolder",
                                                     u"FormatText",
                                                     u"Position",
                                                     u"s",
                                                     u"k",
                                                     u"=",
                                                     u" ",
                                                     u"\t",
                                                     u"\x1A",
                                                     u"\r\n",
                                                     u"\r\n",
                                                     u"\n",
                                                     u"\r",
                                                     u"\"",
                                                     u"'",
                                                     u";",
                                                     u"5",
                                                     u"-",
                                                     u"表",
                                                     u"\\",
                                                     std::u16string(1, 0)};
  std::u16string text;
  for (int n = Between(random, 0, 40); n > 0; --n) text += Pick(random, pieces);
  return text;
}

inline RandomIni RandomIniFile(std::mt19937& random) {
  RandomIni ini;
  const std::u16string text = RandomIniText(random);
  switch (Between(random, 0, 5)) {
    case 0:
      ini.utf16 = true;
      ini.bytes = Utf16File(text, Between(random, 0, 1) == 1);
      break;
    case 1:  // UTF-16 with a stray byte at its end, or cut inside a unit
      ini.utf16 = true;
      ini.bytes = Utf16File(text, Between(random, 0, 1) == 1) + "\x41";
      break;
    case 2:  // Shift-JIS with a UTF-8 byte-order mark left by an editor
      ini.bytes = "\xEF\xBB\xBF" + Sjis(text);
      break;
    case 3: {  // Shift-JIS with broken double-byte characters
      ini.bytes = Sjis(text);
      for (int n = Between(random, 1, 3); n > 0; --n) {
        const size_t at = std::uniform_int_distribution<size_t>(0, ini.bytes.size())(random);
        ini.bytes.insert(at, 1, Between(random, 0, 1) ? '\x81' : '\xFF');
      }
      // A first byte that would make the file UTF-16 is not a break of it.
      if (ini.bytes.size() >= 2 &&
          (ini.bytes.substr(0, 2) == "\xFF\xFE" || ini.bytes.substr(0, 2) == "\xFE\xFF")) {
        ini.bytes.insert(0, 1, ' ');
      }
      break;
    }
    default: ini.bytes = Sjis(text); break;
  }
  return ini;
}

// A text as the settings dialog can hand over: mostly holdable, sometimes
// with characters Shift-JIS lacks or, rarely, a line break.
inline std::u16string RandomSettingsText(std::mt19937& random) {
  static const std::vector<std::u16string> pieces = {
      u" ",  u"\t", u"\"", u"'",    u"a",  u"<hh:mm>", u"=",          u"[",      u"]",   u";",
      u"\\", u"表", u"ソ", u"\x1A", u"사", u"\u00A5",  u"\U0001F600", u"\xD800", u"\r\n"};
  std::u16string text;
  for (int n = Between(random, 0, 8); n > 0; --n) text += Pick(random, pieces);
  if (Between(random, 0, 9) == 0) text = Repeat(text + u"長い", 40);
  return text;
}

inline Settings RandomSettings(std::mt19937& random) {
  std::uniform_int_distribution<std::int32_t> anyInteger(INT32_MIN, INT32_MAX);
  Settings s;
  for (std::int32_t* field :
       {&s.timing, &s.positionX, &s.positionY, &s.clockPosition, &s.captureType, &s.fileType,
        &s.saveType, &s.jpegQuality, &s.jpegProgressive, &s.pngMode}) {
    *field = anyInteger(random);
  }
  s.saveFolder = RandomSettingsText(random) + u"\\";  // loaded folders end so
  s.formatText = RandomSettingsText(random);
  return s;
}

// Whether a text survives a Setting.ini of that encoding, worked out
// independently of the INI engine.
inline bool FileCanHold(bool utf16, std::u16string_view text) {
  if (text.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string_view::npos) {
    return false;
  }
  if (utf16) return true;
  for (const char16_t c : text) {
    if (c == u'사' || c == u'\u00A5' || (c >= 0xD800 && c <= 0xDFFF)) return false;
  }
  return true;
}

}  // namespace tomarigi::testing
