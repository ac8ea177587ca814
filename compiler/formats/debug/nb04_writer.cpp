// The NB04 block: every subsection kind for all modules in turn, then the
// directory grouped by module, then the trailer.
#include <array>
#include <string>

#include "formats/debug/block_lines.h"
#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/debug_types.h"
#include "formats/debug/hll_bytes.h"

namespace tv::debug {

namespace {

constexpr char kNb04[] = "NB04";
constexpr uint16_t kCodeObject = 1;
constexpr uint16_t kDataObject = 2;
// Eleven characters without the terminating zero. The length byte 11 in kHeader, the record length
// 27 and the count passed to Raw all depend on this.
constexpr char kCompilerTag[] = "HALVERNIK96";

// Position from the start of the block and length in bytes. Both stay 0 for a subsection that
// WriteKind skips, and Directory leaves such entries out.
struct Span {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// The five subsections of one module, in the order the block stores kinds.
constexpr std::array<uint16_t, 5> kKinds = {kSstModules, kSstPublics, kSstTypes, kSstSymbols,
                                            kSstLines};
using ModuleSpans = std::array<Span, 5>;

// Writes the block in one pass. WriteKind notes in spans_ where each subsection landed, indexed by
// module and then by position in kKinds, and Directory later reads the spans back in module order.
// The DebugInfo is held by reference and must outlive Run, which moves the buffer out and so can
// be called once.
class Nb04Writer {
 public:
  explicit Nb04Writer(const DebugInfo &info) : info_(info), spans_(info.modules.size()) {}
  std::vector<uint8_t> Run();

 private:
  bool IsProgram(size_t m) const { return m == 0; }
  // The address that line and symbol offsets are counted from. The program uses 0; for a unit at
  // 0x100, a line at linked address 0x106 is stored as 6. Publics do not use it and keep linked
  // addresses.
  uint32_t Base(size_t m) const { return IsProgram(m) ? 0 : info_.modules[m].codeStart; }
  void WriteKind(size_t kind, size_t m);
  void ModuleRecord(const LinkedModule &m);
  void Publics(size_t m);
  void ProcPublics(const LinkedModule &m);
  void DataPublics(const LinkedModule &m);
  void Symbols(size_t m);
  void ProcSymbols(const LinkedProc &p, uint32_t address);
  void Lines(size_t m);
  void Directory();
  void Entry(uint16_t kind, size_t m, const Span &s);

  const DebugInfo &info_;
  std::vector<ModuleSpans> spans_;
  ByteWriter w_;
};

std::vector<uint8_t> Nb04Writer::Run() {
  w_.Raw(kNb04, 4);
  w_.U32(0);
  for (size_t kind = 0; kind < kKinds.size(); ++kind)
    for (size_t m = 0; m < info_.modules.size(); ++m) WriteKind(kind, m);
  // Stores the directory's start minus 4, so a directory at offset 100 is recorded as 96. This has
  // to happen before Directory moves the position on.
  w_.Patch32(4, w_.Position() - 4);
  Directory();
  w_.Raw(kNb04, 4);
  // The position is taken before this word is written, so adding 4 counts the word itself and
  // gives the size of the whole block.
  w_.U32(w_.Position() + 4);
  return std::move(w_.Bytes());
}

void Nb04Writer::WriteKind(size_t kind, size_t m) {
  const LinkedModule &module = info_.modules[m];
  // Each module gets a module record, but a unit without debug information gets nothing more. The
  // program is written in full even when its hasDebugInfo is false.
  if (kind > 0 && !module.hasDebugInfo && !IsProgram(m)) return;
  Span &span = spans_[m][kind];
  span.offset = w_.Position();
  switch (kKinds[kind]) {
    case kSstModules: ModuleRecord(module); break;
    case kSstPublics: Publics(m); break;
    case kSstTypes:
      for (const DebugTypeRecord &t : module.types) w_.Raw(t.bytes.data(), t.bytes.size());
      break;
    case kSstSymbols: Symbols(m); break;
    default: Lines(m);
  }
  span.size = w_.Position() - span.offset;
}

// The fixed part is 20 bytes, with "HL" at offset 16, followed by the length byte and the file
// name.
void Nb04Writer::ModuleRecord(const LinkedModule &m) {
  w_.U16(kCodeObject);
  w_.U32(m.codeStart);
  w_.U32(m.codeSize);
  w_.U16(0);
  w_.U16(0);
  w_.U8(1);
  w_.U8(0);
  w_.Raw("HL", 2);
  w_.U16(0x0100);
  WriteName(w_, SourceFileName(m.name), "module file name");
}

// The program lists its procedures first, a unit its globals first.
void Nb04Writer::Publics(size_t m) {
  const LinkedModule &module = info_.modules[m];
  if (IsProgram(m)) ProcPublics(module);
  DataPublics(module);
  if (!IsProgram(m)) ProcPublics(module);
}

void Nb04Writer::ProcPublics(const LinkedModule &m) {
  for (const LinkedProc &p : m.procs) {
    w_.U32(p.address);
    w_.U16(kCodeObject);
    w_.U16(kProcTypeIndex);
    WriteName(w_, p.name, "public procedure name");
  }
}

void Nb04Writer::DataPublics(const LinkedModule &m) {
  // Globals go out in reverse of the order they were recorded: Count, Where is stored as Where,
  // Count.
  for (auto g = m.globals.rbegin(); g != m.globals.rend(); ++g) {
    w_.U32(g->dataOffset);
    w_.U16(kDataObject);
    w_.U16(g->typeIndex);
    WriteName(w_, g->name, "public variable name");
  }
}

void Nb04Writer::Symbols(size_t m) {
  const LinkedModule &module = info_.modules[m];
  // A module without procedures writes no bytes here, not even the header, and so gets no symbols
  // entry in the directory.
  for (size_t i = 0; i < module.procs.size(); ++i) {
    if (i == 0) {
      // The first byte of a symbol record counts the bytes behind it: 8 more here, 11 of tag and
      // two 4-byte zeros make 27.
      static const uint8_t kHeader[] = {27, 0x40, 1, 4, ' ', ' ', ' ', ' ', 11};
      w_.Raw(kHeader, sizeof kHeader);
      w_.Raw(kCompilerTag, 11);
      w_.U32(0);
      w_.U32(0);
      static const uint8_t kCompileUnit[] = {5, 0x11, 1, 0, 0, 0};
      w_.Raw(kCompileUnit, sizeof kCompileUnit);
    } else {
      // Two one-byte records, matching the two records, procedure and block, that ProcSymbols
      // wrote for the previous procedure.
      static const uint8_t kTwoEnds[] = {1, 2, 1, 2};
      w_.Raw(kTwoEnds, sizeof kTwoEnds);
    }
    ProcSymbols(module.procs[i], BlockAddress(module, module.procs[i], Base(m)));
  }
}

void Nb04Writer::ProcSymbols(const LinkedProc &p, uint32_t address) {
  // The 21 covers the fixed bytes behind this length byte, including the name's own length byte.
  // The longest name is therefore 234 characters, and Fit8 has to run before PText.
  w_.U8(Fit8(p.name.size() + 21, "procedure symbol length (name " + p.name + ")"));
  w_.U8(1);
  w_.U32(address);
  w_.U16(0);
  w_.U32(p.size);
  w_.U16(9);
  w_.U32(p.size);
  w_.U16(0);
  w_.U8(8);
  w_.PText(p.name);
  w_.U8(10);  // the block of the procedure's body
  w_.U8(0);
  w_.U32(address);
  w_.U32(p.size);
  w_.U8(0);
  for (auto l = p.locals.rbegin(); l != p.locals.rend(); ++l) {
    // Eight fixed bytes follow: kind 1, offset 4, type 2 and name length 1. Names may have up to
    // 247 characters.
    w_.U8(Fit8(l->name.size() + 8, "local symbol length (name " + l->name + ")"));
    w_.U8(l->kind);
    // Locals below the frame base have negative offsets, stored in two's complement: -4 becomes
    // 0xFFFFFFFC.
    w_.U32(uint32_t(l->frameOffset));
    w_.U16(l->typeIndex);
    w_.PText(l->name);
  }
}

void Nb04Writer::Lines(size_t m) {
  const LinkedModule &module = info_.modules[m];
  std::vector<BlockLine> lines = BlockLines(module, Base(m));
  // A unit without lines stays empty and drops out of the directory, while the program still
  // writes the 8-byte header with a count of 0.
  if (lines.empty() && !IsProgram(m)) return;
  w_.U16(0);
  w_.U16(0);
  w_.U16(Fit16(lines.size(), "line record count of " + module.name));
  w_.U16(0);
  for (const BlockLine &l : lines) {
    w_.U16(l.line);
    w_.U16(1);
    w_.U32(l.address);
  }
  if (lines.empty()) return;
  w_.U32(lines.front().line);
  w_.U32(uint32_t(lines.size()));
  w_.U32(1);
  WriteName(w_, SourceFileName(module.name), "module file name");
}

// Module 1 always lists its publics and line numbers; a unit lists only
// what it has, symbols before types.
void Nb04Writer::Directory() {
  uint32_t countAt = w_.Position();
  w_.U32(0);
  uint32_t count = 0;
  for (size_t m = 0; m < info_.modules.size(); ++m) {
    const ModuleSpans &s = spans_[m];
    // Indexes into kKinds, not subsection codes; the unit order swaps positions 2 and 3.
    static constexpr size_t kProgramOrder[] = {0, 1, 2, 3, 4}, kUnitOrder[] = {0, 1, 3, 2, 4};
    const size_t *order = IsProgram(m) ? kProgramOrder : kUnitOrder;
    for (size_t i = 0; i < 5; ++i) {
      size_t kind = order[i];
      bool always = kind == 0 || (IsProgram(m) && (kind == 1 || kind == 4));
      if (!always && s[kind].size == 0) continue;
      Entry(kKinds[kind], m, s[kind]);
      ++count;
    }
  }
  // The count is known only after empty subsections have been passed over, so it replaces the zero
  // written at countAt.
  w_.Patch32(countAt, count);
}

void Nb04Writer::Entry(uint16_t kind, size_t m, const Span &s) {
  w_.U16(kind);
  w_.U16(Fit16(m + 1, "module count"));
  w_.U32(s.offset);
  w_.U32(s.size);
}

}  // namespace

std::vector<uint8_t> WriteNb04Block(const DebugInfo &info, uint32_t filePosition) {
  // The position is checked but not stored: the offsets in this block count from its own start.
  if (filePosition % 512 != 0)
    throw DebugError("Debug information: block position " + std::to_string(filePosition) +
                     " is not a multiple of 512");
  if (info.modules.empty()) throw DebugError("Debug information: no program module");
  return Nb04Writer(info).Run();
}

}  // namespace tv::debug
