// The Win32 link's image handed to the PE writer.
#include "link/pe_output.h"

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "link/image_parts.h"
#include "link/link_errors.h"
#include "support/dos_time.h"

namespace tv::link {

namespace {

// The name record attached to the fixup wins. Otherwise the import list is searched for the record
// whose number equals the fixup's target. An empty result means neither exists, which AddPeFixup
// reports as a bad reference.
std::string ImportNameOf(const SymbolTables &t, const FixupRecord &f) {
  if (f.ImportName) return f.ImportName->Name;
  for (const ImportNameRecord *n = t.importFirst; n; n = n->next)
    if (n->Number == f.Target) return n->Name;
  return {};
}

// The code fields are relocated; a data field already holds its address
// for the fixed image base and the format relocates code pages only.
void AddPeFixup(const SymbolTables &t, const FixupRecord &f, uint32_t codeSize, std::vector<pe::PeFixup> &out,
                AsmErrorSink &errors) {
  pe::PeFixup x;
  x.kind = f.Kind;
  x.offset = f.Offset;
  if (f.Kind == fxInternal) {
    // Fields of the initialised data are relocated too (a DLL that loads
    // elsewhere would keep stale addresses in them).
    if (f.Offset < codeSize + t.initSize) out.push_back(x);
    // Offsets count from the start of the code, with the initialised data directly behind it. With
    // 0x1000 bytes of code and 0x200 of initialised data, offset 0x11FF is kept and 0x1200 is left
    // out.
    return;
  }
  if (f.Kind != fxImportCall) LinkFail(errors, LinkError::kFixupType);
  x.module = f.Object;
  // Target has two meanings split by this limit: from it upwards it is the number of an import
  // name record, below it the ordinal itself.
  if (f.Target >= kFirstImportNumber) {
    x.importName = ImportNameOf(t, f);
    if (x.importName.empty()) LinkFail(errors, LinkError::kBadReference);
  } else {
    x.ordinal = uint16_t(f.Target);
  }
  out.push_back(std::move(x));
}

pe::PeExport PeExportOf(const SymbolTables &t, const LinkExport &e) {
  pe::PeExport x;
  x.name = e.exportedName;
  x.ordinal = e.ordinal;
  x.object = e.object;
  x.offset = ExportOffset(t, e, x.uninitialised);
  return x;
}

}  // namespace

// Starts with the header values, lets CopyLinkedImage work on the image, then adds the lists in
// link order.
pe::PeImage BuildPeImage(const SymbolTables &t, const LinkStreams &s, const ExecutableInputs &in,
                         AsmErrorSink &errors) {
  pe::PeImage image;
  image.kind = s.library ? pe::PeModuleKind::kLibrary : pe::PeModuleKind::kProgram;
  image.appType = pe::PeAppType(uint8_t(in.appType));
  image.baseName = in.baseName;
  image.timeStamp = in.timeStamp;
  CopyLinkedImage(t, s, in, errors, image);
  image.heapSize = in.heapSize;
  // The final code offset serves as the code size, the base of the limit for internal fixups.
  uint32_t codeSize = s.codeOffset;
  for (const FixupRecord *f = t.fixupFirst; f; f = f->next) AddPeFixup(t, *f, codeSize, image.fixups, errors);
  // DLL numbers start at 1, so slot 0 of the table is passed over.
  for (int i = 1; i <= t.dllCount; ++i) image.dllNames.emplace_back(t.dllNames[size_t(i)].data());
  for (const LinkExport &e : in.exports) image.exports.push_back(PeExportOf(t, e));
  image.resources = in.peResources;
  if (in.debug) image.debugBlock = debug::Fb09BlockWriter(*in.debug);
  return image;
}

std::string WritePeExecutable(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                              AsmErrorSink &errors, Diagnostics &diag) {
  pe::PeImage image = BuildPeImage(tables, streams, in, errors);
  // Zero means that the caller set no time stamp, and the current time is used. A caller that
  // needs identical output from identical input has to pass a nonzero stamp.
  if (image.timeStamp == 0) image.timeStamp = PackDosDateTime(std::time(nullptr)).Packed();
  std::string path = pe::PeOutputPath(image.kind, in.outputDir, in.baseName);
  pe::PeWriteError error;
  bool ok = false;
  // Debug data can still fail while the file is being written. Such an error arrives as an
  // exception with its own number, while the writer's own failures come back through the result
  // and the error record.
  try {
    ok = pe::WritePeFile(image, path, error);
  } catch (const debug::DebugError &e) {
    diag.FatalError(e.number, e.what());
  }
  if (!ok) diag.FatalError(error.number, error.context);
  return path;
}

}  // namespace tv::link
