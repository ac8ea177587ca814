// The link step in order, the placement of every unit's data, and the
// Win32 import thunks and relocations.
#include <cstdio>
#include <memory>

#include "link/link_errors.h"
#include "link/linker.h"
#include "link/make_undefs.h"

namespace tv::link {

namespace {

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

constexpr uint32_t kWin32ImageBase = 0x400000;
constexpr uint32_t kWin32CodeStart = 0x10000;
constexpr uint8_t kJmpIndirect[6] = {0xFF, 0x25, 0, 0, 0, 0};

}  // namespace

uint32_t Linker::UnitsTlsSize() const {
  uint32_t size = 0;
  for (size_t i = 1; i < units1_.size(); ++i) size += units1_[i].TlsSize;
  return size;
}

void Linker::Run(std::vector<LinkExport> &exports, LinkModuleHooks &hooks) {
  hooks_ = &hooks;
  bool win32Program = !s_.unitMode && s_.target == Target::Win32;
  ownCodeSize_ = s_.codeOffset;
  ResolveExports(exports);
  // The module's type information may name other units' type information:
  // it is made before the units' reachable code is chosen.
  hooks.CreateModuleTypeInfo();
  CheckBreak();
  PlaceUnits();
  CheckBreak();
  if (win32Program) BuildImportThunks();
  hooks.OpenDataSegment();
  tlsSize_ = 0;
  hooks.EmitModuleVariables(tlsSize_, UnitsTlsSize());
  CheckBreak();
  hooks.EmitFormData();
  PlaceUnitData();
  CheckBreak();
  hooks.CloseDataSegment();
  CloseDataSegment();
  CheckBreak();
  ResolveReferences();
  CheckBreak();
  if (win32Program) ApplyWin32Relocations();
  CheckBreak();
}

void Linker::ResolveReferences() {
  Make_Undefs(t_, CodeImage{s_.code, Mode(), s_.unitMode, s_.dataBase}, errors_);
}

void Linker::ResolveExports(std::vector<LinkExport> &exports) {
  for (LinkExport &e : exports) {
    if (e.object == 1) {
      e.label = t_.FindLabel(e.internalName);
      if (!e.label) LinkFail(errors_, LinkError::kExportedProcNotFound);
      e.label->Used = 1;  // a root of the smart linker
    } else {
      e.symbol = t_.FindVar(e.internalName);
      if (!e.symbol) LinkFail(errors_, LinkError::kExportedVarNotFound);
    }
  }
}

void Linker::PlaceUnitInitData(LinkedUnitRecord &u, size_t number) {
  uint32_t imageOffset = u.InitBase;
  u.InitBase = t_.initSize;
  for (const ParsedLinkSection::PresentSymbol &p : u.Section->presentInit)
    if (DataSymbolRecord *sym = u.InitSymbols[p.index + 1]; sym && sym->UnitNo == number)
      sym->Offset = int32_t(u.InitBase + sym->UnitOffset);
  if (s_.unitMode) return;
  if (s_.code.Position() != s_.codeOffset + t_.initSize) LinkFail(errors_, LinkError::kPhaseLost);
  t_.initSize += u.InitSize;
  if (u.InitSize == 0) return;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(UnitPathForCopy(u).c_str(), "rb"));
  if (!file) LinkFail(errors_, LinkError::kUnitFileGone);
  std::vector<uint8_t> bytes(u.InitSize);
  if (std::fseek(file.get(), long(u.codeImagePos + imageOffset), SEEK_SET) != 0) {
    file.reset();
    LinkFail(errors_, LinkError::kDataPart1);
  }
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    file.reset();
    LinkFail(errors_, LinkError::kDataPart2);
  }
  file.reset();
  // Thread variables: each 8-byte slot holds {offset in the block, size}.
  for (DataSymbolRecord *sym : u.InitSymbols) {
    if (!sym || sym->UnitNo != number || !(sym->Flags & 1)) continue;
    if (uint64_t(sym->UnitOffset) + 8 > bytes.size()) LinkFail(errors_, LinkError::kBadReference);
    uint8_t *slot = bytes.data() + sym->UnitOffset;
    uint32_t size = uint32_t(slot[4]) | uint32_t(slot[5]) << 8 | uint32_t(slot[6]) << 16 | uint32_t(slot[7]) << 24;
    for (int k = 0; k < 4; ++k) slot[k] = uint8_t(tlsSize_ >> (8 * k));
    tlsSize_ += size;
  }
  s_.code.Write(bytes.data(), uint32_t(bytes.size()));
}

void Linker::PlaceUnitData() {
  for (size_t i = 1; i < units1_.size(); ++i) PlaceUnitInitData(units1_[i], i);
  for (size_t i = 1; i < units1_.size(); ++i) {
    LinkedUnitRecord &u = units1_[i];
    u.UninitBase = t_.uninitSize;
    // Only the entries the section has are set (a unit deep in a chain
    // lists every symbol below it, mostly absent ones).
    for (const ParsedLinkSection::PresentSymbol &p : u.Section->presentUninit)
      if (DataSymbolRecord *sym = u.UninitSymbols[p.index + 1]; sym && sym->UnitNo == i)
        sym->Offset = int32_t(u.UninitBase + sym->UnitOffset);
    if (!s_.unitMode) t_.uninitSize += u.UninitSize;
  }
}

// The data object of a fixed program follows the code at the next 64 KB.
void Linker::CloseDataSegment() { s_.dataBase = kCodeBase + 65536u * ((s_.codeOffset + 65535u) / 65536u); }

// Each call of a DLL entry goes through a 6-byte JMP [slot] thunk at the
// end of the code; the record then describes the thunk's address field.
// A DLL entry's address in a data word or MOV (kind 9) becomes the
// thunk's address, relocated like every code address: the loader fills
// only the import slots, and a thunk can be called wherever the entry
// itself could.
void Linker::BuildImportThunks() {
  LinkStreams &s = s_;
  SymbolTables &t = t_;
  for (int m = 1; m <= t.dllCount; ++m) {
    for (FixupRecord *f = t.fixupFirst; f; f = f->next) {
      if (!IsImportFixup(f->Kind) || f->Object != m) continue;
      uint32_t thunk = s.code.Position();
      if (f->Kind == fxImportCall) {
        s.code.PatchDword(f->Offset, thunk - f->Offset - 4);
        for (FixupOffset *x = f->ExtraOffsets; x; x = x->next) s.code.PatchDword(x->Offset, thunk - x->Offset - 4);
      } else {
        s.code.PatchDword(f->Offset, 0);
        t.AddFixup(thunk, f->Offset, 1, fxInternal, "");
        for (FixupOffset *x = f->ExtraOffsets; x; x = x->next) {
          s.code.PatchDword(x->Offset, 0);
          t.AddFixup(thunk, x->Offset, 1, fxInternal, "");
        }
        f->Kind = fxImportCall;
      }
      s.code.Write(kJmpIndirect, sizeof kJmpIndirect);
      s.codeOffset += sizeof kJmpIndirect;
      f->Offset = thunk + 2;
      f->ExtraCount = 0;
      f->ExtraOffsets = f->extraTail = nullptr;
    }
  }
}

void Linker::ApplyWin32Relocations() {
  LinkStreams &s = s_;
  SymbolTables &t = t_;
  uint32_t dataStart = (s.codeOffset / 65536) * 65536 + 0x20000;
  for (FixupRecord *f = t.fixupFirst; f; f = f->next) {
    if (f->Kind == fxImportCall) continue;
    if (f->Kind != fxInternal) LinkFail(errors_, LinkError::kWin95FixupType);  // not left by the thunks
    uint32_t value = s.code.ReadDword(f->Offset) + f->Target;
    s.code.PatchDword(f->Offset, kWin32ImageBase + (f->Object ? kWin32CodeStart : dataStart) + value);
  }
  uint32_t importStart =
      dataStart + ((t.initSize + s.stackSize + t.uninitSize) / 65536) * 65536 + 0x10000;
  uint32_t slot = kWin32ImageBase + importStart + 20 * uint32_t(t.dllCount + 1);
  for (int m = 1; m <= t.dllCount; ++m) {
    for (FixupRecord *f = t.fixupFirst; f; f = f->next) {
      if (f->Kind != fxImportCall || f->Object != m) continue;
      t.AddFixup(0, f->Offset, 1, fxInternal, "");
      s.code.PatchDword(f->Offset, slot);
      slot += 4;
    }
    slot += 4;
  }
}

}  // namespace tv::link
