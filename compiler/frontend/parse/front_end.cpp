// The front end of one file: the resolver between token reader and scope
// tables, and the parts the module parser drives (FrontEnd).
#include <string>

#include "frontend/parse/front_end.h"

namespace tv {

// ---- resolver ---------------------------------------------------------------------

IdentRecord *SymbolResolver::Declare(InternedName name) { return symbols_.EnterID(name); }

// Returns null for a name that no lookup finds, and enters nothing, unlike LookupOrForward.
IdentRecord *SymbolResolver::Lookup(InternedName name) { return symbols_.LookupIdent(name, false); }

// Callers get a usable record even for an unknown name: it is entered in the tables at once, and
// its tkNameForward kind marks it as still undefined until a declaration changes the kind.
IdentRecord *SymbolResolver::LookupOrForward(InternedName name) {
  if (IdentRecord *found = symbols_.LookupIdent(name, false)) return found;
  IdentRecord *id = symbols_.EnterID(name);
  id->Kind = tkNameForward;
  return id;
}

// Serves names qualified with SYSTEM that have no record in the module scope. Standard identifiers
// get a fresh record on each call, so two calls for one name do not share a pointer. Returns null
// if no list has the name.
IdentRecord *SymbolResolver::SystemFallback(InternedName name) {
  std::string_view text = NameText(name);
  for (const StdIdentEntry &e : kStdIdents) {
    if (text != e.name) continue;
    // Among the standard identifiers, constants are given the Boolean type and the other kinds no
    // type.
    IdentRecord *id = symbols_.NewIdent(e.kind, name, e.kind == tkConstant ? std_.boolean : nullptr);
    id->Value = static_cast<uint32_t>(e.number);
    return id;
  }
  // The predefined types themselves, even where a local declaration
  // hides their names.
  static const struct {
    const char *name;
    // A pointer to member lets one static table serve every resolver, since the record is fetched
    // from std_ at lookup time.
    TypeRecord *StdTypes::*type;
  } kTypeNames[] = {{"BYTE", &StdTypes::byte},        {"WORD", &StdTypes::word},         {"LONGWORD", &StdTypes::longWord},
                    {"SHORTINT", &StdTypes::shortInt}, {"INTEGER", &StdTypes::integer},   {"LONGINT", &StdTypes::longInt},
                    {"CHAR", &StdTypes::chr},          {"BOOLEAN", &StdTypes::boolean},   {"POINTER", &StdTypes::pointer},
                    {"REAL", &StdTypes::real},         {"SINGLE", &StdTypes::single},     {"DOUBLE", &StdTypes::dbl},
                    {"EXTENDED", &StdTypes::extended}, {"TEXT", &StdTypes::text}};
  // A predefined type whose record is null is passed over, and the search goes on.
  for (const auto &entry : kTypeNames)
    if (text == entry.name && std_.*entry.type) return (std_.*entry.type)->TypeIdent;
  if (text == "STRING") return std_.stringIdent;
  if (text == "CSTRING") return std_.cstringIdent;
  return nullptr;
}

// After a unit identifier: "." and a name declared in that unit.
IdentRecord *SymbolResolver::QualifiedPart(Scanner &scanner, IdentRecord *unitIdent) {
  SourceInput &src = scanner.Source();
  src.SkipBlanks();
  // A second dot means the range symbol, as in a..b, so the identifier stands alone and no token
  // is read.
  if (src.Ch() != '.' || src.Next() == '.') return unitIdent;
  LookupMode saved = scanner.Mode();
  // Without lookup, the name after the dot is not resolved in the current scopes, where a local
  // declaration could hide the unit's one.
  scanner.SetMode(LookupMode::NoLookup);
  scanner.GetToken();  // the "."
  int t = scanner.GetToken();
  scanner.SetMode(saved);
  // STRING and CSTRING arrive as keyword tokens, not names, yet are valid after the dot; their
  // names are interned by hand below.
  if (t != tkName && t != tkString && t != tkCString) symbols_.Diag().FatalError(kErrIdentifierExpected);
  InternedName name = t == tkString ? symbols_.Intern("STRING") : t == tkCString ? symbols_.Intern("CSTRING") : scanner.CurrentName();
  // The module's own declarations and the interfaces of used units both
  // live in the module scope; the unit number tells them apart, also when
  // a later declaration of the same name hides the unit's one.
  IdentRecord *found = nullptr;
  ScopeTable *table = symbols_.ModuleScope()->Table;
  // A bucket can hold different names as well as the same name from several units, so the walk
  // compares both name and unit number.
  auto *chain = static_cast<IdentRecord *>(table->slot[ScopeTable::Bucket(name)]);
  for (IdentRecord *e = chain; e && !found; e = e->NextInBucket)
    if (e->Name == name && e->UnitNo == unitIdent->UnitNo) found = e;
  if (!found && NameText(unitIdent->Name) == "SYSTEM") found = SystemFallback(name);
  if (!found) symbols_.Diag().FatalError(kErrUndefined, scanner.WrittenName());
  return found;
}

IdentRecord *SymbolResolver::KeywordSymbol(int code) {
  switch (code) {
    case tkString: return std_.stringIdent;
    case tkCString: return std_.cstringIdent;
    case tkFile: return std_.fileIdent;
    case tkNil: return std_.nilIdent;
    default: return nullptr;
  }
}

TypeRecord *SymbolResolver::PredefinedType(LiteralType type) {
  switch (type) {
    case LiteralType::Byte: return std_.byte;
    case LiteralType::Word: return std_.word;
    case LiteralType::LongWord: return std_.longWord;
    case LiteralType::Extended: return std_.extended;
    case LiteralType::Char: return std_.chr;
  }
  return nullptr;
}

// The index bounds come from the size: 5 characters give the bounds 4 and 0 and a Size of 5. New
// descriptors are made on each call, so equal literals do not share a type record.
TypeRecord *SymbolResolver::StringLiteralType(uint32_t size) {
  Arena &heap = symbols_.Heap();
  TypeRecord *index = NewRangeTypeDesc(heap, 2, tyInteger, static_cast<int32_t>(size) - 1, 0, nullptr);
  index->TypeIdent = std_.integer->TypeIdent;
  TypeRecord *t = NewArrayTypeDesc(heap, index, std_.chr, nullptr);
  t->Size = static_cast<int32_t>(size);
  t->TypeIdent = std_.stringIdent;
  return t;
}

// ---- front end of one file ----------------------------------------------------------

FrontEnd::FrontEnd(CompileContext &c)
    : ctx(c),
      names(c.compilerHeap),
      symbols(c.compilerHeap, names, c.diag),
      trees(c.nodeHeap, c.diag, std),
      resolver(symbols, std),
      scanner(c, names, &resolver),
      pc(c, scanner, symbols, std, trees, &hooks),
      expr(pc),
      decl(pc, expr) {}

// The diagnostics belong to the context, not to this object, so they must not keep a position
// source from a front end that is gone.
FrontEnd::~FrontEnd() { ctx.diag.SetPositionSource(nullptr); }

// The order matters: the predefined types go into the fresh symbol tables, and the standard
// identifiers are set up from those types. The scanner comes last, when names can be resolved.
void FrontEnd::Open(const std::string &path) {
  symbols.InitSymbolTables();
  InitPredefinedTypes(symbols, std);
  InitStdIdents(symbols, std);
  trees.ResetTreeState(false);
  trees.SetSharing(ctx.fileSettings.SharesSubexpressions());
  scanner.Open(path);
  scanner.SetMode(LookupMode::Lookup);
}

void FrontEnd::Close() {
  scanner.CheckSourceEnd();
  // The line is taken for the context while the scanner is still open.
  ctx.lastLine = scanner.CurrentLine();
  scanner.Close();
}

}  // namespace tv
