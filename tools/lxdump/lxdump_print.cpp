/*
 * Turns a parsed LX module into text, one section per table, all written to the same stream.
 * PrintLxFile calls the section printers in a fixed order; they share nothing but the LxFileView,
 * which they read and leave unchanged. Small helpers turn flag words, source kinds and fixup
 * targets into words, and the printers put these beside the raw numbers. The view must come from a
 * successful read, because module numbers and offsets in it are used as indices with no further
 * check here. The raw file bytes are needed for the debug signature alone.
 */
#include "lxdump_print.h"

#include <string>

namespace lxdump {

using namespace tv::lx;

namespace {

// Joins the names of the set bits in table order, with a space before each name but the first.
// Bits without a name in the table are dropped, so callers print the hex value as well. With the
// object names below, 0x2005 gives "read execute 32-bit"; no match at all gives "-".
std::string FlagNames(uint32_t flags, const std::pair<uint32_t, const char *> *names, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i)
    if (flags & names[i].first) text += std::string(text.empty() ? "" : " ") + names[i].second;
  return text.empty() ? "-" : text;
}

// The module type is a number inside the flag word, so it is shifted down to index kTypes, which
// needs an entry for every value the mask lets through. For 0x302 the type is 0 and the
// application type 0x300, giving "program, uses PM".
std::string ModuleFlagText(uint32_t flags) {
  static const char *const kTypes[] = {"program", "library", "?", "physical driver", "?", "virtual driver", "?", "?"};
  std::string text = kTypes[(flags & kModTypeMask) >> 15];
  if (flags & kModLibraryInitPerProcess) text += ", per-process init";
  if (flags & kModLibraryTermPerProcess) text += ", per-process term";
  if (flags & kModInternalFixupsRemoved) text += ", internal fixups removed";
  if (flags & kModExternalFixupsRemoved) text += ", external fixups removed";
  // These are values of one field, not separate bits: 0x300 has a meaning of its own and must not
  // be read as 0x100 plus 0x200. Any other value adds no text.
  switch (flags & kModAppTypeMask) {
    case 0x100: text += ", not window compatible"; break;
    case 0x200: text += ", window compatible"; break;
    case 0x300: text += ", uses PM"; break;
  }
  return text;
}

std::string ObjectFlagText(uint32_t flags) {
  static const std::pair<uint32_t, const char *> kNames[] = {
      {0x1, "read"},     {0x2, "write"},     {0x4, "execute"},  {0x8, "resource"},   {0x10, "discardable"},
      {0x20, "shared"},  {0x40, "preload"},  {0x80, "invalid"}, {0x100, "zero-filled"}, {0x1000, "alias"},
      {0x2000, "32-bit"}};
  // The count comes from the array itself, so a name added to kNames is picked up without another
  // change.
  return FlagNames(flags, kNames, sizeof kNames / sizeof kNames[0]);
}

void PrintHeader(const LxFileView &v, std::FILE *out) {
  const LxHeader &h = v.header;
  if (v.hasStub)
    std::fprintf(out, "MZ stub: last block %u bytes, %u blocks, e_ss 0x%X, LX header at 0x%X\n", v.mz.e_cblp,
                 v.mz.e_cp, v.mz.e_ss, v.headerOffset);
  else
    std::fprintf(out, "no MZ stub\n");
  std::fprintf(out, "LX header: cpu %u, os %u, format level %u, version 0x%X\n", h.cpuType, h.osType, h.formatLevel,
               h.moduleVersion);
  std::fprintf(out, "  module flags 0x%08X (%s)\n", h.moduleFlags, ModuleFlagText(h.moduleFlags).c_str());
  std::fprintf(out, "  %u pages of %u bytes, page offset shift %u\n", h.pageCount, h.pageSize, h.pageOffsetShift);
  std::fprintf(out, "  eip %u:0x%X  esp %u:0x%X  stack 0x%X  heap 0x%X  automatic data object %u\n", h.eipObject,
               h.eip, h.espObject, h.esp, h.stackSize, h.heapSize, h.autoDataObject);
  std::fprintf(out, "  loader section 0x%X bytes, fixup section 0x%X bytes\n", h.loaderSectionSize,
               h.fixupSectionSize);
  // Offsets in this group count from the LX header, so v.headerOffset must be added to find a
  // table in the file: with the header at 0xA0, a table at 0xC4 starts at file offset 0x164.
  std::fprintf(out, "  tables (from the header): objects 0x%X (%u), pages 0x%X, resources 0x%X (%u),\n",
               h.objectTable, h.objectCount, h.objectPageTable, h.resourceTable, h.resourceCount);
  std::fprintf(out, "    resident names 0x%X, entries 0x%X, fixup pages 0x%X, fixup records 0x%X,\n",
               h.residentNameTable, h.entryTable, h.fixupPageTable, h.fixupRecordTable);
  std::fprintf(out, "    import modules 0x%X (%u), import procedures 0x%X\n", h.importModuleTable,
               h.importModuleCount, h.importProcTable);
  // Unlike the tables above, these positions count from the start of the file; PrintDebug indexes
  // the raw bytes with debugInfo directly.
  std::fprintf(out, "  file offsets: data pages 0x%X, non-resident names 0x%X (length %u), debug 0x%X (length %u)\n",
               h.dataPages, h.nonResidentNameTable, h.nonResidentNameLength, h.debugInfo, h.debugLength);
  std::fprintf(out, "  instance pages preloaded %u, on demand %u\n", h.instancePreload, h.instanceDemand);
}

void PrintObjects(const LxFileView &v, std::FILE *out) {
  std::fprintf(out, "objects:\n");
  for (size_t i = 0; i < v.objects.size(); ++i) {
    const LxObjectEntry &o = v.objects[i];
    // Objects are numbered from 1, and the page range includes both ends: first page 1 with 6
    // pages prints 1..6. An object without pages shows an end one below its start, such as 7..6.
    std::fprintf(out, "  %zu: size 0x%X base 0x%08X flags 0x%04X (%s) pages %u..%u\n", i + 1, o.virtualSize,
                 o.baseAddress, o.flags, ObjectFlagText(o.flags).c_str(), o.firstPage,
                 o.pageCount ? o.firstPage + o.pageCount - 1 : o.firstPage - 1);
  }
  std::fprintf(out, "pages:\n");
  // Page numbers start at 1, which is what ObjectOfPage and PageFileOffset are given; only the
  // vector index is one less.
  for (uint32_t p = 1; p <= v.pages.size(); ++p) {
    const LxPageEntry &e = v.pages[p - 1];
    std::fprintf(out, "  %u: object %u, unit 0x%X (file 0x%llX), size 0x%X, flags %u\n", p, v.ObjectOfPage(p),
                 e.dataOffset, static_cast<unsigned long long>(v.PageFileOffset(p)), e.dataSize, e.flags);
  }
}

void PrintResources(const LxFileView &v, std::FILE *out) {
  if (v.resources.empty()) return;
  std::fprintf(out, "resources:\n");
  for (const LxResourceEntry &r : v.resources)
    std::fprintf(out, "  type %u id %u: %u bytes, object %u offset 0x%X\n", r.type, r.id, r.size, r.object,
                 r.offset);
}

// Serves both name tables and keeps their stored order. The heading appears even for an empty
// table, and the ordinal is padded to five columns so that the names line up.
void PrintNames(const char *title, const std::vector<LxNameView> &names, std::FILE *out) {
  std::fprintf(out, "%s:\n", title);
  for (const LxNameView &n : names) std::fprintf(out, "  %5u  %s\n", n.ordinal, n.name.c_str());
}

void PrintEntries(const LxFileView &v, std::FILE *out) {
  std::fprintf(out, "entry table (%u bytes):\n", v.entryTableSize);
  for (const LxBundleView &b : v.bundles) {
    // An unused bundle only skips ordinals and has no entries to list: a count of 3 from ordinal 4
    // prints 4..6.
    if (b.type == kBundleUnused) {
      std::fprintf(out, "  0x%04X: %u unused (ordinals %u..%u)\n", b.tableOffset, b.count, b.firstOrdinal,
                   b.firstOrdinal + b.count - 1);
      continue;
    }
    const char *noun = b.count == 1 ? "entry" : "entries";
    if (b.type == kBundleForwarder)
      std::fprintf(out, "  0x%04X: %u %s of type 4 (forwarders)\n", b.tableOffset, b.count, noun);
    else
      std::fprintf(out, "  0x%04X: %u %s of type %u, object %u\n", b.tableOffset, b.count, noun, b.type, b.object);
    // For a forwarder, bit 0 of the flags decides how e.offset is read: as an ordinal in the other
    // module when set, otherwise as the position of a name.
    for (const LxEntryView &e : b.entries) {
      if (b.type == kBundleForwarder)
        std::fprintf(out, "    %5u  forwarder to module %u, %s 0x%X, flags 0x%X\n", e.ordinal, e.module,
                     e.flags & 1 ? "ordinal" : "name at", e.offset, e.flags);
      else
        std::fprintf(out, "    %5u  offset 0x%X flags 0x%X%s\n", e.ordinal, e.offset, e.flags,
                     e.flags & kEntryExported ? " (exported)" : "");
    }
  }
}

// Expects the bare kind from SourceKind(), without flag bits such as kSrcAlias, which PrintFixups
// tests on its own. Kinds not listed, such as 1 and 4, give "?".
const char *SourceTypeName(uint8_t kind) {
  switch (kind) {
    case 0: return "byte";
    case 2: return "selector16";
    case 3: return "pointer16:16";
    case 5: return "offset16";
    case 6: return "pointer16:32";
    case 7: return "offset32";
    case 8: return "self-relative32";
  }
  return "?";
}

// Module numbers in fixups start at 1, hence the subtraction before indexing: module 1 with
// ordinal 234 becomes "DOSCALLS.234" when DOSCALLS is the first import. A number of 0 would index
// outside the list. The additive, when present, follows whatever kind of target was printed.
std::string TargetText(const LxFileView &v, const LxFixupView &f) {
  std::string text;
  char buffer[96];
  switch (f.TargetKind()) {
    case kTgtInternal:
      std::snprintf(buffer, sizeof buffer, "object %u offset 0x%X", f.objectOrModule, f.target);
      text = buffer;
      break;
    case kTgtImportOrdinal:
      text = v.importModules[f.objectOrModule - 1] + "." + std::to_string(f.target);
      break;
    case kTgtImportName: text = v.importModules[f.objectOrModule - 1] + "." + f.importName; break;
    case kTgtInternalEntry: text = "entry " + std::to_string(f.objectOrModule); break;
  }
  if (f.hasAdditive) text += " + " + std::to_string(f.additive);
  return text;
}

void PrintFixups(const LxFileView &v, std::FILE *out) {
  std::fprintf(out, "fixups (%zu records):\n", v.fixups.size());
  // No page has number 0, so the first record always opens a page heading. Records of one page
  // must stand together in v.fixups, or its heading is repeated.
  uint32_t page = 0;
  for (const LxFixupView &f : v.fixups) {
    if (f.page != page) {
      page = f.page;
      std::fprintf(out, "  page %u (object %u):\n", page, v.ObjectOfPage(page));
    }
    std::string sources;
    char text[16];
    // One record can patch several places, and an offset can be negative. The sign is printed
    // separately because %X would show a negative value as a large unsigned one: -2 prints as
    // -0x2.
    for (int16_t s : f.sources) {
      std::snprintf(text, sizeof text, s < 0 ? " -0x%X" : " 0x%X", s < 0 ? -s : s);
      sources += text;
    }
    std::fprintf(out, "    0x%04X: %s%s -> %s at%s\n", f.recordOffset, SourceTypeName(f.SourceKind()),
                 f.sourceType & kSrcAlias ? " alias" : "", TargetText(v, f).c_str(), sources.c_str());
  }
}

void PrintImports(const LxFileView &v, std::FILE *out) {
  std::fprintf(out, "import modules:\n");
  for (size_t i = 0; i < v.importModules.size(); ++i)
    std::fprintf(out, "  %zu: %s\n", i + 1, v.importModules[i].c_str());
  std::fprintf(out, "import procedure names:\n");
  for (const LxImportProcView &p : v.importProcs) std::fprintf(out, "  0x%04X: %s\n", p.offset, p.name.c_str());
}

void PrintDebug(const LxFileView &v, const uint8_t *data, std::FILE *out) {
  if (!v.header.debugInfo && !v.header.debugLength) return;
  std::string signature;
  // Reads at most four bytes and no more than the debug data holds, so a length of 2 gives a
  // two-character signature. Bytes outside printable ASCII become dots.
  for (uint32_t i = 0; i < 4 && i < v.header.debugLength; ++i) {
    char c = char(data[v.header.debugInfo + i]);
    signature += c >= 0x20 && c < 0x7F ? c : '.';
  }
  std::fprintf(out, "debug information: 0x%X bytes at 0x%X, \"%s\"\n", v.header.debugLength, v.header.debugInfo,
               signature.c_str());
}

}  // namespace

// The data pointer must give the same bytes the view was read from, since PrintDebug follows an
// offset from the view into it. Reader notes come last, after all tables.
void PrintLxFile(const LxFileView &v, const uint8_t *data, const PrintOptions &options, std::FILE *out) {
  PrintHeader(v, out);
  PrintObjects(v, out);
  PrintResources(v, out);
  PrintNames("resident names", v.residentNames, out);
  PrintEntries(v, out);
  if (options.fixups) PrintFixups(v, out);
  PrintImports(v, out);
  PrintNames("non-resident names", v.nonResidentNames, out);
  PrintDebug(v, data, out);
  for (const std::string &note : v.notes) std::fprintf(out, "note: %s\n", note.c_str());
}

}  // namespace lxdump
