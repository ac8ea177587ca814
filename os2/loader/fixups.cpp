// Applying fixup records: every source type (byte, selector, 16:16, 16-bit
// offset, 16:32, 32-bit offset, 32-bit self-relative) and every target kind
// (internal, import by ordinal, import by name, entry table), with source
// lists and additive values.  The LX reader has parsed and checked the
// records (objects, modules and ordinals exist, fields lie in their
// object); here they are resolved and stored.
#include "loader/fixups.h"

#include <cstdio>
#include <cstring>

#include "guest/arena.h"
#include "guest/exit_codes.h"
#include "guest/ldt.h"
#include "guest/os2_types.h"

namespace os2 {
namespace {

using namespace tv::lx;

constexpr uint8_t kSrcByte = 0, kSrcSelector = 2, kSrcFar16 = 3, kSrcOffset16 = 5, kSrcFar32 = 6, kSrcOffset32 = 7,
                  kSrcRelative32 = 8;

struct Target {
  uint32_t address = 0;
  bool code = false;       // selectors of code objects and entries are code selectors
  bool flat = true;        // a 32-bit object: a plain selector fixup gets the flat selector
};

struct PageContext {
  LoadedModule &m;
  uint32_t objectIndex;   // 0-based
  uint32_t pageBase;      // load address of the page
  uint32_t page;          // 1-based logical page
  LoadError *error;
};

bool Bad(PageContext &c, const char *what, uint32_t value = 0, int exitCode = kExitBadFormat,
         uint32_t os2Error = kErrorBadExeFormat) {
  char text[200];
  snprintf(text, sizeof text, "fixup record of page %u: %s (0x%X)", c.page, what, value);
  c.error->exitCode = exitCode;
  c.error->os2Error = os2Error;
  c.error->module = c.m.name;
  c.error->message = c.m.lx.moduleName.empty() ? text : c.m.name + ": " + text;
  return false;
}

bool ResolveTarget(PageContext &c, const LxFixupView &f, Target *t) {
  LoadedModule &m = c.m;
  uint8_t kind = f.TargetKind();
  if (kind == kTgtInternal) {
    const LxObject &o = m.lx.objects[f.objectOrModule - 1];
    t->address = m.bases[f.objectOrModule - 1] + f.target;
    t->code = o.flags & kObjExecute;
    t->flat = (o.flags & kObjBig) && !(o.flags & 0x1000);
  } else if (kind == kTgtInternalEntry) {
    t->address = OwnEntryAddress(m, f.objectOrModule);
    if (!t->address) {
      // The reader has checked that the entry exists: a forwarder whose
      // import cannot be found is a missing import, not a bad file.
      auto entry = m.lx.entries.find(f.objectOrModule);
      if (entry != m.lx.entries.end() && entry->second.kind == EntryKind::kForwarder)
        return Bad(c, "target entry forwards to an import that cannot be found", f.objectOrModule,
                   kExitMissingImport, ERROR_PROC_NOT_FOUND);
      return Bad(c, "target entry ordinal is not in the entry table", f.objectOrModule);
    }
    t->code = true;
  } else {
    t->address = ResolveImport(m, f.objectOrModule, kind == kTgtImportName, f.target, c.error);
    if (!t->address) return false;
    t->code = true;
  }
  if (f.hasAdditive) t->address += f.additive;
  return true;
}

bool SelectorOf(PageContext &c, const Target &t, bool forceTile, uint16_t *selector) {
  if (!forceTile && t.flat) {
    *selector = t.code ? FlatCodeSelector() : FlatDataSelector();
    return true;
  }
  if (TileSelector(t.address, t.code, selector)) return true;
  return Bad(c, "16:16 target outside the arena has no selector", t.address);
}

bool Store(PageContext &c, uint8_t type, int16_t offset, const Target &t) {
  const LxObject &o = c.m.lx.objects[c.objectIndex];
  uint32_t objectBase = c.m.bases[c.objectIndex];
  uint32_t objectEnd = objectBase + (o.virtualSize + kPageSize - 1) / kPageSize * kPageSize;
  uint32_t at = c.pageBase + offset;
  int width = static_cast<int>(LxSourceFieldSize(type));
  if (width == 0) return Bad(c, "unknown source type", type);
  if (at < objectBase || at + width > objectEnd || at + width < at) return Bad(c, "field lies outside its object", offset & 0xFFFF);
  uint8_t *p = static_cast<uint8_t *>(ArenaPointer(at));
  uint16_t selector;
  uint32_t value;
  switch (type) {
    case kSrcByte: *p = static_cast<uint8_t>(t.address); return true;
    case kSrcOffset16: value = t.address & 0xFFFF; memcpy(p, &value, 2); return true;
    case kSrcOffset32: memcpy(p, &t.address, 4); return true;
    case kSrcRelative32: value = t.address - (at + 4); memcpy(p, &value, 4); return true;
    case kSrcSelector:
      if (!SelectorOf(c, t, false, &selector)) return false;
      memcpy(p, &selector, 2);
      return true;
    case kSrcFar16:
      if (!SelectorOf(c, t, true, &selector)) return false;
      value = t.address & 0xFFFF;
      memcpy(p, &value, 2);
      memcpy(p + 2, &selector, 2);
      return true;
    default:  // kSrcFar32
      selector = t.code ? FlatCodeSelector() : FlatDataSelector();
      memcpy(p, &t.address, 4);
      memcpy(p + 4, &selector, 2);
      return true;
  }
}

bool ApplyRecord(PageContext &c, const LxFixupView &f) {
  Target target;
  if (!ResolveTarget(c, f, &target)) return false;
  for (int16_t offset : f.sources)
    if (!Store(c, f.SourceKind(), offset, target)) return false;
  return true;
}

// The object (0-based) that owns a 1-based page; the reader has checked
// that every page with records has one.
uint32_t ObjectOfPage(const LxModule &lx, uint32_t page) {
  for (uint32_t i = 0; i < lx.objects.size(); ++i) {
    const LxObject &o = lx.objects[i];
    if (o.pageCount && page >= o.firstPage && page - o.firstPage < o.pageCount) return i;
  }
  return 0;
}

}  // namespace

bool ApplyFixups(LoadedModule &m, LoadError *error) {
  const LxModule &lx = m.lx;
  for (const LxFixupView &f : lx.fixups) {
    uint32_t i = ObjectOfPage(lx, f.page);
    const LxObject &o = lx.objects[i];
    PageContext c{m, i, m.bases[i] + (f.page - o.firstPage) * kPageSize, f.page, error};
    if (!ApplyRecord(c, f)) return false;
  }
  return true;
}

}  // namespace os2
