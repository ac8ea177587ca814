// Input: the system input queue that mouse and keyboard events wait in,
// their delivery as messages to the window under the pointer (or the
// capture window) and to the focus window, focus and activation, mouse
// capture, the pointer position and the key state tables.
#pragma once

#include <cstdint>
#include <string>

#include "pm/pm_state.h"

namespace os2::pm {

// ---- events the harness feeds in ----
void InjectMouseMove(int32_t x, int32_t y);
// button 1..3
void InjectButton(int button, bool down, int32_t x, int32_t y);
struct KeyStroke {
  uint32_t vk = 0;      // VK_ value, 0 for a character key
  uint32_t ch = 0;      // character produced (0 for none)
  uint32_t scan = 0;    // scan code
  bool shifted = false; // the character needs Shift
};
void InjectKey(const KeyStroke &key, bool up);
// The key a name stands for ("a", "tab", "f4", "ctrl" ...); false if none.
bool KeyByName(const std::string &name, KeyStroke *key);
// The key that types a character; false when it has none.
bool KeyForChar(char c, KeyStroke *key);
bool InputPending();
POINTL PointerPosition();

// ---- delivery ----
// The next input message for the queue's thread within the filter; with
// `probe` it only looks (no WM_HITTEST is sent).
bool TakeInput(Queue *q, QMSG *out, uint32_t filter, uint32_t first, uint32_t last, bool remove, bool probe = false);
// QS_ bits of waiting input for WinQueryQueueStatus.
uint32_t InputStatus(Queue *q);
// The key and button state that WinGetKeyState reports follows the
// messages as the program retrieves them.
void NoteKeyMessage(const QMSG &m);
void NoteMouseMessage(const QMSG &m);
void ForgetWindowInput(uint32_t hwnd);

// ---- focus and activation (the lock is held; messages are sent) ----
bool FocusChange(uint32_t newFocus, uint32_t flags);
bool SetFocus(uint32_t hwnd);
bool SetActiveWindow(uint32_t hwnd);
// Moves the focus once the focus change in progress is done (a window
// that refuses the focus while it gets it).
void DeferFocus(uint32_t hwnd);
// True when input to the window is refused: it or an ancestor is
// disabled, or another window is system modal.
bool InputDisabled(const Window *w);

}  // namespace os2::pm
