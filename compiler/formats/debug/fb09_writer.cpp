// The FB09 block of a PE ".debug" section: its debug directory entry, then
// module records, line tables, the name list, the directory and trailer.
#include <string>

#include "formats/debug/block_lines.h"
#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/hll_bytes.h"

namespace tv::debug {

namespace {

constexpr char kFb09[] = "FB09";

struct Fb09Entry {
  uint16_t kind;
  uint16_t module;
  uint32_t offset;
  uint32_t size;
};

uint32_t CodeEnd(const LinkedModule &m) { return m.codeStart + m.codeSize - 1; }

class Fb09Writer {
 public:
  Fb09Writer(const DebugInfo &info, uint32_t position, uint32_t rva)
      : info_(info), position_(position), rva_(rva) {}
  std::vector<uint8_t> Run();

 private:
  uint32_t Here() const { return w_.Position() - kFb09EntryAreaSize; }  // offset from c
  void DirectoryEntry();
  void ModuleRecord(size_t m);
  void LineTable(size_t m);
  Fb09Entry Names();
  void Directory();
  void Add(uint16_t kind, size_t m, uint32_t start) {
    entries_.push_back({kind, Fit16(m, "module count"), start, Here() - start});
  }

  const DebugInfo &info_;
  uint32_t position_;
  uint32_t rva_;
  std::vector<Fb09Entry> entries_;
  ByteWriter w_;
};

std::vector<uint8_t> Fb09Writer::Run() {
  DirectoryEntry();
  w_.Raw(kFb09, 4);
  w_.U32(0);
  w_.U32(0);
  for (size_t m = 0; m < info_.modules.size(); ++m) ModuleRecord(m);
  Fb09Entry names = Names();
  for (size_t m = 0; m < info_.modules.size(); ++m)
    if (m == 0 || info_.modules[m].hasDebugInfo) LineTable(m);
  entries_.push_back(names);  // stored before the line tables, listed after them
  w_.Patch32(kFb09EntryAreaSize + 4, Here());
  Directory();
  w_.Raw(kFb09, 4);
  w_.U32(Here() + 4);
  w_.Patch32(16, Here());
  return std::move(w_.Bytes());
}

// The directory entry tools use to find the block: CodeView data of the
// block's size at the address and file position right behind the entry.
void Fb09Writer::DirectoryEntry() {
  w_.U32(0);  // characteristics
  w_.U32(0);  // time stamp
  w_.U32(0);  // version
  w_.U32(kDebugTypeCodeView);
  w_.U32(0);  // size of the data, patched
  w_.U32(rva_ + kFb09EntryAreaSize);
  w_.U32(position_ + kFb09EntryAreaSize);
  w_.U32(0);
}

void Fb09Writer::ModuleRecord(size_t m) {
  const LinkedModule &module = info_.modules[m];
  uint32_t start = Here();
  w_.U16(0);
  w_.U16(0);
  w_.U16(1);
  w_.Raw("VC", 2);
  w_.U32(uint32_t(m + 1));
  w_.Zeros(16);
  w_.U16(1);
  w_.U16(1);
  w_.U32(module.codeStart);
  w_.U32(CodeEnd(module));
  Add(kSstFb09Module, m + 1, start);
}

// Addresses here are linked code addresses, like the module range the
// table itself states.
void Fb09Writer::LineTable(size_t m) {
  const LinkedModule &module = info_.modules[m];
  std::vector<BlockLine> lines = BlockLines(module, 0);
  uint16_t count = Fit16(lines.size() + 1, "line record count of " + module.name);
  uint32_t start = Here();
  w_.U16(1);
  w_.U16(1);
  w_.U32(18);
  w_.U32(module.codeStart);
  w_.U32(CodeEnd(module));
  w_.U16(1);
  w_.U16(1);
  w_.U32(uint32_t(m + 1));
  w_.U32(36);
  w_.U32(module.codeStart);
  w_.U32(CodeEnd(module));
  w_.U16(1);
  w_.U16(count);
  for (const BlockLine &l : lines) w_.U32(l.address);
  w_.U32(CodeEnd(module));
  for (const BlockLine &l : lines) w_.U16(l.line);
  w_.U16(0);
  Add(kSstFb09Lines, m + 1, start);
}

Fb09Entry Fb09Writer::Names() {
  uint32_t start = Here();
  w_.U32(uint32_t(info_.modules.size()));
  for (const LinkedModule &m : info_.modules) {
    WriteName(w_, SourceFileName(m.name), "module file name");
    w_.U8(0);
  }
  w_.U8(0);
  return {kSstFb09Names, 0, start, Here() - start};
}

void Fb09Writer::Directory() {
  w_.U16(16);
  w_.U16(12);
  w_.U32(uint32_t(entries_.size()));
  w_.U32(0);
  w_.U32(0);
  for (const Fb09Entry &e : entries_) {
    w_.U16(e.kind);
    w_.U16(e.module);
    w_.U32(e.offset);
    w_.U32(e.size);
  }
}

}  // namespace

std::vector<uint8_t> WriteFb09Block(const DebugInfo &info, uint32_t filePosition, uint32_t rva) {
  if (info.modules.empty()) throw DebugError("Debug information: no program module");
  return Fb09Writer(info, filePosition, rva).Run();
}

std::function<std::vector<uint8_t>(uint32_t, uint32_t)> Fb09BlockWriter(DebugInfo info) {
  return [info = std::move(info)](uint32_t position, uint32_t rva) {
    return WriteFb09Block(info, position, rva);
  };
}

}  // namespace tv::debug
