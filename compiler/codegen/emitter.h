// Per-file state of the code generator's back end and its emitters: the
// code and listing pools, the code offset, the segment and procedure
// state, the register allocator and register-content cache, and the
// symbol tables and references of the module being compiled.
//
// Every instruction, label, data item and call is appended through one of
// the Emit routines below; each returns the number of code bytes it
// emitted.  Errors end the compilation through AsmError (or
// Diagnostics::FatalError for internal faults); both throw
// FatalErrorException and never end the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/diag.h"
#include "support/memory.h"
#include "x86/mnemonics.h"
#include "x86/opcode_table.h"
#include "x86/operand.h"
#include "codegen/reg_cache.h"
#include "x86/registers.h"
#include "support/settings.h"
#include "codegen/symbols.h"

namespace tv {

enum class SegmentState : uint8_t { None = 0, Code = 1, InitData = 2, UninitData = 3 };

// How references to addresses are completed.
enum class AddressMode : uint8_t {
  FixedProgram,  // an OS/2 program: addresses are final at link time
  Relocatable,   // a library, or any Win32 program: kind-7 fixups
  Unit,          // a unit: procedure references for the linker
};

constexpr uint32_t kCodeBase = 0x10000;     // code object of an OS/2 program
constexpr uint32_t kInitialDataBase = 0x20000;
constexpr int kListingLineMax = 253;        // characters before CR LF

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

// The instruction being assembled (one instruction at most 40 bytes).
struct InstrBuffer {
  uint8_t bytes[40];
  uint8_t len = 0;
  void Put(uint8_t b) { bytes[len++] = b; }
  void Put16(uint32_t v) {
    Put(uint8_t(v));
    Put(uint8_t(v >> 8));
  }
  void Put32(uint32_t v) {
    Put16(v);
    Put16(v >> 16);
  }
};

class Assembler {
 public:
  Assembler(Diagnostics &diag, const Settings &settings, Arena &heap);

  // ---- code streams, listing and errors --------------------------------
  // Per-file set-up: directories (empty ones are derived from the source
  // path), fresh code and listing pools and empty tables.
  void InitCodeStreams(std::string_view sourcePath, std::string &outDir, std::string &unitDirs);
  // Per-file reset of the register state, the label counter and the cache.
  void ResetCodeGen();
  void ListLine(std::string_view text);
  // Frees the code pool; under -A writes the listing file (best effort).
  void WriteListing();
  [[noreturn]] void AsmError(int code, std::string_view text);
  static const char *AsmErrorText(int code);

  // ---- module and procedure state --------------------------------------
  CodeStreams &Streams() { return streams_; }
  const CodeStreams &Streams() const { return streams_; }
  SymbolTables &Symbols() { return symbols_; }
  RegisterFile &Registers() { return regs_; }
  RegCache &Cache() { return cache_; }
  bool CacheActive() const { return settings_.UsesRegisterCache(); }
  void ClearRegCache() { cache_.Clear(); }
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
  // Offset within the 4 KB page (from the procedure start in a unit).
  uint32_t PageOffset() const;

  // ---- register views that emit code -----------------------------------
  int LowReg(int r);
  int HighReg(int r);

  // ---- integer instructions ----------------------------------------------
  int EmitMR(int32_t mn, const MemOperand &mem, int reg);
  int EmitMRSIB(int32_t mn, const MemOperand &mem, int reg);
  int EmitRM(int32_t mn, int reg, const MemOperand &mem);
  int EmitRMSIB(int32_t mn, int reg, const MemOperand &mem);
  int EmitR(int32_t mn, int reg);
  int EmitRI(int32_t mn, int reg, int32_t imm);
  int EmitI(int32_t mn, int32_t imm, int size);
  int EmitRR(int32_t mn, int reg1, int reg2);
  int EmitM(int32_t mn, const MemOperand &mem);
  int EmitMSIB(int32_t mn, const MemOperand &mem);
  int EmitMI(int32_t mn, const MemOperand &mem, int32_t imm);
  int EmitMISIB(int32_t mn, const MemOperand &mem, int32_t imm);
  int EmitS(int32_t mn);
  int EmitJMP(int32_t mn, int32_t label);

  // ---- x87 instructions and page padding -------------------------------
  int EmitCopro(int32_t mn);
  int EmitCoproM(int32_t mn, const OperandRecord &operand);
  int CoproMSIB(int32_t mn, const MemOperand &mem);
  int EmitCoproST(int32_t mn, const OperandRecord &operand);
  int EmitCoproSTST(int32_t mn, int a, int b);
  int EmitCoproLabel(int32_t mn, int32_t label);
  // NOPs up to the next page when the page offset is above 4080.
  void PagePad();

  // ---- labels, data, calls ---------------------------------------------
  void DefineLocalLabel(int32_t n);
  void DefineLocalLabelFree(int32_t n);
  int EmitRLabelOffset(int reg, int32_t n);
  int EmitILabelOffset(int32_t mn, int32_t n);
  int EmitDDLocalLabel(int32_t n);
  int EmitRNamedLabel(int reg, std::string_view name);
  int EmitOpNamedLabel(int32_t mn, std::string_view name);
  int EmitRRNamedLabel(int32_t mn, int reg, std::string_view name);
  int EmitDDNamedLabel(std::string_view name);
  int EmitRDataOffset(int32_t mn, int reg, std::string_view name, int32_t off);
  int EmitMDataOffset(int32_t mn, std::string_view name, int32_t off);
  int EmitDDOffset(std::string_view name);
  int EmitCallLabel(std::string_view name);
  int EmitCallLabelKeep(std::string_view name);
  int EmitCallDll(std::string_view module, uint32_t ordinal);
  int EmitCallDllByName(std::string_view module, std::string_view entry);
  int EmitDDDllEntry(std::string_view module, uint32_t ordinal);
  int EmitRDllOffset(int reg, std::string_view module, uint32_t ordinal);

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

  // ---- symbol tables and references ------------------------------------
  LabelRecord *FindLabel(std::string_view name) const { return symbols_.labels.Find(name); }
  LabelRecord *DefineLabel(std::string_view name, int32_t offset);
  DataSymbolRecord *FindInitVar(std::string_view name) const { return symbols_.initVars.Find(name); }
  DataSymbolRecord *FindUninitVar(std::string_view name) const { return symbols_.uninitVars.Find(name); }
  DataSymbolRecord *FindVar(std::string_view name) const;
  DataSymbolRecord *DefineInitVar(std::string_view name, uint32_t size);
  DataSymbolRecord *DefineUninitVar(std::string_view name, uint32_t size);
  static bool FindLocalLabel(const LabelRecord *proc, int32_t number, int32_t &offset);
  void AddProcRef(LabelRecord *proc, uint8_t kind, uint32_t offset, uint32_t target, uint8_t flag);
  UndefRefRecord *AddUndefRef(uint8_t kind, uint32_t offset);
  uint32_t AddFixup(uint32_t target, uint32_t offset, uint16_t object, uint8_t kind, std::string_view name);
  int GetDllIndex(std::string_view name);
  void Make_Undefs();

  void DefineEqu(std::string_view name, int32_t frameOffset);
  void DefineEquText(std::string_view name, std::string_view text);
  const EquSymbolRecord *FindEqu(std::string_view name) const;
  void FreeEquList() { symbols_.equFirst = nullptr; }

 private:
  // encoding helpers (encoder.cpp)
  void PutSizedOpcode(const OpcodeRow &row, int size);
  void PutWideOpcode(const OpcodeRow &row, int size, uint8_t delta = 0);
  void PutAddress(int regField, const MemOperand &mem);
  void PutScaledAddress(int regField, const MemOperand &mem);
  void PutDisp32(const MemOperand &mem);
  void PutImmediate(int32_t imm, int size);
  void PutImmediateGroup(const OpcodeRow &row, int reg, int32_t imm);
  void PutBackwardJump(const OpcodeRow &row, int32_t labelOffset);
  void PutForwardJump(const OpcodeRow &row, int32_t label);
  bool ScaledOperandValid(const MemOperand &mem) const;
  void FreeAddressRegs(const MemOperand &mem, int keep);
  int Commit();
  void CommitListed(const std::string &rest);
  bool Listing() const { return streams_.listingOn; }
  std::string Line(int32_t mn, std::string_view rest = {}) const;
  void RequireProcedure();

  int EncodeMR(int32_t mn, const MemOperand &mem, int reg);
  int EncodeMRSIB(int32_t mn, const MemOperand &mem, int reg);
  int EncodeRM(int32_t mn, int reg, const MemOperand &mem, bool scaled);
  int EncodeM(int32_t mn, const MemOperand &mem, bool scaled);
  int EncodeMI(int32_t mn, const MemOperand &mem, int32_t imm, bool scaled);
  int EncodeRIWide(int32_t mn, int reg, int32_t imm);
  int EncodeFpuMemory(int32_t mn, MemOperand mem, bool placeholder);

  // register-content cache (cache_rules.cpp)
  bool CacheLoad(int32_t mn, int reg, const MemOperand &mem, int &emitted);
  void CacheStore(int32_t mn, const MemOperand &mem, int reg);
  void CacheMemoryForm(int32_t mn, const MemOperand &mem);
  void CacheRegisterForm(int32_t mn, int reg);
  void CacheNoOperand(int32_t mn);
  void CacheMulDiv();
  void CacheStackChange() { cache_.ClearAddressedBy(rESP); }
  void CacheKeptCall(std::string_view name);
  void CacheFpuStore(int32_t mn, const MemOperand &mem);

  // labels, data and calls (labels_data.cpp)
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
  const char *CopyName(std::string_view name);
  int ModuleNumber(std::string_view module);

  // reference resolution (make_undefs.cpp)
  void ResolveLocalJump(const UndefRefRecord &ref);
  void ResolveLocalAddress(const UndefRefRecord &ref);
  void ResolveNamedLabel(const UndefRefRecord &ref);
  void ResolveDataSymbol(const UndefRefRecord &ref);
  void PatchCode32(uint32_t offset, uint32_t value);
  int CurrentLine() const;

  Diagnostics &diag_;
  const Settings &settings_;
  Arena &heap_;
  CodeStreams streams_;
  SymbolTables symbols_;
  RegisterFile regs_;
  RegCache cache_;
  InstrBuffer buf_;
  int lineOverride_ = 0;  // the reference's line while Make_Undefs runs
};

}  // namespace tv
