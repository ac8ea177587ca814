// Adapts the LX reader's view (loader profile) into the loader's record.
#include "loader/lx_reader.h"

#include "guest/arena.h"

namespace os2 {
namespace {

using namespace tv::lx;

// Translates the shared LX reader's view of a file into the LxModule record the loader works from.
// ReadLxModule first moves the bytes into the record, has them read and checked, and stores the
// header offset and header; then the Take functions copy or move the tables across. ImportProcName
// later reads names straight from the bytes the record keeps.
void TakeObjectsAndPages(const LxFileView &v, LxModule &m) {
  for (const LxObjectEntry &o : v.objects)
    m.objects.push_back(LxObject{o.virtualSize, o.baseAddress, o.flags, o.firstPage, o.pageCount});
  for (uint32_t i = 0; i < v.pages.size(); ++i) {
    const LxPageEntry &p = v.pages[i];
    bool stored = p.flags == kPagePlain || p.flags == kPageIterated || p.flags == kPageRange;
    // PageFileOffset takes a 1-based page number, hence i + 1. Page types with no bytes in the
    // file get offset 0.
    uint32_t at = stored ? static_cast<uint32_t>(v.PageFileOffset(i + 1)) : 0;
    m.pages.push_back(LxPage{at, p.dataSize, p.flags});
  }
}

void TakeEntries(const LxFileView &v, LxModule &m) {
  for (const LxBundleView &b : v.bundles) {
    for (const LxEntryView &e : b.entries) {
      LxEntry entry;
      entry.kind = static_cast<EntryKind>(b.type);
      entry.flags = e.flags;
      entry.offset = e.offset;
      // A forwarder leads to an import module, so its object stays 0. Flag bit 0 tells whether
      // offset is an ordinal or a name offset.
      if (b.type == kBundleForwarder) {
        entry.forwardModule = e.module;
        entry.forwardByOrdinal = e.flags & 1;
      } else {
        entry.object = b.object;
      }
      m.entries[e.ordinal] = entry;
    }
  }
}

// emplace keeps the first ordinal of a repeated name, so a resident name wins over a non-resident
// one.
void TakeNames(const LxFileView &v, LxModule &m) {
  for (size_t i = 0; i < v.residentNames.size(); ++i) {
    if (i == 0)
      m.moduleName = v.residentNames[0].name;
    else if (!v.residentNames[i].name.empty())
      m.exportNames.emplace(v.residentNames[i].name, v.residentNames[i].ordinal);
  }
  for (const LxNameView &n : v.nonResidentNames)
    if (!n.name.empty()) m.exportNames.emplace(n.name, n.ordinal);
}

void TakeImportsAndFixups(LxFileView &v, LxModule &m) {
  const LxHeader &h = v.header;
  m.importModules = std::move(v.importModules);
  if (h.importProcTable) {
    m.importProcTable = static_cast<uint32_t>(m.lxOffset + uint64_t(h.importProcTable));
    m.importProcEnd = static_cast<uint32_t>(m.file.size());
  }
  m.fixupPageTable = std::move(v.fixupPageTable);
  // Tests the record's table, because the view's has just been moved from. m.lxOffset must already
  // be set, since the header field counts from the LX header.
  if (!m.fixupPageTable.empty()) m.fixupRecords = static_cast<uint32_t>(m.lxOffset + uint64_t(h.fixupRecordTable));
  m.fixups = std::move(v.fixups);
}

}  // namespace

bool LxModule::ImportProcName(uint32_t offset, std::string *name) const {
  if (!importProcTable || uint64_t(importProcTable) + offset >= importProcEnd) return false;
  uint32_t at = importProcTable + offset;
  uint8_t length = file[at];
  if (uint64_t(at) + 1 + length > importProcEnd) return false;
  name->assign(reinterpret_cast<const char *>(file.data() + at + 1), length);
  return true;
}

bool LooksLikeLx(const std::vector<uint8_t> &file) {
  return file.size() >= 2 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'L' && file[1] == 'X'));
}

bool ReadLxModule(std::vector<uint8_t> file, LxModule *module, std::string *error) {
  *module = LxModule{};
  // The bytes move in before reading, so the reader works on the copy that the record goes on
  // holding.
  module->file = std::move(file);
  LxReadOptions options;
  options.loader = true;
  static_assert(kLxArenaBase == kArenaBase && kLxArenaSize == kArenaLimit - kArenaBase);
  LxFileView view;
  if (!ReadLxFile(module->file.data(), module->file.size(), options, view, *error)) return false;
  module->lxOffset = view.headerOffset;
  module->header = view.header;
  TakeObjectsAndPages(view, *module);
  TakeEntries(view, *module);
  TakeNames(view, *module);
  TakeImportsAndFixups(view, *module);
  return true;
}

}  // namespace os2
