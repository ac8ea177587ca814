/*
 * Parses an LX program's trailing debug block, converts it into linked lists of modules, publics,
 * procedures and lines, and answers address, line and name queries by walking those lists.
 * ReadProgramFile must run first, as it leaves the checked block and its decoded contents in
 * DebugInfo. FillSymbolList then adds the load addresses of the program's objects and drops the
 * block. The lookups depend on info.modules alone, so before that step they find no source module.
 * FreeSourceModules releases the lists together with the decoded types that point into them.
 */
#include "debug_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "record_lists.h"
#include "shortstr.h"

namespace tvdbg {

using tv::debug::DirectoryEntry;
using tv::debug::Nb04Module;

// Matches by record pointer, not by name. Null means that no types subsection was read for the
// module.
const ModuleTypes *DebugInfo::TypesOf(const SourceModuleRecord *m) const {
  for (const ModuleTypes &t : types)
    if (t.module == m) return &t;
  return nullptr;
}

// ---- reading the program file ----

namespace {

// Little-endian read. The top byte is widened to unsigned before the shift so that a value of 0x80
// or more does not shift into the sign bit of an int.
uint32_t U32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

bool ReadWholeFile(const std::string &path, std::vector<uint8_t> *out) {
  FILE *f = fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buffer[65536];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) out->insert(out->end(), buffer, buffer + n);
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart, so a
  // partly read file is reported as a failure.
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

}  // namespace

bool LoadDebugInfo(const std::string &hostPath, DebugInfo &info) {
  std::vector<uint8_t> file;
  return ReadWholeFile(hostPath, &file) && ReadProgramFile(file, info);
}

// Clears the earlier block first, so a false return leaves hasBlock false and the contents empty.
// The source-module lists are not touched here.
bool ReadProgramFile(const std::vector<uint8_t> &file, DebugInfo &info) {
  info.hasBlock = false;
  info.block.clear();
  info.contents = {};
  size_t size = file.size();
  if (size < 0x40 || file[0] != 'M' || file[1] != 'Z') return false;
  // The system's own executables place the LX header at 16 times the
  // byte at offset 0x0E.
  size_t lx = size_t(file[0x0E]) * 16;
  // The 0x20 bytes cover the last header field read below, at 0x1C to 0x1F. A byte of 8 at 0x0E
  // puts the header at 0x80.
  if (lx + 0x20 > size || file[lx] != 'L' || file[lx + 1] != 'X') return false;
  info.moduleFlags = U32(&file[lx + 0x10]);
  info.entryObject = U32(&file[lx + 0x18]);
  info.entryOffset = U32(&file[lx + 0x1C]);
  // The last eight bytes hold a signature starting with "NB" and, four bytes in, the distance from
  // the end of the file back to the start of the block.
  const uint8_t *trailer = &file[size - 8];
  if (trailer[0] != 'N' || trailer[1] != 'B') return true;  // no debug information
  uint32_t distance = U32(trailer + 4);
  // The lower limit of 0x14 keeps the four-byte read at block offset 0x10 inside the block.
  if (distance >= size || distance < 0x14) return false;
  std::vector<uint8_t> block(file.end() - distance, file.end());
  if (block[0] != 'N' || block[1] != 'B' || U32(block.data() + 0x10) >= distance) return false;
  // Every offset, size, count and name length checked before use.
  try {
    info.contents = tv::debug::ReadNb04Block(block.data(), block.size());
  } catch (const std::exception &) {
    return false;
  }
  // Stored after the reader has accepted the block, so hasBlock implies that block and contents
  // belong together.
  info.block = std::move(block);
  info.hasBlock = true;
  return true;
}

// ---- building the lists ----

namespace {

// Accepts a null module and then finds nothing.
const ModuleObjectRecord *FindObject(const LoadedModuleRecord *m, uint32_t number) {
  for (const ModuleObjectRecord *o = m ? m->Objects : nullptr; o; o = o->Next)
    if (o->Number == number) return o;
  return nullptr;
}

// Appends one module record per decoded module and hangs its subsections on it. A missing program
// or object is reported and base 0 used, so building goes on with unrelocated addresses. It keeps
// references to the name and the callback, so it must not outlive the call that creates it.
class Builder {
 public:
  Builder(DebugInfo &info, LoadedModuleRecord *program, const std::string &exeName,
          const std::function<void(const std::string &)> &report)
      : info_(info), program_(program), exeName_(exeName), report_(report), modules_(&info.modules) {}

  void Run() {
    for (const Nb04Module &m : info_.contents.modules) Module(m);
  }

 private:
  void Module(const Nb04Module &m) {
    auto *r = NewRecord<SourceModuleRecord>();
    r->ModuleIndex = m.index;
    uint32_t base = 0;
    if (!program_) {
      report_("module " + exeName_ + " not found");
    } else {
      // The loaded module points at the first source record; later ones are reached through Next.
      if (!program_->FirstSource) program_->FirstSource = r;
      r->Loaded = program_;
      if (const ModuleObjectRecord *o = FindObject(program_, m.object)) {
        r->Object = o->Number;
        base = o->Address;
      } else {
        report_("Object " + std::to_string(m.object) + "in module " + exeName_ + " not found (FillSymbolList)");
      }
    }
    // Must be set before the subsections are built, because procedures and lines add their offsets
    // to it. An object loaded at 0x10000 with code offset 0x200 gives 0x10200.
    r->CodeStart = base + m.codeOffset;
    r->CodeSize = m.codeSize;
    ToShort(r->Name, m.name);
    modules_.Add(r);
    for (const DirectoryEntry &e : info_.contents.directory)
      if (e.module == m.index) Subsection(e, m, r);
  }

  void Subsection(const DirectoryEntry &e, const Nb04Module &m, SourceModuleRecord *r) {
    switch (e.kind) {
      case tv::debug::kSstPublics:
        r->PublicsOffset = e.offset, r->PublicsSize = e.size;
        return Publics(m, r);
      case tv::debug::kSstTypes:
        r->TypesOffset = e.offset, r->TypesSize = e.size;
        return Types(e, m, r);
      case tv::debug::kSstSymbols:
        r->SymbolsOffset = e.offset, r->SymbolsSize = e.size;
        return Symbols(m, r);
      case tv::debug::kSstLines:
        r->LinesOffset = e.offset, r->LinesSize = e.size;
        return Lines(m, r);
      default:
        return;
    }
  }

  // Each public names its own object, so the base is looked up per symbol rather than taken from
  // the module's CodeStart.
  void Publics(const Nb04Module &m, SourceModuleRecord *r) {
    Tail<PublicSymbolRecord> tail(&r->Publics);
    for (const tv::debug::PublicSymbol &p : m.publics) {
      uint32_t base = 0;
      if (!program_) {
        report_("module " + exeName_ + " not found (PUBLICS)");
      } else if (const ModuleObjectRecord *o = FindObject(program_, p.object)) {
        base = o->Address;
      } else {
        report_("Object " + std::to_string(p.object) + " in module " + exeName_ + " not found (PUBLICS)");
      }
      auto *s = NewRecord<PublicSymbolRecord>();
      s->Name = NewShort(p.name);
      s->Object = p.object;
      s->TypeIndex = p.typeIndex;
      s->TypeOffset = -1;
      s->Address = base + p.offset;
      tail.Add(s);
    }
  }

  void Types(const DirectoryEntry &e, const Nb04Module &m, SourceModuleRecord *r) {
    // An empty subsection still allocates one byte, since malloc(0) may return null. The copy is
    // needed because the block is dropped after building.
    r->Types = static_cast<uint8_t *>(malloc(e.size ? e.size : 1));
    memcpy(r->Types, info_.block.data() + e.offset, e.size);
    ModuleTypes t;
    t.module = r;
    t.types = m.types;
    // Each raw record is a two-byte length followed by that many bytes: a length of 6 at offset 0
    // puts the next record at 8. The walk ends at the end of the data or once each decoded type
    // has an offset, which keeps offsets[k] in step with types[k].
    for (uint32_t at = 0; at + 2 <= e.size && t.offsets.size() < t.types.size();) {
      t.offsets.push_back(at);
      at += 2 + (r->Types[at] | r->Types[at + 1] << 8);
    }
    info_.types.push_back(std::move(t));
  }

  void Symbols(const Nb04Module &m, SourceModuleRecord *r) {
    Tail<SymbolRecord> procs(&r->Procs);
    for (const tv::debug::ProcSymbol &p : m.procs) {
      auto *s = NewRecord<SymbolRecord>();
      s->Name = NewShort(p.name);
      s->TypeOffset = -1;
      // Procedure offsets are relative to the module's code. The address is stored signed, so
      // ProcAt has to convert its argument in the same way.
      s->Address = static_cast<int32_t>(r->CodeStart + p.offset);
      s->Length = p.size;
      Tail<SymbolRecord> locals(&s->Locals);
      for (const tv::debug::LocalSymbol &l : p.locals) {
        auto *v = NewRecord<SymbolRecord>();
        v->Name = NewShort(l.name);
        v->TypeIndex = l.typeIndex;
        v->TypeOffset = -1;
        v->Kind = l.kind;
        // For a local, Address holds the frame offset, not a code address.
        v->Address = l.frameOffset;
        locals.Add(v);
      }
      procs.Add(s);
    }
  }

  void Lines(const Nb04Module &m, SourceModuleRecord *r) {
    Tail<LineNumberRecord> tail(&r->Lines);
    for (const tv::debug::LineNumber &l : m.lines) {
      auto *n = NewRecord<LineNumberRecord>();
      n->Line = l.line;
      n->Address = r->CodeStart + l.address;
      tail.Add(n);
    }
  }

  DebugInfo &info_;
  LoadedModuleRecord *program_;
  const std::string &exeName_;
  const std::function<void(const std::string &)> &report_;
  Tail<SourceModuleRecord> modules_;
};

// Recurses because a procedure's locals are a list of the same record type, each owning its name.
void FreeSymbols(SymbolRecord *s) {
  FreeRecords(s, [](SymbolRecord *r) {
    FreeSymbols(r->Locals);
    free(r->Name);
  });
}

}  // namespace

// The old lists are freed first. The block serves for one build: calling again without reading the
// file anew frees the lists and merely reports that there is no data.
void FillSymbolList(DebugInfo &info, LoadedModuleRecord *program, const std::string &exeName,
                    const std::function<void(const std::string &)> &report) {
  FreeSourceModules(info);
  if (!info.hasBlock) {
    report("No debug data present");
    return;
  }
  Builder(info, program, exeName, report).Run();
  info.hasBlock = false;
  info.block.clear();
  info.block.shrink_to_fit();
  info.contents = {};
}

void FreeSourceModules(DebugInfo &info) {
  FreeRecords(info.modules, [](SourceModuleRecord *m) {
    FreeRecords(m->Lines);
    FreeRecords(m->Publics, [](PublicSymbolRecord *p) { free(p->Name); });
    FreeSymbols(m->Procs);
    free(m->Types);
  });
  info.modules = nullptr;
  // These entries hold pointers to the module records just freed, so they must go with them.
  info.types.clear();
}

// ---- lookups ----

namespace {

// Step 2 of the search in one module: true when a line was found.
bool LineOf(const SourceModuleRecord *m, uint32_t addr, bool nearest, bool anyDistance, uint16_t *line) {
  const LineNumberRecord *candidate = nullptr;
  uint32_t best = 0;
  for (const LineNumberRecord *l = m->Lines; l; l = l->Next) {
    // An exact match ends the search at once, even if a nearest candidate was already found.
    if (l->Address == addr) {
      *line = static_cast<uint16_t>(l->Line);
      return true;
    }
    // A candidate must start below addr and its successor in the list above it, so the last record
    // never qualifies. With lines at 0x100 and 0x108, address 0x105 picks 0x100, while 0x120 picks
    // none.
    if (!nearest || l->Address >= addr || !l->Next || l->Next->Address <= addr) continue;
    uint32_t distance = addr - l->Address;
    // With anyDistance the last qualifying record in list order is kept; without it the closest
    // one under 64 KB is.
    if (anyDistance || (distance < 0x10000 && (!candidate || distance < best))) {
      candidate = l;
      best = distance;
    }
  }
  if (!candidate) return false;
  *line = static_cast<uint16_t>(candidate->Line);
  return true;
}

// Step 3: the loaded module whose object holds the address.
void LoadedModuleOf(const LoadedModuleRecord *loaded, uint32_t addr, std::string *module) {
  // The end is inclusive, so an address exactly Size past the base still matches. Without a match,
  // *module keeps what the caller put there.
  for (const LoadedModuleRecord *l = loaded; l; l = l->Next)
    for (const ModuleObjectRecord *o = l->Objects; o; o = o->Next)
      if (addr >= o->Address && addr - o->Address <= o->Size) {
        *module = FromShort(l->Name);
        return;
      }
}

}  // namespace

void SearchLine(const DebugInfo &info, const LoadedModuleRecord *loaded, uint32_t addr, bool nearest,
                std::string *module, uint16_t *line, SourceModuleRecord **modRec) {
  module->clear();
  *line = 0;
  if (modRec) *modRec = nullptr;
  // A module that holds the address but has no line for it does not end the search. Its name and
  // *modRec stay set unless a later module replaces them, and the loaded module's name, if one is
  // found, then overwrites the name.
  for (SourceModuleRecord *m = info.modules; m; m = m->Next) {
    if (!InModule(m, addr)) continue;
    if (modRec) *modRec = m;
    *module = FromShort(m->Name);
    if (LineOf(m, addr, nearest, false, line)) return;
  }
  LoadedModuleOf(loaded, addr, module);
  *line = 0;
}

void LineInModule(const DebugInfo &info, const LoadedModuleRecord *loaded, uint32_t addr, bool nearest,
                  const SourceModuleRecord *module, std::string *name, uint16_t *line) {
  name->clear();
  *line = 0;
  // A null module is allowed and goes straight to the loaded modules.
  if (module && InModule(module, addr)) {
    *name = FromShort(module->Name);
    if (LineOf(module, addr, nearest, true, line)) return;
  }
  LoadedModuleOf(loaded, addr, name);
  *line = 0;
}

namespace {

// The colon counts as a separator too, so both "C:\SRC\A.PAS" and "C:A.PAS" become "A.PAS".
std::string FilePart(const std::string &path) {
  size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

const LineNumberRecord *FirstLine(const SourceModuleRecord *m, uint16_t line) {
  for (const LineNumberRecord *l = m->Lines; l; l = l->Next)
    if (l->Line == line) return l;
  return nullptr;
}

bool FirstLineAt(const SourceModuleRecord *m, uint32_t addr) {
  for (const LineNumberRecord *l = m->Lines; l; l = l->Next)
    if (l->Address == addr) return true;
  return false;
}

}  // namespace

bool AddressOfLine(const DebugInfo &info, const std::string &fileName, uint16_t line, uint32_t *addr) {
  std::string name = FilePart(fileName);
  for (const SourceModuleRecord *m = info.modules; m; m = m->Next) {
    if (FromShort(m->Name) != name) continue;
    if (const LineNumberRecord *l = FirstLine(m, line)) {
      *addr = l->Address;
      return true;
    }
    // The first module with this name decides: without the line there, later modules of the same
    // name are not tried.
    return false;
  }
  return false;
}

// Unlike AddressOfLine, this compares the name as given, path included, and goes on to further
// modules of the same name.
bool LineAvailable(const DebugInfo &info, const std::string &fileName, uint16_t line) {
  for (const SourceModuleRecord *m = info.modules; m; m = m->Next)
    if (FromShort(m->Name) == fileName && FirstLine(m, line)) return true;
  return false;
}

uint32_t AddressOfName(const DebugInfo &info, const std::string &unitName, const std::string &name) {
  // Unit "Main" becomes "MAIN.PAS" and is compared with the stored module name exactly as that is
  // spelled. An empty unit searches all modules, and 0 means not found.
  std::string unit = unitName.empty() ? "" : Upper(unitName + ".PAS");
  std::string wanted = Upper(name);
  for (const SourceModuleRecord *m = info.modules; m; m = m->Next) {
    if (!unit.empty() && FromShort(m->Name) != unit) continue;
    for (const PublicSymbolRecord *p = m->Publics; p; p = p->Next)
      if (Upper(FromShort(p->Name)) == wanted) return p->Address;
  }
  return 0;
}

const SymbolRecord *ProcAt(const DebugInfo &info, uint32_t addr, const SourceModuleRecord **module) {
  for (const SourceModuleRecord *m = info.modules; m; m = m->Next) {
    if (!InModule(m, addr)) continue;
    for (const SymbolRecord *p = m->Procs; p; p = p->Next) {
      // Both sides are read as signed 32-bit values, so addresses from 0x80000000 up still compare
      // correctly; the 64-bit sum keeps start + length from overflowing.
      int64_t start = p->Address, a = static_cast<int32_t>(addr);
      if (start <= a && a < start + int64_t(p->Length)) {
        if (module) *module = m;
        return p;
      }
    }
  }
  return nullptr;
}

bool CodeHasLines(const DebugInfo &info, uint32_t addr) {
  for (const SourceModuleRecord *m = info.modules; m; m = m->Next)
    if (InModule(m, addr) && FirstLineAt(m, addr)) return true;
  // ProcAt sets m whenever it returns a procedure, so m is valid after the check on p.
  const SourceModuleRecord *m = nullptr;
  const SymbolRecord *p = ProcAt(info, addr, &m);
  if (!p) return false;
  uint32_t start = static_cast<uint32_t>(p->Address);
  for (const LineNumberRecord *l = m->Lines; l; l = l->Next)
    if (l->Address >= start && l->Address - start < p->Length) return true;
  return false;
}

std::string NearestProc(const DebugInfo &info, uint32_t addr) {
  const SymbolRecord *p = ProcAt(info, addr);
  return p ? FromShort(p->Name) : std::string();
}

}  // namespace tvdbg
