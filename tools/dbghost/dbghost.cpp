// dbghost: drives the debugger engine as a development environment would,
// from a script of commands, printing what the engine answers.
//
//   dbghost [--engine LIB] [--mask] [--timeout SECONDS] [SCRIPT]
//
// The script (standard input without SCRIPT) holds one command a line; '#'
// starts a comment.  Run commands (go, step, stepinto, stop, continue,
// wait) print the next event the engine posts; until the host answers it
// the engine waits, and the examining commands look at the stopped
// debuggee.  --mask writes every "$" and eight hexadecimal digits as
// "$ADDR" (and eight in parentheses, as names of addresses end, as
// "(ADDR)"), and drops the folders of OS/2 file names, so that
// transcripts depend neither on where code lies nor on where files are.
//
// | command                 | engine calls                                          |
// |-------------------------|-------------------------------------------------------|
// | load PROGRAM [args]     | DEBUGLOAD                                             |
// | unload                  | DEBUGUNLOAD                                           |
// | start [KIND]            | SETSTARTBREAKPOINT                                    |
// | break FILE:LINE / PROC  | SETBREAKPOINTLINE, or the first line of a procedure   |
// | unbreak FILE:LINE / PROC| UNSETBREAKPOINT                                       |
// | go, step, stepinto, stop| MAINLOOP 7, 9, 100, 10, then the next event           |
// | out                     | a breakpoint at the frame's return address, then go   |
// | run                     | MAINLOOP 7 without waiting (the program runs on)       |
// | sleep MS                | waits MS milliseconds                                 |
// | line                    | SEARCHLINENUM of the current EIP                      |
// | continue [ANSWER]       | SETNEXTACTION (2 by default), then the next event     |
// | answer ANSWER           | SETNEXTACTION only                                    |
// | wait                    | the next event                                        |
// | print EXPR              | GETVALUEFROMEXPR                                      |
// | fields EXPR             | GETTYPEINFOFROMEXPR                                   |
// | set EXPR VALUE          | GETVALUEFROMEXPR, SETVALUEFROMEXPR                    |
// | locals                  | GETLOCALVARS, then each value                         |
// | registers               | GETREGISTERSET                                        |
// | watch EXPR              | SETWATCHPOINT on the variable (write access)          |
// | unwatch EXPR            | CLEARWATCHPOINT                                       |
// | exceptions RTL UMCL     | DBGSETEXCEPTIONS (hexadecimal masks)                  |
// | where                   | GETDEBUGRETURN: module and line of the last report    |
// | modules                 | GETMODULESLOADED, GETMODULEINFO                       |
// | name EXPR               | GETNAMEFROMADDR of the variable's address (mode 1)    |
// | code EXPR               | GETNAMEFROMADDR of the code address EXPR holds (mode 0) |
// | options N               | SETOPTIONS                                            |
// | instructions on / off   | the step callback's answer: steps of one instruction  |
// | time                    | milliseconds since the last load or time (benchmarks)  |
// | repeat N COMMAND        | COMMAND N times, printing only its last transcript    |
// | exitcode                | GETPROCTERMRESULT                                     |
// | quit                    | DEBUGUNLOAD, end                                      |
#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tvdbg20.h"

namespace {

// The engine's exports, looked up by name.
struct Engine {
#define EXPORT(name) decltype(&::name) name = nullptr;
  EXPORT(DEBUGLOAD) EXPORT(DEBUGUNLOAD) EXPORT(SETNEXTACTION) EXPORT(GETDEBUGRETURN) EXPORT(MAINLOOP)
  EXPORT(GETMODULESLOADED) EXPORT(GETMODULEINFO) EXPORT(GETREGISTERSET) EXPORT(SETSTARTBREAKPOINT)
  EXPORT(SETBREAKPOINT) EXPORT(UNSETBREAKPOINT) EXPORT(SETBREAKPOINTLINE) EXPORT(GETADRESSFROMLINE)
  EXPORT(GETVALUEFROMEXPR) EXPORT(SETVALUEFROMEXPR) EXPORT(GETPROCTERMRESULT) EXPORT(GETNAMEFROMADDR)
  EXPORT(GETTYPEINFOFROMEXPR) EXPORT(FREETYPELIST) EXPORT(SETWATCHPOINT) EXPORT(CLEARWATCHPOINT)
  EXPORT(DBGSETEXCEPTIONS) EXPORT(GETLOCALVARS) EXPORT(FREELOCALVARS) EXPORT(GETADRESSFROMNAME)
  EXPORT(SETOPTIONS) EXPORT(GETDUMP) EXPORT(SEARCHLINENUM)
#undef EXPORT
};

template <typename F>
bool Bind(void *lib, const char *name, F *f) {
  *f = reinterpret_cast<F>(dlsym(lib, name));
  if (!*f) fprintf(stderr, "dbghost: the engine has no export %s\n", name);
  return *f != nullptr;
}

bool LoadEngine(const std::string &path, Engine *e) {
  void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "dbghost: cannot load the engine: %s\n", dlerror());
    return false;
  }
  bool ok = true;
#define BIND(name) ok = Bind(lib, #name, &e->name) && ok;
  BIND(DEBUGLOAD) BIND(DEBUGUNLOAD) BIND(SETNEXTACTION) BIND(GETDEBUGRETURN) BIND(MAINLOOP)
  BIND(GETMODULESLOADED) BIND(GETMODULEINFO) BIND(GETREGISTERSET) BIND(SETSTARTBREAKPOINT)
  BIND(SETBREAKPOINT) BIND(UNSETBREAKPOINT) BIND(SETBREAKPOINTLINE) BIND(GETADRESSFROMLINE)
  BIND(GETVALUEFROMEXPR) BIND(SETVALUEFROMEXPR) BIND(GETPROCTERMRESULT) BIND(GETNAMEFROMADDR)
  BIND(GETTYPEINFOFROMEXPR) BIND(FREETYPELIST) BIND(SETWATCHPOINT) BIND(CLEARWATCHPOINT)
  BIND(DBGSETEXCEPTIONS) BIND(GETLOCALVARS) BIND(FREELOCALVARS) BIND(GETADRESSFROMNAME) BIND(SETOPTIONS)
  BIND(GETDUMP) BIND(SEARCHLINENUM)
#undef BIND
  return ok;
}

std::string DefaultEnginePath() {
  if (const char *env = getenv("TVDBG20_LIBRARY"); env && *env) return env;
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = 0;
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));
    for (const char *candidate : {"/libtvdbg20.so", "/../../debugger/libtvdbg20.so"})
      if (access((dir + candidate).c_str(), R_OK) == 0) return dir + candidate;
  }
  return "libtvdbg20.so";
}

struct Short {
  TvShortString s{};
  Short() = default;
  explicit Short(const std::string &text) {
    size_t n = text.size() > 255 ? 255 : text.size();
    s[0] = static_cast<uint8_t>(n);
    memcpy(s + 1, text.data(), n);
  }
  std::string str() const { return std::string(reinterpret_cast<const char *>(s + 1), s[0]); }
};

std::string Str(const uint8_t *p) { return p ? std::string(reinterpret_cast<const char *>(p + 1), p[0]) : ""; }

std::string Upper(std::string s) {
  for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// Bytes of a primitive value, for SETVALUEFROMEXPR.
uint32_t PrimitiveSize(uint32_t type) {
  switch (type) {
    case 0x80: case 0x84: case 0x90: case 0x94: return 1;
    case 0x85: case 0x87: case 0x91: return 2;
    case 0x89: return 8;
    case 0x8A: return 10;
    case 0x8B: case 0x8C: return 256;
    default: return 4;
  }
}

std::string FilePart(const std::string &path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The step callback DEBUGLOAD gets: True makes steps machine instructions.
bool g_instructionSteps = false;
uint8_t TVDBG_CALL StepCallback() { return g_instructionSteps; }

class Host {
 public:
  Host(Engine &e, bool mask, int timeout) : e_(e), mask_(mask), timeout_(timeout) {
    if (pipe(queue_) != 0) perror("dbghost: pipe");
  }
  int Run(std::istream &script);

 private:
  void Out(const std::string &line) {
    if (quiet_) return;
    std::string text = line;
    if (mask_) {
      text = std::regex_replace(text, std::regex("\\$[0-9A-F]{8}"), "$ADDR");
      text = std::regex_replace(text, std::regex("\\([0-9A-F]{8}\\)"), "(ADDR)");
      text = std::regex_replace(text, std::regex("[A-Za-z]:\\\\[^ ()]*\\\\"), "");
    }
    printf("%s\n", text.c_str());
    fflush(stdout);
  }
  bool Command(const std::string &verb, std::istringstream &args, const std::string &line);
  bool WaitEvent();
  void Load(std::istringstream &args);
  void Break(const std::string &where, bool set);
  bool ProcedureLine(const std::string &name, uint32_t *addr, std::string *place);
  void Print(const std::string &expr);
  void Fields(const std::string &expr);
  void Set(const std::string &expr, const std::string &value);
  void Locals();
  void Registers();
  void Watch(const std::string &expr, bool set);
  void Modules();
  void Run(int32_t action);
  bool Out();

  Engine &e_;
  bool mask_;
  int timeout_;
  int queue_[2] = {-1, -1};
  bool pending_ = false;  // an event waits for the host's answer
  Short procName_;
  std::chrono::steady_clock::time_point mark_ = std::chrono::steady_clock::now();
  bool quiet_ = false;
};

int Host::Run(std::istream &script) {
  std::string line;
  while (std::getline(script, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line = line.substr(0, hash);
    std::istringstream args(line);
    std::string verb;
    if (!(args >> verb)) continue;
    Out("> " + line.substr(line.find_first_not_of(" \t")));
    if (!Command(verb, args, line)) return 1;
  }
  e_.DEBUGUNLOAD();
  return 0;
}

bool Host::Command(const std::string &verb, std::istringstream &args, const std::string &line) {
  std::string a, b;
  if (verb == "load") {
    mark_ = std::chrono::steady_clock::now();
    Load(args);
  } else if (verb == "time") {
    auto now = std::chrono::steady_clock::now();
    Out("time " + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now - mark_).count()) + " ms");
    mark_ = now;
  } else if (verb == "repeat") {
    int n = 0;
    args >> n;
    std::string rest, sub;
    std::getline(args, rest);
    std::istringstream first(rest);
    first >> sub;
    for (int i = 0; i < n; ++i) {
      std::istringstream again(rest);
      again >> sub;
      quiet_ = i + 1 < n;
      bool ok = Command(sub, again, rest);
      quiet_ = false;
      if (!ok) return false;
    }
  } else if (verb == "unload") {
    e_.DEBUGUNLOAD();
    pending_ = false;
    procName_ = Short();
    Out("unloaded");
  } else if (verb == "start") {
    int kind = 0;
    args >> kind;
    e_.SETSTARTBREAKPOINT(static_cast<uint8_t>(kind));
  } else if (verb == "break" || verb == "unbreak") {
    args >> a;
    Break(a, verb == "break");
  } else if (verb == "go") {
    Run(TVDBG_GO);
    return WaitEvent();
  } else if (verb == "step") {
    Run(TVDBG_STEP_OVER);
    return WaitEvent();
  } else if (verb == "stepinto") {
    Run(TVDBG_STEP_INTO);
    return WaitEvent();
  } else if (verb == "run") {
    Run(TVDBG_GO);
  } else if (verb == "sleep") {
    int ms = 0;
    args >> ms;
    usleep(static_cast<useconds_t>(ms) * 1000);
  } else if (verb == "line") {
    TvDbgBuffer r{};
    Short module;
    uint16_t line = 0;
    SourceModuleRecord *rec = nullptr;
    if (e_.GETREGISTERSET(&r)) e_.SEARCHLINENUM(&rec, &line, module.s, 1, r.EIP);
    Out("at " + FilePart(module.str()) + "(" + std::to_string(line) + ")");
  } else if (verb == "out") {
    if (!Out()) return true;
    Run(TVDBG_GO);
    return WaitEvent();
  } else if (verb == "stop") {
    Run(TVDBG_STOP);
    return WaitEvent();
  } else if (verb == "continue" || verb == "answer") {
    int answer = 2;
    args >> answer;
    fflush(stdout);
    pending_ = false;
    e_.SETNEXTACTION(static_cast<uint8_t>(answer));
    if (verb == "continue") return WaitEvent();
  } else if (verb == "wait") {
    return WaitEvent();
  } else if (verb == "print") {
    args >> a;
    Print(a);
  } else if (verb == "fields") {
    args >> a;
    Fields(a);
  } else if (verb == "set") {
    args >> a;
    std::getline(args, b);
    Set(a, b);
  } else if (verb == "locals") {
    Locals();
  } else if (verb == "registers") {
    Registers();
  } else if (verb == "watch" || verb == "unwatch") {
    args >> a;
    Watch(a, verb == "watch");
  } else if (verb == "exceptions") {
    args >> a >> b;
    e_.DBGSETEXCEPTIONS(static_cast<uint32_t>(strtoul(b.c_str(), nullptr, 16)),
                        static_cast<uint32_t>(strtoul(a.c_str(), nullptr, 16)));
  } else if (verb == "where") {
    DebugReturnRecord r;
    e_.GETDEBUGRETURN(&r);
    Out("at " + FilePart(Str(r.Module)) + "(" + std::to_string(r.Line) + ") event " + std::to_string(r.EventCode) +
        " exception " + std::to_string(r.ExceptionNum) + " message '" + Str(r.Message) + "'");
  } else if (verb == "modules") {
    Modules();
  } else if (verb == "name") {
    args >> a;
    Short text, expr(Upper(a)), result;
    uint32_t addr = 0, type = 0;
    uint8_t flag = 0;
    if (e_.GETVALUEFROMEXPR(0, &flag, &type, &addr, text.s, expr.s)) {
      e_.GETNAMEFROMADDR(result.s, static_cast<int32_t>(addr), 1, addr);
      Out(a + " names " + result.str());
    } else {
      Out(a + ": " + text.str());
    }
  } else if (verb == "code") {
    args >> a;
    Short text, expr(Upper(a)), result;
    uint32_t addr = 0, type = 0, target = 0;
    uint8_t flag = 0;
    if (e_.GETVALUEFROMEXPR(0, &flag, &type, &addr, text.s, expr.s) && e_.GETDUMP(4, &target, addr)) {
      e_.GETNAMEFROMADDR(result.s, 0, 0, target);
      Out(a + " holds " + (result.str().empty() ? "no named code" : result.str()));
    } else {
      Out(a + ": " + text.str());
    }
  } else if (verb == "instructions") {
    args >> a;
    g_instructionSteps = a == "on";
  } else if (verb == "options") {
    unsigned options = 0;
    args >> options;
    e_.SETOPTIONS(options);
  } else if (verb == "exitcode") {
    Out("exit code " + std::to_string(e_.GETPROCTERMRESULT()));
  } else if (verb == "quit") {
    e_.DEBUGUNLOAD();
    Out("bye");
    exit(0);
  } else {
    Out("unknown command: " + line);
    return false;
  }
  return true;
}

void Host::Load(std::istringstream &args) {
  std::string program, word, rest;
  args >> program;
  while (args >> word) rest += (rest.empty() ? "" : " ") + word;
  Short exe(program), arguments(rest);
  pending_ = false;
  procName_ = Short();
  if (e_.DEBUGLOAD(0, 0, 0, static_cast<uint32_t>(queue_[1]), &StepCallback, arguments.s, exe.s)) {
    Out("loaded " + program);
  } else {
    DebugReturnRecord r;
    e_.GETDEBUGRETURN(&r);
    Out("load failed: " + Str(r.Message));
  }
}

// Step out: the procedure's frame (EBP) holds the return address above
// the saved EBP; a breakpoint of the host's own kind (removed when hit)
// goes there.
bool Host::Out() {
  TvDbgBuffer r{};
  uint32_t ret = 0;
  uint8_t kind = 0;
  if (!e_.GETREGISTERSET(&r) || !e_.GETDUMP(4, &ret, r.EBP + 4)) ret = 0;
  // A temporary breakpoint of an earlier step may stand there; it would
  // be removed without a report.
  if (ret) e_.UNSETBREAKPOINT(&kind, ret);
  if (!ret || !e_.SETBREAKPOINT(2, ret)) {
    Out("cannot step out here");
    return false;
  }
  return true;
}

void Host::Run(int32_t action) {
  fflush(stdout);
  pending_ = false;
  e_.MAINLOOP(action);
}

bool Host::WaitEvent() {
  pollfd p{queue_[0], POLLIN, 0};
  if (poll(&p, 1, timeout_ * 1000) != 1) {
    Out("no event (timeout)");
    e_.DEBUGUNLOAD();
    return false;
  }
  TvDbgPostedMessage m;
  if (read(queue_[0], &m, sizeof m) != sizeof m || m.Msg != TVDBG_WM_EVENT) {
    Out("bad message in the queue");
    return false;
  }
  DebugReturnRecord r;
  e_.GETDEBUGRETURN(&r);
  pending_ = true;
  Out("event " + std::to_string(r.EventCode) + ": " + Str(reinterpret_cast<const uint8_t *>(m.Mp1)));
  return true;
}

// A procedure's first line: its public's address, then the lowest line
// record inside its code (the entry lies before the prologue).
bool Host::ProcedureLine(const std::string &name, uint32_t *addr, std::string *place) {
  Short unit, proc(name);
  uint32_t entry = 0;
  e_.GETADRESSFROMNAME(&entry, proc.s, unit.s);
  if (!entry) return false;
  for (SourceModuleRecord *m = e_.GETMODULEINFO(); m; m = m->Next)
    for (SymbolRecord *p = m->Procs; p; p = p->Next) {
      if (static_cast<uint32_t>(p->Address) != entry) continue;
      const LineNumberRecord *best = nullptr;
      for (LineNumberRecord *l = m->Lines; l; l = l->Next)
        if (l->Address >= entry && l->Address - entry < p->Length && (!best || l->Address < best->Address)) best = l;
      if (!best) return false;
      *addr = best->Address;
      *place = Str(m->Name) + "(" + std::to_string(best->Line) + ")";
      return true;
    }
  return false;
}

void Host::Break(const std::string &where, bool set) {
  uint32_t addr = 0;
  std::string place = where;
  size_t colon = where.rfind(':');
  bool found;
  if (colon != std::string::npos && colon + 1 < where.size() && isdigit(static_cast<unsigned char>(where[colon + 1]))) {
    Short file(where.substr(0, colon));
    uint16_t line = static_cast<uint16_t>(atoi(where.c_str() + colon + 1));
    place = where.substr(0, colon) + "(" + std::to_string(line) + ")";
    found = set ? e_.SETBREAKPOINTLINE(&addr, 0, line, file.s) : e_.GETADRESSFROMLINE(&addr, line, file.s);
    if (set) {
      Out(found ? "breakpoint at " + place : "no breakpoint at " + place);
      return;
    }
  } else {
    found = ProcedureLine(Upper(where), &addr, &place);
    if (set) {
      found = found && e_.SETBREAKPOINT(0, addr);
      Out(found ? "breakpoint at " + where + " " + place : "no breakpoint at " + where);
      return;
    }
  }
  uint8_t kind = 0;
  found = found && e_.UNSETBREAKPOINT(&kind, addr);
  Out(found ? "removed the breakpoint at " + place : "no breakpoint to remove at " + place);
}

void Host::Print(const std::string &expr) {
  Short text, e(Upper(expr));
  uint32_t addr = 0, type = 0;
  uint8_t flag = 0;
  if (e_.GETVALUEFROMEXPR(0, &flag, &type, &addr, text.s, e.s))
    Out(expr + " = " + text.str());
  else
    Out(expr + ": " + text.str());
}

void Host::Fields(const std::string &expr) {
  Short e(expr);
  uint32_t addr = 0;
  uint8_t flag = 0;
  TypeInfoNode *list = e_.GETTYPEINFOFROMEXPR(&flag, &addr, e.s);
  if (!list) {
    Out(expr + ": no value");
    return;
  }
  char kind[8];
  for (TypeInfoNode *n = list; n; n = n->Next) {
    snprintf(kind, sizeof kind, "%02X", n->Kind);
    Out("  " + (Str(n->Name).empty() ? std::string("(value)") : Str(n->Name)) + " = " + Str(n->Text) + " [" + kind +
        "]");
  }
  e_.FREETYPELIST();
}

void Host::Set(const std::string &expr, const std::string &value) {
  Short text, e(Upper(expr)), v(value);
  uint32_t addr = 0, type = 0;
  uint8_t flag = 0;
  if (!e_.GETVALUEFROMEXPR(0, &flag, &type, &addr, text.s, e.s)) {
    Out(expr + ": " + text.str());
    return;
  }
  // A string is written with its length only: the variable may be
  // shorter than 256 bytes (STRING[20]).
  size_t first = value.find_first_not_of(' '), last = value.find_last_not_of(' ');
  std::string trimmed = first == std::string::npos ? "" : value.substr(first, last - first + 1);
  uint32_t size = PrimitiveSize(type);
  if (type == 0x8B || type == 0x8C) size = static_cast<uint32_t>(trimmed.size() > 2 ? trimmed.size() - 1 : 1);
  bool ok = type < 0x100 && e_.SETVALUEFROMEXPR(static_cast<uint8_t>(type), size, addr, v.s);
  Out(ok ? expr + " set" : "cannot set " + expr);
}

void Host::Locals() {
  LocalNameNode *list = e_.GETLOCALVARS(procName_.s);
  if (!list) {
    Out("locals of " + procName_.str() + ": unchanged");
    return;
  }
  Out("locals of " + procName_.str() + ":");
  for (LocalNameNode *n = list; n; n = n->Next) Print(Str(n->Name));
  e_.FREELOCALVARS(list);
}

void Host::Registers() {
  TvDbgBuffer r{};
  if (!e_.GETREGISTERSET(&r)) {
    Out("no registers");
    return;
  }
  char text[200];
  snprintf(text, sizeof text, "EAX=$%08X EBX=$%08X ECX=$%08X EDX=$%08X ESI=$%08X EDI=$%08X", r.EAX, r.EBX, r.ECX,
           r.EDX, r.ESI, r.EDI);
  Out(text);
  snprintf(text, sizeof text, "EBP=$%08X ESP=$%08X EIP=$%08X EFLAGS=$%08X", r.EBP, r.ESP, r.EIP, r.EFlags);
  Out(text);
}

void Host::Watch(const std::string &expr, bool set) {
  Short text, e(Upper(expr));
  uint32_t addr = 0, type = 0;
  uint8_t flag = 0;
  if (!e_.GETVALUEFROMEXPR(0, &flag, &type, &addr, text.s, e.s)) {
    Out(expr + ": " + text.str());
    return;
  }
  uint32_t size = PrimitiveSize(type) >= 4 ? 4 : PrimitiveSize(type);
  bool ok = set ? e_.SETWATCHPOINT(size, DBG_W_Write, addr) : e_.CLEARWATCHPOINT(size, DBG_W_Write, addr);
  Out(std::string(ok ? "" : "no ") + (set ? "watchpoint on " : "watchpoint removed from ") + expr);
}

void Host::Modules() {
  for (LoadedModuleRecord *m = e_.GETMODULESLOADED(); m; m = m->Next) {
    int objects = 0;
    for (ModuleObjectRecord *o = m->Objects; o; o = o->Next) ++objects;
    Out("module " + FilePart(Str(m->Name)) + ", " + std::to_string(objects) + " objects");
  }
  for (SourceModuleRecord *s = e_.GETMODULEINFO(); s; s = s->Next) {
    int lines = 0;
    for (LineNumberRecord *l = s->Lines; l; l = l->Next) ++lines;
    Out("source " + Str(s->Name) + ", " + std::to_string(lines) + " lines");
  }
}

}  // namespace

int main(int argc, char **argv) {
  std::string engine = DefaultEnginePath(), scriptPath;
  bool mask = false;
  int timeout = 30;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--engine" && i + 1 < argc) engine = argv[++i];
    else if (a == "--mask") mask = true;
    else if (a == "--timeout" && i + 1 < argc) timeout = atoi(argv[++i]);
    else if (a[0] == '-' && a.size() > 1) {
      fprintf(stderr, "usage: dbghost [--engine LIB] [--mask] [--timeout SECONDS] [SCRIPT]\n");
      return 2;
    } else {
      scriptPath = a;
    }
  }
  Engine e;
  if (!LoadEngine(engine, &e)) return 2;
  Host host(e, mask, timeout);
  if (scriptPath.empty()) return host.Run(std::cin);
  std::ifstream script(scriptPath);
  if (!script) {
    fprintf(stderr, "dbghost: cannot read %s\n", scriptPath.c_str());
    return 2;
  }
  return host.Run(script);
}
