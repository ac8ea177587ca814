// Fixup records: every source type (byte, selector, 16:16, 16-bit offset,
// 16:32, 32-bit offset, 32-bit self-relative) and every target kind
// (internal, import by ordinal, import by name, entry table), with source
// lists and additive values.
#include "fixups.h"

#include <cstdio>
#include <cstring>

#include "arena.h"
#include "checked_reader.h"
#include "exit_codes.h"
#include "ldt.h"
#include "os2_types.h"

namespace os2 {
namespace {

using namespace tv::lx;

constexpr uint8_t kSrcByte = 0, kSrcSelector = 2, kSrcFar16 = 3, kSrcOffset16 = 5, kSrcFar32 = 6, kSrcOffset32 = 7,
                  kSrcRelative32 = 8;

// ReadTarget overwrites flat for internal targets only, so imports and entry ordinals keep the
// default true.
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

// Always returns false, so a failed check can fill in the error and leave in one return statement.
bool Bad(PageContext &c, const char *what, uint32_t value = 0) {
  char text[200];
  snprintf(text, sizeof text, "fixup record of page %u: %s (0x%X)", c.page, what, value);
  c.error->exitCode = kExitBadFormat;
  c.error->os2Error = kErrorBadExeFormat;
  c.error->module = c.m.name;
  c.error->message = c.m.lx.moduleName.empty() ? text : c.m.name + ": " + text;
  return false;
}

// Zero marks an unknown source type, which ApplyRecord and Store both refuse. A 16:32 pointer
// takes 6 bytes: 4 of offset, then 2 of selector.
int FieldWidth(uint8_t type) {
  switch (type) {
    case kSrcByte: return 1;
    case kSrcSelector: case kSrcOffset16: return 2;
    case kSrcFar16: case kSrcOffset32: case kSrcRelative32: return 4;
    case kSrcFar32: return 6;
    default: return 0;
  }
}

// The reads must follow the field order of the record: object, module or entry number, then offset
// or ordinal, then the additive. On success the reader stands at the source list, if there is one.
bool ReadTarget(PageContext &c, CheckedReader &r, uint8_t type, uint8_t flags, Target *t) {
  LoadedModule &m = c.m;
  uint8_t kind = flags & kTgtKindMask;
  uint32_t number = r.Take(flags & kTgtObject16 ? 2 : 1);
  if (kind == kTgtInternal) {
    // A selector fixup has no offset field in the record; reading one here would put every later
    // read out of step.
    uint32_t offset = type == kSrcSelector ? 0 : r.Take(flags & kTgtOffset32 ? 4 : 2);
    if (!r.ok) return Bad(c, "record runs past the end of the page's records", r.pos());
    if (number == 0 || number > m.lx.objects.size()) return Bad(c, "target object does not exist", number);
    const LxObject &o = m.lx.objects[number - 1];
    // Object numbers count from 1. Object 2 with offset 0x10 and bases[1] at 0x20000 gives
    // 0x20010.
    t->address = m.bases[number - 1] + offset;
    t->code = o.flags & kObjExecute;
    t->flat = (o.flags & kObjBig) && !(o.flags & 0x1000);
  } else if (kind == kTgtInternalEntry) {
    if (!r.ok) return Bad(c, "record runs past the end of the page's records", r.pos());
    t->address = OwnEntryAddress(m, number);
    if (!t->address) return Bad(c, "target entry ordinal is not in the entry table", number);
    t->code = true;
  } else {
    // The 8-bit ordinal flag counts only for imports by ordinal; an import by name has a field of
    // 2 or 4 bytes whatever that flag says.
    uint32_t value = kind == kTgtImportOrdinal && (flags & kTgtOrdinal8) ? r.Take(1) : r.Take(flags & kTgtOffset32 ? 4 : 2);
    if (!r.ok) return Bad(c, "record runs past the end of the page's records", r.pos());
    t->address = ResolveImport(m, number, kind == kTgtImportName, value, c.error);
    if (!t->address) return false;
    t->code = true;
  }
  // The sum wraps at 32 bits, so a 4-byte additive of 0xFFFFFFFC moves the target back by 4.
  if (flags & kTgtAdditive) t->address += r.Take(flags & kTgtAdditive32 ? 4 : 2);
  return r.ok || Bad(c, "record runs past the end of the page's records", r.pos());
}

// A 16:16 pointer forces a tile, because its 16-bit offset could not reach most addresses through
// the flat selector. A plain selector fixup needs a tile only when its target is not flat.
bool SelectorOf(PageContext &c, const Target &t, bool forceTile, uint16_t *selector) {
  if (!forceTile && t.flat) {
    *selector = t.code ? FlatCodeSelector() : FlatDataSelector();
    return true;
  }
  if (TileSelector(t.address, t.code, selector)) return true;
  return Bad(c, "16:16 target outside the arena has no selector", t.address);
}

// The offset is signed because a field may begin on the page before. Offset 0xFFFE is -2: a 4-byte
// field then starts 2 bytes below pageBase, and the whole field is written.
bool Store(PageContext &c, uint8_t type, int16_t offset, const Target &t) {
  const LxObject &o = c.m.lx.objects[c.objectIndex];
  uint32_t objectBase = c.m.bases[c.objectIndex];
  // The object ends at a whole page: a virtual size of 0x1234 allows fields up to 0x2000.
  uint32_t objectEnd = objectBase + (o.virtualSize + kPageSize - 1) / kPageSize * kPageSize;
  uint32_t at = c.pageBase + offset;
  int width = FieldWidth(type);
  if (width == 0) return Bad(c, "unknown source type", type);
  // The last test catches a field end that wraps past 4 GB and would otherwise pass as a small
  // address.
  if (at < objectBase || at + width > objectEnd || at + width < at) return Bad(c, "field lies outside its object", offset & 0xFFFF);
  uint8_t *p = static_cast<uint8_t *>(ArenaPointer(at));
  uint16_t selector;
  uint32_t value;
  switch (type) {
    case kSrcByte: *p = static_cast<uint8_t>(t.address); return true;
    case kSrcOffset16: value = t.address & 0xFFFF; memcpy(p, &value, 2); return true;
    case kSrcOffset32: memcpy(p, &t.address, 4); return true;
    // Relative to the byte after the field: a field at 0x20010 with target 0x20100 gets 0x20100 -
    // 0x20014 = 0xEC.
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

// In a list record a count byte stands where the single source offset would be, and the offsets
// themselves follow the target data. The target must therefore be read before the list.
bool ApplyRecord(PageContext &c, CheckedReader &r) {
  uint8_t source = static_cast<uint8_t>(r.Take(1));
  uint8_t flags = static_cast<uint8_t>(r.Take(1));
  uint8_t type = source & kSrcTypeMask;
  bool list = source & kSrcList;
  uint32_t count = 1;
  int16_t first = 0;
  if (list)
    count = r.Take(1);
  else
    first = static_cast<int16_t>(r.Take(2));
  if (!r.ok) return Bad(c, "record runs past the end of the page's records", r.pos());
  if (FieldWidth(type) == 0) return Bad(c, "unknown source type", source);
  Target target;
  if (!ReadTarget(c, r, type, flags, &target)) return false;
  if (!list) return Store(c, type, first, target);
  // One decoded target serves the whole list, and a count of 0 stores nothing. Fields stored
  // before a failing one stay changed.
  for (uint32_t i = 0; i < count; ++i) {
    int16_t offset = static_cast<int16_t>(r.Take(2));
    if (!r.ok) return Bad(c, "source list runs past the end of the page's records", r.pos());
    if (!Store(c, type, offset, target)) return false;
  }
  return true;
}

}  // namespace

// Fields are written straight into the loaded image, so the bases must be set and the pages
// committed and writable before this call.
bool ApplyFixups(LoadedModule &m, LoadError *error) {
  const LxModule &lx = m.lx;
  if (lx.fixupPageTable.empty()) return true;
  for (uint32_t i = 0; i < lx.objects.size(); ++i) {
    const LxObject &o = lx.objects[i];
    for (uint32_t p = 0; p < o.pageCount; ++p) {
      uint32_t page = o.firstPage + p;
      // Entry page - 1 is where the page's records start and the next entry is where they end, so
      // the last page needs one more entry behind it. Equal values mean a page without fixups.
      uint32_t begin = lx.fixupPageTable[page - 1], end = lx.fixupPageTable[page];
      CheckedReader r(lx.file, uint64_t(lx.fixupRecords) + begin, uint64_t(lx.fixupRecords) + end);
      PageContext c{m, i, m.bases[i] + p * kPageSize, page, error};
      while (!r.AtEnd())
        if (!ApplyRecord(c, r)) return false;
    }
  }
  return true;
}

}  // namespace os2
