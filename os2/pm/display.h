// The live display (`os2run --display`): an X11 window that shows the
// desktop framebuffer and hands the mouse and keyboard of that window to
// the window manager's input.
//
// The X library is loaded (dlopen) only when the display opens, so an
// os2run without the option touches nothing of X.  One thread of its own
// makes every X call: it copies the rows of the framebuffer that changed
// into the window about 30 times a second and turns X events into calls of
// the input sink.  Coordinates handed to the sink are PM's: screen pels
// with y growing upwards.
#pragma once

#include <cstdint>
#include <string>

namespace os2::display {

struct InputSink {
  virtual ~InputSink() = default;
  virtual void Move(int32_t x, int32_t y) = 0;
  // button 1 left, 2 right, 3 middle.
  virtual void Button(int button, bool down, int32_t x, int32_t y) = 0;
  // An X key symbol, and the characters it types (Latin-1) when any.
  virtual void Key(uint32_t keysym, bool down, const std::string &text) = 0;
  // The window was closed by the person at the display.
  virtual void Closed() = 0;
};

// Opens the display named by $DISPLAY and shows the window; false with a
// reason (no X library, no display).  `title` names the window.
bool Open(const std::string &title, InputSink *sink, std::string &why);
// Copies the framebuffer now (the thread also does so by itself).
void Refresh();
// Closes the window and stops the thread; nothing when it is not open.
void Close();
bool IsOpen();

}  // namespace os2::display
