/*
 * Keeps a settings file as a list of lines, each holding its raw bytes and line end next to its
 * decoded kind, name and value. Serialize just joins bytes and ends, so a line keeps its bytes
 * unless SetValue replaces it. Parse picks code page 932 or UTF-16 from a byte-order mark and
 * records the encoding, which Encode applies to every line made later. Value and SetValue find the
 * first matching section, then the first matching key inside its span. The free functions add
 * quote, NUL and integer handling on top of Value.
 */
#include "settings/ini_file.h"

#include "platform/codepage.h"
#include "platform/text_rules.h"

namespace tomarigi {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::u16string_view kNewLine = u"\r\n";
// GetPrivateProfileInt reads the value through a 30-character buffer.
constexpr size_t kMaxIntegerChars = 29;

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' ||
         c == 0x1A;
}

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool NamesEqual(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// One pair of matching quotes around the value is not part of it.
std::u16string_view StripQuotes(std::u16string_view value) {
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The system hands values out as C strings: a value ends at its first NUL.
// (A format text with a NUL would otherwise cut a window's title there.)
std::u16string_view UpToNul(std::u16string_view value) {
  // find gives npos when there is no NUL, and substr(0, npos) keeps the whole value.
  return value.substr(0, value.find(u'\0'));
}

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile file;
  if (bytes.substr(0, kUtf16LeBom.size()) == kUtf16LeBom) {
    file.encoding_ = Encoding::kUtf16LittleEndian;
    file.ParseUtf16(bytes);
  } else if (bytes.substr(0, kUtf16BeBom.size()) == kUtf16BeBom) {
    file.encoding_ = Encoding::kUtf16BigEndian;
    file.ParseUtf16(bytes);
  } else {
    // Anything without a UTF-16 mark, an empty file included, is read as code page 932, and
    // encoding_ keeps its default.
    file.ParseCp932(bytes);
  }
  return file;
}

void IniFile::ParseCp932(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    std::string lineEnd;
    size_t next;
    if (end == std::string_view::npos) {
      end = bytes.size();
      next = end;
    } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
      // A CR LF pair is one line end, while a lone CR or LF ends a line by itself, so "a\r\rb"
      // gives the lines a, an empty one and b.
      lineEnd = "\r\n";
      next = end + 2;
    } else {
      lineEnd.assign(1, bytes[end]);
      next = end + 1;
    }
    std::string_view content = bytes.substr(pos, end - pos);
    // A byte-order mark left by an editor is not part of the first line's text.
    if (pos == 0 && content.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
      content.remove_prefix(kUtf8Bom.size());
    }
    // The stored bytes still hold any UTF-8 mark, so writing the file keeps it; only the text used
    // for names and values loses it.
    lines_.push_back(
        Classify(std::string(bytes.substr(pos, end - pos)), lineEnd, cp932::ToUtf16(content)));
    pos = next;
  }
}

void IniFile::ParseUtf16(std::string_view bytes) {
  const bool big = encoding_ == Encoding::kUtf16BigEndian;
  const auto unit = [&](size_t i) -> char16_t {
    const auto high = static_cast<unsigned char>(bytes[big ? i : i + 1]);
    const auto low = static_cast<unsigned char>(bytes[big ? i + 1 : i]);
    return static_cast<char16_t>(high << 8 | low);
  };
  // An odd last byte is no character and is dropped (see the header).
  const size_t evenSize = bytes.size() & ~size_t{1};
  size_t pos = 0;
  while (pos < evenSize) {
    // Parse calls this only after matching a two-byte mark, so skipping to 2 on the first line
    // stays in range. A file holding just the mark gives one empty line that holds it.
    size_t end = pos == 0 ? 2 : pos;  // after the byte-order mark
    while (end < evenSize && unit(end) != u'\r' && unit(end) != u'\n') end += 2;
    size_t next = end;
    if (end < evenSize) {
      next = end + 2;
      if (unit(end) == u'\r' && next < evenSize && unit(next) == u'\n') next += 2;
    }
    std::u16string text;
    for (size_t i = pos == 0 ? 2 : pos; i < end; i += 2) text += unit(i);
    // The bytes start at pos, so the first line keeps the mark; an odd last byte lies past
    // evenSize and ends up in no line.
    lines_.push_back(Classify(std::string(bytes.substr(pos, end - pos)),
                              std::string(bytes.substr(end, next - end)), text));
    pos = next;
  }
}

std::string IniFile::Encode(std::u16string_view text) const {
  if (encoding_ == Encoding::kCp932) return cp932::FromUtf16(text);
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    bytes += encoding_ == Encoding::kUtf16BigEndian ? high : low;
    bytes += encoding_ == Encoding::kUtf16BigEndian ? low : high;
  }
  return bytes;
}

IniFile::Line IniFile::MakeLine(std::u16string_view text) const {
  // Lines made here always end in CR LF in the file's encoding, even in a file whose own lines end
  // in LF alone.
  return Classify(Encode(text), Encode(kNewLine), text);
}

IniFile::Line IniFile::Classify(std::string bytes, std::string end, std::u16string_view text) {
  Line line;
  line.bytes = std::move(bytes);
  line.end = std::move(end);
  const std::u16string_view trimmed = Trim(text);
  if (trimmed.empty()) return line;

  if (trimmed.front() == u'[') {
    const size_t close = trimmed.find(u']');
    // A '[' line without ']' falls through and becomes a key named by its text. Anything after ']'
    // is ignored, so "[Main] x" is the section Main.
    if (close != std::u16string_view::npos) {
      line.kind = Kind::kSection;
      line.name = std::u16string(Trim(trimmed.substr(1, close - 1)));
      return line;
    }
  }
  line.kind = Kind::kKey;
  const size_t equals = trimmed.find(u'=');
  if (equals == std::u16string_view::npos) {
    line.name = std::u16string(trimmed);
  } else {
    line.name = std::u16string(Trim(trimmed.substr(0, equals)));
    // "=5" gives an empty name with the value 5, and "a=" gives a present but empty value, unlike
    // "a", whose value is missing.
    line.value = std::u16string(Trim(trimmed.substr(equals + 1)));
  }
  return line;
}

std::optional<IniFile::Span> IniFile::FindSection(std::u16string_view section) const {
  section = Trim(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind != Kind::kSection || !NamesEqual(lines_[i].name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::kSection) ++end;
    return Span{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Span& span, std::u16string_view key) const {
  key = Trim(key);
  for (size_t i = span.header + 1; i < span.end; ++i) {
    if (lines_[i].kind == Kind::kKey && NamesEqual(lines_[i].name, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::u16string> IniFile::Value(std::u16string_view section,
                                             std::u16string_view key) const {
  const auto span = FindSection(section);
  if (!span) return std::nullopt;
  const auto index = FindKey(*span, key);
  if (!index) return std::nullopt;
  // The line's value is itself optional, so a key line without '=' also gives nothing.
  return lines_[*index].value;
}

IniFile::Line IniFile::MakeKeyLine(std::u16string_view name, std::u16string_view value) const {
  // A line break inside a value would split the line and corrupt the file.
  std::u16string text(name);
  text += u'=';
  for (const char16_t c : value) {
    if (c != u'\r' && c != u'\n') text += c;
  }
  return MakeLine(text);
}

bool IniFile::CanHold(std::u16string_view value) const {
  // The length 3 keeps the NUL in the view; built from the literal alone, the view would end at
  // the NUL.
  constexpr std::u16string_view kValueEnds(u"\r\n\0", 3);
  if (value.find_first_of(kValueEnds) != std::u16string_view::npos) return false;
  // Code page 932 can hold the value only if converting to it and back gives the same text.
  return encoding_ != Encoding::kCp932 || cp932::ToUtf16(cp932::FromUtf16(value)) == value;
}

void IniFile::SetValue(std::u16string_view section, std::u16string_view key,
                       std::u16string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (const auto span = FindSection(section)) {
    if (const auto index = FindKey(*span, key)) {
      // The line is rebuilt under the name already in the file, so that name's spelling and case
      // stay, and it keeps the old line end.
      Line replacement = MakeKeyLine(lines_[*index].name, value);
      replacement.end = lines_[*index].end;
      lines_[*index] = std::move(replacement);
      return;
    }
    // New keys go after the section's last non-blank line.
    size_t insertAt = span->end;
    while (insertAt > span->header + 1 && lines_[insertAt - 1].kind == Kind::kBlank) --insertAt;
    // A last line without an end gets CR LF, or the new key would join it on one line.
    if (lines_[insertAt - 1].end.empty()) lines_[insertAt - 1].end = Encode(kNewLine);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), MakeKeyLine(key, value));
    return;
  }
  if (!lines_.empty()) {
    if (lines_.back().end.empty()) lines_.back().end = Encode(kNewLine);
    // A blank line separates the new section from the text before it; an empty file gets the
    // header first, with no blank line.
    if (lines_.back().kind != Kind::kBlank) lines_.push_back(MakeLine({}));
  }
  std::u16string header = u"[";
  header += section;
  header += u"]";
  lines_.push_back(MakeLine(header));
  lines_.push_back(MakeKeyLine(key, value));
}

std::string IniFile::Serialize() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.bytes;
    out += line.end;
  }
  return out;
}

std::u16string ReadProfileString(const IniFile& file, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue) {
  const auto value = file.Value(section, key);
  // The NUL cut comes before the quote strip, and a default is returned as given, quotes and all.
  return std::u16string(value ? StripQuotes(UpToNul(*value)) : defaultValue);
}

std::u16string ProfileText(std::u16string_view value) {
  const bool readsBackBare =
      Trim(value).size() == value.size() && StripQuotes(value).size() == value.size();
  if (readsBackBare) return std::u16string(value);
  std::u16string quoted = u"\"";
  quoted += value;
  quoted += u'"';
  return quoted;
}

std::int32_t ReadProfileInt(const IniFile& file, std::u16string_view section,
                            std::u16string_view key, std::int32_t defaultValue) {
  const auto value = file.Value(section, key);
  if (!value) return defaultValue;
  std::u16string_view text = StripQuotes(UpToNul(*value));
  if (text.size() > kMaxIntegerChars) text = text.substr(0, kMaxIntegerChars);
  if (text.empty()) return defaultValue;

  size_t i = 0;
  while (i < text.size() && text[i] <= u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  std::uint32_t total = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Unsigned arithmetic wraps modulo 2^32, so 4294967297 reads as 1. Digits stop at the first
    // non-digit, so "12ab" reads 12 and "ab" reads 0.
    total = total * 10u + static_cast<std::uint32_t>(text[i] - u'0');
  }
  // "-5" gives 0u - 5 = 4294967291, which the conversion below turns back into -5 by keeping the
  // low 32 bits.
  if (negative) total = 0u - total;
  return static_cast<std::int32_t>(total);
}

}  // namespace tomarigi
