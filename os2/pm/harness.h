// The test harness: an input script that feeds mouse and keyboard input
// and waits of virtual time, answers message boxes and asks for dumps of
// the window tree; it plays while the program is idle.
//
// Script lines (one command each; '#' starts a comment):
//   move POINT                  click POINT           dblclick POINT
//   rclick POINT                press POINT [BUTTON]  release POINT [BUTTON]
//   key KEY[+KEY...]            keydown KEY           keyup KEY
//   type "TEXT"                 wait MS               answer BUTTON
//   dump [LABEL]                picture FILE [@PATH]
// POINT is "X Y" on the screen, "@PATH [DX DY]" (a window found from the
// desktop by ids or "texts" separated by '/', its centre or the offset
// from its lower left corner) or "item ID" (the centre of a menu item
// shown in an open menu).  KEY is a key name (a, 7, enter, tab, esc,
// space, backspace, delete, insert, home, end, pageup, pagedown, left,
// right, up, down, f1 .. f12, shift, ctrl, alt); key joins them: ctrl+s.
// BUTTON of answer: ok, cancel, abort, retry, ignore, yes, no, help,
// enter or a number.  picture writes a PNG of the desktop, or of the
// rectangle of the window at PATH, to the host file FILE.
#pragma once

#include <cstdint>
#include <string>

namespace os2::pm {

struct HarnessOptions {
  std::string script;         // file of the input script
  std::string trace;          // file for the message trace
  std::string tree;           // file for the dumps of the window tree
  std::string picture;        // file for the picture the program leaves
  std::string pictureWindow;  // the window it shows (a path as in the script), else the desktop
  bool display = false;       // the live display
  std::string title;          // its window's title
};
// Reads the script and opens the output files; false with a message.
bool ConfigureHarness(const HarnessOptions &options, std::string *error);
// Takes a script from text (tests); false with a message.
bool LoadScript(const std::string &text, std::string *error);
// Writes a dump to the tree file (the exit's dump: label "exit").
void WriteTreeDump(const std::string &label);
// Writes the picture the program leaves (once, the first time it is
// asked): when a thread takes WM_QUIT, when the input has run out, or at
// the end of the process.  The lock is held.
void TakeExitPicture();

// The program is idle: the next step (the lock is held).  False when the
// step found nothing to do and the program was not ended.
bool HarnessStep();

// What happens when the input has run out and the program still waits
// (after the records are written): os2run ends the process with exit code
// 248; without a handler every queue gets WM_QUIT.
using EndHandler = void (*)(const std::string &why);
void SetEndHandler(EndHandler handler);
// The exit code of a program that waits for input that cannot come.
constexpr int kExitWaitsForInput = 248;
// Virtual time the program may go on using its timers once the script is
// over, before it counts as waiting for input.
constexpr uint32_t kTimersAfterScriptMs = 60000;

}  // namespace os2::pm
