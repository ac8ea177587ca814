// State of the module parser for one file, and the records it attaches to
// identifiers: routine extras (message number, virtual index, import),
// class data (instance size, forward state), member information, property
// accessors, initial data images with their address records, and the
// module's DLL name, export and used-unit tables.
//
// Attached records live in the compiler heap and are reached through the
// identifier's Further slots: [2] initial image (variables), [3] routine
// extras (routines) or class data (class and object type identifiers),
// [4] property record (properties).  [0] and [1] belong to constant
// payloads and to the designators' PropertyInfo.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/trees/codegen_handover.h"
#include "frontend/parse/front_end.h"
#include "frontend/parse/stmt_context.h"

namespace tv {

class BodyParser;
class UnitLoader;

// ---- procedure flags beyond those of symbols.h ---------------------------
constexpr uint32_t kProcVirtual = 0x8;
constexpr uint32_t kProcOverride = 0x10;
constexpr uint32_t kProcImplemented = 0x20;
constexpr uint32_t kProcAbstract = 0x40;
constexpr uint32_t kProcMessage = 0x80;
constexpr uint32_t kOperatorMask = 0x1FFE00;
constexpr uint32_t kComparisonMask = 0x7E000;

// Label identifiers: Flags bit 0x01 while declared and not yet placed (the
// statement parser clears it when it places the label); kIdentGotoLabel
// once a GOTO used it.
constexpr uint8_t kLabelDeclaredNotPlaced = 0x01;

// Visibility of class members.
constexpr uint8_t kVisPublic = 1;
constexpr uint8_t kVisPrivate = 2;
constexpr uint8_t kVisProtected = 4;
constexpr uint8_t kVisPublished = 0x08;
constexpr uint8_t kVisStored = 0x10;

// ---- records ---------------------------------------------------------------

// Member information of a class member; starts as the designators'
// MemberInfo (OwnerType, Visibility).
struct ClassMemberInfo : MemberInfo {
  IdentRecord *Ancestor;  // the declaring class's ancestor type identifier
  int32_t OwnerSerial;    // Serial of the declaring type identifier
};

struct ImportRecord {
  uint32_t DllNo;              // 1-based number in the DLL name table
  uint32_t Ordinal;            // 0: imported by name
  InternedName ImportedName;   // nil: imported by ordinal
};

// A typed constant or initialised variable inside a routine.
struct LocalInitItem {
  IdentRecord *Item;
  LocalInitItem *Next;
};

struct RoutineExtra {
  int32_t MessageNo;
  uint16_t VirtualIndex;
  ImportRecord *Import;
  LocalInitItem *LocalItems;  // in declaration order
  LocalInitItem *LocalItemsTail;
  IdentRecord *ClassType;     // methods: the class or object type identifier
};

struct ClassData {
  int32_t InstanceSize;       // at least 8
  int32_t FieldEnd;           // offset after the last field, at least 4 (0: unknown)
  uint16_t MaxVirtual;        // highest virtual index here and above (4: none)
  uint8_t Forward;            // declared by "T = CLASS;" and not completed
  uint8_t Complete;
  InternedName UnitName;      // the declaring module's mixed-case name
};

struct PropertyRecord {
  TypeRecord *Type;
  IdentRecord *TypeIdent;
  IdentRecord *IndexParams;   // first index parameter (NextDecl chain)
  int32_t IndexParamCount;
  int32_t IndexValue;         // -32768: no INDEX
  uint8_t ReadIsField, WriteIsField;
  InternedName ReadMethod, WriteMethod;
  int32_t ReadOffset, WriteOffset;   // field offset, or the method class's serial
  int32_t ReadSubField, WriteSubField;  // -1: none
  uint8_t IsDefault;
  IdentRecord *ReadIdent, *WriteIdent;  // the accessor members
};

// One address-valued dword inside an initial image.
struct AddressInitRecord {
  IdentRecord *Constant;   // the typed constant it belongs to
  int32_t Offset;          // of the dword inside the constant
  IdentRecord *Source;     // routine, variable, class type or string literal
  InternedName AnsiText;   // text of an AnsiString literal (with length)
  int32_t Addend;
  AddressInitRecord *Next;
};

struct InitialImage {
  uint8_t *Data;
  uint32_t Size;
  AddressInitRecord *First;  // this constant's records, in image order
};

InitialImage *ImageOf(const IdentRecord *v);
RoutineExtra *ExtraOf(const IdentRecord *routine);
RoutineExtra *EnsureExtra(Arena &heap, IdentRecord *routine);
ClassData *ClassDataOf(const IdentRecord *typeIdent);
PropertyRecord *PropertyRecordOf(const IdentRecord *property);
ClassMemberInfo *MemberOf(const IdentRecord *member);
inline bool IsClassType(const TypeRecord *t) { return t && (t->Kind == tyClass || t->Kind == tyObject); }

struct ExportEntry {
  std::string internalLabel;
  std::string exportedName;
  uint16_t ordinal;  // 0: none given
  uint8_t object;    // 1 code, 2 data
};

struct ComponentEntry {
  IdentRecord *classIdent;
  std::string page;
  std::string bitmap;
};

// Per nesting level: the routine, its exit label and its labels.
struct LevelState {
  IdentRecord *routine = nullptr;
  uint32_t exitLabel = 0;
  std::vector<IdentRecord *> labels;
};

enum class ModuleKind : uint8_t { Program, Unit, Library };

struct ModuleState {
  static constexpr int kMaxLevels = 99;      // nested routines below module level
  static constexpr size_t kMaxUses = 99;     // names in one USES clause
  static constexpr size_t kMaxDllNames = 99; // DLL names of one module
  static constexpr size_t kMaxDllName = 10;
  static constexpr size_t kMaxModuleName = 64;
  static constexpr size_t kMaxExportName = 255;

  ModuleKind kind = ModuleKind::Program;
  bool interfaceSeen = false;
  bool implementationSeen = false;
  bool unitMode = false;  // back-end unit mode
  std::string name;       // upper case
  std::string mixedName;
  IdentRecord *moduleIdent = nullptr;
  uint32_t moduleExitLabel = 0;
  bool codeSegmentOpen = false;

  int level = 0;
  std::array<LevelState, kMaxLevels + 1> levels;

  // The class body being parsed and its flags.
  bool inClassDecl = false;
  bool methodHeading = false;
  bool importHeading = false;  // a heading inside IMPORTS: no body
  IdentRecord *currentClass = nullptr;

  std::vector<IdentRecord *> classes;
  std::vector<IdentRecord *> forwardClasses;
  std::vector<IdentRecord *> forwardProcs;
  AddressInitRecord *addressInits = nullptr;
  AddressInitRecord *addressInitsTail = nullptr;
  AddressInitRecord *pendingInits = nullptr;  // of the constant being parsed
  AddressInitRecord *pendingInitsTail = nullptr;
  std::vector<std::string> dllNames;
  std::vector<ExportEntry> exports;
  std::vector<ComponentEntry> components;
  bool expertsExported = false;
  std::vector<std::string> usedUnits;
  // Typed constants and initialised variables of routines, in the order
  // their declarations were read (their data is emitted after the
  // module's variables).
  std::vector<IdentRecord *> routineStatics;
  uint32_t globalData = 0;  // uninitialised module variables so far
  uint32_t threadData = 0;  // the thread-local block so far

  bool IsUnit() const { return kind == ModuleKind::Unit; }
  bool InInterfacePart() const { return IsUnit() && !implementationSeen; }
};

// Finds and loads used units.  Unit files come later: the default loader
// knows only SYSTEM, whose predefined identifiers are always present.
class UnitLoader {
 public:
  virtual ~UnitLoader() = default;
  // Locates and checks the unit (may start a compilation under -M/-B);
  // without unit files every unit but SYSTEM is error 38.
  virtual void CheckUnitFile(Diagnostics &diag, const std::string &name);
  // Enters the unit identifier and its interface.
  virtual void AddUsedUnit(Diagnostics &diag, const std::string &name) {}
  // A unit being compiled leaves the unit cache and its information.
  virtual void DropUnit(const std::string &name) {}
};

// Everything the module parser's pieces reach.
struct ModuleEnv {
  FrontEnd &fe;
  CodeGenHandover &codegen;
  UnitLoader *unitLoader;  // may be replaced before the file is parsed
  BodyParser &bodies;
  ModuleState st;

  ModuleEnv(FrontEnd &f, CodeGenHandover &c, UnitLoader &u, BodyParser &b) : fe(f), codegen(c), unitLoader(&u), bodies(b) {}

  UnitLoader &units() { return *unitLoader; }

  ParserContext &pc() { return fe.pc; }
  Scanner &scanner() { return fe.scanner; }
  SymbolTable &symbols() { return fe.symbols; }
  Diagnostics &diag() { return fe.ctx.diag; }
  Arena &heap() { return fe.symbols.Heap(); }
  int tok() const { return fe.scanner.Token(); }
  int next() { return fe.scanner.GetToken(); }
  IdentRecord *sym() const { return fe.scanner.Symbol(); }
  // The next token read with the given look-up mode; Lookup afterwards.
  int NextIn(LookupMode mode);
  int NextRaw() { return NextIn(LookupMode::NoLookup); }
  // The current token when it is an identifier read without look-up.
  bool IsWord(const char *upper) const;
  void Expect(int code) { fe.scanner.ExpectToken(code); }
  [[noreturn]] void Fatal(int number, std::string_view context = {}) { fe.ctx.diag.FatalError(number, context); }
  InternedName Intern(std::string_view text) { return fe.symbols.Intern(text); }
  bool Generating() const { return fe.ctx.diag.Errors() == 0; }
};


}  // namespace tv
