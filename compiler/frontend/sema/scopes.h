// Scope tables, the scope stack and the rules that enter and find
// identifiers (EnterID, LookupIdent) and operator routines (FindOperator).
//
// Names are interned by NameTable (names.h) and compared by address.  All
// records live in the compiler heap and die with it at the start of the
// next file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/diag.h"
#include "support/memory.h"
#include "frontend/sema/ident_record.h"
#include "frontend/scan/tokens.h"
#include "frontend/sema/types.h"

namespace tv {

struct ParseNode;

// One entry of the scope stack.
struct ScopeRecord {
  IdentRecord *Owner;    // procedure, method, type or unit; nil outermost
  ParseNode *Instance;   // WITH expression or Self; nil for other scopes
  ScopeTable *Table;
  ScopeRecord *Outer;    // next scope outward
};

// Identifier flag bits (IdentRecord::Flags).
constexpr uint8_t kIdentInterface = 0x01;
constexpr uint8_t kIdentPublished = 0x04;
constexpr uint8_t kIdentResultVar = 0x08;
constexpr uint8_t kIdentThreadVar = 0x10;
constexpr uint8_t kIdentGotoLabel = 0x20;
constexpr uint8_t kIdentAliased = 0x40;  // another variable is ABSOLUTE at it

// Parameter modes (ProcFlags of variables).
enum ParamMode : uint32_t { pmPlain = 0, pmVar = 1, pmValue = 2, pmConst = 3, pmField = 4 };

// Routine flags (ProcFlags of routines).
constexpr uint32_t kProcCDecl = 0x1;
constexpr uint32_t kProcApi = 0x2;
constexpr uint32_t kProcAssembler = 0x4;
constexpr uint32_t kProcSlot4 = 0x100;
constexpr uint32_t kOpUnaryMinus = 0x80000;

// Member information of class and object members (ClassInfo).
struct MemberInfo {
  IdentRecord *OwnerType;  // the class or object type identifier
  uint8_t Visibility;      // bit 1 private, bit 2 protected
};

// ---- constant payloads kept in an IdentRecord ---------------------------
// Ordinals: Value.  Strings: the text (length-prefixed, see names.h) in
// Further[0].  Reals: the 10 bytes of the extended value in Value, Value2
// and the low 16 bits of Locals.word.  Sets: a SetValue in Further[0].
struct SetValue {
  uint32_t Count;
  const int32_t *Elements;  // ascending, no duplicates
};
void SetConstText(IdentRecord *ident, InternedName text);
InternedName ConstText(const IdentRecord *ident);
void SetConstFloat(IdentRecord *ident, long double value);
long double ConstFloat(const IdentRecord *ident);
void SetConstSet(IdentRecord *ident, const SetValue *value);
const SetValue *ConstSet(const IdentRecord *ident);
// ABSOLUTE variables: the target variable (ResultVar) and the marker.
inline bool IsAbsoluteVar(const IdentRecord *v) { return v->SelfVar != nullptr && v->Kind == tkVariable; }

// A hash index beside the bucket chains of large scope tables, so that a
// lookup in a scope of many thousand names does not walk a long chain.  It
// gives the same answer as ScopeTable::Find: entries are picked up from
// the declaration order (every ScopeTable::Enter appends there), the most
// recent entry of a name being the head of its chain.  Small tables are
// searched through their chains.
class ScopeIndex {
 public:
  static constexpr uint32_t kIndexFrom = 48;  // entries before a table is indexed

  IdentRecord *Find(ScopeTable *table, InternedName name);
  // The chains of `table` no longer follow the rule above.
  void Disable(ScopeTable *table);
  void Clear() {
    tables_.clear();
    lastTable_ = nullptr;
    lastIndex_ = nullptr;
  }

 private:
  struct Slot {
    InternedName key;
    IdentRecord *value;
  };
  struct TableIndex {
    IdentRecord *last = nullptr;  // last entry taken from the declaration order
    uint32_t count = 0;
    uint32_t used = 0;
    bool disabled = false;
    std::vector<Slot> slots;
  };
  void CatchUp(ScopeTable *table, TableIndex &ix);
  static void Insert(TableIndex &ix, IdentRecord *entry);
  static void Grow(TableIndex &ix);

  std::unordered_map<const ScopeTable *, TableIndex> tables_;
  const ScopeTable *lastTable_ = nullptr;
  TableIndex *lastIndex_ = nullptr;
};

class SymbolTable {
 public:
  SymbolTable(Arena &heap, NameTable &names, Diagnostics &diag);

  Arena &Heap() { return heap_; }
  Diagnostics &Diag() { return diag_; }
  NameTable &Names() { return names_; }
  InternedName Intern(std::string_view text) { return names_.Intern(text); }

  // Serials to 0, empty stack, one outermost scope.  The token reader
  // keeps the literal tables; the predefined types and standard
  // identifiers follow (types.h).
  void InitSymbolTables();

  // ---- scopes ----
  ScopeRecord *PushScope(ScopeTable *table, IdentRecord *owner);
  void PopScope();
  int ScopeDepth() const { return depth_; }
  ScopeRecord *Top() const { return top_; }
  ScopeTable *NewScopeTable();
  // The module's main scope (where hidden global names go).
  void SetModuleScope(ScopeRecord *scope) { moduleScope_ = scope; }
  ScopeRecord *ModuleScope() const { return moduleScope_ ? moduleScope_ : outermost_; }
  int &InstanceScopes() { return instanceScopes_; }

  // ---- identifiers ----
  IdentRecord *NewIdent(int32_t kind, InternedName name, TypeRecord *type);
  IdentRecord *EnterID(InternedName name);
  IdentRecord *EnterGlobalName(InternedName name);
  IdentRecord *EnterTemp(InternedName name);
  InternedName NewTempName(char letter);
  // Visible declaration of `name`; nil when absent and !mustExist, fatal
  // error 2 otherwise (context: `written`, or the name).
  IdentRecord *LookupIdent(InternedName name, bool mustExist, std::string_view written = {});
  // The entry of `name` in one table (as ScopeTable::Find, but indexed).
  IdentRecord *FindIn(ScopeTable *table, InternedName name) { return index_.Find(table, name); }
  ScopeTable *FoundScope() const { return foundScope_; }
  static IdentRecord *FindInChain(InternedName name, IdentRecord *first);
  IdentRecord *FindUnitIdent(InternedName unitName, InternedName name);
  // True while the unit SYSTEM itself is compiled.
  bool CompilingSystem() const;
  // An identifier of unit SYSTEM by its upper-case name: from SYSTEM's
  // interface, or from the module scope while SYSTEM is compiled; never
  // an identifier of that name declared elsewhere.
  IdentRecord *FindSystemIdent(std::string_view upperName);
  // The root of classes: SYSTEM's TObject.  Only the front end alone,
  // without unit SYSTEM loaded, takes the module's own TObject.
  IdentRecord *FindClassRoot();
  void LinkToScope(IdentRecord *ident);
  // Types of a unit the file does not name in its USES, read because a
  // used unit's interface refers to them, carry UnitNo 0 and the unit's
  // cache slot in UnitRef; their labels need that unit's name.
  void NoteReadAheadUnit(uint8_t slot, std::string name);
  // The unit an identifier was declared in, when it is not this file:
  // from its unit identifier in scope, or from a read-ahead; "" if none.
  std::string DeclaringUnitName(const IdentRecord *id);
  IdentRecord *FindOperator(uint32_t mask, const TypeRecord *left, const TypeRecord *right);

  // The mark the EnterID rules use: identifiers entered by name in the
  // current file are UnitNo 0.
  int32_t NextSerial() { return ++serial_; }

 private:
  IdentRecord *FindVisible(ScopeTable *table, InternedName name, bool &privateHit);
  IdentRecord *FindInMembers(IdentRecord *typeIdent, InternedName name, ScopeTable *&where);
  bool OperatorsInChain(const IdentRecord *classIdent);
  IdentRecord *NewDeclared(InternedName name);
  IdentRecord *MatchOperatorList(ScopeTable *table, uint32_t mask, const TypeRecord *left,
                                 const TypeRecord *right) const;

  Arena &heap_;
  NameTable &names_;
  Diagnostics &diag_;
  ScopeRecord *top_ = nullptr;
  ScopeRecord *outermost_ = nullptr;
  ScopeRecord *moduleScope_ = nullptr;
  int depth_ = 0;
  int instanceScopes_ = 0;
  int32_t serial_ = 0;
  uint32_t tempCounter_ = 0;
  uint32_t tempCounterW_ = 0;
  std::vector<std::string> readAheadUnits_;  // by cache slot
  ScopeTable *foundScope_ = nullptr;
  ScopeIndex index_;
  // What a search through a class and its ancestors found, kept for the
  // classes whose declaration is complete (their member tables no longer
  // change), so that a method deep in a long inheritance chain does not
  // search every ancestor for each name it uses.
  struct MemberKey {
    const IdentRecord *cls;
    InternedName name;
    bool operator==(const MemberKey &o) const { return cls == o.cls && name == o.name; }
  };
  struct MemberKeyHash {
    size_t operator()(const MemberKey &k) const {
      return std::hash<const void *>()(k.cls) * 31u + std::hash<const void *>()(k.name);
    }
  };
  struct MemberHit {
    IdentRecord *ident;
    ScopeTable *where;
  };
  std::unordered_map<MemberKey, MemberHit, MemberKeyHash> memberHits_;
  std::unordered_map<const IdentRecord *, bool> operatorChains_;
  std::vector<const IdentRecord *> chainPath_;
};

// The type identifier of an operand type, used by the operator lookup.
inline const IdentRecord *TypeIdentOf(const TypeRecord *t) { return t ? t->TypeIdent : nullptr; }
bool IsRoutineKind(int32_t kind);
bool IsFunctionKind(int32_t kind);
inline bool IsMethodKind(int32_t k) { return k >= tkObjectProcedure && k <= tkClassFunction; }

}  // namespace tv
