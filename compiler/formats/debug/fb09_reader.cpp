// Reading the FB09 block back, from its signature to its trailer.
#include <cstring>

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_reader.h"
#include "formats/debug/field_reader.h"

namespace tv::debug {

namespace {

[[noreturn]] void BlockFail(const std::string &text) { throw DebugFormatError("FB09 block: " + text); }

// Checks the frame, then the directory, then each subsection in directory order, collecting
// everything in out_, against which later subsections are checked. It keeps a pointer to the
// caller's block, which has to stay alive until Run returns.
class Fb09Reader {
 public:
  Fb09Reader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  Fb09Contents Run();

 private:
  uint64_t ReadFrame();
  void ReadDirectory(uint64_t at);
  FieldReader Sub(const DirectoryEntry &e) const {
    // The end is computed in 64 bits: offset 0xFFFFFFF0 with size 0x20 gives 0x100000010, where 32
    // bits would wrap to 0x10 and look like a small end.
    return FieldReader(data_, size_, e.offset, uint64_t(e.offset) + e.size,
                       "subsection " + ShortHex(e.kind) + " of module " + std::to_string(e.module));
  }
  void Module(const DirectoryEntry &e);
  void LineTable(const DirectoryEntry &e);
  void Names(const DirectoryEntry &e);

  const uint8_t *data_;
  size_t size_;
  Fb09Contents out_;
};

Fb09Contents Fb09Reader::Run() {
  ReadDirectory(ReadFrame());
  // Directory order matters: a line table is accepted only if its module's subsection came
  // earlier.
  for (const DirectoryEntry &e : out_.directory) {
    if (e.kind == kSstFb09Module) Module(e);
    else if (e.kind == kSstFb09Lines) LineTable(e);
    else if (e.kind == kSstFb09Names) Names(e);
    else BlockFail("directory names unknown subsection " + ShortHex(e.kind));
  }
  // Compared after the loop, because the name list may stand before or after the modules.
  if (out_.names.size() != out_.modules.size())
    BlockFail("name list holds " + std::to_string(out_.names.size()) + " names for " +
              std::to_string(out_.modules.size()) + " modules");
  // Moves the result out, so a reader serves for one Run; ReadFb09Block makes a new one per call.
  return std::move(out_);
}

uint64_t Fb09Reader::ReadFrame() {
  // Has to come first: size_ is unsigned, and size_ - 8 below would wrap on a tiny block.
  if (size_ < 28) BlockFail("shorter than its header, directory and trailer");
  if (std::memcmp(data_, "FB09", 4) != 0) BlockFail("signature is not \"FB09\"");
  if (std::memcmp(data_ + size_ - 8, "FB09", 4) != 0) BlockFail("trailer signature is not \"FB09\"");
  ByteReader r(data_, size_, "FB09 block");
  r.Seek(size_ - 4);
  if (r.U32() != size_) BlockFail("trailer size is not the block size " + std::to_string(size_));
  r.Seek(4);
  uint64_t directory = r.U32();
  if (r.U32() != 0) BlockFail("header reserved dword is not 0");
  // The directory starts after the 12-byte header, and its own 16-byte header has to end before
  // the 8-byte trailer. In a 100-byte block, positions 12 to 76 pass.
  if (directory < 12 || directory + 16 > size_ - 8)
    BlockFail("directory position " + ShortHex(uint32_t(directory)) + " lies outside the block");
  return directory;
}

void Fb09Reader::ReadDirectory(uint64_t at) {
  FieldReader r(data_, size_, at, size_ - 8, "FB09 directory");
  r.Expect16(16, "header size");
  r.Expect16(12, "entry size");
  uint32_t count = r.U32("entry count");
  r.Expect32(0, "next directory");
  r.Expect32(0, "flags");
  out_.directory = ReadDirectoryEntries(r, count, 12, at);
}

void Fb09Reader::Module(const DirectoryEntry &e) {
  FieldReader r = Sub(e);
  // Modules have to be numbered 1, 2, 3 and so on in directory order, so module n is always
  // out_.modules[n - 1].
  if (e.module != out_.modules.size() + 1) r.Fail("module index", "is not the next module");
  r.Expect16(0, "overlay");
  r.Expect16(0, "library");
  r.Expect16(1, "segment count");
  r.ExpectText("VC", "style");
  r.Expect32(e.module, "module index");
  for (int i = 0; i < 4; ++i) r.Expect32(0, "reserved");
  r.Expect16(1, "segment");
  r.Expect16(1, "flags");
  Fb09ModuleRange m{e.module, r.U32("code start"), r.U32("code end")};
  r.ExpectEnd("code end");
  out_.modules.push_back(m);
}

void Fb09Reader::LineTable(const DirectoryEntry &e) {
  FieldReader r = Sub(e);
  if (e.module == 0 || e.module > out_.modules.size()) r.Fail("module index", "names no module");
  Fb09LineTable t;
  t.module = e.module;
  r.Expect16(1, "file count");
  r.Expect16(1, "range count");
  // Offsets here count from the subsection start: 18 bytes precede the segment count, and 36
  // precede the segment field checked further down.
  r.Expect32(18, "file offset");
  t.start = r.U32("start");
  t.end = r.U32("end");
  r.Expect16(1, "file segment count");
  r.Expect16(1, "segment count");
  r.Expect32(e.module, "module index");
  r.Expect32(36, "segment table offset");
  r.Expect32(t.start, "segment start");
  r.Expect32(t.end, "segment end");
  r.Expect16(1, "segment");
  uint16_t count = r.U16("line count");
  // A line takes a 4-byte address and a 2-byte number, so 10 lines need exactly 60 remaining
  // bytes. All addresses come first, then all numbers, hence two loops.
  if (uint64_t(count) * 6 != r.Left()) r.Fail("line count", std::to_string(count) + " lines do not fill the table");
  for (uint16_t i = 0; i < count; ++i) t.addresses.push_back(r.U32("line address"));
  for (uint16_t i = 0; i < count; ++i) t.lines.push_back(r.U16("line number"));
  out_.lineTables.push_back(std::move(t));
}

void Fb09Reader::Names(const DirectoryEntry &e) {
  FieldReader r = Sub(e);
  if (!out_.names.empty()) r.Fail("type", "second name list");
  uint32_t count = r.U32("name count");
  // A name takes at least two bytes with its terminator, so 20 bytes left allow no more than 10
  // names. An absurd count is refused before the loop starts.
  if (count > r.Left() / 2) r.Fail("name count", std::to_string(count) + " names do not fit");
  for (uint32_t i = 0; i < count; ++i) {
    out_.names.push_back(r.PText("module name"));
    r.Expect8(0, "module name terminator");
  }
  // One more zero byte follows the last name's own terminator, and nothing may come after it.
  r.Expect8(0, "name list terminator");
  r.ExpectEnd("name list terminator");
}

}  // namespace

Fb09Contents ReadFb09Block(const uint8_t *data, size_t size) { return Fb09Reader(data, size).Run(); }

}  // namespace tv::debug
