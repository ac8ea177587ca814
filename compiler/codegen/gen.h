// The code generator proper: turns the front end's code trees into x86
// code through the emitter (Assembler).  One object per compiled file; it
// receives the bodies through the CodeGenHandover calls in the order the
// module parser fixes (see codegen_handover.h).
//
// Files by concern (README.md): gen_operands.cpp (OperandRecord, the
// expression dispatcher, addressing), gen_integer.cpp (integer and
// Boolean operators), gen_calls.cpp, gen_stdroutines.cpp,
// gen_statements.cpp, gen_frames.cpp (segments, prologue, epilogue,
// literal pools), gen_startup.cpp (program, library and unit start-up).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "codegen/emitter.h"
#include "codegen/debug_type_map.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/debug_recorder.h"
#include "frontend/trees/codegen_handover.h"
#include "frontend/trees/stmt_trees.h"
#include "frontend/parse/stmt_context.h"

namespace tv {

struct ModuleResources;

class SymbolTable;
class TreeBuilder;
struct ModuleState;
struct SetShape;
struct SetConstructor;
struct SetElement;

// What the start-up code and the labels need of the module.
struct GenModule {
  const ModuleState *state = nullptr;    // name, kind, USES, DLL names, address initialisations
  SymbolTable *symbols = nullptr;        // unit identifiers (unit names)
  TreeBuilder *trees = nullptr;          // the file's label counter and the body's trees
  std::vector<std::string> linkedUnits;  // initialisation order; empty: the USES order
};

// Switches that statements change while code is generated.
struct GenSwitches {
  bool completeBool = false;  // $B / -C
  bool overflow = false;      // $Q
  bool range = false;         // $R
  bool io = true;             // $I
};

// The emitter as the generators use it: registers and mnemonics come
// from the allocator and the generators' tables as plain numbers.
class GenEmit {
 public:
  explicit GenEmit(Emitter &e) : e_(e) {}
  Emitter &Raw() { return e_; }

  int EmitMR(int mn, const MemOperand &m, int r) { return e_.EmitMR(M(mn), m, R(r)); }
  int EmitRM(int mn, int r, const MemOperand &m) { return e_.EmitRM(M(mn), R(r), m); }
  int EmitRMSIB(int mn, int r, const MemOperand &m) { return e_.EmitRMSIB(M(mn), R(r), m); }
  int EmitR(int mn, int r) { return e_.EmitR(M(mn), R(r)); }
  int EmitRI(int mn, int r, int32_t imm) { return e_.EmitRI(M(mn), R(r), imm); }
  int EmitI(int mn, int32_t imm, int size) { return e_.EmitI(M(mn), imm, size); }
  int EmitRR(int mn, int a, int b) { return e_.EmitRR(M(mn), R(a), R(b)); }
  int EmitM(int mn, const MemOperand &m) { return e_.EmitM(M(mn), m); }
  int EmitMSIB(int mn, const MemOperand &m) { return e_.EmitMSIB(M(mn), m); }
  int EmitMI(int mn, const MemOperand &m, int32_t imm) { return e_.EmitMI(M(mn), m, imm); }
  int EmitS(int mn) { return e_.EmitS(M(mn)); }
  int EmitJMP(int mn, int32_t label) { return e_.EmitJMP(M(mn), label); }
  int EmitStrCommand(int mn, int size) { return e_.EmitStrCommand(M(mn), size); }
  int EmitCopro(int mn) { return e_.EmitCopro(M(mn)); }
  int EmitCoproM(int mn, const OperandRecord &op) { return e_.EmitCoproM(M(mn), op); }
  int EmitCoproLabel(int mn, int32_t label) { return e_.EmitCoproLabel(M(mn), label); }
  int EmitCoproST(int mn, const OperandRecord &op) { return e_.EmitCoproST(M(mn), op); }
  int EmitCoproSTST(int mn, int a, int b) { return e_.EmitCoproSTST(M(mn), a, b); }
  void DefineLocalLabel(int32_t n) { e_.DefineLocalLabel(n); }
  void DefineLocalLabelFree(int32_t n) { e_.DefineLocalLabelFree(n); }
  int EmitRLabelOffset(int r, int32_t n) { return e_.EmitRLabelOffset(R(r), n); }
  int EmitILabelOffset(int mn, int32_t n) { return e_.EmitILabelOffset(M(mn), n); }
  int EmitDDLocalLabel(int32_t n) { return e_.EmitDDLocalLabel(n); }
  int EmitRNamedLabel(int r, std::string_view name) { return e_.EmitRNamedLabel(R(r), name); }
  int EmitOpNamedLabel(int mn, std::string_view name) { return e_.EmitOpNamedLabel(M(mn), name); }
  int EmitRDataOffset(int mn, int r, std::string_view name, int32_t off) { return e_.EmitRDataOffset(M(mn), R(r), name, off); }
  int EmitMDataOffset(int mn, std::string_view name, int32_t off) { return e_.EmitMDataOffset(M(mn), name, off); }
  int EmitCallLabel(std::string_view name) { return e_.EmitCallLabel(name); }
  int EmitCallLabelKeep(std::string_view name) { return e_.EmitCallLabelKeep(name); }
  int EmitCallDll(std::string_view module, uint32_t ordinal) { return e_.EmitCallDll(module, ordinal); }
  int EmitCallDllByName(std::string_view module, std::string_view entry) { return e_.EmitCallDllByName(module, entry); }
  int EmitRDllOffset(int r, std::string_view module, uint32_t ordinal) { return e_.EmitRDllOffset(R(r), module, ordinal); }
  void EmitDB(uint8_t v) { e_.EmitDB(v); }
  void EmitDBString(std::string_view text) { e_.EmitDBString(text); }
  void ListComment(std::string_view text) { e_.ListComment(text); }
  void ListLine(std::string_view text) {
    if (e_.Streams().listingOn) e_.ListLine(text);
  }
  int HighReg(int r) { return e_.HighReg(R(r)); }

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
  static MnemonicId M(int mn) { return static_cast<MnemonicId>(mn); }
  static RegNo R(int r) { return static_cast<RegNo>(r); }
  Emitter &e_;
};

// The inline assembler as the generators call it: an ASM statement and
// the body of an ASSEMBLER routine, emitted where they stand.  The driver
// connects the assembler of asm/ (which itself builds on this folder).
class InlineAssembler {
 public:
  virtual ~InlineAssembler() = default;
  virtual void Statement(const AsmRawBlock &block, IdentRecord *routine) = 0;
  virtual void AssemblerBody(const AsmRawBlock &block, IdentRecord *routine) = 0;
  // A module-level ASSEMBLER section: its PROC ... ENDP pairs open and
  // close procedures of their own.
  virtual void Section(const AsmRawBlock &block) = 0;
};

// A coprocessor memory operand of `size` bytes at `base` + `disp`.
OperandRecord FpuMemory(int base, int32_t disp, int size);

class CodeGenerator : public CodeGenHandover {
 public:
  CodeGenerator(Emitter &as, Diagnostics &diag, const Settings &settings, Arena &heap);

  void SetModule(GenModule module) { module_ = std::move(module); }
  // Without one, inline assembler ends code generation for the file.
  void SetInlineAssembler(InlineAssembler *assembler) { assembler_ = assembler; }
  // Under -D the file's debug records go here (procedures, lines, locals).
  void SetDebugRecorder(debug::DebugRecorder *recorder) { debug_ = recorder; }
  // The resources the file binds: their named blocks and registration.
  void SetResources(const ModuleResources *res) { resources_ = res; }
  // A number from the file's one label counter (the inline assembler's
  // labels too).
  int32_t NewLabel();
  Emitter &TheEmitter() { return as_.Raw(); }
  GenModule &Module() { return module_; }
  std::string ModuleName() const;
  int Outcome() const;  // 1 unit, 2 library, 3 program

  // ---- hand-over from the module parser ----------------------------------
  // Each call is guarded: a construct whose code generation is not built
  // yet stops code generation for the file (NotBuilt) instead of the
  // compilation.
  void OpenCodeSegment() override { Guard([&] { OpenCodeSegmentImpl(); }); }
  void LinkUsedUnits() override { Guard([&] { LinkUsedUnitsImpl(); }); }
  void BeginProc(IdentRecord *routine) override { Guard([&] { BeginProcImpl(routine); }); }
  void GenPrologue(IdentRecord *routine) override { Guard([&] { GenPrologueImpl(routine); }); }
  void GenProgramStartup(bool fin) override { Guard([&] { GenProgramStartupImpl(fin); }); }
  void GenStatements(const RoutineTrees &trees) override { Guard([&] { GenStatementsImpl(trees); }); }
  void DebugLine(int line) override {}
  void DefineLocalLabel(uint32_t label) override { Guard([&] { DefineLocalLabelImpl(label); }); }
  void GenEpilogue(IdentRecord *routine) override { Guard([&] { GenEpilogueImpl(routine); }); }
  void EndProcBody() override { Guard([&] { EndProcBodyImpl(); }); }
  void GenUnitFinalization() override { Guard([&] { GenUnitFinalizationImpl(); }); }
  void EmitProcReturn() override { Guard([&] { EmitProcReturnImpl(); }); }
  void AsmBlock(const AsmRawBlock &block) override { Guard([&] { AsmBlockImpl(block); }); }

  // False once a construct without code generation was met: nothing of
  // the file's code may be written then.
  bool Complete() const { return !disabled_; }
  // Ends code generation for the file; the caller reports why.
  void StopGeneration() { disabled_ = true; }


  // ---- expressions (gen_operands.cpp) ------------------------------------
  void GenExpression(CodeNode *node, OperandRecord &out);
  void GenLValue(CodeNode *node, OperandRecord &out);
  void GenLValue1(CodeNode *node, OperandRecord &out);
  void PushAddress(const MemOperand &mem);
  int ShrinkReg(int reg, int size);
  void ConditionToRegister(OperandRecord &out);
  void ReleaseNodeUse(CodeNode *node);
  int VacateRegister(int reg, OperandRecord &operand, bool keepEdx);
  // The label of a data-segment variable, a routine or a method.
  std::string DataLabel(const IdentRecord *var);
  std::string RoutineLabel(const IdentRecord *routine);
  std::string DebugDisplayName(const IdentRecord *routine) const;
  debug::DebugStorage DebugStorageOf(const IdentRecord *routine, const IdentRecord *v, bool copied) const;
  void RecordLocal(const IdentRecord *routine, const IdentRecord *v, bool copied);
  std::string UnitOf(const IdentRecord *id);

  // ---- statements (gen_statements.cpp) ------------------------------------
  void GenStatement(CodeNode *node);

  // ---- frames (gen_frames.cpp) --------------------------------------------
  void EmitStackAlloc(uint32_t n);
  void EmitBlockCopy(MemOperand src, bool srcIsPointer, MemOperand dst, bool dstIsPointer, uint32_t n);

  const GenSwitches &Switches() const { return sw_; }
  // The code offset of the executable's entry (the main body's start-up).
  uint32_t EntryOffset() const { return entryOffset_; }

 private:
  struct NotBuiltYet {
    std::string what;
  };
  template <class F>
  void Guard(F &&body) {
    if (disabled_) return;
    try {
      body();
    } catch (const NotBuiltYet &e) {
      Disable(e.what);
    }
  }
  void Disable(const std::string &what);
  // A recorder call; its failures are internal error 256 with their text.
  template <class F>
  void Debug(F &&call) {
    if (!debug_) return;
    try {
      call(*debug_);
    } catch (const debug::DebugError &e) {
      Internal(e.what());
    }
  }
  [[noreturn]] void NotBuilt(std::string_view what) { throw NotBuiltYet{std::string(what)}; }
  void OpenCodeSegmentImpl();
  void LinkUsedUnitsImpl();
  void RecordDebugGlobals();
  // gen_resources.cpp
  void GenResourceBlocks();
  void GenResourceRegistration();
  void BeginProcImpl(IdentRecord *routine);
  void GenPrologueImpl(IdentRecord *routine);
  void GenProgramStartupImpl(bool finalizationFollows);
  void GenStatementsImpl(const RoutineTrees &trees);
  void DefineLocalLabelImpl(uint32_t label);
  void GenEpilogueImpl(IdentRecord *routine);
  void EndProcBodyImpl();
  void GenUnitFinalizationImpl();
  void EmitProcReturnImpl();
  void AsmBlockImpl(const AsmRawBlock &block);
  bool disabled_ = false;
  InlineAssembler *assembler_ = nullptr;

  // Keeps an operand's registers from being handed out (as a parked
  // second owner) while other registers are allocated, e.g. a shared
  // value that is both an operand now and owned for its later uses.
  class Protect {
   public:
    Protect(RegisterFile &regs, OperandRecord &op);
    ~Protect();
    Protect(const Protect &) = delete;
    Protect &operator=(const Protect &) = delete;

   private:
    RegisterFile &regs_;
    OperandRecord *op_;
    int reg_[2] = {rNone, rNone};
    OperandRecord *saved_[2] = {nullptr, nullptr};
  };

  // How a binary operator keeps its left operand while the right one is
  // generated.
  struct Held {
    bool pushed = false;
    int pushedReg = rNone;
    bool pushedAddress = false;  // a memory operand's address was pushed
    int reg = rNone;
    OperandRecord *savedSecond = nullptr;
    int baseReg = rNone;  // the scaled form's base register, parked too
    OperandRecord *savedBaseSecond = nullptr;
  };

  // -- operands
  void Dispatch(CodeNode *node, OperandRecord &out);
  bool ReuseShared(CodeNode *node, OperandRecord &out, bool lvalue);
  void AfterGenerate(CodeNode *node, OperandRecord &out);
  void GenVariable(CodeNode *node, OperandRecord &out, bool lvalue);
  void AddressOfIdent(const IdentRecord *var, OperandRecord &out);
  void AddressThreadVar(const IdentRecord *var, OperandRecord &out);
  void GenNestedVariable(CodeNode *node, OperandRecord &out);
  void GenRecordSelect(CodeNode *node, OperandRecord &out);
  void GenArrow(CodeNode *node, OperandRecord &out);
  void GenLBrac(CodeNode *node, OperandRecord &out);
  void CombineIndex(OperandRecord &array, OperandRecord &index);
  void GenAddrOp(CodeNode *node, OperandRecord &out);
  void GenAddrOfVariable(const IdentRecord *var, OperandRecord &out);
  void Hold(CodeNode *rightNode, OperandRecord &left, Held &h);
  void GenOperands(CodeNode *node, OperandRecord &left, OperandRecord &right);
  void Restore(OperandRecord &left, Held &h, OperandRecord *sibling = nullptr);
  static bool UsesAllocatedRegs(const MemOperand &m);
  bool ParkedElsewhere(int reg, const OperandRecord *self);
  int SpareFamilies(const OperandRecord &op);
  static void MoveParked(OperandRecord &op, int from, int to);
  int NewReg(int size);
  int NewByteCapableWord();
  int AllocExcept(int size, std::initializer_list<int> avoid);
  void FreeOperand(const OperandRecord &op);
  void LoadToRegister(OperandRecord &op);
  void LoadToOwnRegister(OperandRecord &op);
  bool HeldElsewhere(int reg, const OperandRecord *self);
  void MakeRegister(OperandRecord &out, int reg);
  void KeepForLaterUses(CodeNode *node, const OperandRecord &out);
  void ReleaseUnowned();
  uint32_t StringLabel(InternedName text);
  void PushAddressKeep(const MemOperand &mem);
  std::string DllName(uint32_t dllNo);
  void StoreNilMethodPointer(OperandRecord &target, MemOperand t, int32_t code);
  void StoreMethodPointer(OperandRecord &target, MemOperand t);
  void GenTempObjProcAssign(CodeNode *node, OperandRecord &out);
  void IoCall(const char *name);
  void PushWriteAddress(int kind, OperandRecord &op);
  void FileItem(CodeNode *item, bool write);
  struct CaseState;
  void GenCaseRange(CaseState &st, size_t lo, size_t hi);
  void CaseCompareCluster(CaseState &st, size_t k, bool below, bool above, int32_t b, int32_t a);
  void CaseTableCluster(CaseState &st, size_t k, int32_t b, int32_t a);
  void CaseCompare(const CaseState &st, int64_t value);
  uint32_t MainLocals();
  void FinalizationPrologue();
  void AsmStat(CodeNode *node);
  // -- floating-point loads and stores (gen_float.cpp)
  int32_t FloatLabel(const CodeNode *node);
  void GenLoadFloat(OperandRecord &op, const TypeRecord *type = nullptr);
  bool LoadUnsignedFloat(OperandRecord &op, const TypeRecord *type);
  void StoreFloat(OperandRecord &target);
  void PrepareFloatRight(OperandRecord &right, const TypeRecord *type);
  void GenFloatDivMulAddSub(CodeNode *node, OperandRecord &out);
  bool FloatOperands(CodeNode *node, OperandRecord &left, OperandRecord &right);
  int32_t FloatFlags(int32_t relation);
  void GenFloatNegate(CodeNode *node, OperandRecord &out);
  void GenTempFloatAssign(CodeNode *node, OperandRecord &out);
  void GenLoadFloatValue(CodeNode *node, OperandRecord &out);
  // -- standard routines of reals (gen_realroutines.cpp)
  static bool IsMathFunction(int32_t id);
  void CurrencyScale(bool toStored);
  void GenMathFunction(int32_t id, CodeNode *arg, OperandRecord &out);
  void WriteRealItem(const TypeRecord *t, CodeNode *value, CodeNode *format, bool toFile);
  void ReadRealItem(CodeNode *value, CodeNode *itemString);
  void PushStrValue(OperandRecord &op);
  void GenStrConversion(CodeNode *node, OperandRecord &out, bool isFunction);
  void StrOfReal(CodeNode *args, const TypeRecord *t, CodeNode *dest, bool ansi);
  void StrOfInteger(CodeNode *args, const TypeRecord *t, CodeNode *dest, bool ansi);
  static bool IsAnsiDest(const CodeNode *dest);
  static bool NeedsStrBlock(const CodeNode *dest);
  void CallIntoString(CodeNode *dest, const char *routine, int32_t argBytes);
  void GenVal(CodeNode *node);
  // -- exception frames (gen_exceptions.cpp)
  MemOperand FrameOf(CodeNode *frameVar);
  void GenTryEnter(CodeNode *node);
  void UnsetHandler(CodeNode *frameVar);
  void GenTryLeave(CodeNode *node);
  void GenHandlerEnter(CodeNode *node);
  void GenHandlerEnd(CodeNode *node);
  void GenExceptOn(CodeNode *node);
  void RaiseStat(CodeNode *node);
  void PushRaiseAddress(CodeNode *address);
  void GenParentFailed(CodeNode *node);
  std::string VmtLabel(const IdentRecord *cls);
  void Assign_Strings(OperandRecord &dest, OperandRecord &source, bool initialising);
  bool IsEmptyString(const OperandRecord &op);
  int BuildCharSlot(OperandRecord &source);
  void PushCharString(OperandRecord &source);
  // -- string concatenation, comparison and temporaries (gen_shortstrings.cpp)
  void PushString(OperandRecord &op);
  void PushPCharString(OperandRecord &op);
  void PushFirstChar(OperandRecord &op);
  void GenTempStringAssign(CodeNode *node, OperandRecord &out);
  void GenStrAdd(CodeNode *node, OperandRecord &out);
  void CompareFixed(OperandRecord &left, OperandRecord &right, int32_t lk, int32_t rk, uint32_t size);
  void GenStrCompare(CodeNode *node, OperandRecord &out);
  // -- sets (gen_sets.cpp)
  void PushSet4(OperandRecord &op);
  const SetElement *PushRangeBounds(const SetElement *e);
  int SetElementReg(OperandRecord &e, const char *error);
  void GenIN(CodeNode *node, OperandRecord &out);
  void InConstructor(OperandRecord &elem, const SetConstructor *set);
  void CompareElement(int r, OperandRecord &v, const char *error);
  void InImmediate(int32_t value, OperandRecord &set, const SetShape &shape, OperandRecord &out);
  void DwordConstructor(const SetConstructor *set, const SetShape &shape, OperandRecord &out);
  void GenSetConstant(CodeNode *node, OperandRecord &out);
  void GenSetAssign(CodeNode *node, OperandRecord &out);
  void SetLeftOperand(CodeNode *node, OperandRecord &left);
  void DwordSetOperation(CodeNode *node, CodeNode *rightNode, const SetShape &shape, OperandRecord &out);
  void SetResult(CodeNode *node, OperandRecord &left, OperandRecord &out);
  void Set32Operation(CodeNode *node, CodeNode *rightNode, OperandRecord &out);
  void Set32Call(int32_t code, OperandRecord &left, const char *error);
  void Set32Constructor(CodeNode *node, const SetConstructor *set, OperandRecord &out);
  void GenIncludeExclude(CodeNode *node);
  // -- open-array constructors (gen_openarrays.cpp)
  void GenOpenArrayAssign(CodeNode *node, OperandRecord &out);
  void StoreVarRec(CodeNode *e, MemOperand &m, int32_t stride);
  void StoreOpenElement(CodeNode *e, MemOperand &m, const TypeRecord *elem);
  // -- Variants (gen_variants.cpp)
  void GenVariantAssignStat(CodeNode *node);
  void GenVariantAssign(CodeNode *target, CodeNode *source, const TypeRecord *targetType, const TypeRecord *sourceType);
  void StoreIntoVariant(OperandRecord &t, OperandRecord &s, const TypeRecord *sourceType);
  void LoadFromVariant(OperandRecord &t, OperandRecord &s, const TypeRecord *targetType);
  void ReleaseVariantOperands(OperandRecord &t, OperandRecord &s);
  void FreeVariantTemporary(const MemOperand &m);
  void ReleaseIfVariantTemporary(const CodeNode *node, const MemOperand &m);
  void ReleaseVariantArguments(CodeNode *list);
  void GenTempVariantAssign(CodeNode *node, OperandRecord &out);
  void GenVariantOp(CodeNode *node, OperandRecord &out);
  void GenVariantCompare(CodeNode *node, OperandRecord &out);
  void GenConcat(CodeNode *args, OperandRecord &out);
  void ConcatStart(OperandRecord &temp, CodeNode *charItem);
  // -- AnsiString joins, comparisons, private copies (gen_ansistrings.cpp)
  void GenAnsiAdd(CodeNode *node, OperandRecord &dest, OperandRecord &out);
  void PushAnsiTemporary(OperandRecord &op, int32_t kind, int slot);
  void GenAnsiCompare(OperandRecord &left, OperandRecord &right, int32_t lk, int32_t rk);
  void GenAnsiCopyClear(CodeNode *node, OperandRecord &out);
  static bool IsManagedAggregate(const TypeRecord *t);
  void GenManagedCopy(OperandRecord &target, OperandRecord &source, const TypeRecord *t, bool fromResult);
  // -- IS and AS (gen_isas.cpp)
  void PushClassOperand(OperandRecord &op, const char *error);
  void GenISAS(CodeNode *node, OperandRecord &out);
  [[noreturn]] void Internal(std::string_view text);
  bool IsLeafOrCompare(const CodeNode *node) const;
  void MaterialiseBoolean(CodeNode *node, OperandRecord &out, int size);
  void JumpSequence(OperandRecord &out, int size, int32_t f, int32_t t);

  // -- integer and Boolean operators (gen_integer.cpp)
  void GenPlusMinus(CodeNode *node, OperandRecord &out);
  void PlusMinusDest(CodeNode *node, OperandRecord &left, OperandRecord &right, int32_t mn);
  void GenMulDiv(CodeNode *node, OperandRecord &out);
  bool MulByConstant(CodeNode *node, OperandRecord &left, OperandRecord &right, OperandRecord &out);
  void GenDivision(CodeNode *node, OperandRecord &left, OperandRecord &right, OperandRecord &out);
  void GenMultiply(CodeNode *node, OperandRecord &left, OperandRecord &right, OperandRecord &out);
  bool UnsignedShortcut(int32_t code, int32_t value);
  void GenShlShr(CodeNode *node, OperandRecord &out);
  void GenCompare(CodeNode *node, OperandRecord &out);
  void CodePartOnly(OperandRecord &op);
  void CompareMemory(OperandRecord &left, OperandRecord &right);
  void GenNot(CodeNode *node, OperandRecord &out);
  void GenNegate(CodeNode *node, OperandRecord &out);
  void GenBoolNot(CodeNode *node, OperandRecord &out);
  void GenBoolShort(CodeNode *node, OperandRecord &out);
  void ShortLeftJump(int32_t code, OperandRecord &left);
  void ShortRightResult(int32_t code, OperandRecord &right, OperandRecord &out);
  void GenMovZX(CodeNode *node, OperandRecord &out);
  void GenShrink(CodeNode *node, OperandRecord &out);
  void GenTypeCast(CodeNode *node, OperandRecord &out);
  // AnsiString temporaries nothing consumes: a character read from one,
  // or its characters handed to a call statement as a PChar.
  static CodeNode *AnsiTemporaryVar(const CodeNode *node);
  void GenTemporaryIndex(CodeNode *node, CodeNode *temp, OperandRecord &out);
  void FreeAnsiTemporary(CodeNode *temp);
  void NoteCastTemporary(const CodeNode *cast);
  void FreeCastTemporaries();
  void GenRangeCheck(CodeNode *node, OperandRecord &out);
  void Widen(OperandRecord &op, int size, bool isSigned);
  void Harmonise(CodeNode *node, OperandRecord &left, OperandRecord &right);

  // -- calls (gen_calls.cpp)
  struct CallShape;
  void GenFunktion(CodeNode *node, OperandRecord &out);
  void ProcFuncStat(CodeNode *node);
  void AnalyseCall(CodeNode *node, CallShape &shape);
  uint32_t PushArguments(const CallShape &shape, uint32_t &count);
  void PushParamsReversed(IdentRecord *callee, CodeNode *list, uint32_t &bytes, uint32_t &count);
  uint32_t PushAParam(CodeNode *param, IdentRecord *callee);
  uint32_t PushOperand(CodeNode *param, OperandRecord &op, bool wide);
  uint32_t PushRegisterParam(int32_t code, int reg, bool wide, bool slot4);
  uint32_t PushConstructorSelf(CodeNode *param);
  void PushResultBuffer(CodeNode *buffer, const char *error);
  void PushStaticLink(const IdentRecord *callee);
  void EmitTheCall(const CallShape &shape, bool statement, uint32_t argCount);
  void CallCleanup(const CallShape &shape, uint32_t bytes);
  uint32_t SaveLiveRegisters();
  void SetCallResultRegs(uint32_t mask, int resultReg, OperandRecord *result);
  void CallResult(const CallShape &shape, OperandRecord &out);
  void FreeDiscardedResult(const CallShape &shape);
  void DisposeAfterDestructor();
  bool IsIoCall(const IdentRecord *callee) const;
  void IoCheckBefore(bool io);
  void IoCheckAfter(bool io);

  // -- standard routines (gen_stdroutines.cpp)
  void StdFuncStat(CodeNode *node, OperandRecord &out);
  void StdProcStat(CodeNode *node);
  void GenWrite(CodeNode *node, bool line);
  static CodeNode *SplitFileArgument(CodeNode *&args);
  void WriteItem(CodeNode *item, bool toFile);
  void PushWriteValue(int32_t widen, OperandRecord &op);
  void PushWriteWidth(CodeNode *width, bool isFloat, bool isDecimals);
  void GenRead(CodeNode *node, bool line);
  void ReadItem(CodeNode *item, bool fromFile, CodeNode *buffer, CodeNode *itemString);
  void GenIncDec(CodeNode *node, bool inc);
  void GenNew(CodeNode *node);
  void GenDispose(CodeNode *node);
  void GenUpcase(CodeNode *arg, OperandRecord &out);
  void GenLength(CodeNode *arg, OperandRecord &out);
  void GenLoHi(CodeNode *arg, OperandRecord &out, bool hi);
  void GenAbs(CodeNode *arg, OperandRecord &out);
  void GenOddEven(CodeNode *arg, OperandRecord &out, bool odd);
  void GenAssigned(CodeNode *arg, OperandRecord &out);
  void GenHigh(CodeNode *arg, OperandRecord &out);

  // -- statements (gen_statements.cpp)
  void StatementPrelude(CodeNode *node);
  void GenAssign(CodeNode *node);
  void StoreValue(OperandRecord &target, OperandRecord &source);
  void GenBooleanAssign(CodeNode *node);
  void GenIf(CodeNode *node);
  void ConditionalJump(int32_t code, OperandRecord &cond, int32_t target);
  void GenFor(CodeNode *node);
  void GenCase(CodeNode *node);
  void GenSwitch(CodeNode *node);
  [[noreturn]] void StatementCodeError(CodeNode *node);

  // -- frames (gen_frames.cpp)
  void OpenProc(IdentRecord *routine, const std::string &label);
  void CloseProc();
  void ListLocals(IdentRecord *routine);
  void CopyOpenArrays(IdentRecord *routine);
  static bool HasManagedElements(const TypeRecord *t);
  void WalkOpenCopy(int32_t off, int32_t size, int cursor, const std::function<void()> &each);
  void AddRefElement(const TypeRecord *elem);
  void ReleaseElement(const TypeRecord *elem);
  void ProbedRuntimeAlloc();
  void PrepareVariable(IdentRecord *routine, IdentRecord *v);
  void ClearManaged(int32_t offset, uint32_t size, bool viaEax);
  void RepString(int mn, uint32_t n);
  void PrepareResult(IdentRecord *routine);
  void ReleaseVariable(IdentRecord *routine, IdentRecord *v);
  void ReleaseLocals(IdentRecord *routine);
  void DeliverResult(IdentRecord *routine);
  void EmitReturn(IdentRecord *routine);
  void FlushProcData();
  void WarnUnused(IdentRecord *routine, IdentRecord *v);
  bool IsFrameVar(const IdentRecord *routine, const IdentRecord *v) const;
  std::string TypeInfoLabel(const TypeRecord *type);

  // -- start-up (gen_startup.cpp)
  void StartupLibrary();
  void StartupProgramFrame();
  void SystemInit();
  void InitUnits();
  void AddressInits();
  void AddressInit(const struct AddressInitRecord *rec);
  void ChainFinalization();
  void ExitMain();

  GenEmit as_;
  Diagnostics &diag_;
  Arena &heap_;
  const Settings &settings_;
  GenModule module_;
  const ModuleResources *resources_ = nullptr;
  GenSwitches sw_;
  debug::DebugRecorder *debug_ = nullptr;
  DebugTypeMap debugTypes_;
  bool dbgSkipMark_ = false;  // set by a statement a loop or IF controls (CodeNode::Nested)
  GenSwitches fileStart_;  // the switches where the file begins; each body starts from them
  RoutineTrees trees_{};

  // per procedure
  IdentRecord *routine_ = nullptr;  // null in main bodies
  bool inMain_ = false;
  bool finalizationBody_ = false;
  int32_t scratch_ = -4;            // [EBP+scratch_]
  int32_t mainFrame_ = 0;           // r of the main body
  int32_t startupLabels_[5] = {};
  bool lvalueWanted_ = false;
  uint32_t savedMask_ = 0;  // registers a call in progress has pushed
  CodeNode *methodDesignator_ = nullptr;
  bool inCallStatement_ = false;
  std::vector<CodeNode *> castTemporaries_;  // freed after the call statement
  std::vector<MemOperand> constructorStrings_;  // AnsiString slots of open-array constructors, freed likewise
  int32_t mainTempBase_ = 0;
  int32_t mainSlotBase_ = 0;
  int32_t registration_ = 0;
  uint32_t entryOffset_ = 0;
  int32_t trueLabel_ = 0;
  int32_t falseLabel_ = 0;
  int fpuDepth_ = 0;
  std::vector<std::string> unitNames_;  // by UnitNo
};

}  // namespace tv
