// The live display's input and time (see live.h).
//
// The display's thread never takes the window system's lock: what it
// reports waits in a list of its own, which a thread of the program takes
// in its next idle step.  Closing the X window posts WM_QUIT to every
// queue (once the input before it has been taken), as the end of input
// would; the program then ends as it would without the display.
#include "pm/live.h"

#include <X11/keysym.h>

#include <chrono>
#include <deque>
#include <mutex>

#include "pm/clock.h"
#include "pm/display.h"
#include "pm/input.h"
#include "pm/messages.h"
#include "pm/pm_state.h"

namespace os2::pm {
namespace {

struct LiveEvent {
  enum Kind { Move, Button, Key, Closed } kind;
  int32_t x = 0, y = 0;
  int button = 0;
  bool down = false;
  uint32_t keysym = 0;
};

class Sink : public display::InputSink {
 public:
  void Move(int32_t x, int32_t y) override { Add({LiveEvent::Move, x, y}); }
  void Button(int button, bool down, int32_t x, int32_t y) override {
    Add({LiveEvent::Button, x, y, button, down});
  }
  void Key(uint32_t keysym, bool down, const std::string &) override {
    Add({LiveEvent::Key, 0, 0, 0, down, keysym});
  }
  void Closed() override { Add({LiveEvent::Closed}); }
  std::deque<LiveEvent> Take() {
    std::lock_guard<std::mutex> hold(lock_);
    std::deque<LiveEvent> out;
    out.swap(events_);
    return out;
  }

 private:
  void Add(LiveEvent e) {
    std::lock_guard<std::mutex> hold(lock_);
    events_.push_back(e);
  }
  std::mutex lock_;
  std::deque<LiveEvent> events_;
};

Sink gSink;
bool gOpen = false;
bool gQuitAfterInput = false;  // the window was closed: WM_QUIT once the input before it is taken
bool gLiveClock = false;  // real time drives the clock
int64_t gClockBase = 0;   // real milliseconds at virtual time 0

int64_t RealMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Real time since virtual time 0; never behind the virtual clock (a
// script's waits move it ahead of real time).
uint32_t RealNow() {
  int64_t t = RealMs() - gClockBase;
  if (!gLiveClock || t < int64_t(Now())) {
    gLiveClock = true;
    gClockBase = RealMs() - Now();
    t = Now();
  }
  return uint32_t(t);
}

// The key of an X key symbol: the named keys, else the Latin-1
// character it stands for.
bool KeyOfSymbol(uint32_t sym, KeyStroke *key) {
  static const struct {
    uint32_t sym;
    const char *name;
  } kNames[] = {
      {XK_Escape, "esc"},       {XK_Return, "enter"},     {XK_KP_Enter, "padenter"}, {XK_Tab, "tab"},
      {XK_ISO_Left_Tab, "tab"}, {XK_BackSpace, "backspace"}, {XK_Delete, "delete"},  {XK_Insert, "insert"},
      {XK_Home, "home"},        {XK_End, "end"},          {XK_Prior, "pageup"},      {XK_Next, "pagedown"},
      {XK_Left, "left"},        {XK_Right, "right"},      {XK_Up, "up"},             {XK_Down, "down"},
      {XK_Shift_L, "shift"},    {XK_Shift_R, "shift"},    {XK_Control_L, "ctrl"},    {XK_Control_R, "ctrl"},
      {XK_Alt_L, "alt"},        {XK_Alt_R, "alt"},        {XK_Meta_L, "alt"},        {XK_space, "space"},
      {XK_Caps_Lock, "capslock"}, {XK_Num_Lock, "numlock"}, {XK_Scroll_Lock, "scrolllock"},
  };
  for (const auto &k : kNames)
    if (k.sym == sym) return KeyByName(k.name, key);
  if (sym >= XK_F1 && sym <= XK_F12) return KeyByName("f" + std::to_string(sym - XK_F1 + 1), key);
  return sym > 0x20 && sym < 0x7F && KeyForChar(char(sym), key);
}

void QuitEveryQueue() {
  for (auto &[tid, t] : S().threads)
    if (t.queue) PostToQueue(t.queue.get(), 0, WM_QUIT, 0, 0);
}

}  // namespace

bool OpenLiveDisplay(const std::string &title, std::string *why) {
  gOpen = display::Open(title, &gSink, *why);
  return gOpen;
}

bool LiveDisplayOpen() { return gOpen; }

bool TakeLiveInput() {
  if (gQuitAfterInput && !InputPending()) {
    gQuitAfterInput = false;
    QuitEveryQueue();
    return true;
  }
  if (!gOpen) return false;
  std::deque<LiveEvent> events = gSink.Take();
  if (events.empty()) return false;
  AdvanceClockTo(RealNow());
  for (const LiveEvent &e : events) {
    KeyStroke key;
    switch (e.kind) {
      case LiveEvent::Move: InjectMouseMove(e.x, e.y); break;
      case LiveEvent::Button: InjectButton(e.button, e.down, e.x, e.y); break;
      case LiveEvent::Key:
        if (KeyOfSymbol(e.keysym, &key)) InjectKey(key, !e.down);
        break;
      case LiveEvent::Closed:
        // Posted messages come before input: the quit waits for what
        // the person did before closing.
        CloseLiveDisplay();
        gQuitAfterInput = true;
        return true;
    }
  }
  return true;
}

bool LiveStep() {
  uint32_t due = 0;
  if (!NextTimerDue(&due) || due > RealNow()) return false;
  AdvanceClockTo(due);
  return true;
}

void RefreshLiveDisplay() {
  if (gOpen) display::Refresh();
}

void CloseLiveDisplay() {
  if (!gOpen) return;
  gOpen = false;
  display::Close();
}

int LiveWaitMs() { return gOpen ? 10 : -1; }

}  // namespace os2::pm
