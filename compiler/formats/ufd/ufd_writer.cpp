/*
 * Serialises Block objects into the byte layout that the form data reader accepts. A BlockWriter
 * first builds the class table and form entries in separate buffers; doing so fills its NameTable
 * and ResourceArea, and only then are all part sizes known and the header can be written. Names
 * and resources are stored once per block and referred to by offset. WriteFormFile joins the
 * finished blocks and marks the final one as the chain's end.
 */
#include "formats/ufd/ufd_writer.h"

#include <algorithm>
#include <cstring>

#include "support/bytes.h"

namespace tv::ufd {

// Returns the offset of the name's length byte within the table. If "Button" comes first it gets 0
// and fills 7 bytes, so the next new name gets 7. The limit of 255 comes from the single length
// byte.
uint32_t NameTable::Intern(const std::string &name) {
  for (const auto &[text, offset] : names_)
    if (text == name) return offset;
  if (name.size() > 255) throw FormatError("name longer than 255 characters: " + name.substr(0, 40) + "...");
  uint32_t offset = uint32_t(bytes_.size());
  names_.emplace_back(name, offset);
  bytes_.push_back(uint8_t(name.size()));
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  return offset;
}

// dirOfs moves along with the entries, so after a search without a match it is already the offset
// of the entry about to be added. With an 8-byte header and 41-byte entries, the third entry gets
// 8 + 2 * 41 = 90. Zero is free to mean refusal because the header comes before the first entry.
uint32_t ResourceArea::Store(const std::string &name, const std::vector<uint8_t> &data) {
  if (data.empty()) return 0;
  if (name.size() > kResourceNameMax) throw FormatError("resource name longer than 32 characters: " + name);
  uint32_t dirOfs = kAreaHeaderSize;
  for (const Entry &e : entries_) {
    // The sizes are compared first, so std::equal stays within the stored bytes of that entry.
    if (e.name == name && e.size == data.size() &&
        std::equal(data.begin(), data.end(), data_.begin() + e.offset))
      return dirOfs;
    dirOfs += kDirEntrySize;
  }
  entries_.push_back({name, uint32_t(data_.size()), uint32_t(data.size())});
  data_.insert(data_.end(), data.begin(), data.end());
  return dirOfs;
}

std::vector<uint8_t> ResourceArea::Bytes() const {
  ByteWriter w;
  w.U32(uint32_t(entries_.size()));
  w.U32(kAreaHeaderSize + kDirEntrySize * uint32_t(entries_.size()));
  for (const Entry &e : entries_) {
    w.PText(e.name);
    // Pads the name to its fixed width; directory offsets are multiples of the entry size and
    // depend on it.
    w.Zeros(kResourceNameMax - e.name.size());
    w.U32(e.offset);
    w.U32(e.size);
  }
  w.Raw(data_.data(), data_.size());
  return std::move(w.Bytes());
}

namespace {

// Serves a single block. names_ and area_ collect what its form entries refer to, and offsets into
// them mean nothing in another block, so WriteBlock makes a new writer each time.
class BlockWriter {
 public:
  explicit BlockWriter(Flavor flavor) : flavor_(flavor) {}
  std::vector<uint8_t> Write(const Block &b, bool last);

 private:
  void ClassTableEntry(ByteWriter &w, const Form &f);
  void FormEntry(ByteWriter &w, const Form &f);
  void Contents(ByteWriter &w, const Object &o);
  void Section(ByteWriter &w, const std::vector<Property> &props);
  void Record01(ByteWriter &w, const Property &p);
  void Value01(ByteWriter &w, const Property &p);
  void Record30(ByteWriter &w, const Property &p);
  void Components(ByteWriter &w, const std::vector<Object> &children);
  void Resources(ByteWriter &w, const std::vector<Resource> &resources);
  uint32_t Name(const std::string &s) { return names_.Intern(s); }

  Flavor flavor_;
  NameTable names_;
  ResourceArea area_;
};

void ShortString(ByteWriter &w, const std::string &s, const char *what) {
  if (s.size() > 255) throw FormatError(std::string(what) + " longer than 255 characters");
  w.PText(s);
}

// A block of the class table: a size that counts itself, then the bytes.
void SizedBlock(ByteWriter &w, const std::vector<uint8_t> &bytes) {
  w.U32(uint32_t(bytes.size()) + 4);
  w.Raw(bytes.data(), bytes.size());
}

void BlockWriter::ClassTableEntry(ByteWriter &w, const Form &f) {
  // The two block bits are taken from the vectors, not from the caller's flags, so a bit is set
  // exactly when its block follows.
  uint8_t flags = f.flags & ~(kFlagExtra | kFlagDesigner);
  if (!f.extra.empty()) flags |= kFlagExtra;
  if (!f.designer.empty()) flags |= kFlagDesigner;
  w.U8(flags);
  // The added zero counts towards the length, so form and unit names may have at most 254
  // characters. The reader drops it again.
  ShortString(w, f.formName + '\0', "form name");
  ShortString(w, f.unitName + '\0', "unit name");
  ShortString(w, f.className, "class name");
  if (!f.extra.empty()) SizedBlock(w, f.extra);
  if (!f.designer.empty()) SizedBlock(w, f.designer);
}

void BlockWriter::FormEntry(ByteWriter &w, const Form &f) {
  uint32_t start = w.Position();
  // Holds the place of the entry size, which is known only at the end. The patched value counts
  // these 4 bytes as well.
  w.U32(0);
  ShortString(w, f.designingClass, "designing class");
  ShortString(w, f.root.className, "class name");
  ShortString(w, f.sourcePath, "source path");
  Section(w, f.root.properties);
  Components(w, f.root.children);
  Resources(w, f.root.resources);
  w.Patch32(start, w.Position() - start);
}

void BlockWriter::Contents(ByteWriter &w, const Object &o) {
  w.U32(Name(o.className));
  w.U8(o.hasTypeName ? 1 : 0);
  if (o.hasTypeName) w.U32(Name(o.typeName));
  Section(w, o.properties);
  Components(w, o.children);
  Resources(w, o.resources);
}

// The size counts itself and the end byte, so an empty section is 5 bytes long, the least the
// reader accepts.
void BlockWriter::Section(ByteWriter &w, const std::vector<Property> &props) {
  uint32_t start = w.Position();
  w.U32(0);
  for (const Property &p : props) flavor_ == Flavor::k01 ? Record01(w, p) : Record30(w, p);
  w.U8(kRecordEnd);
  w.Patch32(start, w.Position() - start);
}

void BlockWriter::Record01(ByteWriter &w, const Property &p) {
  if (p.kind != kRecordValue && p.kind != kRecordLink) throw FormatError("record kind " + std::to_string(p.kind));
  w.U8(p.kind);
  w.U32(Name(p.name));
  w.U8(p.code);
  ValueWidth vw = WidthOf(p.code);
  // A link stores a 4-byte name offset instead of a value; the code must promise that width or the
  // reader refuses the record.
  if (p.kind == kRecordLink) {
    if (vw.width != Width::kFixed || vw.bytes != 4) throw FormatError("a link needs a code of 4 value bytes");
    return w.U32(Name(p.link));
  }
  Value01(w, p);
}

void BlockWriter::Value01(ByteWriter &w, const Property &p) {
  ValueWidth vw = WidthOf(p.code);
  const std::string what = "value of " + p.name;
  // The section goes through a buffer of its own because its length comes first. That length
  // leaves out its own 4 bytes, while the size inside the section counts itself: an empty section
  // gives 5 twice. Its names still go into the block's common table.
  if (p.code == vcSection) {
    ByteWriter nested;
    Section(nested, p.nested);
    w.U32(uint32_t(nested.Bytes().size()));
    return w.Raw(nested.Bytes().data(), nested.Bytes().size());
  }
  if (p.code == vcEvent) {
    w.U32(Name(p.event.owner));
    w.U32(Name(p.event.method));
    return w.U32(Name(p.event.property));
  }
  switch (vw.width) {
    case Width::kFixed:
      if (p.bytes.size() != vw.bytes) throw FormatError(what + ": " + std::to_string(p.bytes.size()) + " bytes");
      break;
    case Width::kShortString:
      if (p.bytes.empty() || p.bytes[0] + 1u != p.bytes.size()) throw FormatError(what + ": not a short string");
      break;
    case Width::kZString:
      // The first zero must be the last byte. An earlier one would end the text too soon for the
      // reader, which would take the remainder for the next record.
      if (p.bytes.empty() || std::find(p.bytes.begin(), p.bytes.end(), 0) != p.bytes.end() - 1)
        throw FormatError(what + ": not a zero-terminated text");
      break;
    case Width::kCounted:
      w.U32(uint32_t(p.bytes.size()));
      break;
    case Width::kNone:
      throw FormatError(what + ": value code " + std::to_string(p.code) + " has no size");
  }
  w.Raw(p.bytes.data(), p.bytes.size());
}

void BlockWriter::Record30(ByteWriter &w, const Property &p) {
  w.U8(kRecordValue);
  w.U32(p.size);
  w.U8(p.typeKind);
  if (p.typeKind == tkClass || p.typeKind == tkClassRef) ShortString(w, p.typeName, "type name");
  if (p.access > kAccessMethod) throw FormatError("write access " + std::to_string(p.access));
  w.U8(p.access);
  if (p.access == kAccessField) w.U32(p.fieldOffset);
  if (p.access != kAccessNone) w.U32(Name(p.accessName));
  switch (p.typeKind) {
    case tkMethodProc: case tkMethodFunc:
      w.U32(Name(p.event.owner));
      w.U32(Name(p.event.method));
      return w.U32(Name(p.event.property));
    case tkReference:
      return w.U32(Name(p.link));
    case tkShortString:
      // p.size is the room in the property, and only the length byte and characters are stored. A
      // string of 3 characters needs 4 bytes and passes with any size from 4 up.
      if (p.bytes.empty() || p.bytes[0] + 1u != p.bytes.size() || p.bytes.size() > p.size)
        throw FormatError("short string value longer than its property");
      break;
    default:
      if (p.bytes.size() != p.size) throw FormatError("value of " + std::to_string(p.bytes.size()) + " bytes");
  }
  w.Raw(p.bytes.data(), p.bytes.size());
}

void BlockWriter::Components(ByteWriter &w, const std::vector<Object> &children) {
  w.U32(uint32_t(children.size()));
  for (const Object &c : children) Contents(w, c);
}

void BlockWriter::Resources(ByteWriter &w, const std::vector<Resource> &resources) {
  for (const Resource &r : resources) {
    uint32_t dirOfs = area_.Store(r.name, r.data);
    // A zero in the list is its end mark, so writing the refusal value would cut the list short.
    if (dirOfs == 0) throw FormatError("resource " + r.name + " is empty");
    w.U32(dirOfs);
  }
  w.U32(0);
}

std::vector<uint8_t> BlockWriter::Write(const Block &b, bool last) {
  ByteWriter table, entries;
  for (const Form &f : b.forms) ClassTableEntry(table, f);
  // Must run before area_.Bytes() and any use of names_, since it is the form entries that fill
  // both. The order of the forms has to match the class table, as the reader pairs them by
  // position.
  for (const Form &f : b.forms) FormEntry(entries, f);
  std::vector<uint8_t> area = area_.Bytes();
  // Each part starts where the one before it ends. A class table of 100 bytes and entries of 300
  // put the name table at kHeaderSize + 400.
  uint32_t firstEntry = kHeaderSize + table.Position();
  uint32_t nameTable = firstEntry + entries.Position();
  uint32_t resourceArea = nameTable + uint32_t(names_.Bytes().size());
  ByteWriter w;
  w.PText(Signature(flavor_));
  // The order of these values is the header's field order and has to agree with
  // BlockReader::Header.
  for (uint32_t v : {firstEntry, entries.Position(), nameTable, uint32_t(names_.Bytes().size()), resourceArea,
                     uint32_t(area.size()), uint32_t(b.forms.size()), b.editedForm, last ? kChainLast : kChainMore})
    w.U32(v);
  w.Raw(table.Bytes().data(), table.Bytes().size());
  w.Raw(entries.Bytes().data(), entries.Bytes().size());
  w.Raw(names_.Bytes().data(), names_.Bytes().size());
  w.Raw(area.data(), area.size());
  return std::move(w.Bytes());
}

}  // namespace

std::vector<uint8_t> WriteBlock(const Block &block, bool last) { return BlockWriter(block.flavor).Write(block, last); }

// An empty list gives an empty result, which ReadFormFile refuses as shorter than a header.
std::vector<uint8_t> WriteFormFile(const std::vector<Block> &blocks) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < blocks.size(); ++i) {
    std::vector<uint8_t> b = WriteBlock(blocks[i], i + 1 == blocks.size());
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

}  // namespace tv::ufd
