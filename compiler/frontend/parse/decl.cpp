// CONST, TYPE, VAR and THREADVAR sections, parameter and field groups,
// and the forward pointer list.  Type expressions: types.cpp describes
// the records, decl_types.cpp parses them.
#include "frontend/parse/decl.h"

#include <string>
#include <vector>

namespace tv {

// Accepts a decimal number or, after "$", a hexadecimal one in either letter case. $1FF runs
// through 1, 31 and 511. The sum is kept in 32 unsigned bits, so $FFFFFFFF fits; an empty text
// gives 0.
uint32_t NumberValue(std::string_view text, Diagnostics &diag) {
  uint32_t value = 0;
  if (!text.empty() && text[0] == '$') {
    for (char c : text.substr(1)) {
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) diag.FatalError(kErrNumberExpected, "Illegal character in hex number");
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
  }
  bool onlyZeros = true;
  for (char c : text) {
    if (c < '0' || c > '9') diag.FatalError(kErrIllegalNumber, text);
    if (c != '0') onlyZeros = false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 && !onlyZeros) diag.FatalError(kErrIllegalNumber, text);
  return value;
}

// ---- default hooks ---

void DeclHooks::ParseTypedConst(IdentRecord *) { pc->Fatal(kErrSyntax, "typed constants are not supported here"); }
void DeclHooks::ParseInitialValue(IdentRecord *) {
  pc->Fatal(kErrSyntax, "initialised variables are not supported here");
}
// There is no return statement because Fatal does not come back.
TypeRecord *DeclHooks::ParseClassType(IdentRecord *, IdentRecord *&) {
  pc->Fatal(kErrIllegalType, "class and object types are not supported here");
}

// ---- helpers ------------------------------------------------------------------

// Reads the next token in declaring mode: a new identifier is entered into
// the current scope (a duplicate is error 3 there).
IdentRecord *DeclParser::DeclareFirst() {
  sectionScope_ = pc_.symbols.Top();
  pc_.scanner.SetMode(LookupMode::Declare);
  pc_.next();
  // Declaring mode covers one token only. Left on, it would enter the names in the type or value
  // that follows as new identifiers.
  pc_.scanner.SetMode(LookupMode::Lookup);
  if (pc_.tok() != tkName) pc_.Fatal(kErrIdentifierExpected);
  IdentRecord *id = pc_.sym();
  FinishDeclared(id);
  return id;
}

// After a declaration: ';' and, in declaring mode, the next token; true
// when it is a new identifier (the section goes on).
bool DeclParser::NextIsDeclaration() {
  // A missing semicolon is reported and ends the section; the token stays for the caller to deal
  // with.
  if (pc_.tok() != tkSemicolon) {
    pc_.diag().CompileError(kErrExpected, TokenText(tkSemicolon));
    return false;
  }
  pc_.scanner.SetMode(LookupMode::Declare);
  pc_.next();
  pc_.scanner.SetMode(LookupMode::Lookup);
  // A keyword such as VAR or BEGIN is not a name, so it ends the section and is already the
  // current token for whoever comes next.
  if (pc_.tok() != tkName) return false;
  FinishDeclared(pc_.sym());
  return true;
}

void DeclParser::FinishDeclared(IdentRecord *id) {
  // The written form and the line belong to the current token, so this must be called before the
  // scanner moves past the name.
  id->MixedName = pc_.symbols.Intern(pc_.scanner.WrittenName());
  id->Line = static_cast<uint16_t>(pc_.scanner.ErrorLine());
  if (interfacePart_) id->Flags |= kIdentInterface;
  if (pc_.ctx.fileSettings.switches['M']) id->Flags |= kIdentPublished;
}

void DeclParser::AddForwardPointer(IdentRecord *ident) {
  auto *node = pc_.symbols.Heap().New<ForwardNode>();
  node->ident = ident;
  // New nodes go to the front, so CheckForwardPointers meets the latest one first.
  node->next = forwardPointers_;
  forwardPointers_ = node;
}

// Settles pointer types once a section is over; the CONST, TYPE and VAR parsers call it before
// reading their first name. In the first loop a pointer already has a target found elsewhere: if P
// = ^T took an outer T and the section later declared its own type T, the pointer is moved to the
// new one. The second loop reports names that are still undeclared.
void DeclParser::CheckForwardPointers() {
  for (ProvisionalPointer *p = provisionalPointers_; p; p = p->next) {
    IdentRecord *later = pc_.symbols.FindIn(p->section, p->name);
    if (later && later != p->pointer->Target && later->Kind == tkTypDesc && later->UnitNo == 0)
      p->pointer->Target = later;
  }
  provisionalPointers_ = nullptr;
  for (ForwardNode *n = forwardPointers_; n; n = n->next) {
    // A name that has been declared since has another Kind and passes.
    if (n->ident->Kind != tkNameForward) continue;
    InternedName name = n->ident->MixedName ? n->ident->MixedName : n->ident->Name;
    pc_.Fatal(kErrUndefinedForwardType, NameText(name));
  }
  // Both lists are emptied, so a later section does not check these pointers again.
  forwardPointers_ = nullptr;
}

// ---- CONST ----------------------------------------------------------------------

void DeclParser::StoreConstant(IdentRecord *id, ParseNode *value) {
  // The expression must have been folded to a constant node; other nodes end in the error below.
  // Texts, ordinals and floats all become tkConstant, so it takes the type to tell them apart,
  // while sets have a Kind of their own.
  TypeRecord *type = value->Type;
  switch (value->Code) {
    case tkStringText:
      id->Kind = tkConstant;
      SetConstText(id, value->Text);
      break;
    case tkConstant:
      id->Kind = tkConstant;
      // Negative values are kept as their 32-bit pattern: -1 is stored as $FFFFFFFF.
      id->Value = static_cast<uint32_t>(value->Value);
      break;
    case tkFloatNumber:
      id->Kind = tkConstant;
      SetConstFloat(id, value->Real);
      break;
    case tkSetConstant: {
      if (!value->Set || value->Set->HasVariable()) pc_.Fatal(kErrConstantExpected);
      auto *set = pc_.symbols.Heap().New<SetValue>();
      // The members are copied to the symbol heap, so the identifier does not depend on the parse
      // node. The one extra element keeps the allocation above zero bytes for the empty set.
      auto *elements = static_cast<int32_t *>(pc_.symbols.Heap().Allocate((value->Set->Count + 1) * sizeof(int32_t), 4));
      for (uint32_t i = 0; i < value->Set->Count; ++i) elements[i] = value->Set->Values[i];
      set->Count = value->Set->Count;
      set->Elements = elements;
      id->Kind = tkSetConstant;
      SetConstSet(id, set);
      break;
    }
    default: pc_.Fatal(kErrConstantExpected);
  }
  id->Type = type;
  id->Aux = type ? type->TypeIdent : nullptr;
}

void DeclParser::ParseConstSection() {
  CheckForwardPointers();
  IdentRecord *id = DeclareFirst();
  do {
    pc_.next();
    // A colon makes it a typed constant, left to the hook; otherwise "=" and a constant expression
    // follow. Either way the token must then be the semicolon, which NextIsDeclaration checks.
    if (pc_.tok() == tkColon) {
      hooks_->ParseTypedConst(id);
    } else {
      pc_.scanner.ExpectToken(tkEqual);
      StoreConstant(id, expr_.ParseExpression());
    }
    id = nullptr;
  } while (NextIsDeclaration() && (id = pc_.sym()) != nullptr);
}

// ---- TYPE -------------------------------------------------------------------------

void DeclParser::ParseTypeSection() {
  CheckForwardPointers();
  IdentRecord *id = DeclareFirst();
  BeginTypeSection();
  do {
    // The published flag is set while the type is being parsed and taken back afterwards. It stays
    // for a class, and for a name that already had it through the M switch.
    bool publishedBefore = (id->Flags & kIdentPublished) != 0;
    id->Flags |= kIdentPublished;
    pc_.next();
    pc_.scanner.ExpectToken(tkEqual);
    IdentRecord *typeIdent = nullptr;
    TypeRecord *t = ParseType(id, typeIdent);
    // ParseType may have filled in id->Type itself, as a class declaration does early so that its
    // members can refer to it. That record must be kept.
    if (!id->Type) id->Type = t;
    // For an alias such as TAlias = TBase, Aux leads to TBase; a type that is its own identifier
    // leaves Aux empty.
    if (!id->Aux && typeIdent != id) id->Aux = typeIdent;
    id->Kind = tkTypDesc;
    if (!publishedBefore && !(t && t->Kind == tyClass)) id->Flags &= static_cast<uint8_t>(~kIdentPublished);
  } while (NextIsDeclaration() && (id = pc_.sym()) != nullptr);
  EndTypeSection();
}

void DeclParser::BeginTypeSection() {
  sectionScope_ = pc_.symbols.Top();
  typeSection_ = true;
}

// ---- VAR and THREADVAR ---------------------------------------------------------------

void DeclParser::LayoutGlobals(IdentRecord *first, bool threadVar) {
  uint32_t &offset = threadVar ? threadData_ : globalData_;
  // The walk runs to the end of the chain, so first must begin the newest group; an older variable
  // would have the ones after it placed a second time.
  for (IdentRecord *v = first; v; v = v->NextDecl) {
    // ABSOLUTE variables have taken over the offset of their target and use no room of their own.
    if (v->Kind != tkVariable || IsAbsoluteVar(v) || !v->Type) continue;
    uint32_t size = static_cast<uint32_t>(v->Type->Size > 0 ? v->Type->Size : 0);
    uint32_t align = size >= 4 ? 4 : size == 2 ? 2 : 1;
    // Rounds up to the alignment. With the offset at 5, a 4-byte variable goes to (5 + 3) and not
    // 3, which is 8, and the next free byte is 12. A size of 3 has alignment 1 and would stay at
    // 5.
    offset = (offset + align - 1) & ~(align - 1);
    v->Value = offset;
    v->Locals.word = size;
    offset += size;
  }
}

void DeclParser::ParseVarSection(bool threadVar) {
  CheckForwardPointers();
  if (threadVar && routineLevel_ > 0) pc_.Fatal(kErrLocalThreadVar);
  DeclareFirst();
  for (;;) {
    IdentRecord *first = ParseParamGroup(pmPlain);
    for (IdentRecord *v = first; v && threadVar; v = v->NextDecl)
      if (v->Kind == tkVariable) v->Flags |= kIdentThreadVar;
    // Only variables at the outermost level get offsets in the global or thread area.
    if (routineLevel_ == 0) LayoutGlobals(first, threadVar);
    if (pc_.tok() == tkEnd) return;
    if (pc_.tok() != tkSemicolon) {
      pc_.diag().CompileError(kErrExpected, TokenText(tkSemicolon));
      return;
    }
    // Repeated semicolons are skipped in declaring mode because the token after the last one may
    // be the first name of the next group.
    pc_.scanner.SetMode(LookupMode::Declare);
    while (pc_.tok() == tkSemicolon) pc_.next();
    pc_.scanner.SetMode(LookupMode::Lookup);
    if (pc_.tok() != tkName) return;
    FinishDeclared(pc_.sym());
  }
}

// ---- groups -------------------------------------------------------------------------

// ABSOLUTE v: the group's variables share v's storage.  Both sides are
// marked, so that a store to either withdraws every shared load.
void DeclParser::ParseAbsolute(IdentRecord *first) {
  pc_.next();
  if (pc_.tok() != tkVariable) pc_.Fatal(kErrSyntax);
  // A chain is followed to its end: if B is ABSOLUTE C, then A ABSOLUTE B is tied directly to C.
  IdentRecord *target = pc_.sym();
  while (IsAbsoluteVar(target) && target->ResultVar) target = target->ResultVar;
  // A variable in the interface part exposes the storage of its target, so the target gets the
  // interface mark as well.
  if (interfacePart_) target->Flags |= kIdentInterface;
  target->Flags |= kIdentAliased;
  for (IdentRecord *v = first; v; v = v->NextDecl) {
    if (v->Kind != tkVariable) continue;
    v->ResultVar = target;
    v->SelfVar = target;  // marks the variable as ABSOLUTE
    // The offset is copied now, so the target's own must already be settled. The variable keeps
    // its own type, and the sizes are not compared.
    v->Value = target->Value;
    v->Flags |= kIdentAliased;
  }
  pc_.next();
}

// Reads "A, B: type" for variables, fields and parameters, with mode telling them apart. The first
// name has already been entered by the caller and is the current token. Returns the first
// identifier, from which callers reach the others through NextDecl.
IdentRecord *DeclParser::ParseParamGroup(uint32_t mode) {
  if (pc_.tok() != tkName) pc_.Fatal(kErrIdentifierExpected);
  std::vector<IdentRecord *> names{pc_.sym()};
  // The token after each name is read without lookup, so that two names
  // without a comma are told apart from an unknown one.
  pc_.scanner.SetMode(LookupMode::NoLookup);
  pc_.next();
  while (pc_.tok() == tkComma) {
    // Names after a comma are new, so they are read in declaring mode; then look-up goes off again
    // for the token behind them.
    pc_.scanner.SetMode(LookupMode::Declare);
    pc_.next();
    if (pc_.tok() != tkName) pc_.Fatal(kErrIdentifierExpected);
    FinishDeclared(pc_.sym());
    names.push_back(pc_.sym());
    pc_.scanner.SetMode(LookupMode::NoLookup);
    pc_.next();
  }
  pc_.scanner.SetMode(LookupMode::Lookup);
  if (pc_.tok() == tkName) pc_.Fatal(kErrSyntax, " , or : extected");
  TypeRecord *type;
  IdentRecord *typeIdent = nullptr;
  bool untypedAllowed = mode == pmVar || mode == pmConst;
  int t = pc_.tok();
  // VAR and CONST parameters may have no type. The group then ends right after the names, at ";"
  // or at the closing bracket of a parameter or index list.
  if (untypedAllowed && (t == tkSemicolon || t == tkRParen || t == tkRBracket)) {
    type = pc_.std.internal;
    typeIdent = type->TypeIdent;
  } else {
    // A record's field types are read outside its field table: a field
    // named like a type does not hide the type from later fields, and the
    // values of an enumeration declared there belong to the enclosing
    // declarations, not to the record.
    ScopeRecord *fields = mode == pmField ? pc_.symbols.Top() : nullptr;
    if (fields) pc_.symbols.PopScope();
    // Without the colon the error is counted and the type is read from the current token.
    if (t != tkColon) pc_.diag().CompileError(kErrExpected, TokenText(tkColon));
    else pc_.next();
    // Variables and fields may have any type expression, written out in place; parameters go
    // through the narrower ParseParamType, which also gets the mode.
    type = mode == pmPlain || mode == pmField ? ParseType(nullptr, typeIdent) : ParseParamType(mode, typeIdent);
    if (fields) pc_.symbols.PushScope(fields->Table, fields->Owner);
  }
  TypLocation(type, pc_.diag());
  // All names of the group share one type record, so A and B declared together have the identical
  // type even if it has no name.
  for (IdentRecord *v : names) {
    v->Kind = tkVariable;
    v->Type = type;
    v->Aux = typeIdent;
    v->ProcFlags = mode;
  }
  if (pc_.tok() == tkAbsolute) {
    if (mode != pmPlain) pc_.Fatal(kErrSyntax);
    ParseAbsolute(names.front());
  }
  if (pc_.tok() == tkEqual && mode == pmPlain) {
    // An initial value belongs to one variable, so A, B: Integer = 1 is rejected.
    if (names.size() != 1) pc_.Fatal(kErrSyntax);
    hooks_->ParseInitialValue(names.front());
  }
  return names.front();
}

}  // namespace tv
