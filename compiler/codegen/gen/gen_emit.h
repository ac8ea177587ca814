// The emitter as the generators use it: the instruction forms, labels,
// data and calls they emit, and the module and procedure state they
// set.  Mnemonics and registers are typed as the emitter takes them.
#pragma once

#include <cstdint>
#include <string_view>

#include "codegen/emit/emitter.h"

namespace tv {

// Gives the code generators one narrow surface over an Emitter, passing instruction, label, data
// and call requests straight through. It keeps no state of its own beyond a reference, so output,
// registers and labels all live in the emitter, and calls made here and through Raw() interleave
// in one stream. Code comes out in call order, so a generator must issue its requests in the order
// the program should run.
class GenEmit {
 public:
  // Only the reference is kept, so the emitter must outlive this object.
  explicit GenEmit(Emitter &e) : e_(e) {}
  Emitter &Raw() { return e_; }

  int EmitMR(MnemonicId mn, const MemOperand &m, RegNo r) { return e_.EmitMR(mn, m, r); }
  int EmitRM(MnemonicId mn, RegNo r, const MemOperand &m) { return e_.EmitRM(mn, r, m); }
  int EmitRMSIB(MnemonicId mn, RegNo r, const MemOperand &m) { return e_.EmitRMSIB(mn, r, m); }
  int EmitR(MnemonicId mn, RegNo r) { return e_.EmitR(mn, r); }
  // The immediate is 32 bits wide. Callers with 64-bit values wrap them first: an unsigned CASE
  // label of 4294967295 arrives as -1, the same bit pattern.
  int EmitRI(MnemonicId mn, RegNo r, int32_t imm) { return e_.EmitRI(mn, r, imm); }
  int EmitI(MnemonicId mn, int32_t imm, int size) { return e_.EmitI(mn, imm, size); }
  int EmitRR(MnemonicId mn, RegNo a, RegNo b) { return e_.EmitRR(mn, a, b); }
  int EmitM(MnemonicId mn, const MemOperand &m) { return e_.EmitM(mn, m); }
  // The CASE jump passes a table base, the selector scaled by 4 and a displacement of -first*4.
  // With first = 10 the displacement is -40, so selector 10 reads the first slot.
  int EmitMSIB(MnemonicId mn, const MemOperand &m) { return e_.EmitMSIB(mn, m); }
  int EmitMI(MnemonicId mn, const MemOperand &m, int32_t imm) { return e_.EmitMI(mn, m, imm); }
  int EmitS(MnemonicId mn) { return e_.EmitS(mn); }
  // The label may still be undefined: the CASE tree jumps to its subtrees before it places their
  // labels.
  int EmitJMP(MnemonicId mn, int32_t label) { return e_.EmitJMP(mn, label); }
  int EmitStrCommand(MnemonicId mn, int size) { return e_.EmitStrCommand(mn, size); }
  int EmitCopro(MnemonicId mn) { return e_.EmitCopro(mn); }
  // The operand's ValueSize gives the memory width, so callers set it before FILD: 4 for the
  // scratch slot, 8 for a pushed pair.
  int EmitCoproM(MnemonicId mn, const OperandRecord &op) { return e_.EmitCoproM(mn, op); }
  int EmitCoproLabel(MnemonicId mn, int32_t label) { return e_.EmitCoproLabel(mn, label); }
  int EmitCoproST(MnemonicId mn, const OperandRecord &op) { return e_.EmitCoproST(mn, op); }
  // ST(a), ST(b): stack positions, not registers.
  int EmitCoproSTST(MnemonicId mn, int a, int b) { return e_.EmitCoproSTST(mn, a, b); }
  void DefineLocalLabel(int32_t n) { e_.DefineLocalLabel(n); }
  void DefineLocalLabelFree(int32_t n) { e_.DefineLocalLabelFree(n); }
  int EmitRLabelOffset(RegNo r, int32_t n) { return e_.EmitRLabelOffset(r, n); }
  int EmitILabelOffset(MnemonicId mn, int32_t n) { return e_.EmitILabelOffset(mn, n); }
  // CASE tables need one slot per value, gaps included, directly behind the table's label. Labels
  // 1, 2, 4, 5 take five slots, the third holding the ELSE label.
  int EmitDDLocalLabel(int32_t n) { return e_.EmitDDLocalLabel(n); }
  int EmitRNamedLabel(RegNo r, std::string_view name) { return e_.EmitRNamedLabel(r, name); }
  int EmitOpNamedLabel(MnemonicId mn, std::string_view name) { return e_.EmitOpNamedLabel(mn, name); }
  int EmitRDataOffset(MnemonicId mn, RegNo r, std::string_view name, int32_t off) { return e_.EmitRDataOffset(mn, r, name, off); }
  int EmitMDataOffset(MnemonicId mn, std::string_view name, int32_t off) { return e_.EmitMDataOffset(mn, name, off); }
  int EmitCallLabel(std::string_view name) { return e_.EmitCallLabel(name); }
  int EmitCallLabelKeep(std::string_view name) { return e_.EmitCallLabelKeep(name); }
  // Stack cleanup is not added here; the DOSCALLS callers follow with ADD ESP, 4.
  int EmitCallDll(std::string_view module, uint32_t ordinal) { return e_.EmitCallDll(module, ordinal); }
  int EmitCallDllByName(std::string_view module, std::string_view entry) { return e_.EmitCallDllByName(module, entry); }
  int EmitRDllOffset(RegNo r, std::string_view module, uint32_t ordinal) { return e_.EmitRDllOffset(r, module, ordinal); }
  int EmitRDllOffsetByName(RegNo r, std::string_view module, std::string_view entry) {
    return e_.EmitRDllOffsetByName(r, module, entry);
  }
  void EmitDB(uint8_t v) { e_.EmitDB(v); }
  void EmitDBString(std::string_view text) { e_.EmitDBString(text); }
  void ListComment(std::string_view text) { e_.ListComment(text); }
  // The text is dropped when the listing is off, but the caller has already built it.
  void ListLine(std::string_view text) {
    if (e_.Streams().listingOn) e_.ListLine(text);
  }
  RegNo HighReg(RegNo r) { return e_.HighReg(r); }

  // A live reference: taking or freeing a register through it changes what later allocations may
  // return.
  RegisterFile &Registers() { return e_.Registers(); }
  CodeStreams &Streams() { return e_.Streams(); }
  uint32_t CodeOffset() const { return e_.CodeOffset(); }
  void ClearRegCache() { e_.ClearRegCache(); }
  void SetSegment(SegmentState s) { e_.SetSegment(s); }
  void SetModule(bool unit, bool library, Target t) { e_.SetModule(unit, library, t); }
  void OpenProcedure(LabelRecord *l) { e_.OpenProcedure(l); }
  void CloseProcedure() { e_.CloseProcedure(); }
  LabelRecord *CurrentProcedure() const { return e_.CurrentProcedure(); }
  int32_t NewLocalLabel() { return e_.NewLocalLabel(); }
  LabelRecord *DefineLabel(std::string_view name, int32_t offset) { return e_.Symbols().DefineLabel(name, offset); }
  [[noreturn]] void AsmError(AsmErrorCode code, std::string_view detail) { e_.AsmError(code, detail); }

 private:
  Emitter &e_;
};

}  // namespace tv
