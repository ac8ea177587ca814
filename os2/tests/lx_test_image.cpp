// Test-only image builder: turns the flat output of nasm (laid out by
// images/os2test.inc: a header, the code and data objects and the tables of
// fixups, import names and exports) into an LxImage and writes it with the
// LX writer.
//
//   lx_test_image IMAGE.bin OUT.EXE|OUT.DLL
//   lx_test_image --truncate BYTES IN OUT      (copies the first BYTES)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/lx/lx_image.h"

namespace {

using namespace tv::lx;

// Turns a flat test image into an LX module: main copies this header from the start of the input,
// BuildImage fills an LxImage from the places it names, and BuildLxFile lays out the bytes that
// WriteAll stores. The header is copied as raw memory, so the order and width of its fields are
// the input format. Tables and strings are found by input offset, while fixup sites, their
// internal targets and exports are addresses that Locate turns into an object and an offset.
// Errors that are detected end the program through Die.
struct BuilderHeader {
  uint32_t magic, kind;
  uint32_t codeOffset, codeSize, dataOffset, dataSize;
  uint32_t bssSize, stackSize, entryOffset;
  uint32_t fixupOffset, fixupCount;
  uint32_t importNames, procNames;
  uint32_t exportOffset, exportCount;
  uint32_t moduleName, dataBase;
};

// These numbers are compared with the first word of each fixup record, so they are part of the
// input format; reordering the list changes what existing images mean.
enum FixKind : uint32_t { kInternal = 1, kImportCall, kImportAddr, kNamedCall, kNamedAddr };

struct Input {
  std::vector<uint8_t> bytes;
  BuilderHeader h{};
  uint32_t U32(uint32_t at) const {
    uint32_t v = 0;
    if (at + 4 <= bytes.size()) memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  // Reads zero-terminated strings laid end to end until an empty one: "A", "BC", "" gives two
  // entries, with `at` moving on by 2 and then 3.
  std::vector<std::string> Strings(uint32_t at) const {
    std::vector<std::string> list;
    while (at < bytes.size() && bytes[at]) {
      std::string s(reinterpret_cast<const char *>(bytes.data() + at));
      at += static_cast<uint32_t>(s.size()) + 1;
      list.push_back(s);
    }
    return list;
  }
};

[[noreturn]] void Die(const std::string &text) {
  fprintf(stderr, "lx_test_image: %s\n", text.c_str());
  exit(1);
}

bool ReadAll(const char *path, std::vector<uint8_t> *out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

void WriteAll(const char *path, const std::vector<uint8_t> &bytes) {
  FILE *f = fopen(path, "wb");
  // The result of fclose counts too, because buffered bytes may reach the file only then and a
  // full disk can show up that late.
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0)
    Die(std::string("cannot write ") + path);
}

// Object (1 code, 2 data) and offset of an address of the image.
bool Locate(const BuilderHeader &h, uint32_t address, uint8_t *object, uint32_t *offset) {
  // The end is included, so a label just behind the last byte still resolves: with a codeSize of
  // 0x20, kCodeBase + 0x20 is offset 0x20 of object 1. Code is tried first and wins an address
  // that both ranges contain.
  if (address >= kCodeBase && address <= kCodeBase + h.codeSize) {
    *object = 1;
    *offset = address - kCodeBase;
    return true;
  }
  // Uninitialised data and the stack belong to object 2 as well, so an address there is a valid
  // target although the input holds no bytes for it.
  if (address >= h.dataBase && address <= h.dataBase + h.dataSize + h.bssSize + h.stackSize) {
    *object = 2;
    *offset = address - h.dataBase;
    return true;
  }
  return false;
}

uint8_t *FieldAt(LxImage &image, uint8_t object, uint32_t offset) {
  std::vector<uint8_t> &bytes = object == 1 ? image.code : image.data;
  // Stricter than Locate: a fixup field needs four stored bytes, so a site in uninitialised data,
  // on the stack or at the very end of an object is refused.
  if (offset + 4 > bytes.size()) Die("fixup field outside its object");
  return bytes.data() + offset;
}

void AddFixup(LxImage &image, const Input &in, uint32_t kind, uint32_t site, uint32_t a, uint32_t b) {
  LxFixup f;
  uint8_t object;
  uint32_t offset;
  if (!Locate(in.h, site, &object, &offset)) Die("fixup site outside the image");
  f.sourceObject = object;
  f.sourceOffset = offset;
  uint8_t *field = FieldAt(image, object, offset);
  if (kind == kInternal) {
    // An internal fixup takes its target from the field itself, which already holds the full
    // address; `a` and `b` play no part.
    uint32_t target;
    memcpy(&target, field, 4);
    if (!Locate(in.h, target, &f.targetObject, &f.targetOffset)) Die("internal fixup target outside the image");
    if (image.kind == LxModuleKind::kLibrary) memset(field, 0, 4);  // only the fixup gives the address
  } else {
    f.sourceType = kind == kImportCall || kind == kNamedCall ? LxSourceType::kSelfRelative32 : LxSourceType::kOffset32;
    bool named = kind == kNamedCall || kind == kNamedAddr;
    f.targetKind = named ? LxTargetKind::kImportName : LxTargetKind::kImportOrdinal;
    f.importModule = static_cast<uint16_t>(a);
    // For a named import `b` counts from 0 in the name list, matching the keys BuildImage hands
    // out in list order: the third name has b = 2 and key kFirstImportNameKey + 2.
    f.ordinalOrKey = named ? kFirstImportNameKey + b : b;
  }
  // Fields of one page with the same import target share a record.
  for (LxFixup &g : image.fixups) {
    // Internal fixups are kept apart because this test does not compare their targets and would
    // merge different ones. Calls to one ordinal from 0x20 and 0x30 share a record; a third from
    // 0x1004 is on the next page and gets its own.
    if (f.targetKind != LxTargetKind::kInternal && g.targetKind == f.targetKind && g.sourceType == f.sourceType &&
        g.importModule == f.importModule && g.ordinalOrKey == f.ordinalOrKey && g.sourceObject == f.sourceObject &&
        g.sourceOffset / kPageSize == f.sourceOffset / kPageSize) {
      g.extraSources.push_back(f.sourceOffset);
      return;
    }
  }
  image.fixups.push_back(f);
}

LxImage BuildImage(const Input &in) {
  const BuilderHeader &h = in.h;
  LxImage image;
  image.kind = h.kind ? LxModuleKind::kLibrary : LxModuleKind::kProgram;
  image.appType = LxAppType::kWindowCompatible;
  std::vector<std::string> name = in.Strings(h.moduleName);
  image.moduleName = name.empty() ? "TEST" : name[0];
  if (h.codeOffset + h.codeSize > in.bytes.size() || h.dataOffset + h.dataSize > in.bytes.size())
    Die("objects outside the input");
  image.code.assign(in.bytes.begin() + h.codeOffset, in.bytes.begin() + h.codeOffset + h.codeSize);
  image.data.assign(in.bytes.begin() + h.dataOffset, in.bytes.begin() + h.dataOffset + h.dataSize);
  image.uninitSize = h.bssSize;
  image.stackSize = h.stackSize;
  image.dataBase = h.dataBase;
  image.entryOffset = h.entryOffset;
  image.importModules = in.Strings(h.importNames);
  uint32_t key = kFirstImportNameKey;
  for (const std::string &proc : in.Strings(h.procNames)) image.importProcs.push_back({key++, proc});
  // Runs after the module kind and the object bytes are set, as AddFixup reads both and may clear
  // fields in them. A record is four 32-bit words: kind, site, a, b.
  for (uint32_t i = 0; i < h.fixupCount; ++i) {
    uint32_t at = h.fixupOffset + i * 16;
    AddFixup(image, in, in.U32(at), in.U32(at + 4), in.U32(at + 8), in.U32(at + 12));
  }
  for (uint32_t i = 0; i < h.exportCount; ++i) {
    uint32_t at = h.exportOffset + i * 40;
    LxExport e;
    e.ordinal = static_cast<uint16_t>(in.U32(at));
    uint32_t offset;
    if (!Locate(h, in.U32(at + 4), &e.object, &offset)) Die("export outside the image");
    e.offset = offset;
    // The name field is 32 bytes wide after the ordinal and the address; a name that fills it
    // needs no closing zero.
    e.name.assign(reinterpret_cast<const char *>(in.bytes.data() + at + 8), strnlen(reinterpret_cast<const char *>(in.bytes.data() + at + 8), 32));
    image.exports.push_back(e);
  }
  std::sort(image.exports.begin(), image.exports.end(),
            [](const LxExport &a, const LxExport &b) { return a.ordinal < b.ordinal; });
  return image;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 5 && strcmp(argv[1], "--truncate") == 0) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(argv[3], &bytes)) Die(std::string("cannot read ") + argv[3]);
    // Only ever shortens: a count above the input's size copies the whole file. Base 0 also
    // accepts counts such as 0x200.
    bytes.resize(std::min<size_t>(bytes.size(), strtoul(argv[2], nullptr, 0)));
    WriteAll(argv[4], bytes);
    return 0;
  }
  if (argc != 3) Die("usage: lx_test_image IMAGE.bin OUT | --truncate BYTES IN OUT");
  Input in;
  if (!ReadAll(argv[1], &in.bytes) || in.bytes.size() < sizeof(BuilderHeader)) Die(std::string("cannot read ") + argv[1]);
  memcpy(&in.h, in.bytes.data(), sizeof in.h);
  if (in.h.magic != 0x4254584C) Die("not a test image (no LXTB header)");
  LxImage image = BuildImage(in);
  std::vector<uint8_t> out;
  LxWriteError error;
  if (!BuildLxFile(image, out, error)) Die("LX writer error " + std::to_string(error.number) + ": " + error.context);
  WriteAll(argv[2], out);
  return 0;
}
