// The live display as the window system sees it (`os2run --display`):
// the mouse and keyboard of the X window become input, the idle engine
// lets real time pass once the input script is over, and pictures show
// on the display before they are written.
#pragma once

#include <string>

namespace os2::pm {

// Opens the display (a window named `title`); false with a reason.
bool OpenLiveDisplay(const std::string &title, std::string *why);
bool LiveDisplayOpen();
// Feeds what the person did at the display into the input; true when
// anything came.  The lock is held.
bool TakeLiveInput();
// The idle step while the display is open and the script is over: the
// clock moves to a timer once real time has reached it.  True when it
// did something, false to wait (and look again soon).
bool LiveStep();
// The display shows the framebuffer as it is now.
void RefreshLiveDisplay();
void CloseLiveDisplay();
// How long a waiting queue sleeps before it looks again for input from
// the display (-1: until woken).
int LiveWaitMs();

}  // namespace os2::pm
