/*
 * Writes a log of window messages, one line each, and separately builds a text picture of the
 * window tree. Nothing is logged until OpenTrace has succeeded, and CloseTrace turns logging off
 * again. TraceDepth objects on the stack mark nested message handling: each thread keeps a list of
 * their addresses, and TraceMessage indents its line by the number still alive. The log and the
 * tree share the same window labels, so a line of one can be matched with the other. DumpTree
 * needs no open log.
 */
#include "pm/trace.h"

#include <cinttypes>
#include <map>
#include <mutex>
#include <vector>

#include "pm/clock.h"

namespace os2::pm {
namespace {

// Null means that tracing is off; TraceMessage tests it before any other work.
FILE *gTrace = nullptr;
// The addresses of this thread's TraceDepth objects, outermost first. As the stack grows downwards
// they fall towards the back of the list, which is what lets Depth stop at the first one above
// `here`.
thread_local std::vector<uintptr_t> t_levels;

// Levels whose frames are no longer on the stack (a procedure left by an
// exception) are dropped: a frame below `here` cannot be an ancestor.
size_t Depth(uintptr_t here) {
  while (!t_levels.empty() && t_levels.back() <= here) t_levels.pop_back();
  // With levels 0x9000 and 0x8000 and a `here` of 0x8800, the inner level is dropped and the depth
  // is 1.
  return t_levels.size();
}

struct MessageInfo {
  const char *name;
  // A value of 3 marks both, as for WM_CREATE. A parameter not marked here is printed as a plain
  // number, so an unmarked pointer would make logs differ from run to run.
  uint8_t pointers;  // bit 0: mp1 is a pointer, bit 1: mp2 is one
};

// Built once, on the first call, and not changed afterwards. A message that is missing here is
// still logged, but by number and with both parameters as plain values.
const std::map<uint32_t, MessageInfo> &Messages() {
  static const std::map<uint32_t, MessageInfo> kNames = {
      {0x00, {"WM_NULL", 0}},             {0x01, {"WM_CREATE", 3}},          {0x02, {"WM_DESTROY", 0}},
      {0x04, {"WM_ENABLE", 0}},           {0x05, {"WM_SHOW", 0}},            {0x06, {"WM_MOVE", 0}},
      {0x07, {"WM_SIZE", 0}},             {0x08, {"WM_ADJUSTWINDOWPOS", 1}}, {0x09, {"WM_CALCVALIDRECTS", 3}},
      {0x0A, {"WM_SETWINDOWPARAMS", 1}},  {0x0B, {"WM_QUERYWINDOWPARAMS", 1}}, {0x0C, {"WM_HITTEST", 0}},
      {0x0D, {"WM_ACTIVATE", 0}},         {0x0F, {"WM_SETFOCUS", 0}},        {0x10, {"WM_SETSELECTION", 0}},
      {0x20, {"WM_COMMAND", 0}},          {0x21, {"WM_SYSCOMMAND", 0}},      {0x22, {"WM_HELP", 0}},
      {0x23, {"WM_PAINT", 0}},            {0x24, {"WM_TIMER", 0}},           {0x25, {"WM_SEM1", 0}},
      {0x26, {"WM_SEM2", 0}},             {0x27, {"WM_SEM3", 0}},            {0x28, {"WM_SEM4", 0}},
      {0x29, {"WM_CLOSE", 0}},            {0x2A, {"WM_QUIT", 0}},            {0x2B, {"WM_SYSCOLORCHANGE", 0}},
      {0x2F, {"WM_PRESPARAMCHANGED", 0}}, {0x30, {"WM_CONTROL", 0}},         {0x31, {"WM_VSCROLL", 0}},
      {0x32, {"WM_HSCROLL", 0}},          {0x33, {"WM_INITMENU", 0}},        {0x34, {"WM_MENUSELECT", 0}},
      {0x35, {"WM_MENUEND", 0}},          {0x36, {"WM_DRAWITEM", 2}},        {0x37, {"WM_MEASUREITEM", 2}},
      {0x38, {"WM_CONTROLPOINTER", 0}},   {0x3A, {"WM_QUERYDLGCODE", 1}},    {0x3B, {"WM_INITDLG", 2}},
      {0x3D, {"WM_MATCHMNEMONIC", 0}},    {0x40, {"WM_FLASHWINDOW", 0}},     {0x41, {"WM_FORMATFRAME", 3}},
      {0x42, {"WM_UPDATEFRAME", 0}},      {0x43, {"WM_FOCUSCHANGE", 0}},     {0x45, {"WM_TRACKFRAME", 0}},
      {0x46, {"WM_MINMAXFRAME", 1}},      {0x47, {"WM_SETICON", 0}},         {0x48, {"WM_QUERYICON", 0}},
      {0x49, {"WM_SETACCELTABLE", 0}},    {0x4A, {"WM_QUERYACCELTABLE", 0}}, {0x4B, {"WM_TRANSLATEACCEL", 1}},
      {0x4C, {"WM_QUERYTRACKINFO", 2}},   {0x4E, {"WM_NEXTMENU", 0}},        {0x4F, {"WM_ERASEBACKGROUND", 2}},
      {0x53, {"WM_CALCFRAMERECT", 1}},    {0x55, {"WM_WINDOWPOSCHANGED", 1}}, {0x59, {"WM_QUERYFRAMECTLCOUNT", 0}},
      {0x5E, {"WM_REALIZEPALETTE", 0}},   {0x60, {"WM_RENDERFMT", 0}},       {0x61, {"WM_RENDERALLFMTS", 0}},
      {0x62, {"WM_DESTROYCLIPBOARD", 0}}, {0x67, {"WM_DRAWCLIPBOARD", 0}},   {0x70, {"WM_MOUSEMOVE", 0}},
      {0x71, {"WM_BUTTON1DOWN", 0}},      {0x72, {"WM_BUTTON1UP", 0}},       {0x73, {"WM_BUTTON1DBLCLK", 0}},
      {0x74, {"WM_BUTTON2DOWN", 0}},      {0x75, {"WM_BUTTON2UP", 0}},       {0x76, {"WM_BUTTON2DBLCLK", 0}},
      {0x77, {"WM_BUTTON3DOWN", 0}},      {0x78, {"WM_BUTTON3UP", 0}},       {0x79, {"WM_BUTTON3DBLCLK", 0}},
      {0x7A, {"WM_CHAR", 0}},             {0xA0, {"WM_DDE_INITIATE", 2}},    {0xA1, {"WM_DDE_REQUEST", 2}},
      {0xA2, {"WM_DDE_ACK", 2}},          {0xA3, {"WM_DDE_DATA", 2}},        {0xA4, {"WM_DDE_ADVISE", 2}},
      {0xA5, {"WM_DDE_UNADVISE", 2}},     {0xA6, {"WM_DDE_POKE", 2}},        {0xA7, {"WM_DDE_EXECUTE", 2}},
      {0xA8, {"WM_DDE_TERMINATE", 0}},    {0xA9, {"WM_DDE_INITIATEACK", 2}}, {0xB0, {"WM_QUERYCONVERTPOS", 1}},
      {0xE0, {"WM_TRANSLATEMNEMONIC", 1}},
      {0x100, {"SM_SETHANDLE", 0}},       {0x101, {"SM_QUERYHANDLE", 0}},
      {0x120, {"BM_CLICK", 0}},           {0x121, {"BM_QUERYCHECKINDEX", 0}}, {0x122, {"BM_QUERYHILITE", 0}},
      {0x123, {"BM_SETHILITE", 0}},       {0x124, {"BM_QUERYCHECK", 0}},     {0x125, {"BM_SETCHECK", 0}},
      {0x126, {"BM_SETDEFAULT", 0}},      {0x140, {"EM_QUERYCHANGED", 0}},   {0x141, {"EM_QUERYSEL", 0}},
      {0x142, {"EM_SETSEL", 0}},          {0x143, {"EM_SETTEXTLIMIT", 0}},   {0x144, {"EM_CUT", 0}},
      {0x145, {"EM_COPY", 0}},            {0x146, {"EM_CLEAR", 0}},          {0x147, {"EM_PASTE", 0}},
      {0x148, {"EM_QUERYFIRSTCHAR", 0}},  {0x149, {"EM_SETFIRSTCHAR", 0}},   {0x14A, {"EM_QUERYREADONLY", 0}},
      {0x14B, {"EM_SETREADONLY", 0}},     {0x14C, {"EM_SETINSERTMODE", 0}},  {0x160, {"LM_QUERYITEMCOUNT", 0}},
      {0x161, {"LM_INSERTITEM", 2}},      {0x162, {"LM_SETTOPINDEX", 0}},    {0x163, {"LM_DELETEITEM", 0}},
      {0x164, {"LM_SELECTITEM", 0}},      {0x165, {"LM_QUERYSELECTION", 0}}, {0x166, {"LM_SETITEMTEXT", 2}},
      {0x167, {"LM_QUERYITEMTEXTLENGTH", 0}}, {0x168, {"LM_QUERYITEMTEXT", 2}}, {0x169, {"LM_SETITEMHANDLE", 0}},
      {0x16A, {"LM_QUERYITEMHANDLE", 0}}, {0x16B, {"LM_SEARCHSTRING", 2}},   {0x16C, {"LM_SETITEMHEIGHT", 0}},
      {0x16D, {"LM_QUERYTOPINDEX", 0}},   {0x16E, {"LM_DELETEALL", 0}},      {0x170, {"CBM_SHOWLIST", 0}},
      {0x171, {"CBM_HILITE", 0}},         {0x172, {"CBM_ISLISTSHOWING", 0}}, {0x180, {"MM_INSERTITEM", 3}},
      {0x181, {"MM_DELETEITEM", 0}},      {0x182, {"MM_QUERYITEM", 2}},      {0x183, {"MM_SETITEM", 2}},
      {0x184, {"MM_QUERYITEMCOUNT", 0}},  {0x185, {"MM_STARTMENUMODE", 0}},  {0x186, {"MM_ENDMENUMODE", 0}},
      {0x188, {"MM_REMOVEITEM", 0}},      {0x189, {"MM_SELECTITEM", 0}},     {0x18A, {"MM_QUERYSELITEMID", 0}},
      {0x18B, {"MM_QUERYITEMTEXT", 2}},   {0x18C, {"MM_QUERYITEMTEXTLENGTH", 0}}, {0x18D, {"MM_SETITEMHANDLE", 0}},
      {0x18E, {"MM_SETITEMTEXT", 2}},     {0x18F, {"MM_ITEMPOSITIONFROMID", 0}}, {0x190, {"MM_ITEMIDFROMPOSITION", 0}},
      {0x191, {"MM_QUERYITEMATTR", 0}},   {0x192, {"MM_SETITEMATTR", 0}},    {0x193, {"MM_ISITEMVALID", 0}},
      {0x194, {"MM_QUERYITEMRECT", 2}},   {0x1F1, {"MM_DELETEITEMBYPOS", 0}}, {0x1A0, {"SBM_SETSCROLLBAR", 0}},
      {0x1A1, {"SBM_SETPOS", 0}},         {0x1A2, {"SBM_QUERYPOS", 0}},      {0x1A3, {"SBM_QUERYRANGE", 0}},
      {0x1A6, {"SBM_SETTHUMBSIZE", 0}},   {0x1B0, {"MLM_SETTEXTLIMIT", 0}},  {0x1B4, {"MLM_SETWRAP", 0}},
      {0x1B8, {"MLM_SETREADONLY", 0}},    {0x1BA, {"MLM_QUERYCHANGED", 0}},  {0x1BB, {"MLM_SETCHANGED", 0}},
      {0x1BC, {"MLM_QUERYLINECOUNT", 0}}, {0x1BD, {"MLM_CHARFROMLINE", 0}},  {0x1BE, {"MLM_LINEFROMCHAR", 0}},
      {0x1BF, {"MLM_QUERYLINELENGTH", 0}}, {0x1C0, {"MLM_QUERYTEXTLENGTH", 0}}, {0x1C1, {"MLM_FORMAT", 0}},
      {0x1C2, {"MLM_SETIMPORTEXPORT", 1}}, {0x1C3, {"MLM_IMPORT", 3}},       {0x1C4, {"MLM_EXPORT", 3}},
      {0x1C6, {"MLM_DELETE", 0}},         {0x1C9, {"MLM_INSERT", 1}},        {0x1CA, {"MLM_SETSEL", 0}},
      {0x1CB, {"MLM_QUERYSEL", 0}},       {0x1DC, {"MLM_ENABLEREFRESH", 0}}, {0x1DD, {"MLM_DISABLEREFRESH", 0}},
      {0x1E3, {"TBM_SETHILITE", 0}},      {0x1E4, {"TBM_QUERYHILITE", 0}},   {0x222, {"HM_DISPLAY_HELP", 0}},
      {0x223, {"HM_EXT_HELP", 0}},        {0x224, {"HM_SET_ACTIVE_WINDOW", 0}}, {0x22A, {"HM_HELP_INDEX", 0}},
      {0x22B, {"HM_HELP_CONTENTS", 0}},   {0x22C, {"HM_KEYS_HELP", 0}},      {0x23D, {"HM_SET_COVERPAGE_SIZE", 1}},
      {0x411, {"WM_BUTTON1MOTIONSTART", 0}}, {0x412, {"WM_BUTTON1MOTIONEND", 0}}, {0x413, {"WM_BUTTON1CLICK", 0}},
      {0x414, {"WM_BUTTON2MOTIONSTART", 0}}, {0x415, {"WM_BUTTON2MOTIONEND", 0}}, {0x416, {"WM_BUTTON2CLICK", 0}},
      {0x417, {"WM_BUTTON3MOTIONSTART", 0}}, {0x418, {"WM_BUTTON3MOTIONEND", 0}}, {0x419, {"WM_BUTTON3CLICK", 0}},
      {0x420, {"WM_BEGINDRAG", 0}},       {0x421, {"WM_ENDDRAG", 0}},        {0x424, {"WM_CONTEXTMENU", 0}},
  };
  return kNames;
}

// Pointers would differ between builds of a program; the position
// records that matter for tests are spelt out instead.
std::string Param(uint32_t msg, uint32_t value, bool isPointer, bool first) {
  char buf[96];
  if (!isPointer) {
    snprintf(buf, sizeof buf, "%08" PRIX32, value);
    return buf;
  }
  // A null pointer is the same in each run and tells the reader something, so it is kept apart
  // from "ptr".
  if (!value) return "nil";
  if (first && (msg == WM_ADJUSTWINDOWPOS || msg == WM_WINDOWPOSCHANGED || msg == WM_MINMAXFRAME)) {
    SWP s;
    // The record lies in the program's memory. If it cannot be read, the result falls through to
    // "ptr".
    if (GuestRead(value, s)) {
      // Gives, for example, "swp(0003 10,20 300x200)": the low 16 bits of the flags, then place
      // and size.
      snprintf(buf, sizeof buf, "swp(%04" PRIX32 " %d,%d %dx%d)", s.fl & 0xFFFF, s.x, s.y, s.cx, s.cy);
      return buf;
    }
  }
  return "ptr";
}

}  // namespace

bool OpenTrace(const std::string &path, std::string *error) {
  // Mode "w" empties a file that is already there.
  gTrace = fopen(path.c_str(), "w");
  // On failure gTrace is null, so the program can go on without a trace; the reason is put in
  // *error.
  if (!gTrace) {
    *error = "cannot write the message trace " + path;
    return false;
  }
  return true;
}

void CloseTrace() {
  if (gTrace) fclose(gTrace);
  // Reset so that later messages are not written to a closed file and a second call does nothing.
  gTrace = nullptr;
}

// The table is asked first, then the number is written relative to WM_USER or as it is: 0x1005
// becomes "WM_USER+0x5" and an unlisted 0x57 becomes "0x0057".
std::string MessageName(uint32_t msg) {
  auto it = Messages().find(msg);
  if (it != Messages().end()) return it->second.name;
  char buf[24];
  if (msg >= WM_USER)
    snprintf(buf, sizeof buf, "WM_USER+0x%" PRIX32, msg - WM_USER);
  else
    snprintf(buf, sizeof buf, "0x%04" PRIX32, msg);
  return buf;
}

std::string WindowLabel(const Window &w) {
  char buf[64];
  // Handle, class and window id, with the id in at least four hex digits. A label that is too long
  // for the buffer is cut, not overrun.
  snprintf(buf, sizeof buf, "%08" PRIX32 " %s:%04X", w.hwnd, ClassLabel(w.cls).c_str(), w.id);
  return buf;
}

void TraceMessage(const Window &w, uint32_t msg, uint32_t mp1, uint32_t mp2, bool posted) {
  if (!gTrace) return;
  // The address of this local stands for the current place on the stack. TraceDepth objects of the
  // callers lie above it and are counted; those left behind by abandoned frames are dropped.
  volatile char here = 0;
  size_t depth = Depth(uintptr_t(&here));
  auto it = Messages().find(msg);
  // From WM_USER on the meaning of a message belongs to the program, so its parameters are never
  // treated as pointers.
  uint8_t pointers = it != Messages().end() && msg < WM_USER ? it->second.pointers : 0;
  std::string line = std::to_string(Now());
  // Pads the time on the left to seven places: "1234" gets three spaces. A longer time is written
  // in full, and the test keeps the subtraction from wrapping.
  line.insert(0, line.size() < 7 ? 7 - line.size() : 0, ' ');
  line += " T" + std::to_string(CurrentTid()) + " ";
  // Two spaces for each level, so a message sent while another is handled stands to the right of
  // it.
  line.append(depth * 2, ' ');
  // A star marks a posted message, an arrow any other.
  line += posted ? "* " : "> ";
  line += MessageName(msg) + " " + WindowLabel(w) + " " + Param(msg, mp1, pointers & 1, true) + " " +
          Param(msg, mp2, pointers & 2, false) + "\n";
  // The finished line goes out in one call, so that lines of different threads do not mix.
  fputs(line.c_str(), gTrace);
}

// The object must be a local variable, because its own address is the level. Stale levels are
// dropped first, which keeps the list in falling order when this one is added.
TraceDepth::TraceDepth() {
  Depth(uintptr_t(this));
  t_levels.push_back(uintptr_t(this));
}

TraceDepth::~TraceDepth() {
  // The entry may already have been dropped by Depth, so it is removed just when it is still the
  // last. Otherwise the level of an outer frame would be lost.
  if (!t_levels.empty() && t_levels.back() == uintptr_t(this)) t_levels.pop_back();
}

namespace {

std::string StyleWords(const Window &w) {
  std::string s;
  // Puts a space between words but not before the first, so a window with nothing to report gives
  // an empty string.
  auto add = [&s](const char *word) {
    if (!s.empty()) s += ' ';
    s += word;
  };
  if (w.Visible()) add("visible");
  if (w.Disabled()) add("disabled");
  if (w.style & WS_MINIMIZED) add("minimized");
  if (w.style & WS_MAXIMIZED) add("maximized");
  State &st = S();
  if (st.focus == w.hwnd) add("focus");
  if (st.active == w.hwnd) add("active");
  if (st.capture == w.hwnd) add("capture");
  return s;
}

// Appends the window and then, one level deeper, its children to the same string. Each level
// indents by two spaces.
void DumpWindow(const Window &w, int depth, std::string &out) {
  char buf[160];
  out.append(size_t(depth) * 2, ' ');
  out += WindowLabel(w);
  if (w.cls && w.cls->wc) out += " \"" + w.text + "\"";
  snprintf(buf, sizeof buf, " (%d,%d %dx%d) style %08" PRIX32, w.x, w.y, w.cx, w.cy, w.style);
  out += buf;
  std::string words = StyleWords(w);
  if (!words.empty()) out += " " + words;
  out += "\n";
  // The cast gives null both for a window without control state and for a control that does not
  // describe itself; such windows get just their own line.
  if (auto *d = dynamic_cast<const DescribedControl *>(w.control.get())) {
    std::string extra = d->Describe();
    size_t start = 0;
    // Copies the description line by line, four spaces deeper than the window. "a\nb" and "a\nb\n"
    // both give two lines, as a final line break adds no empty one.
    while (start < extra.size()) {
      size_t end = extra.find('\n', start);
      if (end == std::string::npos) end = extra.size();
      out.append(size_t(depth) * 2 + 4, ' ');
      out += extra.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  // Children are kept as handles, and one that no longer names a window is passed over.
  for (uint32_t h : w.children)
    if (Window *c = Find(h)) DumpWindow(*c, depth + 1, out);
}

}  // namespace

// Takes no lock itself, so the windows must not change during the walk. The heading gives the size
// of the desktop and the time in milliseconds.
std::string DumpTree() {
  State &s = S();
  std::string out = "desktop " + std::to_string(Desktop()->cx) + "x" + std::to_string(Desktop()->cy) +
                    " at " + std::to_string(Now()) + " ms\n";
  for (uint32_t h : Desktop()->children)
    if (Window *w = Find(h)) DumpWindow(*w, 1, out);
  Window *object = Find(s.object);
  // Object windows hang under a parent of their own and not under the desktop. Their heading
  // appears just when there are some.
  if (object && !object->children.empty()) {
    out += "object windows\n";
    for (uint32_t h : object->children)
      if (Window *w = Find(h)) DumpWindow(*w, 1, out);
  }
  return out;
}

}  // namespace os2::pm
