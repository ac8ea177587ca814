// Test-only image builder: assembles a program or library written with
// images/petest.inc by nasm and links it the way the compiler's Win32 link
// does: a six-byte thunk per imported call, absolute fields relocated for
// the image base, each thunk's field pointing at its import slot.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/pe/pe_image.h"
#include "pe_test_util.h"

namespace tv::pe::test {

struct FlatHeader {
  uint32_t magic, kind, codeStart, codeSize, dataStart, dataSize, bssSize, entry;
  uint32_t fixStart, fixSize, expStart, expSize, strStart, strSize, dllList;
};

struct FlatRecord {
  uint32_t type, field, a, b;  // type 1 code field, 2 data field, 3 imported call
};

struct FlatExport {
  uint32_t name, value, object, unused;  // name: offset in the strings
};

inline bool HaveNasm() { return std::string(PE_NASM).find("NOTFOUND") == std::string::npos; }

class FlatFile {
 public:
  explicit FlatFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    std::memcpy(&h_, bytes_.data(), sizeof h_);
  }
  const FlatHeader &Header() const { return h_; }
  std::vector<uint8_t> Bytes(uint32_t start, uint32_t size) const {
    return {bytes_.begin() + start, bytes_.begin() + start + size};
  }
  std::string Text(uint32_t offset) const {
    return reinterpret_cast<const char *>(bytes_.data() + h_.strStart + offset);
  }
  template <class T>
  std::vector<T> Records(uint32_t start, uint32_t size) const {
    std::vector<T> list(size / sizeof(T));
    std::memcpy(list.data(), bytes_.data() + start, list.size() * sizeof(T));
    return list;
  }

 private:
  std::vector<uint8_t> bytes_;
  FlatHeader h_{};
};

inline void Put32(std::vector<uint8_t> &code, uint32_t at, uint32_t v) { std::memcpy(&code[at], &v, 4); }
inline uint32_t Get32(const std::vector<uint8_t> &code, uint32_t at) {
  uint32_t v;
  std::memcpy(&v, &code[at], 4);
  return v;
}

// Thunks in module order, each record then describing its thunk's field.
inline void BuildThunks(PeImage &image) {
  for (uint16_t m = 1; m <= image.dllNames.size(); ++m)
    for (PeFixup &f : image.fixups) {
      if (f.kind != uint8_t(PeFixupKind::kImport) || f.module != m) continue;
      uint32_t t = uint32_t(image.code.size());
      Put32(image.code, f.offset, t - f.offset - 4);
      image.code.insert(image.code.end(), {0xFF, 0x25, 0, 0, 0, 0});
      f.offset = t + 2;
    }
}

// Absolute fields get the image base and their section's address; every
// thunk field gets its slot's address and a relocation of its own.
inline void Relocate(PeImage &image, const std::vector<bool> &dataField) {
  uint32_t dataRva = PeDataRva(uint32_t(image.code.size()));
  for (size_t i = 0; i < dataField.size(); ++i) {
    PeFixup &f = image.fixups[i];
    if (f.kind == uint8_t(PeFixupKind::kAbsolute))
      Put32(image.code, f.offset, Get32(image.code, f.offset) + kImageBase + (dataField[i] ? dataRva : kCodeRva));
  }
  uint32_t importRva = PeImportRva(uint32_t(image.code.size()), uint32_t(image.data.size()),
                                   image.stackSize, image.uninitSize);
  std::vector<uint32_t> slots = PeImportSlotOffsets(image.fixups, image.dllNames.size());
  for (size_t i = 0; i < slots.size(); ++i)
    if (image.fixups[i].kind == uint8_t(PeFixupKind::kImport)) {
      Put32(image.code, image.fixups[i].offset, kImageBase + importRva + slots[i]);
      PeFixup relocation;
      relocation.offset = image.fixups[i].offset;
      image.fixups.push_back(relocation);
    }
}

inline PeImage LinkFlatFile(const FlatFile &flat, const std::string &baseName) {
  const FlatHeader &h = flat.Header();
  PeImage image;
  image.kind = h.kind ? PeModuleKind::kLibrary : PeModuleKind::kProgram;
  image.appType = PeAppType::kWindowCompatible;
  image.baseName = baseName;
  image.code = flat.Bytes(h.codeStart, h.codeSize);
  image.data = flat.Bytes(h.dataStart, h.dataSize);
  image.uninitSize = h.bssSize;
  image.entryOffset = h.entry;
  for (uint32_t at = h.dllList; !flat.Text(at).empty(); at += uint32_t(flat.Text(at).size()) + 1)
    image.dllNames.push_back(flat.Text(at));
  std::vector<bool> dataField;
  for (const FlatRecord &r : flat.Records<FlatRecord>(h.fixStart, h.fixSize)) {
    PeFixup f;
    f.offset = r.field;
    if (r.type == 3) {
      f.kind = uint8_t(PeFixupKind::kImport);
      f.module = uint16_t(r.a);
      f.importName = flat.Text(r.b);
    }
    image.fixups.push_back(f);
    dataField.push_back(r.type == 2);
  }
  uint16_t ordinal = 1;
  for (const FlatExport &e : flat.Records<FlatExport>(h.expStart, h.expSize))
    image.exports.push_back({flat.Text(e.name), ordinal++, uint8_t(e.object), e.value, false});
  BuildThunks(image);
  Relocate(image, dataField);
  return image;
}

// Assembles images/<name>.asm and links it; empty `error` on success.
inline PeImage AssembleImage(const std::string &name, const std::string &baseName, std::string &error) {
  // One flat file per output: two tests may assemble the same source at once.
  std::string images = PE_TEST_IMAGES, bin = WorkDir() + "/" + baseName + ".bin";
  int status = 0;
  std::string out = RunCapture(std::string(PE_NASM) + " -f bin -I" + images + "/ -o '" + bin + "' '" +
                                   images + "/" + name + ".asm'",
                               status);
  std::ifstream in(bin, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (status != 0 || bytes.size() < sizeof(FlatHeader)) {
    error = "nasm " + name + ": " + out;
    return {};
  }
  return LinkFlatFile(FlatFile(std::move(bytes)), baseName);
}

}  // namespace tv::pe::test
