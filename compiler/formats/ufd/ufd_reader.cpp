/*
 * Parses the chained blocks of a form data file into Block objects, and separately walks the class
 * tables for the forms flagged for automatic creation. BlockReader::Read must go in order: Header
 * finds the name table and resource area, Directory lists the stored resources, and only then can
 * form entries be read, since their names and resources are resolved through those two. A form
 * entry recurses through Contents, Section and Components. Offsets inside BlockReader count from
 * the block's start, not the file's. AutoCreatedForms shares none of this checking and returns
 * what it has gathered when the data stops making sense.
 */
#include "formats/ufd/ufd_reader.h"

#include <cstring>

#include "support/bytes.h"

namespace tv::ufd {

namespace {

// Nesting of components and object sections that a reader follows; deeper
// data is refused rather than recursed into.
constexpr int kMaxDepth = 200;

std::string Hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
  return buf;
}

// Holds the state of one Read call: flavor_, the table bounds and layout_ are set on the way, and
// the record methods depend on them. data_ and layout_ are borrowed, so both must outlive the
// call.
class BlockReader {
 public:
  BlockReader(const uint8_t *data, size_t size, uint32_t start, int index)
      : data_(data), size_(size), start_(start), index_(index) {}
  Block Read(BlockLayout &layout);

 private:
  [[noreturn]] void Fail(uint64_t at, const std::string &what) const {
    throw FormatError("block " + std::to_string(index_) + " at " + Hex(at) + ": " + what);
  }
  // A reader over [from, to) of the block, failing with the block's message.
  ByteReader Over(uint64_t from, uint64_t to, const char *what) const;
  uint32_t U32(ByteReader &r, const char *what);
  uint8_t U8(ByteReader &r, const char *what);
  std::string PText(ByteReader &r, const char *what);
  std::vector<uint8_t> Take(ByteReader &r, uint64_t n, const char *what);
  std::string NameAt(ByteReader &r, const char *what);
  std::vector<uint8_t> SizedBlock(ByteReader &r, const char *what);

  void Header(ByteReader &r, BlockLayout &l);
  void Directory(BlockLayout &l);
  Form ClassTableEntry(ByteReader &r);
  void FormEntry(ByteReader &r, Form &f);
  void Contents(ByteReader &r, Object &o, int depth);
  std::vector<Property> Section(ByteReader &r, int depth);
  Property Record01(ByteReader &r, int depth);
  Property Record30(ByteReader &r);
  void Components(ByteReader &r, std::vector<Object> &children, int depth);
  void Resources(ByteReader &r, std::vector<Resource> &resources);

  const uint8_t *data_;
  size_t size_;
  uint32_t start_;
  int index_;
  Flavor flavor_ = Flavor::k01;
  uint64_t nameTable_ = 0, nameTableEnd_ = 0, area_ = 0, areaEnd_ = 0;
  const BlockLayout *layout_ = nullptr;
};

// The upper check is against the rest of the file, not the block's own end. Callers with a
// narrower range, such as a section or form entry, therefore compare sizes with their own reader
// first.
ByteReader BlockReader::Over(uint64_t from, uint64_t to, const char *what) const {
  if (to > size_ - start_ || from > to) Fail(from, std::string(what) + " outside the block");
  return ByteReader(data_ + start_, size_ - start_, from, to, what);
}

// Checking Left() first turns a short field into a FormatError that names the block and the field,
// instead of an error from ByteReader itself.
uint32_t BlockReader::U32(ByteReader &r, const char *what) {
  if (r.Left() < 4) Fail(r.Position(), std::string(what) + " runs past its end");
  return r.U32();
}

uint8_t BlockReader::U8(ByteReader &r, const char *what) {
  if (r.Left() < 1) Fail(r.Position(), std::string(what) + " runs past its end");
  return r.U8();
}

std::vector<uint8_t> BlockReader::Take(ByteReader &r, uint64_t n, const char *what) {
  if (r.Left() < n) Fail(r.Position(), std::string(what) + " runs past its end");
  const uint8_t *p = r.Take(n);
  return std::vector<uint8_t>(p, p + n);
}

std::string BlockReader::PText(ByteReader &r, const char *what) {
  uint8_t n = U8(r, what);
  std::vector<uint8_t> b = Take(r, n, what);
  return std::string(b.begin(), b.end());
}

// A name is stored as a 4-byte offset to a length byte and its characters in the name table. The
// offset must lie below the table size so that Peek has a byte to look at. With 10 bytes left, a
// length of 9 just fits and 10 fails. Errors give the position of the offset field, not of the
// name.
std::string BlockReader::NameAt(ByteReader &r, const char *what) {
  uint64_t at = r.Position();
  uint32_t ofs = U32(r, what);
  if (ofs >= nameTableEnd_ - nameTable_) Fail(at, std::string(what) + ": name offset " + Hex(ofs) + " outside the name table");
  ByteReader names = Over(nameTable_ + ofs, nameTableEnd_, "name");
  if (names.Left() < 1u + names.Peek()) Fail(at, std::string(what) + ": name at " + Hex(ofs) + " runs past the name table");
  return names.PText();
}

// The stored size counts its own 4 bytes: 10 means 6 bytes follow and 4 means an empty block.
// Anything smaller would make n - 4 wrap round.
std::vector<uint8_t> BlockReader::SizedBlock(ByteReader &r, const char *what) {
  uint64_t at = r.Position();
  uint32_t n = U32(r, what);
  if (n < 4) Fail(at, std::string(what) + " size " + std::to_string(n) + " below 4");
  return Take(r, n - 4, what);
}

void BlockReader::Header(ByteReader &r, BlockLayout &l) {
  std::string sig = PText(r, "signature");
  if (sig == Signature(Flavor::k01)) flavor_ = Flavor::k01;
  else if (sig == Signature(Flavor::k30)) flavor_ = Flavor::k30;
  else Fail(0, "no UFD01 or UFD30 signature");
  // This list is in the order the fields have in the header, and the loop below relies on it.
  uint32_t *fields[] = {&l.firstEntry, &l.entriesSize, &l.nameTable, &l.nameTableSize, &l.resourceArea,
                        &l.resourceAreaSize, &l.formCount, &l.editedForm, &l.chain};
  for (uint32_t *f : fields) *f = U32(r, "header");
  // The sums are made in 64 bits so that two large 32-bit fields cannot wrap to a small value that
  // passes. The checks leave no gap between form entries, name table and resource area; the class
  // table takes whatever lies between the header and the first entry.
  uint64_t entriesEnd = uint64_t(l.firstEntry) + l.entriesSize;
  if (l.firstEntry < kHeaderSize) Fail(kOfsFirstEntry, "first entry inside the header");
  if (l.nameTable != entriesEnd) Fail(kOfsNameTable, "name table not behind the form entries");
  if (l.resourceArea != uint64_t(l.nameTable) + l.nameTableSize) Fail(kOfsResourceArea, "resource area not behind the name table");
  uint64_t end = uint64_t(l.resourceArea) + l.resourceAreaSize;
  if (end > size_ - start_) Fail(kOfsResourceAreaSize, "block ends beyond the file (" + Hex(end) + ")");
  if (l.chain != kChainMore && l.chain != kChainLast) Fail(kOfsChain, "chain field " + Hex(l.chain));
  // Set only after the checks, because NameAt and Directory subtract these bounds and need each
  // end at or behind its start.
  nameTable_ = l.nameTable, nameTableEnd_ = l.resourceArea;
  area_ = l.resourceArea, areaEnd_ = end;
}

void BlockReader::Directory(BlockLayout &l) {
  ByteReader r = Over(area_, areaEnd_, "resource area");
  uint32_t count = U32(r, "resource area");
  uint32_t dataStart = U32(r, "resource area");
  // The data start follows from the entry count, so it serves as a cross-check. With an 8-byte
  // area header and 41-byte entries, two entries need a data start of 8 + 82 = 90.
  if (uint64_t(dataStart) != kAreaHeaderSize + uint64_t(kDirEntrySize) * count)
    Fail(area_ + 4, "data start " + Hex(dataStart) + " does not follow the directory");
  // Keeps the subtraction below from wrapping, and bounds count by the real size of the area
  // before the loop trusts it.
  if (areaEnd_ - area_ < dataStart) Fail(area_, "directory runs past the resource area");
  uint64_t dataSize = areaEnd_ - area_ - dataStart;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t at = r.Position();
    // The name field has a fixed width, a length byte and kResourceNameMax characters, and is
    // taken whole however short the name is. The length must be checked before it is used to slice
    // the field.
    std::vector<uint8_t> name = Take(r, kResourceNameMax + 1, "directory entry");
    DirectoryEntry e;
    if (name[0] > kResourceNameMax) Fail(at, "resource name of " + std::to_string(name[0]) + " characters");
    e.name.assign(name.begin() + 1, name.begin() + 1 + name[0]);
    e.dataOffset = U32(r, "directory entry");
    e.size = U32(r, "directory entry");
    if (uint64_t(e.dataOffset) + e.size > dataSize) Fail(at, "data of " + e.name + " outside the resource area");
    l.directory.push_back(e);
  }
}

Form BlockReader::ClassTableEntry(ByteReader &r) {
  Form f;
  f.flags = U8(r, "class table entry");
  f.formName = PText(r, "form name");
  f.unitName = PText(r, "unit name");
  // The stored length of these two names includes a closing zero byte, so "Form1" is stored with
  // length 6. One such byte is dropped here, and BlockWriter::ClassTableEntry adds it again; the
  // class name has none.
  for (std::string *s : {&f.formName, &f.unitName})
    if (!s->empty() && s->back() == '\0') s->pop_back();
  f.className = PText(r, "class name");
  if (f.flags & kFlagExtra) f.extra = SizedBlock(r, "extra block");
  if (f.flags & kFlagDesigner) f.designer = SizedBlock(r, "designer block");
  // From here on the vectors tell whether the blocks exist. The writer derives both bits again
  // from their being non-empty.
  f.flags &= ~(kFlagExtra | kFlagDesigner);
  return f;
}

// Reads the body through its own reader e, limited to the size in the entry, so a fault inside
// cannot run on into the next form. The size counts its own 4 bytes: an entry at 0x100 with size
// 0x40 has its body from 0x104 to 0x140.
void BlockReader::FormEntry(ByteReader &r, Form &f) {
  uint64_t at = r.Position();
  uint32_t size = U32(r, "form entry");
  if (size < 4 || size > r.Limit() - at) Fail(at, "form entry size " + Hex(size));
  ByteReader e = Over(r.Position(), at + size, "form entry");
  f.designingClass = PText(e, "designing class");
  f.root.className = PText(e, "class name");
  f.sourcePath = PText(e, "source path");
  f.root.properties = Section(e, 0);
  Components(e, f.root.children, 0);
  Resources(e, f.root.resources);
  if (!e.AtEnd()) Fail(e.Position(), "form entry ends " + Hex(e.Limit() - e.Position()) + " bytes before its size");
  // Only e has moved through the body; r still stands just behind the size field.
  r.Seek(at + size);
}

// Reads one component and, through Components, its descendants. Its properties stay at this depth
// and its children go one deeper. The children of a form start at depth 0, so depth 200 is still
// read and 201 is refused.
void BlockReader::Contents(ByteReader &r, Object &o, int depth) {
  if (depth > kMaxDepth) Fail(r.Position(), "components nested too deeply");
  o.className = NameAt(r, "component class name");
  uint64_t at = r.Position();
  uint8_t flag = U8(r, "type name flag");
  if (flag > 1) Fail(at, "type name flag " + std::to_string(flag));
  o.hasTypeName = flag == 1;
  if (o.hasTypeName) o.typeName = NameAt(r, "type name");
  o.properties = Section(r, depth);
  Components(r, o.children, depth + 1);
  Resources(r, o.resources);
}

std::vector<Property> BlockReader::Section(ByteReader &r, int depth) {
  if (depth > kMaxDepth) Fail(r.Position(), "object sections nested too deeply");
  uint64_t at = r.Position();
  uint32_t size = U32(r, "property section");
  // The least size is 5: the 4 size bytes, which count themselves, and the end byte of an empty
  // section.
  if (size < 5 || size > r.Limit() - at) Fail(at, "property section size " + Hex(size));
  ByteReader s = Over(r.Position(), at + size, "property section");
  std::vector<Property> props;
  for (;;) {
    if (s.AtEnd()) Fail(s.Position(), "property section without its end byte");
    // The end byte is only peeked at, so the record readers get their kind byte unread; it is
    // consumed after the loop.
    if (s.Peek() == kRecordEnd) break;
    props.push_back(flavor_ == Flavor::k01 ? Record01(s, depth) : Record30(s));
  }
  s.U8();
  if (!s.AtEnd()) Fail(s.Position(), "property section ends before its size");
  r.Seek(at + size);
  return props;
}

// The value code decides how many bytes follow, so an unknown code is an error: without its width
// the next record could not be found.
Property BlockReader::Record01(ByteReader &r, int depth) {
  Property p;
  uint64_t at = r.Position();
  p.kind = U8(r, "record");
  if (p.kind != kRecordValue && p.kind != kRecordLink) Fail(at, "record kind " + std::to_string(p.kind));
  p.name = NameAt(r, "property name");
  p.code = U8(r, "value code");
  ValueWidth vw = WidthOf(p.code);
  // A link has the name of its target in place of the value. That name offset takes 4 bytes, which
  // is why the code must be one with a fixed width of 4.
  if (p.kind == kRecordLink) {
    if (vw.width != Width::kFixed || vw.bytes != 4) Fail(at, "link of " + p.name + " with value code " + std::to_string(p.code));
    p.link = NameAt(r, "linked name");
    return p;
  }
  switch (vw.width) {
    case Width::kNone:
      Fail(at, "value code " + std::to_string(p.code) + " of " + p.name);
    case Width::kFixed:
      // An event counts as fixed width, but its bytes are three name offsets and are resolved at
      // once instead of being kept raw.
      if (p.code == vcEvent) {
        p.event.owner = NameAt(r, "event");
        p.event.method = NameAt(r, "event");
        p.event.property = NameAt(r, "event");
      } else {
        p.bytes = Take(r, vw.bytes, "value");
      }
      break;
    case Width::kShortString: {
      // The length byte is peeked at and kept as the first byte of the value, so length 3 takes 4
      // bytes. At the end of the data n is 0, and Take then reports the missing length byte.
      uint8_t n = r.AtEnd() ? 0 : r.Peek();
      p.bytes = Take(r, n + 1u, "string value");
      break;
    }
    case Width::kZString: {
      // The closing zero is kept in the bytes, as the writer expects. A text without one ends in
      // U8's error at the section's end.
      do p.bytes.push_back(U8(r, "text value"));
      while (p.bytes.back() != 0);
      break;
    }
    case Width::kCounted: {
      uint32_t n = U32(r, "value length");
      // Over would accept a range reaching beyond this section, so the length is held against the
      // section first.
      if (n > r.Left()) Fail(at, "value of " + p.name + " runs past its section");
      if (p.code == vcSection) {
        ByteReader nested = Over(r.Position(), r.Position() + n, "object section");
        p.nested = Section(nested, depth + 1);
        if (!nested.AtEnd()) Fail(nested.Position(), "object section shorter than its length");
        // The nested reader advanced on its own; r has to be moved past the object section here.
        r.Seek(r.Position() + n);
      } else {
        p.bytes = Take(r, n, "value");
      }
      break;
    }
  }
  return p;
}

// Unlike Record01, the record states its value size and type kind. The size governs the byte count
// only in the default case: events and references are read as name offsets, and a short string by
// its own length byte.
Property BlockReader::Record30(ByteReader &r) {
  Property p;
  uint64_t at = r.Position();
  if (uint8_t marker = U8(r, "record"); marker != kRecordValue) Fail(at, "record marker " + std::to_string(marker));
  p.size = U32(r, "value size");
  p.typeKind = U8(r, "type kind");
  // This name is stored inline with a length byte, not as an offset into the name table.
  if (p.typeKind == tkClass || p.typeKind == tkClassRef) p.typeName = PText(r, "type name");
  p.access = U8(r, "write access");
  if (p.access > kAccessMethod) Fail(at, "write access " + std::to_string(p.access));
  if (p.access == kAccessField) p.fieldOffset = U32(r, "field offset");
  if (p.access != kAccessNone) p.accessName = NameAt(r, "write access name");
  switch (p.typeKind) {
    case tkMethodProc: case tkMethodFunc:
      p.event.owner = NameAt(r, "event");
      p.event.method = NameAt(r, "event");
      p.event.property = NameAt(r, "event");
      break;
    case tkReference:
      p.link = NameAt(r, "linked name");
      break;
    case tkShortString: {
      uint8_t n = r.AtEnd() ? 0 : r.Peek();
      // Here size is the room the property has, not the bytes stored. With size 21, a string of 3
      // characters takes 4 bytes from the data, and 20 is the longest accepted.
      if (n + 1u > p.size) Fail(at, "string of " + std::to_string(n) + " characters in " + std::to_string(p.size) + " bytes");
      p.bytes = Take(r, n + 1u, "string value");
      break;
    }
    default:
      p.bytes = Take(r, p.size, "value");
  }
  return p;
}

void BlockReader::Components(ByteReader &r, std::vector<Object> &children, int depth) {
  uint32_t count = U32(r, "component count");
  for (uint32_t i = 0; i < count; ++i) {
    // The count is not used to reserve memory. A false one fails as soon as the data runs out.
    if (r.AtEnd()) Fail(r.Position(), "component list of " + std::to_string(count) + " runs past its entry");
    children.emplace_back();
    // The reference to the new child stays valid during the recursion, since deeper calls append
    // to that child's own list and not to this one.
    Contents(r, children.back(), depth);
  }
}

// Collects resources until a zero offset. Each entry is a byte offset into the resource area that
// must hit the start of a directory entry, so Directory has to have run before.
void BlockReader::Resources(ByteReader &r, std::vector<Resource> &resources) {
  for (;;) {
    uint64_t at = r.Position();
    uint32_t dirOfs = U32(r, "resource list");
    if (dirOfs == 0) return;
    // With an 8-byte area header and 41-byte entries, offset 49 gives index 1. An offset below the
    // header wraps here, but the next test refuses it before the index is used.
    uint64_t index = (uint64_t(dirOfs) - kAreaHeaderSize) / kDirEntrySize;
    if (dirOfs < kAreaHeaderSize || (dirOfs - kAreaHeaderSize) % kDirEntrySize != 0 || index >= layout_->directory.size())
      Fail(at, "resource list names directory offset " + Hex(dirOfs));
    const DirectoryEntry &e = layout_->directory[index];
    // Data offsets count from behind the directory. Directory has already checked that offset plus
    // size stays within the area, so the copy needs no check of its own.
    uint64_t data = area_ + kAreaHeaderSize + uint64_t(kDirEntrySize) * layout_->directory.size() + e.dataOffset;
    resources.push_back({e.name, std::vector<uint8_t>(data_ + start_ + data, data_ + start_ + data + e.size)});
  }
}

Block BlockReader::Read(BlockLayout &l) {
  layout_ = &l;
  l.start = start_;
  ByteReader head = Over(0, kHeaderSize, "header");
  Header(head, l);
  Directory(l);
  Block b;
  b.flavor = flavor_;
  b.editedForm = l.editedForm;
  ByteReader table = Over(kHeaderSize, l.firstEntry, "class table");
  for (uint32_t i = 0; i < l.formCount; ++i) {
    if (table.AtEnd()) Fail(table.Position(), "class table of " + std::to_string(l.formCount) + " entries runs past the first entry");
    b.forms.push_back(ClassTableEntry(table));
  }
  if (!table.AtEnd()) Fail(table.Position(), "class table ends before the first entry");
  ByteReader entries = Over(l.firstEntry, l.nameTable, "form entries");
  // Entries carry no index: the first belongs to the first form of the class table, and so on.
  // Both lists must therefore have the same length, and the entries must end exactly at the name
  // table.
  for (Form &f : b.forms) {
    l.entryOffsets.push_back(uint32_t(entries.Position()));
    if (entries.AtEnd()) Fail(entries.Position(), "form entries run past the name table");
    FormEntry(entries, f);
  }
  if (!entries.AtEnd()) Fail(entries.Position(), "form entries end before the name table");
  return b;
}

}  // namespace

FormFile ReadFormFile(const uint8_t *data, size_t size) {
  FormFile file;
  uint64_t at = 0;
  for (int index = 1;; ++index) {
    // size - at cannot wrap, because Header has checked the end of each earlier block against the
    // file. An empty file fails here as block 1.
    if (size - at < kHeaderSize) throw FormatError("block " + std::to_string(index) + " at " + Hex(at) + ": shorter than a header");
    file.layouts.emplace_back();
    BlockLayout &l = file.layouts.back();
    file.blocks.push_back(BlockReader(data, size, uint32_t(at), index).Read(l));
    at += uint64_t(l.resourceArea) + l.resourceAreaSize;
    if (l.chain == kChainLast) break;
  }
  if (at != size) throw FormatError(Hex(size - at) + " bytes behind the last block");
  return file;
}

// Reads only the header fields it needs and the class table of each block, without looking at the
// signature or the form entries. A BytesError ends the walk with the forms found so far, and a
// form is added only once its whole entry has been read.
std::vector<AutoCreatedForm> AutoCreatedForms(const uint8_t *data, size_t size) {
  std::vector<AutoCreatedForm> forms;
  uint64_t at = 0;
  try {
    for (;;) {
      ByteReader r(data, size, at, size, "form data");
      // From this field on the rest of the header is read in order, which leaves the reader at the
      // class table. The next block starts at resource area plus its size: 0x500 and 0x80 put it
      // 0x580 further on.
      r.Seek(at + kOfsResourceArea);
      uint64_t next = at + r.U32();
      next += r.U32();
      uint32_t count = r.U32();
      r.U32();
      uint32_t chain = r.U32();
      for (uint32_t i = 0; i < count; ++i) {
        uint8_t flags = r.U8();
        AutoCreatedForm f;
        f.formName = r.PText();
        f.unitName = r.PText();
        r.PText();
        for (uint32_t b = 0; b < 2; ++b)
          if (flags & (b == 0 ? kFlagExtra : kFlagDesigner)) {
            uint32_t n = r.U32();
            if (n < 4) return forms;
            r.Skip(n - 4);
          }
        for (std::string *s : {&f.formName, &f.unitName})
          if (!s->empty() && s->back() == '\0') s->pop_back();
        if (flags & kFlagAutoCreate) forms.push_back(f);
      }
      // A block whose length comes out as zero would otherwise be walked again and again.
      if (chain != kChainMore || next <= at) return forms;
      at = next;
    }
  } catch (const BytesError &) {
    return forms;
  }
}

}  // namespace tv::ufd
