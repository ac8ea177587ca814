// The code generator proper: turns the front end's code trees into x86
// code through the emitter (codegen/emit).  One object per compiled file; it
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
#include <optional>
#include <string>
#include <vector>

#include "codegen/emit/emitter.h"
#include "codegen/gen/gen_emit.h"
#include "codegen/gen/gen_shared.h"
#include "codegen/gen/routine_state.h"
#include "codegen/tables/debug_type_map.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/debug_recorder.h"
#include "frontend/trees/codegen_handover.h"
#include "frontend/trees/stmt_trees.h"

namespace tv {

struct ModuleResources;

class SymbolTable;
class TreeBuilder;
struct ModuleRecords;
struct SetShape;
struct SetConstructor;
struct SetElement;

// What the start-up code and the labels need of the module.
struct GenModule {
  const ModuleRecords *records = nullptr;  // name, kind, USES, DLL names, address initialisations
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

// A register held in an int field: OperandRecord::Location.Reg and the
// MemOperand registers (which hold immediates, labels or condition codes
// for other kinds), or a view computed from a family (FullReg(r) + 16).
constexpr RegNo AsReg(int32_t r) { return static_cast<RegNo>(r); }
// The register of a register operand.
inline RegNo RegOf(const OperandRecord &op) { return AsReg(op.Location.Reg); }
// The views of the register family `r` belongs to: the 32-bit register,
// the 16-bit one and the low byte (EAX, AX, AL for any of EAX AX AL AH).
inline RegNo FamilyOf(int r) { return AsReg(FullReg(r)); }
inline RegNo WordOf(int r) { return AsReg(FullReg(r) + 8); }
inline RegNo LowByteOf(int r) { return AsReg(FullReg(r) + 16); }

// What the code of an expression delivers: its value (which a register
// may hold), or an operand designating its storage: a VAR argument, the
// record of a field selection, the pointer of a dereference, the operand
// of @.  A type cast passes what is wanted of it on to its operand.
enum class Want : uint8_t { Value, Address };

// A coprocessor memory operand of `size` bytes at `base` + `disp`.
OperandRecord FpuMemory(int base, int32_t disp, int size);

class CodeGenerator : public CodeGenHandover {
 public:
  CodeGenerator(Emitter &as, Diagnostics &diag, const Settings &settings, Arena &heap);

  void SetModule(GenModule module) { module_ = std::move(module); }
  // Without one, inline assembler is internal error 256.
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
  // The passes, in the order the module parser runs them for each body
  // (frontend/trees/codegen_handover.h); the calls that open and close a
  // routine make and drop its RoutineState.
  //   once per file      OpenCodeSegment
  //   procedure          BeginProc (opens), GenPrologue, GenStatements,
  //                      DefineLocalLabel (exit), GenEpilogue (closes)
  //   module body        LinkUsedUnits (opens the main body), GenProgramStartup,
  //                      GenStatements, DefineLocalLabel (exit), EndProcBody (closes)
  //   finalization       GenUnitFinalization (opens), GenStatements,
  //                      EmitProcReturn (closes)
  //   assembler section  AsmBlock
  // After StopGeneration they do nothing.
  void OpenCodeSegment() override { if (!stopped_) OpenCodeSegmentImpl(); }
  void BeginProc(IdentRecord *routine) override { if (!stopped_) BeginProcImpl(routine); }
  void GenPrologue(IdentRecord *routine) override { if (!stopped_) GenPrologueImpl(routine); }
  void LinkUsedUnits() override { if (!stopped_) LinkUsedUnitsImpl(); }
  void GenProgramStartup(bool fin) override { if (!stopped_) GenProgramStartupImpl(fin); }
  void GenStatements(const RoutineTrees &trees) override { if (!stopped_) GenStatementsImpl(trees); }
  void DebugLine(int line) override {}
  void DefineLocalLabel(uint32_t label) override { if (!stopped_) DefineLocalLabelImpl(label); }
  void GenEpilogue(IdentRecord *routine) override { if (!stopped_) GenEpilogueImpl(routine); }
  void EndProcBody() override { if (!stopped_) EndProcBodyImpl(); }
  void GenUnitFinalization() override { if (!stopped_) GenUnitFinalizationImpl(); }
  void EmitProcReturn() override { if (!stopped_) EmitProcReturnImpl(); }
  void AsmBlock(const AsmRawBlock &block) override { if (!stopped_) AsmBlockImpl(block); }

  // False once generation was stopped: nothing of the file's code may be
  // written then.
  bool Complete() const { return !stopped_; }
  // Ends code generation for the file (a used unit has no code to link
  // against); the caller reports why.
  void StopGeneration() { stopped_ = true; }

  // ---- expressions (gen_operands.cpp) ------------------------------------
  void GenExpression(CodeNode *node, OperandRecord &out, Want want = Want::Value);
  void GenLValue(CodeNode *node, OperandRecord &out);
  void GenLValue1(CodeNode *node, OperandRecord &out);
  void PushAddress(const MemOperand &mem);
  RegNo ShrinkReg(int reg, int size);
  void ConditionToRegister(OperandRecord &out);
  void ReleaseNodeUse(CodeNode *node);
  int VacateRegister(int reg, OperandRecord &operand, bool keepEdx);
  // The label of a data-segment variable, a routine or a method.
  std::string DataLabel(const IdentRecord *var);
  const IdentRecord *AutoFormVariable(const std::string &unitName, const std::string &formName);
  void GenAutoFormRegistration();
  void RoutineAddress(RegNo r, const IdentRecord *routine);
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
  // The passes (see the hand-over above), in their order.
  void OpenCodeSegmentImpl();
  void BeginProcImpl(IdentRecord *routine);
  void GenPrologueImpl(IdentRecord *routine);
  void LinkUsedUnitsImpl();
  void GenProgramStartupImpl(bool finalizationFollows);
  void GenStatementsImpl(const RoutineTrees &trees);
  void DefineLocalLabelImpl(uint32_t label);
  void GenEpilogueImpl(IdentRecord *routine);
  void EndProcBodyImpl();
  void GenUnitFinalizationImpl();
  void EmitProcReturnImpl();
  void AsmBlockImpl(const AsmRawBlock &block);
  void RecordDebugGlobals();
  // gen_resources.cpp
  void GenResourceBlocks();
  void GenResourceRegistration();
  bool stopped_ = false;
  InlineAssembler *assembler_ = nullptr;
  // ESI and EDI as the address of an operand just given back: the load
  // through it that follows must find it intact (FreeByteFamily moves no
  // value there before the next allocation).
  uint32_t freedAddress_ = 0;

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

  // Code that jumps ahead: the registers in use where it begins stay
  // where they are until it ends (see RoutineState::pinnedMask).
  class PinRegisters {
   public:
    explicit PinRegisters(CodeGenerator &gen)
        : state_(gen.Proc()), saved_(state_.pinnedMask) {
      state_.pinnedMask |= gen.as_.Registers().UsedMask();
    }
    ~PinRegisters() { state_.pinnedMask = saved_; }
    PinRegisters(const PinRegisters &) = delete;
    PinRegisters &operator=(const PinRegisters &) = delete;

   private:
    RoutineState &state_;
    uint32_t saved_;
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
  void Dispatch(CodeNode *node, OperandRecord &out, Want want);
  bool ReuseShared(CodeNode *node, OperandRecord &out, Want want);
  void AfterGenerate(CodeNode *node, OperandRecord &out);
  void GenVariable(CodeNode *node, OperandRecord &out, Want want);
  void AddressOfIdent(const IdentRecord *var, OperandRecord &out);
  void AddressThreadVar(const IdentRecord *var, OperandRecord &out);
  void GenNestedVariable(CodeNode *node, OperandRecord &out);
  void GenRecordSelect(CodeNode *node, OperandRecord &out);
  void GenArrow(CodeNode *node, OperandRecord &out);
  void GenLBrac(CodeNode *node, OperandRecord &out);
  void CombineIndex(OperandRecord &array, OperandRecord &index, int scale);
  void GenAddrOp(CodeNode *node, OperandRecord &out);
  void GenAddrOfVariable(const IdentRecord *var, OperandRecord &out);
  // `spareWanted`: the register families that must stay for the sibling
  // and the operation once the left operand is parked (else it is pushed).
  void Hold(CodeNode *rightNode, OperandRecord &left, Held &h, int spareWanted = 3);
  void GenOperands(CodeNode *node, OperandRecord &left, OperandRecord &right, int spareWanted = 3);
  void GenOperandValue(CodeNode *node, OperandRecord &out);
  void Restore(OperandRecord &left, Held &h, OperandRecord *sibling = nullptr);
  static bool UsesAllocatedRegs(const MemOperand &m);
  bool ParkedElsewhere(int reg, const OperandRecord *self);
  int SpareFamilies(const OperandRecord &op);
  static void MoveParked(OperandRecord &op, int from, int to);
  RegNo NewReg(int size);
  void FreeByteFamily();
  RegNo NewByteCapableWord();
  RegNo AllocExcept(int size, std::initializer_list<int> avoid);
  RegNo CaseScratch(int keep1, int keep2);
  bool PushDivisor(OperandRecord &right, MnemonicId ext);
  void PushFactor(OperandRecord &right, int size);
  void LoadShiftValue(OperandRecord &left, RegNo d, int size);
  RegNo LoadIntoAddressRegister(OperandRecord &left, const OperandRecord &count, int size);
  bool ShiftInCountRegister(CodeNode *node, OperandRecord &left, OperandRecord &count, int size, OperandRecord &out);
  void ForgetSharedValues(std::initializer_list<int> families);
  RegNo PopTarget(int size);
  RegNo TryAllocExcept(int size, std::initializer_list<int> avoid);  // rNone when all are taken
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
  void ClearKeptMainStrings();
  void ReleaseMainVariants();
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
  RegNo BuildCharSlot(OperandRecord &source);
  void PushCharString(OperandRecord &source);
  // -- string concatenation, comparison and temporaries (gen_shortstrings.cpp)
  void PushString(OperandRecord &op);
  void PushPCharString(OperandRecord &op);
  void PushFirstChar(OperandRecord &op);
  void GenTempStringAssign(CodeNode *node, OperandRecord &out);
  bool AppendInPlace(CodeNode *node);
  void AppendChar(CodeNode *target, CodeNode *charNode);
  void GenStrAdd(CodeNode *node, OperandRecord &out);
  void CompareFixed(OperandRecord &left, OperandRecord &right, int32_t lk, int32_t rk, uint32_t size);
  void GenStrCompare(CodeNode *node, OperandRecord &out);
  // -- sets (gen_sets.cpp)
  void PushSet4(OperandRecord &op);
  const SetElement *PushRangeBounds(const SetElement *e);
  RegNo SetElementReg(OperandRecord &e, const char *error);
  void GenIN(CodeNode *node, OperandRecord &out);
  void InConstructor(OperandRecord &elem, const SetConstructor *set);
  struct InElementValue {
    bool onStack;   // pushed as a dword
    int32_t value;  // the constant, or the number among the pushed values
  };
  InElementValue InElement(OperandRecord &elem, CodeNode *tree, const char *error, int32_t &pushed);
  void InImmediate(int32_t value, OperandRecord &set, const SetShape &shape, OperandRecord &out);
  void DwordConstructor(const SetConstructor *set, const SetShape &shape, OperandRecord &out);
  void GenSetConstant(CodeNode *node, OperandRecord &out);
  void GenSetAssign(CodeNode *node, OperandRecord &out);
  void SetLeftOperand(CodeNode *node, OperandRecord &left);
  void DwordSetOperation(CodeNode *node, CodeNode *rightNode, const SetShape &shape, const SetShape *from,
                         OperandRecord &out);
  void SetResult(CodeNode *node, OperandRecord &left, OperandRecord &out);
  void Set32Operation(CodeNode *node, CodeNode *rightNode, const SetShape *from, OperandRecord &out);
  void MixedSetCompare(CodeNode *node, CodeNode *rightNode, const SetShape &left, const SetShape &right,
                       OperandRecord &out);
  void ReshapeDwordSet(OperandRecord &bits, const SetShape &from, const SetShape &to);
  void NarrowSet32(OperandRecord &set, const SetShape &to);
  int32_t WidenToSet32(OperandRecord &bits, const SetShape &from);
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
  bool AppendAnsiInPlace(CodeNode *node);
  void AppendAnsiPart(CodeNode *target, CodeNode *part);
  void PushAnsiTemporary(OperandRecord &op, int32_t kind, RegNo slot);
  void GenAnsiCompare(OperandRecord &left, OperandRecord &right, int32_t lk, int32_t rk);
  void GenAnsiCopyClear(CodeNode *node, OperandRecord &out);
  static bool IsManagedAggregate(const TypeRecord *t);
  void GenManagedCopy(OperandRecord &target, OperandRecord &source, const TypeRecord *t, bool fromResult);
  // -- IS and AS (gen_isas.cpp)
  void PushClassOperand(OperandRecord &op, const char *error);
  void GenISAS(CodeNode *node, OperandRecord &out);
  [[noreturn]] void Internal(std::string_view text);
  bool IsLeafOrCompare(const CodeNode *node) const;
  void MaterialiseBoolean(CodeNode *node, OperandRecord &out, int size, Want want = Want::Value);
  void JumpSequence(OperandRecord &out, int size, int32_t f, int32_t t);
  void LabelsToValue(OperandRecord &out, int size, int32_t f, int32_t t);

  // -- integer and Boolean operators (gen_integer.cpp)
  void GenPlusMinus(CodeNode *node, OperandRecord &out);
  void PlusMinusDest(CodeNode *node, OperandRecord &left, OperandRecord &right, MnemonicId mn);
  void GenMulDiv(CodeNode *node, OperandRecord &out);
  bool LeftOnlyInEax(const OperandRecord &left);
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
  void GenTypeCast(CodeNode *node, OperandRecord &out, Want want);
  // AnsiString temporaries nothing consumes: a character read from one,
  // or its characters handed to a call statement as a PChar.
  static CodeNode *AnsiTemporaryVar(const CodeNode *node);
  void GenTemporaryIndex(CodeNode *node, CodeNode *temp, OperandRecord &out);
  void FreeAnsiTemporary(CodeNode *temp);
  void NoteCastTemporary(const CodeNode *cast);
  CodeNode *KeptCastSlot(const CodeNode *cast);
  void KeepCastString(CodeNode *slot, OperandRecord &value);
  void ReleaseConstructorStrings(size_t mark);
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
  uint32_t PushRegisterParam(int32_t code, RegNo reg, bool wide, bool slot4);
  uint32_t PushConstructorSelf(CodeNode *param);
  void PushResultBuffer(CodeNode *buffer, const char *error);
  void PushStaticLink(const IdentRecord *callee);
  void EmitTheCall(const CallShape &shape, bool statement, uint32_t argCount);
  void CallCleanup(const CallShape &shape, uint32_t bytes);
  uint32_t SaveLiveRegisters();
  void SetCallResultRegs(uint32_t mask, RegNo resultReg, OperandRecord *result);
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
  void PushWriteValue(MnemonicId widen, OperandRecord &op);
  void PushWriteWidth(CodeNode *width, bool isFloat, bool isDecimals);
  void GenRead(CodeNode *node, bool line);
  void ReadItem(CodeNode *item, bool fromFile, CodeNode *buffer, CodeNode *itemString);
  void GenIncDec(CodeNode *node, bool inc);
  void GenNew(CodeNode *node);
  void DisposeBlock(CodeNode *pointer);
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
  void DropTargetUse(CodeNode *target);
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
  void WalkOpenCopy(int32_t off, int32_t size, RegNo cursor, const std::function<void()> &each);
  void AddRefElement(const TypeRecord *elem);
  void ReleaseElement(const TypeRecord *elem);
  void ProbedRuntimeAlloc();
  void PrepareVariable(IdentRecord *routine, IdentRecord *v);
  void ClearManaged(int32_t offset, uint32_t size, bool viaEax);
  void RepString(MnemonicId mn, uint32_t n);
  void PrepareResult(IdentRecord *routine);
  void ReleaseVariable(IdentRecord *routine, IdentRecord *v);
  void ReleaseLocals(IdentRecord *routine);
  void ReleaseResultBuffer(IdentRecord *routine);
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

  // The routine being generated, from OpenProc to CloseProc.
  std::optional<RoutineState> proc_;
  RoutineState &Proc() {
    if (!proc_) Internal("Code generation outside a routine");
    return *proc_;
  }
  uint32_t entryOffset_ = 0;
  std::vector<std::string> unitNames_;  // by UnitNo
};

}  // namespace tv
