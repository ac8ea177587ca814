// Resolution of the references recorded while code was generated.
#include "link/make_undefs.h"

#include <string>

#include "link/link_errors.h"

namespace tv {

namespace {

// Walks the recorded references once, in list order, and completes each one in the code already
// emitted. The kind picks the handler, and the handler looks up its target in the symbol tables.
// The address mode then decides the form: a final value in the code, a fixup over a zeroed dword,
// or a procedure reference that a unit carries along. Jumps between local labels are relative and
// need no mode. The current line is stored before each dispatch because both error helpers report
// it, and neither returns, so the first failure ends the pass.
class Resolver {
 public:
  Resolver(SymbolTables &tables, const CodeImage &image, AsmErrorSink &errors)
      : tables_(tables), image_(image), errors_(errors) {}
  void Run();

 private:
  void ResolveLocalJump(const UndefRefRecord &ref);
  void ResolveLocalAddress(const UndefRefRecord &ref);
  void ResolveNamedLabel(const UndefRefRecord &ref);
  void ResolveDataSymbol(const UndefRefRecord &ref);
  void PatchCode32(uint32_t offset, uint32_t value);
  [[noreturn]] void AsmError(AsmErrorCode code, std::string_view detail) { errors_.AsmErrorAtLine(code, detail, line_); }
  [[noreturn]] void Fail(LinkError error, std::string_view name = {}) { LinkFail(errors_, error, name, line_); }

  SymbolTables &tables_;
  const CodeImage &image_;
  AsmErrorSink &errors_;
  int line_ = 0;  // the line of the reference being resolved
};

// The sum is taken in 64 bits, so an offset near the top of the 32-bit range cannot wrap round and
// pass the check.
void Resolver::PatchCode32(uint32_t offset, uint32_t value) {
  if (uint64_t(offset) + 4 > image_.code.Position()) Fail(LinkError::kUndefOffset);
  image_.code.PatchDword(offset, value);
}

void Resolver::ResolveLocalJump(const UndefRefRecord &ref) {
  int32_t l = 0;
  if (!tables_.FindLocalLabel(ref.Procedure, ref.TargetNumber, l)) {
    if (ref.Kind == urNearJcc) Fail(LinkError::kUndefJccLabel, std::to_string(ref.Line));
    Fail(ref.Kind == urNearJmp ? LinkError::kUndefJmpLabel : LinkError::kUndefShortLabel);
  }
  int64_t at = ref.Offset;
  switch (ref.Kind) {
    // The displacement counts from the end of the instruction, here two opcode bytes and a dword:
    // at 100 with the label at 150, 44 is stored at 102.
    case urNearJcc: PatchCode32(uint32_t(at + 2), uint32_t(l - (at + 6))); break;
    case urNearJmp: PatchCode32(uint32_t(at + 1), uint32_t(l - (at + 5))); break;
    default: {
      // A jump at 10 to 132 gives 120 and passes; to 133 it is refused.
      int64_t disp = l - (at + 2);
      // Short forward jumps are checked against 120, not 127.
      if (disp > 120 || disp < -128) AsmError(kAsmLoopRange, "");
      if (at + 2 > image_.code.Position()) Fail(LinkError::kUndefOffset);
      image_.code.Data()[at + 1] = uint8_t(disp);
      break;
    }
  }
}

void Resolver::ResolveLocalAddress(const UndefRefRecord &ref) {
  int32_t l = 0;
  if (!tables_.FindLocalLabel(ref.Procedure, ref.TargetNumber, l)) Fail(LinkError::kUndefLabelOffset);
  switch (image_.mode) {
    case AddressMode::FixedProgram:
      PatchCode32(ref.Offset, uint32_t(l) + kCodeBase);
      break;
    case AddressMode::Relocatable:
      tables_.AddFixup(uint32_t(l), ref.Offset, 1, fxInternal, "");
      PatchCode32(ref.Offset, 0);
      break;
    case AddressMode::Unit:
      PatchCode32(ref.Offset, uint32_t(l));
      // Both positions are stored relative to the procedure, so they hold wherever it is placed:
      // start 0x200, reference 0x210 and label 0x230 give 0x10 and 0x30.
      tables_.AddProcRef(ref.Procedure, prLocalAddress, ref.Offset - uint32_t(ref.Procedure->Offset),
                 uint32_t(l - ref.Procedure->Offset), 0);
      break;
  }
}

void Resolver::ResolveNamedLabel(const UndefRefRecord &ref) {
  const LabelRecord *label = ref.TargetLabel;
  if (!label) Fail(LinkError::kUndefProc);
  if (label->Offset < 0) {
    // Only labels of other units may stay open, and only in a unit.
    if (label->UnitNo == 0 || !image_.unitMode) AsmError(kAsmUndefinedIdent, label->Name);
  }
  if (image_.unitMode) return;  // the procedure references carry it
  uint32_t p = uint32_t(label->Offset);
  if (ref.Kind == urCallProc) {
    // Unsigned wraparound yields backward calls: from 100 to 40 is 40 - 105, stored as 0xFFFFFFBF.
    PatchCode32(ref.Offset + 1, p - (ref.Offset + 5));
  } else if (image_.mode == AddressMode::FixedProgram) {
    PatchCode32(ref.Offset, p + kCodeBase);
  } else {
    tables_.AddFixup(p, ref.Offset, 1, fxInternal, "");
    PatchCode32(ref.Offset, 0);
  }
}

void Resolver::ResolveDataSymbol(const UndefRefRecord &ref) {
  bool initialised = true;
  DataSymbolRecord *sym = tables_.FindInitVar(ref.TargetName ? ref.TargetName : "");
  if (!sym) {
    sym = tables_.FindUninitVar(ref.TargetName ? ref.TargetName : "");
    initialised = false;
  }
  if (!sym) AsmError(kAsmUndefinedIdent, ref.TargetName ? ref.TargetName : "");
  if (sym->Offset < 0 && !image_.unitMode) AsmError(kAsmUndefinedIdent, sym->Name);
  sym->Used = 1;
  if (uint64_t(ref.Offset) + 4 > image_.code.Position()) Fail(LinkError::kUndefOffset);
  // The dword already in the code is an offset to add to the symbol's address, so it must be read
  // before a patch overwrites it.
  uint32_t addend = image_.code.ReadDword(ref.Offset);
  // Uninitialised data lies behind the initialised: symbol offset 0x20 with initSize 0x100 gives
  // 0x120.
  uint32_t offset = uint32_t(sym->Offset) + (initialised ? 0 : tables_.initSize);
  switch (image_.mode) {
    case AddressMode::Unit:
      if (!ref.Procedure) Fail(LinkError::kDataRefOutsideProc);
      // The last argument tells which table the serial belongs to, 1 initialised or 2
      // uninitialised.
      tables_.AddProcRef(ref.Procedure, prDataAddress, ref.Offset - uint32_t(ref.Procedure->Offset), sym->Serial,
                 initialised ? 1 : 2);
      break;
    case AddressMode::Relocatable:
      tables_.AddFixup(addend + offset, ref.Offset, 0, fxInternal, "");
      PatchCode32(ref.Offset, 0);
      break;
    case AddressMode::FixedProgram:
      PatchCode32(ref.Offset, addend + image_.dataBase + offset);
      break;
  }
}

void Resolver::Run() {
  for (const UndefRefRecord *ref = tables_.undefFirst; ref; ref = ref->next) {
    line_ = ref->Line;
    switch (ref->Kind) {
      case urNearJcc: case urNearJmp: case urShortJump:
        ResolveLocalJump(*ref);
        break;
      case urLocalAddress:
        ResolveLocalAddress(*ref);
        break;
      case urCallProc: case urLabelAddress:
        ResolveNamedLabel(*ref);
        break;
      case urDataSymbol: case urDataOffset:
        ResolveDataSymbol(*ref);
        break;
      default:
        Fail(LinkError::kUndefType);
    }
  }
}

}  // namespace

// Call this once per image: a second pass would take already patched dwords as addends and record
// fixups or procedure references twice.
void Make_Undefs(SymbolTables &tables, const CodeImage &image, AsmErrorSink &errors) {
  Resolver(tables, image, errors).Run();
}

}  // namespace tv
