// An INI file held in memory, read and written with the rules of the
// Windows private-profile functions the settings file has always been used
// with:
//  - section and key names match without regard to the case of ASCII
//    letters, after the blanks around them (also inside the brackets) are
//    removed; the first matching section and, in it, the first matching
//    key win;
//  - a key line without "=" has no value (it reads as missing);
//  - values are read with the blanks around them removed;
//  - writing replaces a key's line where it stands and adds missing keys at
//    the end of their section and missing sections at the end of the file;
//    every other line keeps its exact bytes.
// The file's bytes are code page 932, or UTF-16 when the file starts with a
// byte-order mark (the system's functions read and write such files too);
// a file keeps its encoding when written. Names and values are UTF-16.
// A UTF-16 file of an odd number of bytes (cut short, or a stray byte at
// its end) loses that last byte when written: it is no character, and kept
// where lines are added after it, it would put every later unit one byte
// out of step.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tomarigi {

class IniFile {
 public:
  IniFile() = default;
  static IniFile Parse(std::string_view bytes);

  // The value of `key` in `section`, blanks removed, or nothing when the
  // section, the key or the key's "=" is missing.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;
  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  // Whether `value` written into this file reads back as it is: the file's
  // encoding has every character of it (code page 932 lacks many; UTF-16
  // has them all), and it holds no line break or NUL, which would end it.
  bool CanHold(std::u16string_view value) const;

  std::string Serialize() const;

 private:
  enum class Encoding { kCp932, kUtf16LittleEndian, kUtf16BigEndian };

  enum class Kind { kBlank, kSection, kKey };
  struct Line {
    std::string bytes;  // without the line end
    std::string end;    // "\r\n", "\n", "\r" or "" for a last line without one
    Kind kind = Kind::kBlank;
    std::u16string name;                  // section or key name
    std::optional<std::u16string> value;  // key lines with "=" only
  };
  struct Span {
    size_t header;  // index of the section line
    size_t end;     // one past the section's last line
  };

  // A line's kind, name and value from its text; `bytes` and `end` are
  // kept as the file holds them.
  static Line Classify(std::string bytes, std::string end, std::u16string_view text);
  std::string Encode(std::u16string_view text) const;
  Line MakeLine(std::u16string_view text) const;
  Line MakeKeyLine(std::u16string_view name, std::u16string_view value) const;
  void ParseCp932(std::string_view bytes);
  void ParseUtf16(std::string_view bytes);
  std::optional<Span> FindSection(std::u16string_view section) const;
  std::optional<size_t> FindKey(const Span& span, std::u16string_view key) const;

  std::vector<Line> lines_;
  Encoding encoding_ = Encoding::kCp932;
};

// GetPrivateProfileString's reading of a value, given a buffer large
// enough for any value: the default when the key is missing; the value up
// to its first NUL, with one pair of matching quotes (" or ') around it
// removed. Values and defaults are read whole, however long.
std::u16string ReadProfileString(const IniFile& file, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue);

// `value` as a key's text that ReadProfileString gives back unchanged: as
// it is when its ends hold no blank and no pair of quotes, otherwise in
// double quotes. `value` must be one the file CanHold.
std::u16string ProfileText(std::u16string_view value);

// GetPrivateProfileInt's reading: the default when the key is missing or
// its value is empty; otherwise the decimal integer at the start of the
// value (after quotes and leading blanks, optionally signed), 0 when the
// value starts with anything else. Overflow wraps as a 32-bit value does.
std::int32_t ReadProfileInt(const IniFile& file, std::u16string_view section,
                            std::u16string_view key, std::int32_t defaultValue);

}  // namespace tomarigi
