#include "tag/lent_journal.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/window_text.h"

namespace tomarigi {
namespace {

// One line per record, its fields apart by single spaces:
//   topmost <run id> <run start> <window> <window's process> <class> <own 0|1>
//   clock <run id> <run start> <window> <window's process> <class> <before|after>
//         <clock length> <base title>
// Texts are their UTF-16 units in hexadecimal (a title may hold any
// character), "-" when empty; numbers are decimal, the window hexadecimal.
constexpr std::string_view kTopMostKind = "topmost";
constexpr std::string_view kClockKind = "clock";
constexpr std::string_view kBefore = "before";
constexpr std::string_view kAfter = "after";
constexpr std::string_view kEmptyText = "-";
constexpr char kHexDigits[] = "0123456789abcdef";

struct JournalEntry {
  ProcessIdentity run;
  WindowHandle window = kNoWindow;
  WindowIdentity identity;
  bool isClock = false;
  bool ownTopMost = false;
  LentClock clock;
};

void AppendText(std::string& line, std::u16string_view text) {
  if (text.empty()) {
    line += kEmptyText;
    return;
  }
  for (const char16_t unit : text) {
    for (int shift = 12; shift >= 0; shift -= 4) line += kHexDigits[(unit >> shift) & 0xF];
  }
}

template <typename Number>
void AppendNumber(std::string& line, Number number, int base = 10) {
  char digits[24];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), number, base);
  line.append(digits, result.ptr);
}

std::string LineStart(std::string_view kind, const ProcessIdentity& run, WindowHandle window,
                      const WindowIdentity& identity) {
  std::string line(kind);
  line += ' ';
  AppendNumber(line, run.processId);
  line += ' ';
  AppendNumber(line, run.startTime);
  line += ' ';
  AppendNumber(line, static_cast<std::uintptr_t>(window), 16);
  line += ' ';
  AppendNumber(line, identity.processId);
  line += ' ';
  AppendText(line, identity.className);
  return line;
}

// --- Reading --------------------------------------------------------------------

// Splits a line at its spaces.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return fields;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view field, int base = 10) {
  Number number{};
  const auto result = std::from_chars(field.data(), field.data() + field.size(), number, base);
  if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return std::nullopt;
  return number;
}

std::optional<std::u16string> ParseText(std::string_view field) {
  if (field == kEmptyText) return std::u16string();
  if (field.empty() || field.size() % 4 != 0) return std::nullopt;
  std::u16string text;
  text.reserve(field.size() / 4);
  for (std::size_t at = 0; at < field.size(); at += 4) {
    const auto unit = ParseNumber<std::uint16_t>(field.substr(at, 4), 16);
    if (!unit) return std::nullopt;
    text += static_cast<char16_t>(*unit);
  }
  return text;
}

// The entry a line holds; nothing for a line that is not one (a damaged
// or hand-edited file): such a line is dropped.
std::optional<JournalEntry> ParseEntry(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 7) return std::nullopt;
  const auto runId = ParseNumber<std::uint32_t>(fields[1]);
  const auto runStart = ParseNumber<std::uint64_t>(fields[2]);
  const auto window = ParseNumber<std::uintptr_t>(fields[3], 16);
  const auto windowProcess = ParseNumber<std::uint32_t>(fields[4]);
  auto className = ParseText(fields[5]);
  if (!runId || !runStart || !window || !windowProcess || !className) return std::nullopt;
  JournalEntry entry;
  entry.run = ProcessIdentity{*runId, *runStart};
  entry.window = WindowHandle{*window};
  entry.identity = WindowIdentity{*windowProcess, std::move(*className)};
  if (fields[0] == kTopMostKind && fields.size() == 7 && (fields[6] == "0" || fields[6] == "1")) {
    entry.ownTopMost = fields[6] == "1";
    return entry;
  }
  if (fields[0] != kClockKind || fields.size() != 9) return std::nullopt;
  const auto clockLength = ParseNumber<std::size_t>(fields[7]);
  auto base = ParseText(fields[8]);
  if ((fields[6] != kBefore && fields[6] != kAfter) || !clockLength || !base) return std::nullopt;
  entry.isClock = true;
  entry.clock = LentClock{entry.window, std::move(*base),
                          fields[6] == kBefore ? ClockSide::kBeforeTitle : ClockSide::kAfterTitle,
                          *clockLength};
  return entry;
}

// --- Giving back ----------------------------------------------------------------

// True once the window is out of the band we put it in, or has been moved
// by someone else since.
bool GiveBackTopMost(Platform& platform, WindowHandle window, bool ownTopMost) {
  const bool topMost = (platform.ExtendedStyle(window) & kWsExTopMost) != 0;
  if (topMost == ownTopMost) return true;
  return platform.SetTopMost(window, ownTopMost) == ownTopMost;
}

void GiveBackTitle(Platform& platform, TitleClockState& titles, const LentClock& clock) {
  std::u16string title = ReadWindowTitle(platform, clock.window);
  // A title the window's own program set since is never touched.
  if (!ShowsClock(title, clock.baseTitle, clock.side, clock.clockLength)) return;
  TakeOverClockedWindow(titles, clock.window, std::move(title), clock.baseTitle, clock.side,
                        clock.clockLength);
}

// False when the record has to stay for the next start.
bool GiveBack(Platform& platform, TitleClockState& titles, const JournalEntry& entry) {
  // Gone, or the handle now names a window of another program or class.
  if (entry.identity.className.empty() ||
      platform.WindowIdentityOf(entry.window) != entry.identity) {
    return true;
  }
  if (!entry.isClock) return GiveBackTopMost(platform, entry.window, entry.ownTopMost);
  GiveBackTitle(platform, titles, entry.clock);
  return true;
}

// Calls `each` with every line of `bytes` (without its line end).
template <typename Each>
void ForEachLine(std::string_view bytes, Each each) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) each(line);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
}

}  // namespace

bool ShowsClock(std::u16string_view title, std::u16string_view base, ClockSide side,
                std::size_t clockLength) {
  if (clockLength == 0 || title.size() < base.size() || title.size() - base.size() != clockLength) {
    return false;
  }
  return side == ClockSide::kBeforeTitle ? title.ends_with(base) : title.starts_with(base);
}

LentJournal::LentJournal(Platform& platform, std::u16string path)
    : platform_(platform), path_(std::move(path)), self_(platform.CurrentProcess()) {}

void LentJournal::GiveBackWhatEndedRunsLeft(TitleClockState& titles) {
  const FileContents file = platform_.ReadWholeFile(path_);
  if (file.status != FileReadStatus::kOk) return;
  std::string kept;
  ForEachLine(file.bytes, [&](std::string_view line) {
    const std::optional<JournalEntry> entry = ParseEntry(line);
    if (!entry) return;
    if (platform_.IsProcessRunning(entry->run) || !GiveBack(platform_, titles, *entry)) {
      kept.append(line).append("\r\n");
    }
  });
  Write(kept);
}

void LentJournal::Record(const LentThings& lent) {
  if (lent == recorded_) return;
  recorded_ = lent;
  std::string text = OthersRecords();
  for (const LentTopMost& topMost : lent.topMost) {
    const WindowIdentity identity = platform_.WindowIdentityOf(topMost.window);
    if (identity.className.empty()) continue;  // gone: nothing to give back
    text += LineStart(kTopMostKind, self_, topMost.window, identity);
    text += topMost.ownTopMost ? " 1\r\n" : " 0\r\n";
  }
  for (const LentClock& clock : lent.clocks) {
    const WindowIdentity identity = platform_.WindowIdentityOf(clock.window);
    if (identity.className.empty()) continue;
    std::string line = LineStart(kClockKind, self_, clock.window, identity);
    line += ' ';
    line += clock.side == ClockSide::kBeforeTitle ? kBefore : kAfter;
    line += ' ';
    AppendNumber(line, clock.clockLength);
    line += ' ';
    AppendText(line, clock.baseTitle);
    text += line + "\r\n";
  }
  Write(text);
}

std::string LentJournal::OthersRecords() {
  const FileContents file = platform_.ReadWholeFile(path_);
  std::string others;
  if (file.status != FileReadStatus::kOk) return others;
  ForEachLine(file.bytes, [&](std::string_view line) {
    const std::optional<JournalEntry> entry = ParseEntry(line);
    if (entry && entry->run != self_) others.append(line).append("\r\n");
  });
  return others;
}

void LentJournal::Write(const std::string& text) {
  // The journal is a safety net: a folder the program may not write to
  // leaves it out, as it does Setting.ini, and costs the running program
  // nothing.
  if (!text.empty()) {
    (void)platform_.ReplaceFileContents(path_, text);
  } else if (platform_.FileExists(path_)) {
    (void)platform_.RemoveFile(path_);
  }
}

}  // namespace tomarigi
