// Link sections: the writer and the bounded reader.
#include "units/link_section.h"

#include <algorithm>

#include "support/bytes.h"

namespace tv::unit {

namespace {

// Turns LinkSectionData into section bytes plus header fields, and back. A section holds the
// linked-unit names, then a pool of tables, debug bytes and registrations, then the code image.
// BuildLinkSection fills the pool in its own buffer; ParseLinkSection checks the header's
// positions and then gives ReadPool a reader bounded to the pool. The tables carry no tags and the
// label, symbol, name and fixup counts are in the header, so writers and readers must change
// together and keep one order.
void PName(ByteWriter &w, const std::string &name, const char *what) {
  if (name.size() > kMaxStoredName) throw LinkFormatLimit(std::string(what) + " longer than 255 characters: " + name.substr(0, 64));
  w.PText(name);
}

// An external label stops after its unit index and name. An absent one is a lone entry byte that
// still keeps its place in the table.
void WriteLabel(ByteWriter &w, const StoredLabel &l) {
  w.U8(uint8_t(l.entry));
  switch (l.entry) {
    case LinkEntry::kOwn:
      PName(w, l.name, "label name");
      w.U32(l.offset);
      w.U8(l.storedUnit);
      w.U32(l.size);
      // The stored length counts ten bytes a reference (1 + 4 + 4 + 1) and the closing zero: three
      // references give 31.
      w.U32(uint32_t(10 * l.refs.size() + 1));
      for (const StoredRef &r : l.refs) {
        w.U8(r.kind);
        w.U32(r.offset);
        w.U32(r.target);
        w.U8(r.flag);
      }
      w.U8(0);
      break;
    case LinkEntry::kExternal:
      w.U8(l.unitIndex);
      PName(w, l.name, "label name");
      break;
    case LinkEntry::kAbsent:
      break;
  }
}

// Unlike an external label, an external symbol still carries its offset and flags after the name.
void WriteSymbol(ByteWriter &w, const StoredSymbol &s) {
  w.U8(uint8_t(s.entry));
  if (s.entry == LinkEntry::kAbsent) return;
  if (s.entry == LinkEntry::kExternal) w.U8(s.unitIndex);
  PName(w, s.name, "data symbol name");
  w.U32(s.offset);
  w.U8(s.flags);
}

void WriteFixup(ByteWriter &w, const StoredFixup &f) {
  // The count is stored in 16 bits: 65536 offsets would be written as 0, and the reader would take
  // the first of them for the next fixup.
  if (f.extraOffsets.size() > 0xFFFF) throw LinkFormatLimit("fixup with more than 65535 further offsets");
  w.U8(f.kind);
  w.U32(f.target);
  w.U16(f.object);
  w.U32(f.offset);
  w.U16(uint16_t(f.extraOffsets.size()));
  for (uint32_t o : f.extraOffsets) w.U32(o);
}

// Parts 2a to 2d of the pool; header fields filled on the way.
void WritePoolTables(ByteWriter &pool, const LinkSectionData &d, UnitHeaderRecord &h) {
  pool.U32(uint32_t(d.resourceFiles.size()));
  // No file length is stored; on reading, SkipResourceFile finds the end from sizes inside the
  // file.
  for (const std::vector<uint8_t> &file : d.resourceFiles) pool.Raw(file.data(), file.size());
  h.ResourcesEnd = pool.Position();
  for (const StoredLabel &l : d.labels) WriteLabel(pool, l);
  h.LabelCount = uint32_t(d.labels.size());
  for (const StoredSymbol &s : d.uninitSymbols) WriteSymbol(pool, s);
  for (const StoredSymbol &s : d.initSymbols) WriteSymbol(pool, s);
  h.UninitSymbolCount = uint32_t(d.uninitSymbols.size());
  h.InitSymbolCount = uint32_t(d.initSymbols.size());
  if (d.dllNames.size() > kMaxStoredDllNames) throw LinkFormatLimit("more than 255 DLL names");
  for (const std::string &n : d.dllNames) PName(pool, n, "DLL name");
  h.DllNameCount = uint8_t(d.dllNames.size());
  for (const std::string &n : d.importNames) PName(pool, n, "import name");
  h.ImportByNameCount = uint32_t(d.importNames.size());
  for (const StoredFixup &f : d.fixups) WriteFixup(pool, f);
  h.FixupCount = uint32_t(d.fixups.size());
}

}  // namespace

// Positions count from the section's start here, while ParseLinkSection subtracts LinkPos from
// CodeImagePos and ComponentPos: a nonzero LinkPos has to be added to both before parsing. Even
// empty input yields six bytes: the four-byte file count, the expert byte and the closing zero.
LinkSection BuildLinkSection(const LinkSectionData &d) {
  LinkSection out;
  UnitHeaderRecord &h = out.fields;
  ByteWriter w(out.bytes);
  if (d.linkedNames.size() > kMaxLinkedNames) throw LinkFormatLimit("more than 255 linked units");
  for (const std::string &n : d.linkedNames) PName(w, n, "unit name");
  h.LinkedCount = uint8_t(d.linkedNames.size());
  h.InitDataOffset = d.initDataOffset;
  h.InitDataSize = d.initDataSize;
  h.UninitDataSize = d.uninitDataSize;
  h.ThreadVarSize = d.threadVarSize;

  std::vector<uint8_t> poolBytes;
  ByteWriter pool(poolBytes);
  WritePoolTables(pool, d, h);
  h.HasDebugInfo = d.hasDebugInfo ? 1 : 0;
  if (d.hasDebugInfo) {
    // Counted from the pool's start. No length is stored: the debug bytes run up to ComponentPos,
    // so nothing may be written between them and the registrations.
    h.DebugInfoOffset = pool.Position();
    pool.Raw(d.debugInfo.data(), d.debugInfo.size());
  }
  // `w` holds just the names so far, so the sum is where the pool's current end lands once
  // poolBytes is appended: 40 name bytes and 300 pool bytes give 340.
  h.ComponentPos = w.Position() + pool.Position();
  pool.U8(d.expert ? 1 : 0);
  for (const StoredRegistration &r : d.registrations) {
    // A zero byte in place of a class name ends the list, so an empty name would cut it short. The
    // page name may be empty.
    if (r.className.empty()) throw LinkFormatLimit("component registration without a class name");
    PName(pool, r.className, "component class name");
    PName(pool, r.page, "palette page name");
  }
  pool.U8(0);
  h.LinkPoolLength = pool.Position();
  w.Raw(poolBytes.data(), poolBytes.size());
  h.CodeImagePos = w.Position();
  w.Raw(d.codeImage.data(), d.codeImage.size());
  h.LinkLength = w.Position();
  return out;
}

namespace {

// Per file of part 2a: the record head says how much follows.
void SkipResourceFile(ByteReader &r, Target target) {
  const uint8_t *head = r.Take(22);
  uint32_t dataSize = uint32_t(head[16]) | uint32_t(head[17]) << 8 | uint32_t(head[18]) << 16 | uint32_t(head[19]) << 24;
  uint32_t entries = uint32_t(head[20]) | uint32_t(head[21]) << 8;
  // After 16 more bytes come a type count, 8 bytes a type, then per type a 16-byte tail whose last
  // word counts 48-byte items. Two types with 3 and 1 items take 22 + 16 + 4 + 16 + (16 + 144) +
  // (16 + 48) = 282 bytes before the data.
  if (target == Target::Win32) {
    r.Skip(16);
    uint32_t types = r.U32();
    std::vector<uint32_t> itemCounts;
    for (uint32_t i = 0; i < types; ++i) r.Skip(8);
    for (uint32_t i = 0; i < types; ++i) {
      const uint8_t *tail = r.Take(16);
      uint32_t items = uint32_t(tail[14]) | uint32_t(tail[15]) << 8;
      r.Skip(uint64_t(items) * 48);
    }
  } else {
    r.Skip(uint64_t(entries) * 14);
  }
  r.Skip(dataSize);
}

// The entry byte, the unit index of an external entry and the name of a
// present one, common to labels and data symbols.
template <class Entry>
bool ReadEntryHead(ByteReader &r, size_t linkedCount, const char *table, Entry &e) {
  uint8_t entry = r.U8();
  if (entry > 2) throw UnitFormatError(std::string("damaged ") + table + " (entry byte " + std::to_string(entry) + ")");
  e.entry = LinkEntry(entry);
  if (e.entry == LinkEntry::kAbsent) return false;
  if (e.entry == LinkEntry::kExternal) {
    e.unitIndex = r.U8();
    // Unit indexes count from 1 into linkedNames: with four linked units 1 to 4 pass and 0 fails.
    if (e.unitIndex == 0 || e.unitIndex > linkedCount) throw UnitFormatError(std::string("damaged ") + table + " (unit index)");
  }
  e.name = r.PText();
  if (e.name.empty()) throw UnitFormatError(std::string("damaged ") + table + " (empty name)");
  return true;
}

StoredLabel ReadLabel(ByteReader &r, size_t linkedCount, uint32_t codeSize) {
  StoredLabel l;
  if (!ReadEntryHead(r, linkedCount, "label table", l) || l.entry == LinkEntry::kExternal) return l;
  l.offset = r.U32();
  l.storedUnit = r.U8();
  l.size = r.U32();
  uint32_t length = r.U32();
  if (l.storedUnit > linkedCount) throw UnitFormatError("damaged label " + l.name);
  // The first test keeps codeSize - offset from wrapping, and the subtraction avoids the overflow
  // of offset + size: with codeSize 100, offset 90 and size 20 fail as 20 > 10.
  if (l.offset > codeSize || l.size > codeSize - l.offset)
    throw UnitFormatError("label " + l.name + " outside the code image");
  // A length of 0 fails the remainder test first, so length - 1 cannot wrap. 31 passes with at
  // least 30 bytes left, and the division below gives 3 references.
  if (length % 10 != 1 || length - 1 > r.Left()) throw UnitFormatError("damaged references of " + l.name);
  for (uint32_t n = length / 10; n > 0; --n) {
    StoredRef ref;
    ref.kind = r.U8();
    ref.offset = r.U32();
    ref.target = r.U32();
    ref.flag = r.U8();
    if (ref.kind == 0 || ref.offset > l.size) throw UnitFormatError("damaged reference in " + l.name);
    l.refs.push_back(ref);
  }
  if (r.U8() != 0) throw UnitFormatError("damaged references of " + l.name);
  return l;
}

StoredSymbol ReadSymbol(ByteReader &r, size_t linkedCount) {
  StoredSymbol s;
  if (!ReadEntryHead(r, linkedCount, "data symbol table", s)) return s;
  s.offset = r.U32();
  s.flags = r.U8();
  return s;
}

StoredFixup ReadFixup(ByteReader &r) {
  StoredFixup f;
  f.kind = r.U8();
  f.target = r.U32();
  f.object = r.U16();
  f.offset = r.U32();
  uint16_t extra = r.U16();
  if (uint64_t(extra) * 4 > r.Left()) throw UnitFormatError("damaged fixup list");
  for (uint16_t i = 0; i < extra; ++i) f.extraOffsets.push_back(r.U32());
  return f;
}

// Where the pool lies. Reader positions also count from the section's start, so `start` and
// `componentPos` compare directly with r.Position().
struct PoolPlace {
  const uint8_t *section;
  uint64_t start;         // of the pool in the section
  uint64_t componentPos;  // of the registrations in the section
  uint32_t codeSize;
};

void ReadResourceFiles(ByteReader &r, const PoolPlace &at, Target target, LinkSectionData &d) {
  uint32_t files = r.U32();
  for (uint32_t i = 0; i < files; ++i) {
    uint64_t start = r.Position();
    SkipResourceFile(r, target);
    d.resourceFiles.emplace_back(at.section + start, at.section + r.Position());
  }
}

void ReadRegistrations(ByteReader &r, LinkSectionData &d) {
  uint8_t expert = r.U8();
  if (expert > 1) throw UnitFormatError("damaged component registrations");
  d.expert = expert == 1;
  // Peek leaves the byte in place: nonzero, it begins the next class name; zero, it is consumed
  // below and must be the pool's last byte.
  while (r.Peek() != 0) {
    StoredRegistration reg;
    reg.className = r.PText();
    reg.page = r.PText();
    d.registrations.push_back(std::move(reg));
  }
  r.U8();
  if (!r.AtEnd()) throw UnitFormatError("damaged link pool (bytes after the registrations)");
}

void ReadPool(ByteReader &r, const UnitHeaderRecord &h, Target target, LinkSectionData &d, const PoolPlace &at) {
  ReadResourceFiles(r, at, target, d);
  uint64_t poolStart = at.start, componentPos = at.componentPos;
  // The walk above relied on sizes inside the files; a wrong one is caught here, before labels are
  // read from the wrong place.
  if (r.Position() - poolStart != h.ResourcesEnd) throw UnitFormatError("damaged resource part of the link section");
  // Every entry takes at least one byte: the bytes left bound the counts.
  d.labels.reserve(std::min<uint64_t>(h.LabelCount, r.Left()));
  // Most entries of a unit deep in a chain are absent ones of a single byte.
  auto absent = [&r] { return r.Left() > 0 && r.Peek() == uint8_t(LinkEntry::kAbsent) && (r.Skip(1), true); };
  // absent() consumes the byte only on a match, so ReadLabel otherwise starts at the entry byte.
  // An empty entry is still stored to keep later indexes unchanged.
  for (uint32_t i = 0; i < h.LabelCount; ++i)
    if (absent()) d.labels.emplace_back();
    else d.labels.push_back(ReadLabel(r, d.linkedNames.size(), at.codeSize));
  d.uninitSymbols.reserve(std::min<uint64_t>(h.UninitSymbolCount, r.Left()));
  d.initSymbols.reserve(std::min<uint64_t>(h.InitSymbolCount, r.Left()));
  for (uint32_t i = 0; i < h.UninitSymbolCount; ++i)
    if (absent()) d.uninitSymbols.emplace_back();
    else d.uninitSymbols.push_back(ReadSymbol(r, d.linkedNames.size()));
  for (uint32_t i = 0; i < h.InitSymbolCount; ++i)
    if (absent()) d.initSymbols.emplace_back();
    else d.initSymbols.push_back(ReadSymbol(r, d.linkedNames.size()));
  for (uint32_t i = 0; i < h.DllNameCount; ++i) d.dllNames.push_back(r.PText());
  for (uint32_t i = 0; i < h.ImportByNameCount; ++i) d.importNames.push_back(r.PText());
  for (uint32_t i = 0; i < h.FixupCount; ++i) d.fixups.push_back(ReadFixup(r));
  d.hasDebugInfo = h.HasDebugInfo == 1;
  if (h.HasDebugInfo > 1) throw UnitFormatError("damaged debug flag");
  if (d.hasDebugInfo) {
    uint64_t at = poolStart + h.DebugInfoOffset;
    // With the pool at 40, an offset of 200 and registrations at 300, the debug bytes are the 60
    // from 240. They may overlap neither the tables already read nor the registrations.
    if (at < r.Position() || at > componentPos) throw UnitFormatError("damaged debug information position");
    r.Seek(at);
    const uint8_t *p = r.Take(componentPos - at);
    d.debugInfo.assign(p, p + (componentPos - at));
  } else if (r.Position() != componentPos) {
    throw UnitFormatError("damaged link pool (tables end at " + std::to_string(r.Position()) + ")");
  }
  ReadRegistrations(r, d);
}

}  // namespace

// Code fills the section from poolEnd to its end: LinkPos 1000, CodeImagePos 1300 and LinkLength
// 500 leave 200 bytes. Inconsistent positions give 0, and a wrapped poolEnd is not used because
// CodeImagePos < LinkPos is tested first.
uint32_t CodeImageSize(const UnitHeaderRecord &h) {
  uint64_t poolEnd = uint64_t(h.CodeImagePos) - h.LinkPos;
  return h.LinkLength == 0 || h.CodeImagePos < h.LinkPos || poolEnd > h.LinkLength ? 0
                                                                                   : uint32_t(h.LinkLength - poolEnd);
}

LinkSectionData ParseLinkSection(const uint8_t *section, size_t available, const UnitHeaderRecord &h, Target target,
                                 bool withCode) {
  LinkSectionData d;
  if (h.LinkLength == 0) {
    if (h.LinkedCount || h.LabelCount || h.InitSymbolCount || h.UninitSymbolCount || h.FixupCount)
      throw UnitFormatError("damaged link section (empty, but with tables)");
    return d;
  }
  try {
    uint64_t poolEnd = uint64_t(h.CodeImagePos) - h.LinkPos;
    if (h.CodeImagePos < h.LinkPos || poolEnd > h.LinkLength || h.ComponentPos < h.LinkPos)
      throw UnitFormatError("damaged link section positions");
    uint32_t codeImageSize = CodeImageSize(h);
    if (uint64_t(h.InitDataOffset) + h.InitDataSize > codeImageSize)
      throw UnitFormatError("initialised data outside the code image");
    ByteReader names(section, available, 0, poolEnd, "linked-unit names");
    for (int i = 0; i < h.LinkedCount; ++i) {
      d.linkedNames.push_back(names.PText());
      if (d.linkedNames.back().empty()) throw UnitFormatError("damaged linked-unit names");
    }
    uint64_t poolStart = names.Position();
    // LinkPoolLength and CodeImagePos both fix the pool's end, so a disagreement shows damage.
    if (poolStart + h.LinkPoolLength != poolEnd) throw UnitFormatError("damaged link pool length");
    uint64_t componentPos = uint64_t(h.ComponentPos) - h.LinkPos;
    if (componentPos < poolStart || componentPos >= poolEnd) throw UnitFormatError("damaged registration position");
    ByteReader pool(section, available, poolStart, poolEnd, "link pool");
    ReadPool(pool, h, target, d, PoolPlace{section, poolStart, componentPos, codeImageSize});
    d.initDataOffset = h.InitDataOffset;
    d.initDataSize = h.InitDataSize;
    d.uninitDataSize = h.UninitDataSize;
    d.threadVarSize = h.ThreadVarSize;
    // Without `withCode` codeImage stays empty, though labels were still checked against the size
    // the header gives.
    if (withCode) {
      ByteReader code(section, available, poolEnd, h.LinkLength, "code image");
      const uint8_t *p = code.Take(codeImageSize);
      d.codeImage.assign(p, p + codeImageSize);
    }
  } catch (const BytesError &e) {
    throw UnitFormatError(std::string("damaged link section: ") + e.what());
  }
  return d;
}

}  // namespace tv::unit
