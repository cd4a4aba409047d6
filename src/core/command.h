// A command of the tag's popup menu that runs outside the tag window (a
// dialog, a capture), and the set of them the program wires up. The tag
// runs each in a frame that keeps its tracking out of the way; the
// command itself knows nothing of the tag.
#pragma once

#include "platform/platform.h"
#include "resources/tag_menu.h"

namespace tomarigi {

// How the tag makes way while a command runs. Tracking pauses either way.
struct CommandFrame {
  // The tag hides meanwhile (a capture must not show it). Otherwise it
  // stays, and comes back on top of the topmost band afterwards, where a
  // dialog may have pushed it from.
  bool hidesTag = false;
  // The title clock leaves the target's title meanwhile: the command may
  // change how it looks, and the next tick writes it anew.
  bool removesTitleClock = false;
};

// What the tag has to pick up once a command has run.
enum class CommandEffect {
  kNone,
  // New settings are in force: the timer's interval, the anchors and the
  // clock's format and side; the tag goes back onto its anchor.
  kSettingsChanged,
};

struct CommandContext {
  WindowHandle tag = kNoWindow;     // the owner of any window the command opens
  WindowHandle target = kNoWindow;  // the window the command works on
};

class Command {
 public:
  virtual ~Command() = default;
  virtual CommandFrame Frame() const = 0;
  // Runs to the end: a dialog has closed when this returns.
  virtual CommandEffect Run(const CommandContext& context) = 0;
};

// The commands of the popup menu that run outside the tag.
class MenuCommands {
 public:
  virtual ~MenuCommands() = default;
  // The command behind `id`; nullptr for the tag's own commands and the
  // submenus.
  virtual Command* Find(res::MenuCommand id) = 0;
};

}  // namespace tomarigi
