// The LX executable writer: lays out the whole file in memory, then writes
// it under a temporary name that is renamed into place.
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "support/diag.h"
#include "support/hostpath.h"
#include "formats/lx/lx_write_failure.h"
#include "formats/lx/lx_format.h"
#include "formats/lx/lx_layout.h"
#include "formats/lx/lx_tables.h"

namespace tv::lx {

namespace {

constexpr uint32_t kObjectTableRel = sizeof(LxHeader);  // right behind the header
constexpr uint8_t kStubCode[14] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                                   0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr const char *kProgramStubText =
    "This program requires IBM OS/2. It will not run in a dos session !";
constexpr const char *kLibraryStubText = "This DLL is not executable.";

bool IsLibrary(const LxImage &image) { return image.kind == LxModuleKind::kLibrary; }

// The DOS stub: a header whose SS:SP and relocation fields are fixed, code
// that prints the message at CS:000E and exits with 1, then the message.
// The block counts are patched once the file size is known.
void WriteStub(ByteWriter &out, const LxImage &image) {
  MzHeader mz{};
  std::memcpy(mz.e_magic, "MZ", 2);
  mz.e_cparhdr = 4;
  mz.e_maxalloc = 0xFFFF;
  mz.e_ss = kLxHeaderOffset / 16;
  mz.e_sp = 0x0200;
  mz.e_lfarlc = 0x0040;
  mz.e_lfanew = kLxHeaderOffset;
  out.Raw(&mz, sizeof mz);
  out.Raw(kStubCode, sizeof kStubCode);
  const char *text = IsLibrary(image) ? kLibraryStubText : kProgramStubText;
  out.Raw(text, std::strlen(text));
  out.U8(0x0A);
  out.U8('$');
  out.U8(0);
  out.Zeros(kLxHeaderOffset - out.Position());
}

uint32_t ModuleFlags(const LxImage &image) {
  uint32_t flags = 0;
  if (IsLibrary(image)) {
    flags = kModLibrary;
    if (image.libraryInitPerProcess) flags |= kModLibraryInitPerProcess;
    if (image.libraryTermPerProcess) flags |= kModLibraryTermPerProcess;
  }
  switch (image.appType) {
    case LxAppType::kWindowCompatible: return flags | 0x200;
    case LxAppType::kFullScreen: return flags | 0x100;
    case LxAppType::kPresentationManager: break;
  }
  return flags | 0x302;
}

// The fields known before any table is written.
LxHeader InitLxHeader(const LxImage &image, const LxLayout &layout) {
  LxHeader h{};
  std::memcpy(h.signature, "LX", 2);
  h.cpuType = 2;
  h.osType = 1;
  h.moduleVersion = 0x00020000;
  h.moduleFlags = ModuleFlags(image);
  h.pageCount = layout.pageCount;
  h.eipObject = 1;
  h.eip = image.entryOffset;
  h.espObject = 2;
  h.esp = layout.dataVirtualSize;
  h.pageSize = kPageSize;
  h.pageOffsetShift = kPageShift;
  h.objectTable = kObjectTableRel;
  h.objectCount = uint32_t(layout.objects.size());
  h.autoDataObject = 2;
  h.instanceDemand = 1;
  h.stackSize = image.stackSize;
  h.importModuleCount = uint32_t(image.importModules.size());
  for (const LxResourceFile &file : image.resources) h.resourceCount += uint32_t(file.entries.size());
  return h;
}

void WriteObjectTable(ByteWriter &out, const LxLayout &layout) {
  for (const LxObjectPlan &object : layout.objects) {
    LxObjectEntry entry{object.virtualSize, object.base, object.flags, object.firstPage,
                        object.pageCount, 0};
    out.Raw(&entry, sizeof entry);
  }
}

void WritePageTable(ByteWriter &out, const LxLayout &layout) {
  for (const LxObjectPlan &object : layout.objects)
    for (uint32_t i = 0; i < object.pageCount; ++i) {
      LxPageEntry page{object.firstUnit + i * (kPageSize / kPageUnit),
                       uint16_t(PageDataSize(object, i)), kPagePlain};
      out.Raw(&page, sizeof page);
    }
}

// Object table through entry table: the loader section.
void WriteLoaderSection(ByteWriter &out, const LxImage &image, const LxLayout &layout, LxHeader &h) {
  uint32_t start = out.Position();
  WriteObjectTable(out, layout);
  h.objectPageTable = out.Position() - kLxHeaderOffset;
  WritePageTable(out, layout);
  if (h.resourceCount) {
    h.resourceTable = out.Position() - kLxHeaderOffset;
    WriteResourceTable(out, image);
  }
  h.residentNameTable = out.Position() - kLxHeaderOffset;
  WriteResidentNames(out, image);
  h.entryTable = out.Position() - kLxHeaderOffset;
  WriteEntryTable(out, image, layout);
  h.loaderSectionSize = out.Position() - start;
}

void WriteFixups(ByteWriter &out, const LxImage &image, const LxLayout &layout, LxHeader &h) {
  uint32_t start = out.Position();
  LxFixupSection section = WriteFixupSection(out, image, layout, kLxHeaderOffset);
  h.fixupPageTable = section.pageTable;
  h.fixupRecordTable = section.recordTable;
  h.importModuleTable = section.importModuleTable;
  h.importProcTable = section.importProcTable;
  h.fixupSectionSize = out.Position() - start;
}

// Code, data and resource pages, each object starting at a 512-byte unit;
// then the non-resident name table and the debug block.
void WriteImagePages(ByteWriter &out, const LxImage &image, const LxLayout &layout, LxHeader &h) {
  h.dataPages = out.Position();
  for (const LxObjectPlan &object : layout.objects) {
    out.Raw(object.bytes, object.storedSize);
    out.PadTo(kPageUnit);
  }
  h.nonResidentNameTable = out.Position();
  out.U8(0);
  out.PadTo(kPageUnit);
  if (!image.debugBlock.empty()) {
    h.debugInfo = out.Position();
    out.Raw(image.debugBlock.data(), image.debugBlock.size());
    h.debugLength = out.Position() - h.debugInfo;
  }
}

// Bytes in the last 512-byte block and the number of blocks of the file.
// (The block count is a word: files beyond 32 MB keep the largest count.)
void PatchStubCounts(ByteWriter &out, uint64_t fileSize) {
  uint64_t blocks = (fileSize + 511) / 512;
  out.Patch16(offsetof(MzHeader, e_cblp), uint16_t(fileSize % 512));
  out.Patch16(offsetof(MzHeader, e_cp), uint16_t(blocks > 0xFFFF ? 0xFFFF : blocks));
}

void BuildFile(const LxImage &image, std::vector<uint8_t> &bytes) {
  LxLayout layout = PlanLayout(image);
  if (image.entryOffset >= layout.codeSize)
    FailInternal("Entry point outside the code object");
  uint64_t estimate = 4096 + uint64_t(image.fixups.size()) * 8 + image.debugBlock.size();
  for (const LxObjectPlan &object : layout.objects) estimate += object.storedSize + kPageUnit;
  bytes.clear();
  bytes.reserve(estimate);
  ByteWriter out(bytes);
  WriteStub(out, image);
  LxHeader header = InitLxHeader(image, layout);
  out.Raw(&header, sizeof header);  // completed at the end
  WriteLoaderSection(out, image, layout, header);
  WriteFixups(out, image, layout, header);
  out.Zeros(2);
  out.PadTo(kPageUnit);
  WriteImagePages(out, image, layout, header);
  if (bytes.size() > 0xFFFFFFFFu) FailInternal("Executable exceeds 4 GB");
  PatchStubCounts(out, bytes.size());
  std::memcpy(out.Bytes().data() + kLxHeaderOffset, &header, sizeof header);
}

}  // namespace

bool BuildLxFile(const LxImage &image, std::vector<uint8_t> &out, LxWriteError &error) {
  try {
    BuildFile(image, out);
    return true;
  } catch (const LxWriteFailure &failure) {
    error = failure.error;
    return false;
  }
}

bool WriteLxFile(const LxImage &image, const std::string &path, LxWriteError &error) {
  std::string hostPath = hostpath::Normalize(path);
  std::vector<uint8_t> bytes;
  bool ok = BuildLxFile(image, bytes, error);
  if (ok && !hostpath::WriteFileAtomic(hostPath, bytes.data(), bytes.size())) {
    error = LxWriteError{kLxErrFileWrite, path, kLxAsmFileWrite};
    ok = false;
  }
  // An older file of the same name must not pass for the result.
  if (!ok) unlink(hostPath.c_str());
  return ok;
}

void WriteLxFile(const LxImage &image, const std::string &path, tv::Diagnostics &diag) {
  LxWriteError error;
  if (!WriteLxFile(image, path, error)) diag.FatalError(error.number, error.context);
}

std::string LxOutputPath(LxModuleKind kind, const std::string &outputDir,
                         const std::string &libraryOutputDir, const std::string &baseName) {
  bool library = kind == LxModuleKind::kLibrary;
  const std::string &dir = library && !libraryOutputDir.empty() ? libraryOutputDir : outputDir;
  return hostpath::Join(hostpath::Normalize(dir), baseName + (library ? ".DLL" : ".EXE"));
}

}  // namespace tv::lx
