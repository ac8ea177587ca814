// What the predefined classes share: their state records, the window
// texts they keep, notifications to their owners, painting.
#pragma once

#include <cstdint>
#include <string>

#include "pm/callout.h"
#include "pm/defproc.h"
#include "pm/messages.h"
#include "pm/paint.h"
#include "pm/pm_state.h"
#include "pm/trace.h"

namespace os2::pm {

// The order of PM's string compare (WinCompareStrings) on host strings:
// -1, 0 or 1.
int CollateStrings(const std::string &a, const std::string &b);

// The state record of a predefined class window (the lock is held).
template <class T> T *StateOf(uint32_t hwnd) {
  Window *w = Find(hwnd);
  return w ? w->Control<T>() : nullptr;
}
// Installs a new state record for the window (WM_CREATE).
template <class T> T *MakeState(uint32_t hwnd) {
  Window *w = Find(hwnd);
  if (!w) return nullptr;
  w->control = std::make_unique<T>();
  return static_cast<T *>(w->control.get());
}

// WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS for a class that keeps its
// text in the window record; `changed` (if given) learns of a new text.
uint32_t TextParams(uint32_t hwnd, uint32_t msg, uint32_t mp1, bool *changed = nullptr);
// WM_CONTROL(id, code) to the owner, sent.
uint32_t NotifyOwner(uint32_t hwnd, uint16_t code, uint32_t mp2);
uint32_t OwnerOf(uint32_t hwnd);
uint16_t IdOf(uint32_t hwnd);
uint32_t StyleOf(uint32_t hwnd);
std::string TextOf(uint32_t hwnd);
// The character after "~" in a text, lower case; 0 when none.
char Mnemonic(const std::string &text);
// The text without its "~" marks.
std::string StripMnemonic(const std::string &text);

// The font a control's paint draws its text in: the fixed cell font its
// layout is measured in, or the window's presentation font
// (PP_FONTNAMESIZE, its own or an owner's) where one is set, for the
// controls whose text only has to fit beside a fixed mark.
enum class PaintFont { Cell, Presentation };

// A paint: WinBeginPaint / WinEndPaint around the drawing of a control.
class Painting {
 public:
  explicit Painting(uint32_t hwnd, PaintFont font = PaintFont::Cell);
  ~Painting();
  uint32_t hps() const { return hps_; }
  Rect bounds;

 private:
  uint32_t hps_;
};

// Gives the window the focus unless it has it (a control clicked).
void TakeFocus(uint32_t hwnd);

}  // namespace os2::pm
