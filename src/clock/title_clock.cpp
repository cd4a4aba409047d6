#include "clock/title_clock.h"

namespace tomarigi {

void RestoreTitle(AppState&, Platform&) {
  // No clock text is written into any title yet, so there is none to remove.
}

}  // namespace tomarigi
