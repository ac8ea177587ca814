// Window classes: those programs register and the predefined ones.
#pragma once

#include <cstdint>

#include "pm/callout.h"

namespace os2::pm {

// A predefined class: its WC_ value, its procedure, class style and extra
// window words beyond QWL_USER (and a frame's own words).  Class files
// announce theirs at start-up; the classes exist from the first call.
struct PredefinedClass {
  uint32_t wc;
  HostProc proc;
  uint32_t style;
  uint32_t cbWords;
};
struct PredefinedClassRegistrar {
  explicit PredefinedClassRegistrar(const PredefinedClass &c);
};
// Makes the predefined classes (and the desktop's procedure) known; the
// lock is held.  Lookups call it.
void EnsurePredefinedClasses();

struct Class;
// A class the window system uses for its own windows (help instances):
// made on first use with the procedure (a registered export).
const Class *SystemClass(const char *name, HostProc proc);

}  // namespace os2::pm
