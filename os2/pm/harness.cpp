/*
 * Plays a script of mouse, keyboard and wait commands into a program whenever it is idle.
 * LoadScript parses and checks the whole text first; HarnessStep then does one small thing per
 * call, so the program can react before the next. A command either acts at once or is expanded
 * into primitive steps in a queue, which is emptied before the next command starts. Time is
 * virtual and moves when a wait or a timer calls for it. When the input runs out or a command
 * fails, the records are written and the end handler is called. The state is file-wide, so callers
 * must hold the lock.
 */
#include "pm/harness.h"

#include <cctype>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <vector>

#include "pm/clock.h"
#include "pm/gpi_png.h"
#include "pm/gpi_state.h"
#include "pm/input.h"
#include "pm/live.h"
#include "pm/menu.h"
#include "pm/messages.h"
#include "pm/msgbox.h"
#include "pm/pm_state.h"
#include "pm/trace.h"

namespace os2::pm {
namespace {

// The line number counts from 1 and includes blank and comment lines, so error messages point at
// the line as an editor shows it. The verb is not repeated in words.
struct Command {
  int line = 0;
  std::string verb;
  std::vector<std::string> words;  // quoted words keep their quotes
};

std::vector<Command> gScript;
size_t gNext = 0;
bool gScriptGiven = false;
// An absolute virtual time in milliseconds, not a duration; 0 means that no wait is running.
uint32_t gWaitUntil = 0;
uint32_t gScriptEnded = 0;  // virtual time the last command ran
// Once set, HarnessStep plays nothing more, even if steps are still queued. LoadScript clears it.
bool gEnded = false;
std::string gTreePath;
EndHandler gEnd = nullptr;
std::string gExitPicture, gExitPictureWindow;
bool gExitPictureTaken = false;

// One primitive input step of a command.
struct Action {
  // Mouse kinds use the screen position and key kinds use key; the button matters for Down and Up
  // alone.
  enum Kind { Move, Down, Up, KeyDown, KeyUp } kind;
  int32_t x = 0, y = 0;
  int button = 1;
  KeyStroke key;
};
std::deque<Action> gPending;

// ---- reading the script ----

std::vector<std::string> SplitWords(const std::string &line, std::string *error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (isspace(uint8_t(line[i]))) {
      ++i;
      continue;
    }
    // A comment can start where a word would start. Inside a word or a quoted text '#' is an
    // ordinary character.
    if (line[i] == '#') break;
    std::string w;
    // Quoted parts (with \" and \\) may sit inside a word: @"Main"/5.
    bool quoted = false;
    while (i < line.size() && (quoted || !isspace(uint8_t(line[i])))) {
      char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
        // The quotes stay in the word because later code needs them: 5 in a path is a window id,
        // while "5" is a window text.
        w += c;
      } else if (quoted && c == '\\' && i < line.size()) {
        w += line[i++];
      } else {
        w += c;
      }
    }
    // An empty list is also the result for a blank line, so the caller has to look at the error
    // text to tell the two apart.
    if (quoted) {
      *error = "a text is not closed";
      return {};
    }
    words.push_back(w);
  }
  return words;
}

// Base 0 accepts hexadecimal and octal, so 0x10 is 16 and 010 is 8. The whole word must be a
// number: "12px" is refused, and *v is then left alone.
bool ParseNumber(const std::string &s, int32_t *v) {
  if (s.empty()) return false;
  char *end = nullptr;
  long n = strtol(s.c_str(), &end, 0);
  if (*end) return false;
  *v = int32_t(n);
  return true;
}

std::string Unquote(const std::string &s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

const char *const kVerbs[] = {"move", "click", "dblclick", "rclick", "press", "release", "key",
                              "keydown", "keyup", "type", "wait", "answer", "dump", "picture"};

// Finds mistakes while the script is loaded, before any of it is played. Whether a point or window
// exists can't be known yet, so that is left to Start, which relies on these checks when it
// ignores the results of ParseNumber, KeyByName and AnswerByName.
bool CheckCommand(const Command &c, std::string *error) {
  bool known = false;
  for (const char *v : kVerbs) known = known || c.verb == v;
  if (!known) {
    *error = "unknown command \"" + c.verb + "\"";
    return false;
  }
  int32_t n;
  if (c.verb == "wait" && (c.words.size() != 1 || !ParseNumber(c.words[0], &n) || n < 0)) {
    *error = "wait needs a number of milliseconds";
    return false;
  }
  if (c.verb == "type" && (c.words.size() != 1 || c.words[0].size() < 2 || c.words[0][0] != '"')) {
    *error = "type needs a quoted text";
    return false;
  }
  if ((c.verb == "key" || c.verb == "keydown" || c.verb == "keyup") && c.words.size() != 1) {
    *error = c.verb + " needs one key";
    return false;
  }
  if (c.verb == "key" || c.verb == "keydown" || c.verb == "keyup") {
    std::string spec = c.words[0];
    size_t start = 0;
    while (start <= spec.size()) {
      // Searching from start + 1 lets a plus sign itself be a name: "ctrl++" splits into "ctrl"
      // and "+". With the <= in the loop, "ctrl+" yields an empty last name that is looked up and
      // not silently dropped.
      size_t plus = spec.find('+', start + 1);
      std::string name = spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      KeyStroke k;
      if (!KeyByName(name, &k)) {
        *error = "unknown key \"" + name + "\"";
        return false;
      }
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
  }
  if (c.verb == "picture" &&
      (c.words.empty() || c.words.size() > 2 || (c.words.size() == 2 && c.words[1][0] != '@'))) {
    *error = "picture needs a file and may name a window (@PATH)";
    return false;
  }
  if (c.verb == "answer" && c.words.size() != 1) {
    *error = "answer needs a button";
    return false;
  }
  if (c.verb == "answer" && !AnswerByName(c.words[0], &n)) {
    *error = "unknown button \"" + c.words[0] + "\"";
    return false;
  }
  bool pointed = c.verb == "move" || c.verb == "click" || c.verb == "dblclick" || c.verb == "rclick" ||
                 c.verb == "press" || c.verb == "release";
  if (pointed && c.words.empty()) {
    *error = c.verb + " needs a point";
    return false;
  }
  return true;
}

// ---- points ----

uint32_t FindByPath(const std::string &path, std::string *error) {
  // Goes down one level for each part of the path, looking at direct children; the first match in
  // child order wins when several share an id or text.
  Window *at = Desktop();
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = start;
    bool quoted = false;
    // A slash inside quotes belongs to the text, so "A/B"/5 has two parts.
    while (slash < path.size() && (quoted || path[slash] != '/')) {
      if (path[slash] == '"') quoted = !quoted;
      ++slash;
    }
    std::string part = path.substr(start, slash - start);
    std::string text = Unquote(part);
    int32_t id = 0;
    // An unquoted part that is not a number is still compared as text, so Main and "Main" find the
    // same window.
    bool byId = part[0] != '"' && ParseNumber(part, &id);
    Window *found = nullptr;
    for (uint32_t h : at->children) {
      Window *c = Find(h);
      if (!c) continue;
      if (byId ? c->id == uint32_t(id) : c->text == text) {
        found = c;
        break;
      }
    }
    if (!found) {
      *error = "no window " + part + " in the path " + path;
      return 0;
    }
    at = found;
    start = slash + 1;
  }
  // An empty path ends here with 0 and no error text, so callers deal with that case before
  // calling.
  return at == Desktop() ? 0 : at->hwnd;
}

bool ResolvePoint(const std::vector<std::string> &w, size_t *used, POINTL *pt, std::string *error) {
  int32_t x, y;
  // Tries plain coordinates, then a menu item, then a window path. *used reports how many words
  // the point took, so that a button number after it can be found.
  if (w.size() >= 2 && ParseNumber(w[0], &x) && ParseNumber(w[1], &y)) {
    *pt = {x, y};
    *used = 2;
    return true;
  }
  if (w.size() >= 2 && w[0] == "item") {
    int32_t id;
    if (!ParseNumber(w[1], &id) || !MenuItemCentre(uint32_t(id), pt)) {
      *error = "no menu item " + w[1] + " is shown";
      return false;
    }
    *used = 2;
    return true;
  }
  if (!w.empty() && w[0].size() > 1 && w[0][0] == '@') {
    uint32_t hwnd = FindByPath(w[0].substr(1), error);
    if (!hwnd) return false;
    Window *win = Find(hwnd);
    POINTL o = ScreenOrigin(win);
    // Both offsets are needed: "press @5 2" takes the centre and leaves 2 as the button, while
    // "press @5 10 20 3" uses 10 20 as the offset and 3 as the button.
    if (w.size() >= 3 && ParseNumber(w[1], &x) && ParseNumber(w[2], &y)) {
      *pt = {o.x + x, o.y + y};
      *used = 3;
    } else {
      *pt = {o.x + win->cx / 2, o.y + win->cy / 2};
      *used = 1;
    }
    return true;
  }
  *error = "not a point: " + (w.empty() ? std::string() : w[0]);
  return false;
}

// ---- pictures ----

// A PNG of the desktop, or of the rectangle of the window at `path`; the
// file appears whole or not at all.
bool WritePicture(const std::string &file, const std::string &path, std::string *why) {
  gpi::Rect area{0, 0, gpi::kDesktopWidth, gpi::kDesktopHeight};
  if (!path.empty()) {
    uint32_t hwnd = FindByPath(path, why);
    if (!hwnd) return false;
    Window *w = Find(hwnd);
    POINTL o = ScreenOrigin(w);
    area = {o.x, o.y, o.x + w->cx, o.y + w->cy};
  }
  RefreshLiveDisplay();
  // The picture is written under a temporary name beside the target and then renamed, so a reader
  // of the target never meets a half-written image.
  std::string part = file + ".part";
  gpi::Lock hold;
  if (!gpi::WritePng(part, gpi::Desktop(), area, *why)) return false;
  if (rename(part.c_str(), file.c_str()) == 0) return true;
  remove(part.c_str());
  *why = "cannot write the picture " + file;
  return false;
}

// ---- running ----

// Without a handler of its own the program is told to end: every queue
// gets WM_QUIT (and again whenever it waits once more).
void QuitAll(const std::string &why) {
  for (auto &[tid, t] : S().threads)
    if (t.queue) PostToQueue(t.queue.get(), 0, WM_QUIT, 0, 0);
}

void End(const std::string &why) {
  // The records are written once, though the handler runs on every call. They come before it
  // because a handler may end the process and not return.
  if (!gEnded) {
    gEnded = true;
    TakeExitPicture();
    WriteTreeDump("exit");
    CloseTrace();
  }
  (gEnd ? gEnd : &QuitAll)(why);
}

// Ends the run but may return, so callers must leave their command afterwards.
void Fail(const Command &c, const std::string &what) {
  End("input script line " + std::to_string(c.line) + ": " + what);
}

// Keys go down in the order written and come up in reverse: ctrl+shift+s presses ctrl, shift, s
// and releases s, shift, ctrl. The flags let keydown and keyup queue one half.
void AddKeys(const std::string &spec, bool down, bool up) {
  std::vector<KeyStroke> keys;
  size_t start = 0;
  while (start <= spec.size()) {
    size_t plus = spec.find('+', start + 1);
    KeyStroke k;
    KeyByName(spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start), &k);
    keys.push_back(k);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  if (down)
    for (const KeyStroke &k : keys) gPending.push_back({Action::KeyDown, 0, 0, 0, k});
  if (up)
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) gPending.push_back({Action::KeyUp, 0, 0, 0, *it});
}

// Expands a command into its input steps (or does it at once).
void Start(const Command &c) {
  const std::string &v = c.verb;
  if (v == "wait") {
    int32_t ms = 0;
    ParseNumber(c.words[0], &ms);
    // Counts from the moment the command starts: "wait 500" at 1200 lasts until 1700.
    gWaitUntil = Now() + uint32_t(ms);
    return;
  }
  if (v == "dump") {
    // Without a label the dump is marked with the script line number.
    WriteTreeDump(c.words.empty() ? std::to_string(c.line) : Unquote(c.words[0]));
    return;
  }
  if (v == "picture") {
    std::string why;
    if (!WritePicture(Unquote(c.words[0]), c.words.size() > 1 ? c.words[1].substr(1) : "", &why)) Fail(c, why);
    return;
  }
  if (v == "answer") {
    int32_t id = 0;
    AnswerByName(c.words[0], &id);
    if (!AnswerMessageBox(uint32_t(id))) Fail(c, "no message box is open");
    return;
  }
  if (v == "key" || v == "keydown" || v == "keyup") {
    AddKeys(c.words[0], v != "keyup", v != "keydown");
    return;
  }
  if (v == "type") {
    std::string text = Unquote(c.words[0]);
    // Shift is held around a single character, so "Ab" queues shift down, A down, A up, shift up,
    // b down, b up. If a later character fails, the keys already queued are not played, because
    // the run has ended.
    for (char ch : text) {
      KeyStroke k;
      if (!KeyForChar(ch, &k)) {
        Fail(c, std::string("cannot type the character ") + ch);
        return;
      }
      KeyStroke shift;
      KeyByName("shift", &shift);
      if (k.shifted) gPending.push_back({Action::KeyDown, 0, 0, 0, shift});
      gPending.push_back({Action::KeyDown, 0, 0, 0, k});
      gPending.push_back({Action::KeyUp, 0, 0, 0, k});
      if (k.shifted) gPending.push_back({Action::KeyUp, 0, 0, 0, shift});
    }
    return;
  }
  std::string error;
  size_t used = 0;
  POINTL pt;
  // The point is resolved when the command starts, since windows and menus may have appeared or
  // moved since loading. The steps queued below all use this one position.
  if (!ResolvePoint(c.words, &used, &pt, &error)) {
    Fail(c, error);
    return;
  }
  int button = v == "rclick" ? 2 : 1;
  if ((v == "press" || v == "release") && used < c.words.size()) {
    int32_t b = 1;
    if (!ParseNumber(c.words[used], &b) || b < 1 || b > 3) {
      Fail(c, "a button is 1, 2 or 3");
      return;
    }
    button = b;
  }
  gPending.push_back({Action::Move, pt.x, pt.y, button, {}});
  if (v == "click" || v == "rclick" || v == "dblclick" || v == "press")
    gPending.push_back({Action::Down, pt.x, pt.y, button, {}});
  if (v == "click" || v == "rclick" || v == "dblclick" || v == "release")
    gPending.push_back({Action::Up, pt.x, pt.y, button, {}});
  // The second click follows without a scripted wait, and HarnessStep does not advance the clock
  // while steps are queued.
  if (v == "dblclick") {
    gPending.push_back({Action::Down, pt.x, pt.y, button, {}});
    gPending.push_back({Action::Up, pt.x, pt.y, button, {}});
  }
}

void RunAction(const Action &a) {
  switch (a.kind) {
    case Action::Move: {
      POINTL p = PointerPosition();
      // A move to where the pointer already is would send a needless mouse message, so it is
      // skipped.
      if (p.x != a.x || p.y != a.y) InjectMouseMove(a.x, a.y);
      break;
    }
    case Action::Down: InjectButton(a.button, true, a.x, a.y); break;
    case Action::Up: InjectButton(a.button, false, a.x, a.y); break;
    // The flag here means "up", the reverse of the one for InjectButton, where true means "down".
    case Action::KeyDown: InjectKey(a.key, false); break;
    case Action::KeyUp: InjectKey(a.key, true); break;
  }
}

}  // namespace

bool LoadScript(const std::string &text, std::string *error) {
  gScript.clear();
  gNext = 0;
  gPending.clear();
  gEnded = false;
  gWaitUntil = 0;
  gScriptGiven = true;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Script files are opened in binary mode, so a CR before the line end has to be removed here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string why;
    std::vector<std::string> words = SplitWords(line, &why);
    if (!why.empty()) {
      *error = "input script line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (words.empty()) continue;
    Command c;
    c.line = number;
    c.verb = words[0];
    c.words.assign(words.begin() + 1, words.end());
    if (!CheckCommand(c, &why)) {
      *error = "input script line " + std::to_string(number) + ": " + why;
      return false;
    }
    gScript.push_back(c);
  }
  return true;
}

// The script is checked first, so a faulty one stops the setup before any output file is touched.
// Later steps stop at the first failure in the same way.
bool ConfigureHarness(const HarnessOptions &options, std::string *error) {
  if (!options.script.empty()) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
      *error = "cannot read the input script " + options.script;
      return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!LoadScript(text.str(), error)) return false;
  }
  if (!options.trace.empty() && !OpenTrace(options.trace, error)) return false;
  gExitPicture = options.picture;
  gExitPictureWindow = options.pictureWindow;
  gExitPictureTaken = false;
  if (!gExitPicture.empty()) {
    // Proves early that the file can be written, then removes it. An old picture of that name goes
    // too, so it can't be taken for the result of this run.
    FILE *f = fopen(gExitPicture.c_str(), "wb");
    if (!f) {
      *error = "cannot write the picture " + gExitPicture;
      return false;
    }
    fclose(f);
    remove(gExitPicture.c_str());
  }
  if (options.display && !OpenLiveDisplay(options.title, error)) return false;
  if (!options.tree.empty()) {
    // Empties the file, since the dumps are appended. The path is stored after this succeeds, and
    // until then WriteTreeDump does nothing.
    FILE *f = fopen(options.tree.c_str(), "w");
    if (!f) {
      *error = "cannot write the tree dump " + options.tree;
      return false;
    }
    fclose(f);
    gTreePath = options.tree;
  }
  return true;
}

void WriteTreeDump(const std::string &label) {
  if (gTreePath.empty()) return;
  FILE *f = fopen(gTreePath.c_str(), "a");
  if (!f) return;
  std::string text = "== " + label + "\n" + DumpTree();
  fputs(text.c_str(), f);
  fclose(f);
}

void SetEndHandler(EndHandler handler) { gEnd = handler; }

void TakeExitPicture() {
  if (gExitPicture.empty() || gExitPictureTaken) return;
  // Set before the attempt, so a failed picture is reported once and not tried again.
  gExitPictureTaken = true;
  std::string why;
  if (!WritePicture(gExitPicture, gExitPictureWindow, &why)) fprintf(stderr, "os2run: %s\n", why.c_str());
}

// The order of the tests is the priority: an ended run, a wait, queued steps, the next command,
// and then what follows the script.
bool HarnessStep() {
  if (gEnded) {
    End("the program waits for input again");
    return true;
  }
  // A scripted wait: the clock moves to the next timer, or to its end.
  if (Now() < gWaitUntil) {
    uint32_t due = 0;
    // Stops at a timer that falls due first, so the program can handle it on time. With a wait
    // until 1700 and a timer at 1500, the clock goes to 1500 and a later call carries on towards
    // 1700.
    AdvanceClockTo(NextTimerDue(&due) && due < gWaitUntil ? due : gWaitUntil);
    return true;
  }
  if (!gPending.empty()) {
    Action a = gPending.front();
    gPending.pop_front();
    RunAction(a);
    return true;
  }
  if (gNext < gScript.size()) {
    Start(gScript[gNext++]);
    // A wait returns from Start at once, so a final wait is stamped with its beginning, and its
    // length counts towards the time allowed to timers below.
    gScriptEnded = Now();
    return true;
  }
  // The script is over (or there is none).  With the live display a
  // person goes on in real time.  Otherwise a message box takes its
  // default button, timers go on for a while, then the input has run out.
  if (LiveDisplayOpen()) return LiveStep();
  if (AnswerMessageBox(0)) return true;
  uint32_t due = 0;
  // The limit is fixed, so a program that keeps renewing a timer still comes to an end: a script
  // that ended at 2000 allows timers due up to 62000. Without a script the count starts at 0.
  if (NextTimerDue(&due, true) && due <= gScriptEnded + kTimersAfterScriptMs) {
    AdvanceClockTo(due);
    return true;
  }
  End(gScriptGiven ? "the input script has ended and the program waits for input"
                   : "the program waits for input and no input script was given");
  return true;
}

}  // namespace os2::pm
