/*
 * Handles images in two passes. While parsing, a numbered image is read to check it and to record
 * its path, size and, for Win32 icons, its directory; its bytes are then dropped and read again
 * when the resources are built. A named image keeps its bytes in the context instead. The sizes
 * and offsets recorded in the first pass steer the slicing in the second, so both must agree on
 * what is left out of a file.
 */
#include "images.h"

#include <algorithm>

#include "support/hostpath.h"
#include "support/bytes.h"
#include "constants.h"
#include "scanner.h"

namespace tv::rc {

namespace {

constexpr size_t kMaxImageName = 64;
// Compared after any header is removed: 65535 bytes pass, 65536 are refused.
constexpr uint32_t kMaxNamedData = 0xFFFF;

std::string ImagePath(const CompileContext &ctx, const std::string &name) {
  // A name with either kind of slash is taken as a path of its own; a bare name is looked up
  // beside the script.
  if (name.find_first_of("\\/") != std::string::npos) return name;
  return ctx.scan.includeDir + "/" + name;
}

bool ReadWhole(const std::string &path, std::string &out) {
  auto found = hostpath::FindFile(path);
  return found && hostpath::ReadFile(*found, out);
}

std::string ReadImage(const std::string &path) {
  std::string data;
  if (!ReadWhole(path, data)) Fail(Err::ImageNotFound, path);
  return data;
}

// icon-file = reserved 0, type 1 (icon) or 2 (pointer), count n >= 1,
// n 16-byte entries, each image inside the file.
std::vector<IconImage> ParseIconFile(const std::string &path, const std::string &file) {
  // A read past the end of a truncated file throws BytesError, reported below as an illegal icon
  // file. The RcFailure thrown by Fail inside the block is not caught by that handler.
  try {
    ByteReader r(reinterpret_cast<const uint8_t *>(file.data()), file.size(), path);
    uint16_t reserved = r.U16(), type = r.U16(), count = r.U16();
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) Fail(Err::IconFile, path);
    std::vector<IconImage> images(count);
    for (IconImage &im : images) {
      r.Copy(im.dirEntry.data(), im.dirEntry.size());
      // Bytes 8 to 11 of the entry hold the image size, low byte first: E8 02 00 00 is 744.
      im.size = uint32_t(im.dirEntry[8]) | uint32_t(im.dirEntry[9]) << 8 |
                uint32_t(im.dirEntry[10]) << 16 | uint32_t(im.dirEntry[11]) << 24;
      im.offset = r.U32();
      // Subtracting avoids a 32-bit sum that could wrap. With a file of 1000 bytes and offset 900,
      // a size of 200 exceeds the 100 left and is refused.
      if (im.offset > file.size() || im.size > file.size() - im.offset) Fail(Err::IconFile, path);
    }
    return images;
  } catch (const BytesError &) {
    Fail(Err::IconFile, path);
  }
}

// Must match what GroupDirectory writes: three 16-bit words, then 14 bytes per image, so two
// images take 34.
uint32_t GroupSize(size_t images) { return 6 + 14 * uint32_t(images); }

// Images of equal id keep their source order.
ImageNode &InsertSorted(std::vector<ImageNode> &list, uint16_t id) {
  auto at = std::upper_bound(list.begin(), list.end(), id,
                             [](uint16_t v, const ImageNode &n) { return v < n.id; });
  ImageNode &n = *list.insert(at, ImageNode{});
  n.id = id;
  // The reference holds until the next insertion into the list, which may move the nodes.
  return n;
}

void ReadImageFile(CompileContext &ctx, uint16_t id, const std::string &path, bool icon) {
  std::string file = ReadImage(path);
  ImageNode &n = InsertSorted(icon ? ctx.res.icons : ctx.res.bitmaps, id);
  n.fileName = path;
  n.size = uint32_t(file.size());
  // For OS/2 the whole file is the resource, so the full size stands.
  if (!ctx.Win95()) return;
  if (icon) {
    n.images = ParseIconFile(path, file);
    n.size = GroupSize(n.images.size());
  } else {
    if (file.size() < kBitmapFileHeader) Fail(Err::BitmapFile, path);
    // BitmapResources skips the same 14 bytes, so a 100-byte file is recorded as 86 and sliced
    // from 14 to 100.
    n.size -= kBitmapFileHeader;
  }
}

// A Win32 bitmap leaves out its file header; a named icon keeps its whole
// file, whose directory the reader needs.
void ReadNamedImageFile(CompileContext &ctx, const std::string &name, const std::string &path, bool icon) {
  std::string file = ReadImage(path);
  NamedImage &n = (icon ? ctx.res.namedIcons : ctx.res.namedBitmaps).emplace_back();
  n.name = name.substr(0, kMaxImageName);
  size_t skip = 0;
  if (ctx.Win95() && !icon) {
    if (file.size() < kBitmapFileHeader) Fail(Err::BitmapFile, path);
    skip = kBitmapFileHeader;
  }
  if (file.size() - skip > kMaxNamedData) Fail(Err::NamedDataTooLarge, n.name);
  n.data.assign(file.begin() + long(skip), file.end());
}

// image = (number | constant-expression | name) file-name
void ParseImage(CompileContext &ctx, bool icon) {
  std::string rest = ctx.scan.rest;
  std::string word = SplitItem(rest, ' ');
  std::string path = ImagePath(ctx, rest);
  std::optional<int32_t> id = ValInt(word);
  // The order decides: a word that evaluates as a constant becomes a number, and what is left must
  // be an identifier to serve as a name.
  if (!id) id = EvalExpr(ctx, word);
  if (id) return ReadImageFile(ctx, uint16_t(*id), path, icon);
  if (!IsIdentifier(word)) Fail(Err::ImageName);
  ReadNamedImageFile(ctx, word, path, icon);
}

std::string ReadForCopy(const ImageNode &n) {
  std::string data;
  if (!ReadWhole(n.fileName, data)) Fail(Err::FileNotFound, n.fileName);
  return data;
}

std::vector<uint8_t> Slice(const std::string &file, size_t at, size_t size) {
  // The file may have changed since it was parsed, so the recorded range is checked against its
  // present length.
  if (at > file.size() || size > file.size() - at) Fail(Err::DiskRead);
  return std::vector<uint8_t>(file.begin() + long(at), file.begin() + long(at + size));
}

std::vector<uint8_t> GroupDirectory(const ImageNode &n) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U16(0);
  w.U16(1);
  w.U16(uint16_t(n.images.size()));
  for (const IconImage &im : n.images) {
    w.Raw(im.dirEntry.data(), im.dirEntry.size());
    // The 16-bit resource id takes the place of the 32-bit file offset that ends an entry in the
    // icon file.
    w.U16(im.resourceId);
  }
  return out;
}

}  // namespace

void ParseIcon(CompileContext &ctx) { ParseImage(ctx, true); }
void ParseBitmap(CompileContext &ctx) { ParseImage(ctx, false); }

std::vector<ResourceBlob> BitmapResources(const CompileContext &ctx) {
  std::vector<ResourceBlob> out;
  size_t skip = ctx.Win95() ? kBitmapFileHeader : 0;
  for (const ImageNode &n : ctx.res.bitmaps)
    out.push_back({ctx.Win95() ? uint16_t(rtBitmap) : uint16_t(ostBitmap), n.id,
                   Slice(ReadForCopy(n), skip, n.size)});
  return out;
}

std::vector<ResourceBlob> IconResources(const CompileContext &ctx) {
  std::vector<ResourceBlob> out, groups;
  uint16_t nextId = 1;
  // Works on a copy, since the context is const and the ids are filled in here.
  for (ImageNode n : ctx.res.icons) {
    std::string file = ReadForCopy(n);
    if (!ctx.Win95()) {
      out.push_back({ostPointer, n.id, Slice(file, 0, n.size)});
      continue;
    }
    for (IconImage &im : n.images) {
      // Numbering runs on across icons: if the first has two images they get 1 and 2, and the next
      // icon starts at 3. The ids must be set before GroupDirectory reads them.
      im.resourceId = nextId++;
      out.push_back({rtIcon, im.resourceId, Slice(file, im.offset, im.size)});
    }
    groups.push_back({rtGroupIcon, n.id, GroupDirectory(n)});
  }
  out.insert(out.end(), groups.begin(), groups.end());
  return out;
}

}  // namespace tv::rc
