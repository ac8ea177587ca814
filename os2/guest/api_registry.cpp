// The registry of service entries that service files fill at static
// initialisation and the loader reads when it resolves imports.  The first
// lookup seals it: each module's entries are sorted by ordinal and by name
// (so a lookup is a binary search however many entries the window manager
// grows to), and an ordinal or name claimed twice is found there.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/exit_codes.h"

namespace os2 {
namespace {

struct ModuleIndex {
  std::string name;                       // upper case
  std::vector<const ApiExport *> byOrdinal;
  std::vector<const ApiExport *> byName;
};

struct Registry {
  std::vector<ApiExport> entries;  // in registration order
  std::vector<ModuleIndex> modules;
  bool sealed = false;
  std::mutex lock;
};

Registry &TheRegistry() {
  static Registry *registry = new Registry;
  return *registry;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char &c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Two tables that claim one ordinal or name: the loader would take one and
// the other entry could never be reached, so os2run refuses to go on (this
// happens at the first import, before any program code runs).
[[noreturn]] void RefuseDuplicate(const ApiExport &a, const ApiExport &b, bool sameOrdinal) {
  if (sameOrdinal)
    fprintf(stderr, "os2run: %s ordinal %u is registered twice (%s and %s)\n", a.module, a.ordinal, a.name,
            b.name);
  else
    fprintf(stderr, "os2run: %s entry %s is registered twice (ordinals %u and %u)\n", a.module, a.name,
            a.ordinal, b.ordinal);
  _exit(kExitInternalError);
}

void Seal(Registry &r) {
  r.modules.clear();
  for (const ApiExport &e : r.entries) {
    std::string name = Upper(e.module);
    auto it = std::find_if(r.modules.begin(), r.modules.end(), [&](const ModuleIndex &m) { return m.name == name; });
    if (it == r.modules.end()) it = r.modules.insert(r.modules.end(), ModuleIndex{name, {}, {}});
    it->byOrdinal.push_back(&e);
    it->byName.push_back(&e);
  }
  for (ModuleIndex &m : r.modules) {
    auto byOrdinal = [](const ApiExport *a, const ApiExport *b) { return a->ordinal < b->ordinal; };
    auto byName = [](const ApiExport *a, const ApiExport *b) { return std::string_view(a->name) < b->name; };
    std::stable_sort(m.byOrdinal.begin(), m.byOrdinal.end(), byOrdinal);
    std::stable_sort(m.byName.begin(), m.byName.end(), byName);
    for (size_t i = 1; i < m.byOrdinal.size(); ++i)
      if (m.byOrdinal[i]->ordinal != 0 && m.byOrdinal[i]->ordinal == m.byOrdinal[i - 1]->ordinal)
        RefuseDuplicate(*m.byOrdinal[i - 1], *m.byOrdinal[i], true);
    for (size_t i = 1; i < m.byName.size(); ++i)
      if (std::string_view(m.byName[i]->name) == m.byName[i - 1]->name)
        RefuseDuplicate(*m.byName[i - 1], *m.byName[i], false);
  }
  r.sealed = true;
}

// The index of a module, sealing the registry first; nullptr when no file
// registered the module.
const ModuleIndex *Module(std::string_view module) {
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  if (!r.sealed) Seal(r);
  std::string name = Upper(module);
  for (const ModuleIndex &m : r.modules)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace

void RegisterExports(const char *module, const ApiEntry *entries, size_t count) {
  Registry &r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  for (size_t i = 0; i < count; ++i) r.entries.push_back({module, entries[i].ordinal, entries[i].name, entries[i].entry});
  r.sealed = false;
}

const ApiExport *FindExport(std::string_view module, uint16_t ordinal) {
  const ModuleIndex *m = Module(module);
  if (!m) return nullptr;
  auto it = std::lower_bound(m->byOrdinal.begin(), m->byOrdinal.end(), ordinal,
                             [](const ApiExport *e, uint16_t o) { return e->ordinal < o; });
  return it != m->byOrdinal.end() && (*it)->ordinal == ordinal ? *it : nullptr;
}

const ApiExport *FindExportByName(std::string_view module, std::string_view name) {
  const ModuleIndex *m = Module(module);
  if (!m) return nullptr;
  auto it = std::lower_bound(m->byName.begin(), m->byName.end(), name,
                             [](const ApiExport *e, std::string_view n) { return std::string_view(e->name) < n; });
  return it != m->byName.end() && (*it)->name == name ? *it : nullptr;
}

bool IsBuiltinModule(std::string_view module) { return Module(module) != nullptr; }

size_t ExportCount() { return TheRegistry().entries.size(); }
const ApiExport &ExportAt(size_t index) { return TheRegistry().entries[index]; }

}  // namespace os2
