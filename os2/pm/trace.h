// The message trace and the dump of the window tree (the test harness's
// records of what a program did).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "pm/pm_state.h"

namespace os2::pm {

// Starts writing every message a window procedure receives to the file.
bool OpenTrace(const std::string &path, std::string *error);
void CloseTrace();
// One line for a message about to reach the window's procedure.
void TraceMessage(const Window &w, uint32_t msg, uint32_t mp1, uint32_t mp2, bool posted);
// Marks the nesting of deliveries (each trace line is indented by it).
class TraceDepth {
 public:
  TraceDepth();
  ~TraceDepth();
  TraceDepth(const TraceDepth &) = delete;
  TraceDepth &operator=(const TraceDepth &) = delete;
};

// The name of a message ("WM_CREATE", "MM_INSERTITEM", "0x1234").
std::string MessageName(uint32_t msg);
// A window's short description: handle, class and id.
std::string WindowLabel(const Window &w);

// The window tree as text: every window with its class, id, text,
// rectangle, style and state, children indented under their parents.
std::string DumpTree();

// What a control adds to its line in the dump (menu items, list items).
struct DescribedControl {
  virtual ~DescribedControl() = default;
  virtual std::string Describe() const = 0;
};

}  // namespace os2::pm
