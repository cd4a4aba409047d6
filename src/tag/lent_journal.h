// What the tag lends other programs' windows (the always-on-top band, the
// clock in the title), written down beside Setting.ini for as long as it
// is lent. A run that ends without giving it back (ended from the task
// manager, crashed) leaves the record behind, and the next run gives back
// what the windows still show exactly as it was lent.
//
// A file rather than properties on the windows: a property holds a number,
// not a title, and the file needs nothing of the other program. Handles
// are reused once a window is gone, so each record also holds what tells
// its window apart (owning process and class), and the run that wrote it,
// so that a second copy of the program never takes back what a running
// one lends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "clock/title_clock.h"
#include "platform/platform.h"

namespace tomarigi {

// The journal's file name in the program's folder.
inline constexpr std::u16string_view kLentJournalName = u"Lent.txt";

// A window the tag put into the always-on-top band or took out of it.
struct LentTopMost {
  WindowHandle window = kNoWindow;
  bool ownTopMost = false;  // the window's own state, to be given back
  friend bool operator==(const LentTopMost&, const LentTopMost&) = default;
};

// A window whose title carries, or may yet carry, the clock: the clock of
// `clockLength` UTF-16 units on `side` of `baseTitle`.
struct LentClock {
  WindowHandle window = kNoWindow;
  std::u16string baseTitle;
  ClockSide side = ClockSide::kBeforeTitle;
  std::size_t clockLength = 0;
  friend bool operator==(const LentClock&, const LentClock&) = default;
};

struct LentThings {
  std::vector<LentTopMost> topMost;
  std::vector<LentClock> clocks;
  bool Empty() const { return topMost.empty() && clocks.empty(); }
  friend bool operator==(const LentThings&, const LentThings&) = default;
};

// True when `title` is `base` with a clock of `clockLength` units on `side`.
bool ShowsClock(std::u16string_view title, std::u16string_view base, ClockSide side,
                std::size_t clockLength);

class LentJournal {
 public:
  // `path` is the journal file's full path.
  LentJournal(Platform& platform, std::u16string path);

  // At start-up: what runs that have ended left lent is given back where
  // the window still shows it exactly (the title as our clock left it,
  // the band we put the window in) and forgotten; a window gone, or a
  // handle now of another window, is only forgotten. A title is handed to
  // `titles`, which sends it until it is known to have arrived (and keeps
  // it recorded till then); a band the window did not take stays recorded
  // for the next start. Records of runs still going are kept.
  void GiveBackWhatEndedRunsLeft(TitleClockState& titles);

  // What is lent now; the file is rewritten only when that changed, and
  // removed when nothing is lent by any run.
  void Record(const LentThings& lent);

 private:
  // The journal's lines written by other runs.
  std::string OthersRecords();
  void Write(const std::string& text);

  Platform& platform_;
  std::u16string path_;
  ProcessIdentity self_;
  LentThings recorded_;
};

}  // namespace tomarigi
