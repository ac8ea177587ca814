// LX reader: stub, header, objects and pages, and the driver of the passes.
#include "formats/lx/lx_reader.h"

#include <algorithm>
#include <cstring>

#include "formats/lx/lx_read_context.h"

namespace tv::lx {

std::string Hex(uint64_t value) {
  // The longest result is "0x", 16 digits and the terminator, 19 bytes.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// A start equal to the file size is allowed and gives an empty reader, so the failure then comes
// from the first read.
ByteReader LxReadContext::At(uint64_t start, std::string what) const {
  if (start > size) FailRead(what + ": starts at " + Hex(start) + ", beyond the end of the file (" + Hex(size) + ")");
  return ByteReader(data, size, start, size, std::move(what));
}

void LxReadContext::RequireInFile(uint64_t start, uint64_t length, const std::string &what) const {
  // `start` is tested first so that `size - start` cannot wrap, and the length is compared with
  // what is left because `start + length` could overflow. A zero length at the very end of the
  // file passes.
  if (start > size || length > size - start)
    FailRead(what + ": " + Hex(start) + ".." + Hex(start + length) + " lies beyond the end of the file (" +
             Hex(size) + ")");
}

// Needs a valid 1-based page number. The result is not checked against the file size; CheckPage
// does that for pages with data.
uint64_t LxFileView::PageFileOffset(uint32_t page) const {
  const LxPageEntry &entry = pages[page - 1];
  // Iterated pages have a base of their own, but just when the header gives one; otherwise they
  // share the base of the plain pages.
  uint32_t base = entry.flags == kPageIterated && header.iteratedPages ? header.iteratedPages : header.dataPages;
  // Page offsets count units of 1 << shift: with shift 9, a dataOffset of 3 lies 1536 bytes after
  // the base. Widening before the shift keeps the high bits, since the shift may be up to 15.
  return uint64_t(base) + (uint64_t(entry.dataOffset) << header.pageOffsetShift);
}

uint32_t LxFileView::ObjectOfPage(uint32_t page) const {
  for (uint32_t i = 0; i < objects.size(); ++i) {
    const LxObjectEntry &o = objects[i];
    // Written as a subtraction so that firstPage + pageCount need not be formed and cannot wrap.
    // The test `page >= firstPage` must come first for the same reason.
    if (o.pageCount && page >= o.firstPage && page - o.firstPage < o.pageCount) return i + 1;
  }
  return 0;
}

// A binary search for the last bundle that starts at or before the ordinal, which works because
// the bundles are stored in rising order. The pointer refers into `bundles`, so it is valid only
// until that vector or its entries change.
const LxEntryView *LxFileView::FindEntry(uint32_t ordinal) const {
  auto after = std::upper_bound(bundles.begin(), bundles.end(), ordinal,
                                [](uint32_t o, const LxBundleView &b) { return o < b.firstOrdinal; });
  // Ordinal 0 ends up here, as the first bundle starts at 1; so does a lookup in an empty table.
  if (after == bundles.begin()) return nullptr;
  const LxBundleView &bundle = *(after - 1);
  uint32_t index = ordinal - bundle.firstOrdinal;
  // An unused bundle has a count but no entries, so an ordinal inside it fails this test, as does
  // one past the last bundle.
  return index < bundle.entries.size() ? &bundle.entries[index] : nullptr;
}

namespace {

constexpr uint32_t kStrictAlign = 512;  // our writer places pages at 512-byte boundaries

std::string MzField(const char *name, unsigned offset) {
  return std::string("MZ header field ") + name + " (" + Hex(offset) + ")";
}
std::string LxField(const char *name, unsigned offset) {
  return std::string("LX header field ") + name + " (" + Hex(offset) + ")";
}

// Block counts that describe more than the file mean a truncated file; our
// writer makes them describe exactly the whole file.
void CheckStubCounts(LxReadContext &ctx) {
  const MzHeader &mz = ctx.view.mz;
  if (mz.e_cblp >= 512) FailRead(MzField("e_cblp", 0x02) + ": " + std::to_string(mz.e_cblp) + " is not below 512");
  if (mz.e_cp == 0) FailRead(MzField("e_cp", 0x04) + ": no 512-byte blocks");
  // e_cp counts 512-byte blocks including the last, and e_cblp gives the bytes used in that one,
  // with 0 for a full block. So 3 and 100 describe 2 * 512 + 100 = 1124 bytes, while 3 and 0
  // describe 1536.
  uint64_t described = uint64_t(mz.e_cp - 1) * 512 + (mz.e_cblp ? mz.e_cblp : 512);
  if (described > ctx.size)
    FailRead(MzField("e_cp", 0x04) + " and e_cblp: describe " + std::to_string(described) +
             " bytes, the file has " + std::to_string(ctx.size));
  if (described != ctx.size)
    ctx.Convention(MzField("e_cp", 0x04) + " and e_cblp: describe " + std::to_string(described) +
                   " bytes, not the whole file (" + std::to_string(ctx.size) + ")");
}

// Finds the LX header and sets headerOffset, on which the later passes depend. It accepts a file
// with an MZ stub or one that starts directly with the LX header.
void ReadStub(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  // The size is tested first because memcmp would otherwise read past a file of less than two
  // bytes.
  if (ctx.size >= 2 && std::memcmp(ctx.data, "LX", 2) == 0) {
    v.headerOffset = 0;
    ctx.Convention("MZ header: missing, the file starts with the LX header");
    return;
  }
  if (ctx.size < 2 || std::memcmp(ctx.data, "MZ", 2) != 0)
    FailRead(MzField("e_magic", 0x00) + ": neither \"MZ\" nor \"LX\": not an LX file");
  ctx.RequireInFile(0, sizeof(MzHeader), "MZ header");
  std::memcpy(&v.mz, ctx.data, sizeof(MzHeader));
  v.hasStub = true;
  // The offset is stored as two 16-bit halves: low 0x00A0 and high 0x0001 give 0x100A0.
  v.headerOffset = uint32_t(v.mz.e_lfanew) | uint32_t(v.mz.e_lfanew_high) << 16;
  if (v.headerOffset < sizeof(MzHeader))
    FailRead(MzField("e_lfanew", 0x3C) + ": " + Hex(v.headerOffset) + " points into the MZ header");
  CheckStubCounts(ctx);
  if (v.headerOffset != kLxHeaderOffset)
    ctx.Convention(MzField("e_lfanew", 0x3C) + ": LX header at " + Hex(v.headerOffset) + ", not 0xA0");
  // e_ss counts 16-byte paragraphs, so a header at 0xA0 calls for an SS of 0x0A.
  if (uint32_t(v.mz.e_ss) * 16 != v.headerOffset)
    ctx.Convention(MzField("e_ss", 0x0E) + ": 16 * " + Hex(v.mz.e_ss) + " is not the LX header offset");
}

// With `zeroAllowed`, 0 stands for no object. Code that uses such a reference must test for 0
// before it indexes with `object - 1`.
void CheckObjectRef(uint32_t object, uint32_t count, const std::string &field, bool zeroAllowed) {
  if ((object == 0 && !zeroAllowed) || object > count)
    FailRead(field + ": object " + std::to_string(object) + " of " + std::to_string(count));
}

// Runs before any table is read, so the counts, shift and page size used later are already within
// limits.
void CheckHeaderFields(LxReadContext &ctx) {
  const LxHeader &h = ctx.view.header;
  if (std::memcmp(h.signature, "LX", 2) != 0) FailRead(LxField("signature", 0x00) + ": not \"LX\"");
  if (h.byteOrder != 0 || h.wordOrder != 0) FailRead(LxField("byte/word order", 0x02) + ": not little-endian");
  if (h.formatLevel != 0) FailRead(LxField("formatLevel", 0x04) + ": " + std::to_string(h.formatLevel));
  // 2 = 80386, 3 = 80486: the processors the format's 32-bit objects need.
  if (h.cpuType < 2 || h.cpuType > 3)
    FailRead(LxField("cpuType", 0x08) + ": " + std::to_string(h.cpuType) + " is not a 32-bit x86 processor");
  // 0 = unknown, 1 = OS/2; the others are modules of other systems.
  if (h.osType > 1) FailRead(LxField("osType", 0x0A) + ": " + std::to_string(h.osType) + " is not OS/2");
  if (h.pageSize != kPageSize) FailRead(LxField("pageSize", 0x28) + ": " + std::to_string(h.pageSize) + ", not 4096");
  // Bounds the shift in PageFileOffset: a 32-bit offset shifted by at most 15 fits easily in 64
  // bits.
  if (h.pageOffsetShift > 15)
    FailRead(LxField("pageOffsetShift", 0x2C) + ": " + std::to_string(h.pageOffsetShift));
  uint32_t type = h.moduleFlags & kModTypeMask;
  if (type != 0 && type != kModLibrary && type != kModPhysicalDriver && type != kModVirtualDriver)
    FailRead(LxField("moduleFlags", 0x10) + ": module type " + Hex(type) + " is not defined");
  // The limit is 0x1FFF0000 / 0x1000 = 131056 pages. It also keeps later page loops and
  // allocations bounded.
  if (h.pageCount > kLxArenaSize / kPageSize)
    FailRead(LxField("pageCount", 0x14) + ": " + std::to_string(h.pageCount) + " pages do not fit a process");
  if (h.pageOffsetShift != 9)
    ctx.Convention(LxField("pageOffsetShift", 0x2C) + ": " + std::to_string(h.pageOffsetShift) + ", not 9");
  if (h.objectCount && !h.objectTable) FailRead(LxField("objectTable", 0x40) + ": 0 with objects");
  if (h.pageCount && !h.objectPageTable) FailRead(LxField("objectPageTable", 0x48) + ": 0 with pages");
  // Placed before the object references, so under the loader profile a file without objects is
  // reported for its object count and not for a dangling eipObject.
  CheckLoaderHeader(ctx);
  CheckObjectRef(h.eipObject, h.objectCount, LxField("eipObject", 0x18), true);
  CheckObjectRef(h.espObject, h.objectCount, LxField("espObject", 0x20), true);
  CheckObjectRef(h.autoDataObject, h.objectCount, LxField("autoDataObject", 0x94), true);
}

void ReadHeader(LxReadContext &ctx) {
  ctx.RequireInFile(ctx.view.headerOffset, sizeof(LxHeader), "LX header");
  // Copied rather than accessed through a cast pointer, since the header may start at any byte
  // offset and the buffer promises no alignment.
  std::memcpy(&ctx.view.header, ctx.data + ctx.view.headerOffset, sizeof(LxHeader));
  CheckHeaderFields(ctx);
}

std::string ObjectField(uint32_t number, const char *field) {
  return "object table entry " + std::to_string(number) + " field " + field;
}

// Makes sure that each page belongs to at most one object, which is what lets ObjectOfPage return
// the first match.
void CheckObjectPages(const LxFileView &v) {
  std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first page, object number
  for (uint32_t i = 0; i < v.objects.size(); ++i) {
    const LxObjectEntry &o = v.objects[i];
    if (o.virtualSize > kLxArenaSize)
      FailRead(ObjectField(i + 1, "virtualSize") + ": " + Hex(o.virtualSize) + " does not fit a process");
    if (o.baseAddress % kPageSize)
      FailRead(ObjectField(i + 1, "baseAddress") + ": " + Hex(o.baseAddress) + " is not page aligned");
    // An object without pages is legal, and its firstPage is then neither checked nor compared
    // with the other ranges.
    if (!o.pageCount) continue;
    // firstPage 0 is caught first so that the subtraction cannot wrap. With 10 pages in the table,
    // an object starting at page 8 may have 3 pages (7 + 3 = 10) but not 4.
    if (o.firstPage == 0 || o.firstPage - 1 + uint64_t(o.pageCount) > v.header.pageCount)
      FailRead(ObjectField(i + 1, "firstPage/pageCount") + ": pages " + std::to_string(o.firstPage) + ".." +
               std::to_string(uint64_t(o.firstPage) + o.pageCount - 1) + " beyond the " +
               std::to_string(v.header.pageCount) + " pages of the object page table");
    // The last page must start below the virtual size: 0x1001 bytes allow two pages, but a third
    // would start at 0x2000. Fewer pages than the size needs are accepted.
    if (uint64_t(o.pageCount - 1) * kPageSize >= o.virtualSize)
      FailRead(ObjectField(i + 1, "pageCount") + ": " + std::to_string(o.pageCount) +
               " pages for a virtual size of " + Hex(o.virtualSize));
    ranges.push_back({o.firstPage, i + 1});
  }
  // Once sorted by first page, comparing each range with its predecessor is enough to find an
  // overlap.
  std::sort(ranges.begin(), ranges.end());
  for (size_t k = 1; k < ranges.size(); ++k) {
    const LxObjectEntry &prev = v.objects[ranges[k - 1].second - 1];
    // The sum cannot wrap, because both ranges were checked against the page count above.
    if (prev.firstPage + prev.pageCount > ranges[k].first)
      FailRead(ObjectField(ranges[k].second, "firstPage") + ": its pages overlap those of object " +
               std::to_string(ranges[k - 1].second));
  }
}

// A program, or a library without internal fixups, is loaded at its
// bases: those objects must lie in a process's address space and must not
// overlap.  Resource objects and objects with base 0 may go anywhere.
void CheckFixedBases(const LxFileView &v) {
  uint32_t flags = v.header.moduleFlags;
  // Libraries and drivers that keep their internal fixups can be moved, so their bases are not
  // binding and nothing is checked.
  if ((flags & kModTypeMask) != 0 && !(flags & kModInternalFixupsRemoved)) return;
  std::vector<std::pair<uint64_t, uint32_t>> starts;  // base, object number
  for (uint32_t i = 0; i < v.objects.size(); ++i) {
    const LxObjectEntry &o = v.objects[i];
    if (!o.virtualSize || !o.baseAddress || (o.flags & kObjResource)) continue;
    // Objects take up whole pages: 0x1200 bytes at 0x10000 reach to 0x12000. The sum is done in 64
    // bits because a high base could wrap.
    uint64_t end = uint64_t(o.baseAddress) + (uint64_t(o.virtualSize) + kPageSize - 1) / kPageSize * kPageSize;
    if (o.baseAddress < kLxArenaBase || end > uint64_t(kLxArenaBase) + kLxArenaSize)
      FailRead(ObjectField(i + 1, "baseAddress") + ": " + Hex(o.baseAddress) + ".." + Hex(end) +
               " lies outside the address space of a process");
    starts.push_back({o.baseAddress, i + 1});
  }
  std::sort(starts.begin(), starts.end());
  for (size_t k = 1; k < starts.size(); ++k) {
    const LxObjectEntry &prev = v.objects[starts[k - 1].second - 1];
    // Uses the rounded size as well, so two objects may not share a page even if their bytes do
    // not overlap. Two equal bases also fail, since objects of size 0 were left out.
    if (starts[k - 1].first + (uint64_t(prev.virtualSize) + kPageSize - 1) / kPageSize * kPageSize > starts[k].first)
      FailRead(ObjectField(starts[k].second, "baseAddress") + ": " + Hex(starts[k].first) +
               " lies inside object " + std::to_string(starts[k - 1].second));
  }
}

// Iterated page data: records of a repeat count, a data length and the
// data to repeat, up to a zero count or the end of the data; together
// they fill at most one page.
void CheckIteratedData(const uint8_t *data, uint32_t size, const std::string &what) {
  uint32_t in = 0;
  uint64_t out = 0;
  // Fewer than four bytes left cannot hold a record header, so the walk ends there without an
  // error.
  while (in + 4 <= size) {
    uint32_t repeat = data[in] | data[in + 1] << 8;
    uint32_t length = data[in + 2] | data[in + 3] << 8;
    if (repeat == 0) return;
    // The length is tested against the bytes left after the 4-byte header, then the expansion
    // against the page. A repeat of 1024 with 4 bytes of data gives 4096 and just fits; any
    // further output fails.
    if (length > size - in - 4 || out + uint64_t(repeat) * length > kPageSize)
      FailRead(what + " (iterated data): the record at +" + Hex(in) + " expands beyond the page");
    out += uint64_t(repeat) * length;
    in += 4 + length;
  }
}

// The order matters: the size limit comes first, then the file range, and only then are the data
// bytes read by CheckIteratedData.
void CheckPage(LxReadContext &ctx, uint32_t number) {
  const LxFileView &v = ctx.view;
  const LxPageEntry &p = v.pages[number - 1];
  std::string what = "object page table entry " + std::to_string(number);
  if (p.flags > kPageCompressed) FailRead(what + " field flags: " + std::to_string(p.flags));
  // Invalid and zero-filled pages have no data in the file: their size is unused.
  bool stored = p.flags == kPagePlain || p.flags == kPageIterated || p.flags == kPageRange || p.flags == kPageCompressed;
  if (!stored) return;
  if (p.dataSize > kPageSize) FailRead(what + " field dataSize: " + std::to_string(p.dataSize));
  // Without data the offset is meaningless, so it is neither checked against the file nor for
  // alignment.
  if (p.dataSize == 0) return;
  uint64_t at = v.PageFileOffset(number);
  ctx.RequireInFile(at, p.dataSize, what + " (page data)");
  if (p.flags == kPageIterated) CheckIteratedData(ctx.data + at, p.dataSize, what);
  if (at % kStrictAlign != 0) ctx.Convention(what + " field dataOffset: page data at " + Hex(at) + ", not at a multiple of 512");
}

}  // namespace

// ReadStub must come first, because ReadHeader copies the header from the headerOffset it sets.
void ReadHeaderPart(LxReadContext &ctx) {
  ReadStub(ctx);
  ReadHeader(ctx);
}

void ReadObjectsAndPages(LxReadContext &ctx) {
  LxFileView &v = ctx.view;
  const LxHeader &h = v.header;
  // Each table is checked to lie in the file before its vector is resized, so a bad count fails
  // before any memory is allocated for it.
  ctx.RequireInFile(ctx.Rel(h.objectTable), uint64_t(h.objectCount) * sizeof(LxObjectEntry), "object table");
  v.objects.resize(h.objectCount);
  // The guard avoids a memcpy into the possibly null `data()` of an empty vector.
  if (h.objectCount) std::memcpy(v.objects.data(), ctx.data + ctx.Rel(h.objectTable), h.objectCount * sizeof(LxObjectEntry));
  ctx.RequireInFile(ctx.Rel(h.objectPageTable), uint64_t(h.pageCount) * sizeof(LxPageEntry), "object page table");
  v.pages.resize(h.pageCount);
  if (h.pageCount) std::memcpy(v.pages.data(), ctx.data + ctx.Rel(h.objectPageTable), h.pageCount * sizeof(LxPageEntry));
  // Both checks run before the virtual sizes are used below and by the later passes.
  CheckObjectPages(v);
  CheckFixedBases(v);
  // CheckHeaderFields has limited eipObject to the object count, so the index is valid. The entry
  // point must lie strictly inside its object, because an instruction has to start there.
  if (h.eipObject && h.eip >= v.objects[h.eipObject - 1].virtualSize)
    FailRead(LxField("eip", 0x1C) + ": " + Hex(h.eip) + " outside object " + std::to_string(h.eipObject));
  // Unlike eip, esp may equal the virtual size: the x86 stack grows down, so an empty stack starts
  // just past its last byte.
  if (h.espObject && h.esp > v.objects[h.espObject - 1].virtualSize)
    FailRead(LxField("esp", 0x24) + ": " + Hex(h.esp) + " outside object " + std::to_string(h.espObject));
  if (h.pageCount && h.dataPages % kStrictAlign != 0)
    ctx.Convention(LxField("dataPages", 0x80) + ": " + Hex(h.dataPages) + " is not a multiple of 512");
  for (uint32_t page = 1; page <= h.pageCount; ++page) CheckPage(ctx, page);
}

// Checks ranges whose contents are not parsed here. The debug offset counts from the start of the
// file, while the two section sizes are measured from tables addressed through Rel.
void CheckTrailingParts(LxReadContext &ctx) {
  const LxHeader &h = ctx.view.header;
  if (h.debugInfo || h.debugLength) ctx.RequireInFile(h.debugInfo, h.debugLength, LxField("debugInfo/debugLength", 0x98));
  if (h.fixupSectionSize && h.fixupPageTable)
    ctx.RequireInFile(ctx.Rel(h.fixupPageTable), h.fixupSectionSize, LxField("fixupSectionSize", 0x30));
  if (h.loaderSectionSize && h.objectTable)
    ctx.RequireInFile(ctx.Rel(h.objectTable), h.loaderSectionSize, LxField("loaderSectionSize", 0x38));
}

bool ReadLxFile(const uint8_t *data, size_t size, const LxReadOptions &options, LxFileView &view,
                std::string &error) {
  // Clears what an earlier call left in the view. If the read fails, the view keeps whatever the
  // passes had stored so far, so callers should use it only after a result of true.
  view = LxFileView{};
  view.fileSize = size;
  LxReadContext ctx{data, size, options, view};
  try {
    // The order of the passes is fixed by what each looks up: resources need objects, entries need
    // objects and import modules, names need entries, and fixups need all of these.
    ReadHeaderPart(ctx);
    ReadObjectsAndPages(ctx);
    CheckLoaderObjects(ctx);
    ReadResourceTable(ctx);
    ReadImportTables(ctx);
    ReadEntryTable(ctx);
    ReadNameTables(ctx);
    ReadFixupTables(ctx);
    CheckTrailingParts(ctx);
    return true;
  } catch (const LxReadFailure &failure) {
    // Failures found by the checks and those thrown as BytesError both become the error text.
    // Other exceptions, such as std::bad_alloc, pass through to the caller.
    error = failure.message;
    return false;
  } catch (const BytesError &failure) {
    error = failure.what();
    return false;
  }
}

}  // namespace tv::lx
