// WinRegisterClass and WinQueryClassInfo.
#include "pm/classes.h"

#include <vector>

#include "guest/api.h"
#include "pm/defproc.h"
#include "pm/pm_state.h"
#include "pm/windows.h"

namespace os2::pm {
namespace {

// Fills the table of window classes. Class files announce their predefined classes through static
// registrars, which only collect records in this list; the first EnsurePredefinedClasses call
// turns them into entries of the state's class map, where WinRegisterClass adds the programs' own.
// The list is created on first use, so the registrars work in whatever order the files are
// initialised.
std::vector<PredefinedClass> &Announced() {
  static auto *v = new std::vector<PredefinedClass>;
  return *v;
}
bool gReady = false;

// A leading "#" is kept for predefined classes, so a program cannot register over one of them.
bool ValidName(const std::string &name) { return !name.empty() && name[0] != '#'; }

}  // namespace

PredefinedClassRegistrar::PredefinedClassRegistrar(const PredefinedClass &c) { Announced().push_back(c); }

void EnsurePredefinedClasses() {
  if (gReady) return;
  // Set before the work, so a nested call returns at once instead of building the classes twice.
  gReady = true;
  State &s = S();
  for (const PredefinedClass &c : Announced()) {
    auto cls = std::make_unique<Class>();
    // Only the low 16 bits form the name: a WC_ value of 0xFFFF0003 becomes "#3".
    cls->name = "#" + std::to_string(c.wc & 0xFFFF);
    cls->proc = PublicAddress(c.proc);
    cls->style = c.style;
    cls->cbWords = c.cbWords;
    cls->wc = c.wc;
    s.classes[cls->name] = std::move(cls);
  }
  // The roots answer with the default processing.
  uint32_t def = PublicAddress(reinterpret_cast<HostProc>(&WinDefWindowProc));
  Find(s.desktop)->proc = def;
  Find(s.object)->proc = def;
}

const Class *SystemClass(const char *name, HostProc proc) {
  EnsurePredefinedClasses();
  auto &slot = S().classes[name];
  // Only the first call fills the entry; later calls with the same name ignore `proc`.
  if (!slot) {
    slot = std::make_unique<Class>();
    slot->name = name;
    slot->proc = PublicAddress(proc);
  }
  return slot.get();
}

OS2API uint32_t WinRegisterClass(uint32_t hab, uint32_t pszName, uint32_t proc, uint32_t style, uint32_t cb) {
  PmLock lock;
  EnsurePredefinedClasses();
  std::string name;
  if (!GuestString(pszName, name, 255)) {
    SetError(PMERR_INVALID_STRING_PARM);
    return 0;
  }
  if (!ValidName(name)) {
    SetError(PMERR_INVALID_ATOM_NAME);
    return 0;
  }
  if (cb > 0x10000) {
    SetError(PMERR_INVALID_PARAMETERS);
    return 0;
  }
  // Registering again replaces the parameters; windows that exist keep
  // their words.
  auto &slot = S().classes[name];
  if (!slot) slot = std::make_unique<Class>();
  slot->name = name;
  slot->proc = proc;
  slot->style = style;
  slot->cbWords = cb;
  // Zero marks a program's class, for which WinQueryClassInfo adds no predefined words.
  slot->wc = 0;
  return 1;
}

OS2API uint32_t WinQueryClassInfo(uint32_t hab, uint32_t pszName, CLASSINFO *info) {
  PmLock lock;
  EnsurePredefinedClasses();
  bool bad = false;
  const Class *c = FindClass(pszName, &bad);
  if (!c) {
    SetError(bad ? PMERR_INVALID_STRING_PARM : PMERR_INVALID_PARAMETERS);
    return 0;
  }
  CLASSINFO ci{c->style, c->proc, c->cbWords + (c->wc ? PredefinedWords(c->wc) : 0)};
  return GuestWrite(uint32_t(uintptr_t(info)), ci) ? 1 : 0;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(926, WinRegisterClass),
    OS2_ENTRY(925, WinQueryClassInfo),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
