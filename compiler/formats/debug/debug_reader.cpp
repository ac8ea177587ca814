// Reading the NB04 block back: trailer, directory, then each module's
// subsections in directory order.
#include "formats/debug/debug_reader.h"

#include <cstring>

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_types.h"
#include "formats/debug/field_reader.h"

namespace tv::debug {

namespace {

[[noreturn]] void BlockFail(const std::string &text) { throw DebugFormatError("NB04 block: " + text); }

std::string SubsectionName(const DirectoryEntry &e) {
  return "subsection " + ShortHex(e.kind) + " of module " + std::to_string(e.module);
}

// Reads one block and is good for one Run, which moves the result out. The bytes are not copied,
// so they must outlive the reader, and the positions in the directory count from the block's first
// byte.
class Nb04Reader {
 public:
  Nb04Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  Nb04Contents Run();

 private:
  uint64_t ReadFrame();
  void ReadDirectory(uint64_t at, uint64_t end);
  // Limits the reader to the entry's own bytes. The end is computed in 64 bits, so offset plus
  // size cannot wrap.
  FieldReader Sub(const DirectoryEntry &e) const {
    return FieldReader(data_, size_, e.offset, uint64_t(e.offset) + e.size, SubsectionName(e));
  }
  void ReadEntry(const DirectoryEntry &e);
  void Module(const DirectoryEntry &e);
  void Publics(FieldReader &r, Nb04Module &m);
  void Symbols(FieldReader &r, Nb04Module &m);
  void ProcRecord(FieldReader &r, Nb04Module &m);
  void Lines(FieldReader &r, Nb04Module &m);
  void NoteIndex(const FieldReader &r, uint16_t index, const std::string &field);
  void CheckIndexes() const;

  // A type index waiting to be checked. module is the position in out_.modules, one less than the
  // module's number, and where keeps the place as text because the field reader is gone by then.
  struct IndexUse {
    size_t module;
    uint16_t index;
    std::string where;
  };

  const uint8_t *data_;
  size_t size_;
  Nb04Contents out_;
  uint32_t seenKinds_ = 0;  // bits of the subsections of the current module
  std::vector<IndexUse> indexUses_;  // checked once every module's types are known
};

Nb04Contents Nb04Reader::Run() {
  uint64_t directory = ReadFrame();
  // The last 8 bytes are the trailer and do not belong to the directory.
  ReadDirectory(directory, size_ - 8);
  for (const DirectoryEntry &e : out_.directory) ReadEntry(e);
  CheckIndexes();
  // A member is not moved implicitly on return, so without std::move the whole result would be
  // copied.
  return std::move(out_);
}

// Signature, directory position and trailer; returns the directory's position.
uint64_t Nb04Reader::ReadFrame() {
  // The 20 bytes are the signature, the directory position, the entry count and the 8-byte
  // trailer. The fixed reads below rely on this minimum.
  if (size_ < 20) BlockFail("shorter than its signature, directory and trailer (" +
                            std::to_string(size_) + " bytes)");
  if (std::memcmp(data_, "NB04", 4) != 0) BlockFail("signature is not \"NB04\"");
  if (std::memcmp(data_ + size_ - 8, "NB04", 4) != 0) BlockFail("trailer signature is not \"NB04\"");
  ByteReader r(data_, size_, "NB04 block");
  r.Seek(size_ - 4);
  uint32_t stored = r.U32();
  if (stored != size_) BlockFail("trailer block size " + ShortHex(stored) + " is not the block size " +
                                 ShortHex(uint32_t(size_)));
  r.Seek(4);
  // The stored position counts from offset 4, just behind the signature: 0x1FC means the directory
  // stands at 0x200.
  uint64_t directory = uint64_t(r.U32()) + 4;
  // The directory cannot overlap the 8 bytes at the front, and its count must fit before the
  // trailer.
  if (directory < 8 || directory + 4 > size_ - 8)
    BlockFail("directory position " + ShortHex(uint32_t(directory)) + " lies outside the block");
  return directory;
}

void Nb04Reader::ReadDirectory(uint64_t at, uint64_t end) {
  FieldReader r(data_, size_, at, end, "NB04 directory");
  uint32_t count = r.U32("entry count");
  out_.directory = ReadDirectoryEntries(r, count, 8, at);
}

// Gives each known kind its bit in seenKinds_. The caller has to test for -1 before it shifts.
int KindBit(uint16_t kind) {
  switch (kind) {
    case kSstModules: return 0;
    case kSstPublics: return 1;
    case kSstTypes: return 2;
    case kSstSymbols: return 3;
    case kSstLines: return 4;
    default: return -1;
  }
}

void Nb04Reader::ReadEntry(const DirectoryEntry &e) {
  int bit = KindBit(e.kind);
  if (bit < 0) BlockFail("directory names unknown " + SubsectionName(e));
  if (e.kind == kSstModules) return Module(e);
  // Subsections belong to the module opened last, so a module's entries must stand together behind
  // its 0x101 entry.
  if (out_.modules.empty() || out_.modules.back().index != e.module)
    BlockFail(SubsectionName(e) + " does not follow that module's 0x101 entry");
  if (seenKinds_ & (1u << bit)) BlockFail(SubsectionName(e) + " appears twice");
  seenKinds_ |= 1u << bit;
  Nb04Module &m = out_.modules.back();
  FieldReader r = Sub(e);
  switch (e.kind) {
    case kSstPublics: Publics(r, m); break;
    case kSstTypes: m.types = DecodeTypes(data_ + e.offset, e.size, r.Where()); break;
    case kSstSymbols: Symbols(r, m); break;
    // Lines are all that is left: unknown kinds were refused above, and module entries have
    // already returned.
    default: Lines(r, m);
  }
}

void Nb04Reader::Module(const DirectoryEntry &e) {
  // Module numbers start at 1 without gaps: after two modules the next entry must say 3.
  uint16_t expected = uint16_t(out_.modules.size() + 1);
  if (e.module != expected)
    BlockFail(SubsectionName(e) + ": module index is not the next one (" + std::to_string(expected) + ")");
  FieldReader r = Sub(e);
  Nb04Module m;
  m.index = e.module;
  m.object = r.U16("object");
  m.codeOffset = r.U32("code offset");
  m.codeSize = r.U32("code size");
  r.Expect16(0, "overlay");
  r.Expect16(0, "library");
  r.Expect8(1, "segment count");
  r.Expect8(0, "reserved");
  r.ExpectText("HL", "debug style");
  r.Expect16(0x0100, "style version");
  m.name = r.PText("module name");
  r.ExpectEnd("module name");
  out_.modules.push_back(std::move(m));
  // Bit 0 is the module entry itself; the other bits are cleared so that the new module can have
  // each subsection once.
  seenKinds_ = 1;
}

// A user type index must name one of its module's type records; the types
// subsection may follow the records that use them.
void Nb04Reader::NoteIndex(const FieldReader &r, uint16_t index, const std::string &field) {
  // Lower indexes are not user types and need no record, so they are not noted.
  if (index >= kFirstUserTypeIndex)
    indexUses_.push_back({out_.modules.size() - 1, index, r.Where() + ", " + field});
}

void Nb04Reader::CheckIndexes() const {
  for (const IndexUse &u : indexUses_) {
    size_t count = out_.modules[u.module].types.size();
    // NoteIndex keeps no index below the first user type, so the subtraction cannot go negative.
    if (size_t(u.index - kFirstUserTypeIndex) >= count)
      throw DebugFormatError(u.where + ": type index " + std::to_string(u.index) +
                             " names no type record (module has " + std::to_string(count) + ")");
  }
}

// The program lists procedures, then globals; a unit the other way round.
void Nb04Reader::Publics(FieldReader &r, Nb04Module &m) {
  while (!r.AtEnd()) {
    std::string n = "public " + std::to_string(m.publics.size()) + " ";
    // The braces fix the order of the reads, which must match the record: offset, object, type
    // index, name.
    PublicSymbol p{r.U32(n + "offset"), r.U16(n + "object"), r.U16(n + "type index"), r.PText(n + "name")};
    if (p.object != 1 && p.object != 2) r.Fail(n + "object", std::to_string(p.object) + " is neither code (1) nor data (2)");
    // Code publics must all carry the one procedure index; only data publics refer to the module's
    // types.
    if (p.object == 1)
      r.Expect<unsigned>(p.typeIndex, kProcTypeIndex, n + "type index");
    else
      NoteIndex(r, p.typeIndex, n + "type index");
    m.publics.push_back(std::move(p));
  }
}

// Two fixed records must open the subsection. A length byte does not count itself: the first
// record's 27 bytes are type, target and language, 4 of flags, the name with its length byte (12)
// and 8 reserved.
void Nb04Reader::Symbols(FieldReader &r, Nb04Module &m) {
  r.Expect8(27, "compiler record length");
  r.Expect8(0x40, "compiler record type");
  r.Expect8(1, "compiler record target");
  r.Expect8(4, "compiler record language");
  r.ExpectText("    ", "compiler record flags");
  r.Expect8(11, "compiler name length");
  r.ExpectText("HALVERNIK96", "compiler name");
  r.Expect32(0, "compiler record reserved");
  r.Expect32(0, "compiler record reserved");
  r.Expect8(5, "compile unit record length");
  r.Expect8(0x11, "compile unit record type");
  r.Expect16(1, "compile unit record segment");
  r.Expect16(0, "compile unit record reserved");
  while (!r.AtEnd()) ProcRecord(r, m);
}

// A procedure record, its block record, its locals, and the two end records
// that precede the next procedure.
void Nb04Reader::ProcRecord(FieldReader &r, Nb04Module &m) {
  std::string n = "procedure " + std::to_string(m.procs.size()) + " ";
  // The length comes first but can only be checked once the name has been read.
  uint8_t length = r.U8(n + "record length");
  r.Expect8(1, n + "record type");
  ProcSymbol p{r.U32(n + "offset"), 0, "", {}};
  r.Expect16(0, n + "type index");
  p.size = r.U32(n + "size");
  r.Expect16(9, n + "prologue size");
  r.Expect32(p.size, n + "body end");
  r.Expect16(0, n + "class");
  r.Expect8(8, n + "near flag");
  p.name = r.PText(n + "name");
  // The 21 bytes are the fixed fields after the length byte plus the name's own length byte, so a
  // name of 4 characters needs a length of 25. As the length is one byte, no name above 234
  // characters can pass.
  r.Expect<unsigned>(length, unsigned(p.name.size() + 21), n + "record length");
  r.Expect8(10, n + "block length");
  r.Expect8(0, n + "block type");
  r.Expect32(p.offset, n + "block offset");
  r.Expect32(p.size, n + "block size");
  r.Expect8(0, n + "block name");
  // The last procedure simply runs to the end of the subsection; earlier ones leave the loop
  // through the end records.
  while (!r.AtEnd()) {
    std::string l = n + "local " + std::to_string(p.locals.size()) + " ";
    uint8_t len = r.U8(l + "record length");
    // A local's record is at least 8 bytes long, so a length of 1 can only mean an end record.
    if (len == 1) {
      r.Expect8(2, n + "end record type");
      r.Expect8(1, n + "second end record length");
      r.Expect8(2, n + "second end record type");
      // End records separate two procedures, so they are refused behind the last one.
      if (r.AtEnd()) r.Fail(n + "end records", "no procedure follows them");
      break;
    }
    // The frame offset is signed: 0xFFFFFFFC is read as -4.
    LocalSymbol s{r.U8(l + "kind"), int32_t(r.U32(l + "frame offset")), r.U16(l + "type index"), r.PText(l + "name")};
    // Kind, frame offset, type index and the name's length byte make 8, so a name of 5 characters
    // gives 13.
    r.Expect<unsigned>(len, unsigned(s.name.size() + 8), l + "record length");
    if (s.kind < 4 || s.kind > 6) r.Fail(l + "kind", std::to_string(s.kind) + " is not 4, 5 or 6");
    NoteIndex(r, s.typeIndex, l + "type index");
    p.locals.push_back(std::move(s));
  }
  m.procs.push_back(std::move(p));
}

void Nb04Reader::Lines(FieldReader &r, Nb04Module &m) {
  r.Expect16(0, "line table reserved");
  r.Expect16(0, "line table reserved");
  uint16_t count = r.U16("line count");
  r.Expect16(0, "line table reserved");
  // A line takes 8 bytes: number, segment and a 4-byte address. Checking the count first reports a
  // bad one as such, not as a failed read somewhere in the table.
  if (uint64_t(count) * 8 > r.Left()) r.Fail("line count", std::to_string(count) + " lines do not fit");
  for (uint16_t i = 0; i < count; ++i) {
    std::string n = "line " + std::to_string(i) + " ";
    uint16_t line = r.U16(n + "number");
    r.Expect16(1, n + "segment");
    m.lines.push_back({line, r.U32(n + "address")});
  }
  // The closing fields and the source file name exist only when there are lines; an empty table
  // ends right after its header.
  if (count > 0) {
    r.Expect32(m.lines.front().line, "first line number");
    r.Expect32(count, "line count repeated");
    r.Expect32(1, "segment count");
    m.lineFile = r.PText("source file name");
  }
  r.ExpectEnd(count ? "source file name" : "line count");
}

}  // namespace

Nb04Contents ReadNb04Block(const uint8_t *data, size_t size) { return Nb04Reader(data, size).Run(); }

}  // namespace tv::debug
