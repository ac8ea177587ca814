// What the linker hands on: a unit's link section for its unit file, and
// a program's or library's image for the LX writer.
#include "link/link_output.h"

#include <map>

#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "link/image_parts.h"
#include "link/link_errors.h"
#include "link/pe_output.h"

namespace tv::link {

namespace {

// ".NAME" of "UNIT.NAME"; names without a point (and, for labels, hidden
// ones) are stored whole.
std::string StoredExternalName(const char *name, bool hiddenWhole) {
  std::string s(name);
  if (hiddenWhole && !s.empty() && s[0] == '?') return s;
  // Only the first point counts and it is kept, so "A.B.C" is stored as ".B.C".
  size_t point = s.find('.');
  return point == std::string::npos ? s : s.substr(point);
}

// Gives one of three results: a default entry for an unused label of another unit, a unit index
// and name for a used one, or offset, size and references for the module's own label. An external
// entry carries no references.
unit::StoredLabel StoreLabel(const LabelRecord &l, AsmErrorSink &errors) {
  unit::StoredLabel out;
  if (l.UnitNo != 0) {
    if (!l.Used) return out;  // absent
    out.entry = unit::LinkEntry::kExternal;
    out.unitIndex = l.UnitNo;
    out.name = StoredExternalName(l.Name, true);
    return out;
  }
  // A negative offset means the label has no place in the code. The test comes before the cast
  // below, which would turn -1 into 0xFFFFFFFF.
  if (l.Offset < 0) errors.AsmError(kAsmUndefinedIdent, l.Name);
  out.entry = unit::LinkEntry::kOwn;
  out.name = l.Name;
  out.offset = uint32_t(l.Offset);
  out.size = l.Size;
  for (const ProcRefRecord *r = l.Refs; r; r = r->next) out.refs.push_back({r->Kind, r->Offset, r->Target, r->Flag});
  return out;
}

// The same three cases as StoreLabel, but an own symbol with a negative offset raises no error and
// is stored at offset 0.
unit::StoredSymbol StoreSymbol(const DataSymbolRecord &s) {
  unit::StoredSymbol out;
  if (s.UnitNo != 0) {
    if (!s.Used) return out;
    out.entry = unit::LinkEntry::kExternal;
    out.unitIndex = s.UnitNo;
    out.name = StoredExternalName(s.Name, false);
  } else {
    out.entry = unit::LinkEntry::kOwn;
    out.name = s.Name;
  }
  out.offset = s.Offset < 0 ? 0 : uint32_t(s.Offset);
  // An external symbol is stored with its offset inside its own unit's data, which replaces the
  // value taken from Offset above.
  if (s.UnitNo != 0) out.offset = s.UnitOffset;
  out.flags = s.Flags;
  return out;
}

}  // namespace

// The tables and the pool still change while Linker::Run works, so this is called after it. Each
// list keeps the order of the table it is read from.
unit::LinkSectionData UnitLinkSection(const SymbolTables &t, const MemoryPool &code, uint32_t codeSize,
                                      const Linker &linker, AsmErrorSink &errors,
                                      const std::vector<uint8_t> *debugPart,
                                      std::vector<std::vector<uint8_t>> resourceFiles) {
  unit::LinkSectionData d;
  d.resourceFiles = std::move(resourceFiles);
  // Unit numbers start at 1; element 0 of Units() is not a unit.
  for (size_t i = 1; i <= linker.UnitCount(); ++i) d.linkedNames.push_back(linker.Units()[i].Name);
  // Every label of every linked unit has an entry (mostly absent ones).
  d.labels.reserve(t.labels.count);
  // An absent label still takes an entry, so the positions of the labels after it do not shift.
  for (const LabelRecord *l = t.labels.first; l; l = l->nextInOrder)
    if (l->UnitNo != 0 && !l->Used) d.labels.emplace_back();  // absent
    else d.labels.push_back(StoreLabel(*l, errors));
  d.uninitSymbols.reserve(t.uninitVars.count);
  for (const DataSymbolRecord *s = t.uninitVars.first; s; s = s->nextInOrder) d.uninitSymbols.push_back(StoreSymbol(*s));
  d.initSymbols.reserve(t.initVars.count);
  for (const DataSymbolRecord *s = t.initVars.first; s; s = s->nextInOrder) d.initSymbols.push_back(StoreSymbol(*s));
  for (int i = 1; i <= t.dllCount; ++i) d.dllNames.emplace_back(t.dllNames[size_t(i)].data());
  for (const ImportNameRecord *n = t.importFirst; n; n = n->next) d.importNames.emplace_back(n->Name);
  for (const FixupRecord *f = t.fixupFirst; f; f = f->next) {
    unit::StoredFixup sf{f->Kind, f->Target, f->Object, f->Offset, {}};
    // The record's first field is already in sf; this list holds only the further fields that
    // share its target.
    for (const FixupOffset *x = f->ExtraOffsets; x; x = x->next) sf.extraOffsets.push_back(x->Offset);
    d.fixups.push_back(std::move(sf));
  }
  // The pool is taken in one run up to its write position; codeSize then tells where the code ends
  // and the initialised data begins.
  d.codeImage.assign(code.Data(), code.Data() + code.Position());
  d.initDataOffset = codeSize;
  d.initDataSize = t.initSize;
  d.uninitDataSize = t.uninitSize;
  d.threadVarSize = linker.TlsSize();
  // The pointer decides, not the content: an empty vector still sets the flag.
  if (debugPart) {
    d.hasDebugInfo = true;
    d.debugInfo = *debugPart;
  }
  return d;
}

unit::LinkSection BuildUnitLinkSection(const SymbolTables &tables, const MemoryPool &code, uint32_t codeSize,
                                       const Linker &linker, AsmErrorSink &errors,
                                       const std::vector<uint8_t> *debugPart,
                                       std::vector<std::vector<uint8_t>> resourceFiles) {
  return BuildUnitLinkSection(UnitLinkSection(tables, code, codeSize, linker, errors, debugPart, std::move(resourceFiles)),
                              errors);
}

unit::LinkSection BuildUnitLinkSection(const unit::LinkSectionData &data, AsmErrorSink &errors) {
  try {
    return unit::BuildLinkSection(data);
  } catch (const unit::LinkFormatLimit &e) {
    // No value is returned after this call, so the function relies on AsmError not coming back.
    errors.AsmError(kAsmBadOperands, e.what());
  }
}

namespace {

// Object and object offset of a pool offset: code first, then the data.
std::pair<uint8_t, uint32_t> Locate(uint32_t poolOffset, uint32_t codeSize) {
  // With a codeSize of 0x1200, pool offset 0x11FF gives {1, 0x11FF} and 0x1200 gives {2, 0}.
  return poolOffset < codeSize ? std::pair<uint8_t, uint32_t>{1, poolOffset}
                               : std::pair<uint8_t, uint32_t>{2, poolOffset - codeSize};
}

// Fills in the source type and the target only; AddLxFixups sets the source object and offset,
// which differ from group to group.
lx::LxFixup LxFixupOf(const FixupRecord &f) {
  lx::LxFixup x;
  if (f.Kind == fxInternal) {
    x.sourceType = lx::LxSourceType::kOffset32;
    x.targetKind = lx::LxTargetKind::kInternal;
    // In a fixup record a nonzero Object means the code, which is object 1 of the image, and 0
    // means the data, object 2.
    x.targetObject = f.Object ? 1 : 2;
    x.targetOffset = f.Target;
    return x;
  }
  // A call holds a distance from its own field, any other import reference a full 32-bit address.
  x.sourceType = f.Kind == fxImportCall ? lx::LxSourceType::kSelfRelative32 : lx::LxSourceType::kOffset32;
  // One number carries both forms of import: from kFirstImportNumber up it is the key of an import
  // name, below that an ordinal of the DLL.
  x.targetKind = f.Target >= kFirstImportNumber ? lx::LxTargetKind::kImportName : lx::LxTargetKind::kImportOrdinal;
  x.importModule = f.Object;
  x.ordinalOrKey = f.Target;
  return x;
}

// One record's fields, grouped by object and 4 KB page of the object: the
// code/data boundary need not fall on a page boundary.
void AddLxFixups(const FixupRecord &f, uint32_t codeSize, std::vector<lx::LxFixup> &out) {
  // With a codeSize of 0x1800, the fields 0x0FF0, 0x0FF8, 0x1004 and 0x1804 give three fixups:
  // object 1 page 0 at 0x0FF0 with 0x0FF8 as an extra source, object 1 page 1 at 0x1004, and
  // object 2 page 0 at offset 4.
  std::vector<uint32_t> fields{f.Offset};
  for (const FixupOffset *x = f.ExtraOffsets; x; x = x->next) fields.push_back(x->Offset);
  std::map<std::pair<uint8_t, uint32_t>, size_t> groups;
  for (uint32_t field : fields) {
    auto [object, offset] = Locate(field, codeSize);
    auto key = std::make_pair(object, offset / 4096);
    auto it = groups.find(key);
    if (it == groups.end()) {
      lx::LxFixup x = LxFixupOf(f);
      x.sourceObject = object;
      x.sourceOffset = offset;
      // The map keeps an index, not a pointer, because out may move its elements as it grows. It
      // is taken before the push, when the size is the new element's index.
      groups.emplace(key, out.size());
      out.push_back(std::move(x));
    } else {
      out[it->second].extraSources.push_back(offset);
    }
  }
}

}  // namespace

lx::LxImage BuildLxImage(const SymbolTables &t, const LinkStreams &s, const ExecutableInputs &in,
                         AsmErrorSink &errors) {
  lx::LxImage image;
  image.kind = s.library ? lx::LxModuleKind::kLibrary : lx::LxModuleKind::kProgram;
  image.appType = in.appType;
  image.sharedData = in.sharedData;
  image.moduleName = in.moduleName;
  CopyLinkedImage(t, s, in, errors, image);
  image.dataBase = s.dataBase;
  uint32_t codeSize = s.codeOffset;
  for (const FixupRecord *f = t.fixupFirst; f; f = f->next) {
    // The kind is checked before the split because LxFixupOf takes whatever is neither internal
    // nor an import call for an import address.
    if (f->Kind != fxInternal && !IsImportFixup(f->Kind)) LinkFail(errors, LinkError::kFixupType);
    AddLxFixups(*f, codeSize, image.fixups);
  }
  for (int i = 1; i <= t.dllCount; ++i) image.importModules.emplace_back(t.dllNames[size_t(i)].data());
  for (const ImportNameRecord *n = t.importFirst; n; n = n->next) image.importProcs.push_back({n->Number, n->Name});
  for (const LinkExport &e : in.exports) {
    lx::LxExport x;
    x.name = e.exportedName;
    x.ordinal = e.ordinal;
    x.object = e.object;
    x.offset = ExportOffset(t, e, x.uninitialised);
    image.exports.push_back(std::move(x));
  }
  image.resources = in.lxResources;
  image.debugBlock = in.debugBlock;
  // The block refers to itself by offsets from its start only; the writer
  // puts it at a 512-byte boundary.
  if (in.debug) image.debugBlock = debug::WriteNb04Block(*in.debug, 0);
  return image;
}

std::string WriteLxExecutable(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                              AsmErrorSink &errors, Diagnostics &diag) {
  lx::LxImage image;
  try {
    // The image is built before a path is made or a file written, so an error in the debug records
    // is reported before any output starts.
    image = BuildLxImage(tables, streams, in, errors);
  } catch (const debug::DebugError &e) {
    diag.FatalError(e.number, e.what());
  }
  std::string path = lx::LxOutputPath(image.kind, in.outputDir, in.libraryOutputDir, in.baseName);
  lx::WriteLxFile(image, path, diag);
  return path;
}

std::string WriteExecutable(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                            AsmErrorSink &errors, Diagnostics &diag) {
  if (streams.target == Target::Win32) return WritePeExecutable(tables, streams, in, errors, diag);
  return WriteLxExecutable(tables, streams, in, errors, diag);
}

}  // namespace tv::link
