// The code generator's emitter: per-file code and listing streams, the
// segment and procedure state, and one Emit routine per instruction form,
// label, data item and call.  Each Emit routine keeps the register cache
// (under -O2 and -O3) and the register allocator up to date around the
// pure encoder of x86/, appends the bytes, records the references that
// complete them in the code symbol tables of link/, writes the listing
// line under -A, and returns the number of code bytes emitted.
//
// Errors end the compilation through AsmError (or Diagnostics::FatalError
// for internal faults); both throw FatalErrorException and never end the
// process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/emit/reg_alloc.h"
#include "codegen/emit/reg_cache.h"
#include "link/code_symbols.h"
#include "support/asm_errors.h"
#include "support/diag.h"
#include "support/memory.h"
#include "support/settings.h"
#include "x86/encoder.h"
#include "x86/mnemonics.h"
#include "x86/operand.h"
#include "x86/registers.h"

namespace tv {

enum class SegmentState : uint8_t { None = 0, Code = 1, InitData = 2, UninitData = 3 };

constexpr int kListingLineMax = 253;  // characters before CR LF

// The output streams of one compiled file.
struct CodeStreams {
  MemoryPool code;
  MemoryPool listing;  // only under -A
  std::string listingPath;
  bool listingOn = false;
  uint32_t codeOffset = 0;
  uint32_t dataBase = kInitialDataBase;
  SegmentState segment = SegmentState::None;
  bool unitMode = false;
  bool library = false;
  Target target = Target::OS2;
  LabelRecord *currentProc = nullptr;
  uint32_t procStart = 0;
  int32_t localLabelCounter = 0;
};

class Emitter : public AsmErrorSink {
 public:
  Emitter(Diagnostics &diag, const Settings &settings, Arena &heap);

  // ---- code streams, listing and errors --------------------------------
  // Per-file set-up: directories (empty ones are derived from the source
  // path), fresh code and listing pools and empty tables.
  void InitCodeStreams(std::string_view sourcePath, std::string &outDir, std::string &unitDirs);
  // Per-file reset of the register state, the label counter and the cache.
  void ResetCodeGen();
  void ListLine(std::string_view text);
  // Frees the code pool; under -A writes the listing file (best effort).
  void WriteListing();
  static const char *AsmErrorText(int code);

  // ---- module and procedure state --------------------------------------
  CodeStreams &Streams() { return streams_; }
  const CodeStreams &Streams() const { return streams_; }
  SymbolTables &Symbols() { return symbols_; }
  const SymbolTables &Symbols() const { return symbols_; }
  RegisterFile &Registers() { return regs_; }
  RegCache &Cache() { return cache_; }
  bool CacheActive() const { return !cacheBypassed_ && settings_.UsesRegisterCache(); }
  void ClearRegCache() { cache_.Clear(); }
  // Code written by hand goes out as written: while the cache is bypassed
  // it neither replaces nor drops an instruction and learns nothing; it is
  // emptied when the bypass ends, since it saw none of what was emitted.
  void BypassRegCache(bool on) {
    cacheBypassed_ = on;
    if (!on) cache_.Clear();
  }
  bool RegCacheBypassed() const { return cacheBypassed_; }
  AddressMode Mode() const;
  void SetModule(bool unit, bool library, Target target);
  void SetSegment(SegmentState state) { streams_.segment = state; }
  // The procedure that code is emitted into (opened and closed by the
  // procedure routines): its label and start offset.
  void OpenProcedure(LabelRecord *label);
  void CloseProcedure();
  LabelRecord *CurrentProcedure() const { return streams_.currentProc; }
  uint32_t CodeOffset() const { return streams_.codeOffset; }
  int32_t NewLocalLabel() { return ++streams_.localLabelCounter; }
  // The source line that errors name while its code is emitted (0: the
  // scanner's current line).
  void SetSourceLine(int line) { sourceLine_ = line; }
  // Offset within the 4 KB page (from the procedure start in a unit).
  uint32_t PageOffset() const;

  // ---- register views that emit code -----------------------------------
  RegNo LowReg(RegNo r);
  RegNo HighReg(RegNo r);

  // ---- integer instructions ----------------------------------------------
  int EmitMR(MnemonicId mn, const MemOperand &mem, RegNo reg);
  int EmitMRSIB(MnemonicId mn, const MemOperand &mem, RegNo reg);
  int EmitRM(MnemonicId mn, RegNo reg, const MemOperand &mem);
  int EmitRMSIB(MnemonicId mn, RegNo reg, const MemOperand &mem);
  int EmitR(MnemonicId mn, RegNo reg);
  int EmitRI(MnemonicId mn, RegNo reg, int32_t imm);
  int EmitI(MnemonicId mn, int32_t imm, int size);
  int EmitRR(MnemonicId mn, RegNo reg1, RegNo reg2);
  int EmitM(MnemonicId mn, const MemOperand &mem);
  int EmitMSIB(MnemonicId mn, const MemOperand &mem);
  int EmitMI(MnemonicId mn, const MemOperand &mem, int32_t imm);
  int EmitMISIB(MnemonicId mn, const MemOperand &mem, int32_t imm);
  int EmitS(MnemonicId mn);
  int EmitJMP(MnemonicId mn, int32_t label);
  // One string instruction (CMPS INS LODS MOVS OUTS SCAS STOS XLAT) of 1,
  // 2 or 4 bytes; a REP prefix is an EmitS of its own before it.
  int EmitStrCommand(MnemonicId mn, int size);

  // ---- x87 instructions and page padding -------------------------------
  int EmitCopro(MnemonicId mn);
  int EmitCoproM(MnemonicId mn, const OperandRecord &operand);
  int CoproMSIB(MnemonicId mn, const MemOperand &mem);
  int EmitCoproST(MnemonicId mn, const OperandRecord &operand);
  int EmitCoproSTST(MnemonicId mn, int a, int b);
  int EmitCoproLabel(MnemonicId mn, int32_t label);
  // NOPs up to the next page when the page offset is above 4080.
  void PagePad();

  // ---- labels, data, calls ---------------------------------------------
  void DefineLocalLabel(int32_t n);
  void DefineLocalLabelFree(int32_t n);
  int EmitRLabelOffset(RegNo reg, int32_t n);
  int EmitILabelOffset(MnemonicId mn, int32_t n);
  int EmitDDLocalLabel(int32_t n);
  int EmitRNamedLabel(RegNo reg, std::string_view name);
  int EmitOpNamedLabel(MnemonicId mn, std::string_view name);
  int EmitRRNamedLabel(MnemonicId mn, RegNo reg, std::string_view name);
  int EmitDDNamedLabel(std::string_view name);
  int EmitRDataOffset(MnemonicId mn, RegNo reg, std::string_view name, int32_t off);
  int EmitMDataOffset(MnemonicId mn, std::string_view name, int32_t off);
  int EmitDDOffset(std::string_view name);
  int EmitCallLabel(std::string_view name);
  int EmitCallLabelKeep(std::string_view name);
  int EmitCallDll(std::string_view module, uint32_t ordinal);
  int EmitCallDllByName(std::string_view module, std::string_view entry);
  int EmitDDDllEntry(std::string_view module, uint32_t ordinal);
  int EmitRDllOffset(RegNo reg, std::string_view module, uint32_t ordinal);
  int EmitRDllOffsetByName(RegNo reg, std::string_view module, std::string_view entry);

  void EmitDB(uint8_t value);
  void EmitDW(uint16_t value);
  void EmitDD(int32_t value);
  // A short string: length byte and the characters (at most 255).
  void EmitDBString(std::string_view text);
  // bytes null: zeros (code) or reserved space (data).
  void EmitDataBlock(std::string_view name, uint32_t size, const uint8_t *bytes);
  void EmitDWArray(std::string_view name, uint32_t count, const uint16_t *words);
  DataSymbolRecord *EmitDDArray(std::string_view name, uint32_t count, const int32_t *dwords);
  void EmitDS(std::string_view name, uint32_t size, uint8_t fill, const uint8_t *bytes);
  void ListComment(std::string_view text);

  // ---- EQU names and reference resolution ------------------------------
  void DefineEqu(std::string_view name, int32_t frameOffset);
  void DefineEquText(std::string_view name, std::string_view text);
  // Completes the recorded references once the file's code is complete.
  void Make_Undefs();

 private:
  // Writes the listing so far and reports the assembler error at `line`
  // (0: the current line) as a fatal error.
  void Raise(int code, std::string_view text, int line) override;

  // committing what the encoder wrote (emit_integer.cpp)
  int Commit();
  void ReferOpenField(const char *symbol, int32_t label);
  int CommitMemory(const MemOperand &mem, int keep);
  void FreeAddressRegs(const MemOperand &mem, int keep);
  void ListInstr(MnemonicId mn, std::string_view rest = {});
  bool Listing() const { return streams_.listingOn; }
  void RequireProcedure();
  int PutMR(MnemonicId mn, const MemOperand &mem, RegNo reg, bool scaled);
  int PutRM(MnemonicId mn, RegNo reg, const MemOperand &mem, bool scaled);
  int PutM(MnemonicId mn, const MemOperand &mem, bool scaled);
  int PutMI(MnemonicId mn, const MemOperand &mem, int32_t imm, bool scaled);
  int PutRIWide(MnemonicId mn, RegNo reg, int32_t imm);
  int PutFpuMemory(MnemonicId mn, const MemOperand &mem, bool placeholder);

  // register-content cache (cache_rules.cpp)
  bool CacheLoad(MnemonicId mn, RegNo reg, const MemOperand &mem, int &emitted);
  void CacheStore(MnemonicId mn, const MemOperand &mem, RegNo reg);
  bool CacheRegisterMove(RegNo to, RegNo from);
  void CacheMemoryForm(MnemonicId mn, const MemOperand &mem);
  void CacheRegisterForm(MnemonicId mn, RegNo reg);
  void CacheNoOperand(MnemonicId mn);
  void CacheMulDiv();
  RegNo MoveToByteReg(RegNo r);
  bool CacheOperandIndependent(MnemonicId mn);
  void CacheStackChange() { cache_.ClearAddressedBy(rESP); }
  void CacheKeptCall(std::string_view name);
  void CacheFpuStore(MnemonicId mn, const MemOperand &mem);

  // labels, data and calls (labels_data.cpp)
  UndefRefRecord *Refer(uint8_t kind, uint32_t offset);
  uint32_t CodeAddressValue(uint32_t labelOffset) const;
  void RecordCodeAddress(uint32_t fieldOffset, uint32_t labelOffset);
  LabelRecord *UseLabel(std::string_view name);
  void RecordNamedLabelField(LabelRecord *label, uint32_t fieldOffset);
  void PadAbove(uint32_t threshold);
  int EmitCall(std::string_view name);
  void PatchPoolDword(uint32_t poolOffset, uint32_t value);
  void AppendData(const uint8_t *bytes, uint32_t n, const char *what);
  uint32_t AppendAddressField(uint32_t value);
  void ReserveData(uint32_t n, const char *what);
  void ListDataValues(std::string_view name, const char *word, const int64_t *values, uint32_t count);
  void ListDSValues(std::string_view name, const uint8_t *bytes, uint32_t count);
  int ModuleNumber(std::string_view module);
  // The CALL rel32 of a call into a DLL (the cache forgets everything, the
  // call does not straddle a page end); returns the rel32 field's offset
  // and the import module's number.
  uint32_t EmitDllCallSite(std::string_view module, int &number);
  int CurrentLine() const;

  Diagnostics &diag_;
  const Settings &settings_;
  Arena &heap_;
  CodeStreams streams_;
  SymbolTables symbols_;
  RegisterFile regs_;
  RegCache cache_;
  Encoder encoder_;
  int sourceLine_ = 0;
  bool cacheBypassed_ = false;
};

}  // namespace tv
