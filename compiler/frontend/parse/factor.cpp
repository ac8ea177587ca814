// Factors: constants and literals, character-literal sequences, NIL, NOT,
// parentheses, type casts, set constructors and plain variables.  The
// default hooks give plain designators (^ . [ selectors) and the
// standard functions that take constants or types.
#include <algorithm>
#include <string>

#include "frontend/parse/expr.h"

namespace tv {

namespace {

int KindOf(const ParseNode *n) { return n && n->Type ? n->Type->Kind : tyNone; }
bool IsIdentChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsTypeToken(int t) { return t == tkTypDesc || t == tkString || t == tkCString || t == tkFile; }

}  // namespace

// ---- default hooks ------------------------------------------------------------

ParseNode *FactorHooks::ParseCall(ExprParser &parser) {
  ParserContext &pc = parser.Context();
  pc.Fatal(kErrIllegalFactor, pc.scanner.WrittenName());
}

ParseNode *FactorHooks::BuildCall(ExprParser &parser, IdentRecord *routine, ParseNode *arguments) {
  ParserContext &pc = parser.Context();
  ParseNode *call = pc.trees.NewParseNodeCount(routine->Kind, nullptr, arguments);
  call->Ident = routine;
  call->Type = routine->Type;
  return call;
}

namespace {

// The argument of a standard function applied to constants or types: a
// type identifier's type, or a constant expression.
struct StdArgument {
  TypeRecord *type = nullptr;
  ParseNode *constant = nullptr;
};

StdArgument ParseStdArgument(ExprParser &parser) {
  ParserContext &pc = parser.Context();
  StdArgument arg;
  if (IsTypeToken(pc.tok())) {
    IdentRecord *t = pc.sym();
    arg.type = t ? t->Type : nullptr;
    pc.next();
    return arg;
  }
  ParseNode *n = parser.ParseExpression();
  arg.type = n->Type;
  if (IsConstLeaf(n)) arg.constant = n;
  else if (IsVarNodeCode(n->Code) || n->Code == tkCaret || n->Code == tkPeriod || n->Code == tkLBracket) arg.constant = nullptr;
  return arg;
}

ParseNode *TypedConstant(ParserContext &pc, int32_t value, TypeRecord *type) {
  ParseNode *n = pc.trees.NewConstNode(value);
  n->Type = type;
  return n;
}

ParseNode *BoundOf(ParserContext &pc, TypeRecord *t, bool high, std::string_view name) {
  if (!t) pc.Fatal(kErrTypeConflict);
  if (t->Kind == tyArray || t->Kind == tyShortString) t = t->IndexType;
  if (!t || !IsOrdinal(t)) pc.Fatal(kErrTypeConflict);
  int32_t value = t->Kind == tyEnum ? t->Low + (high ? t->High : 0) : (high ? t->High : t->Low);
  return TypedConstant(pc, value, t);
}

}  // namespace

ParseNode *FactorHooks::ParseStdFunction(ExprParser &parser) {
  ParserContext &pc = parser.Context();
  IdentRecord *fn = pc.sym();
  std::string name(pc.scanner.WrittenName());
  pc.next();
  pc.scanner.ExpectToken(tkLParen);
  StdArgument arg = ParseStdArgument(parser);
  pc.scanner.ExpectToken(tkRParen);
  ParseNode *c = arg.constant;
  switch (fn->Value) {
    case 37: {  // SIZEOF
      if (!arg.type) pc.Fatal(kErrTypeConflict);
      TypLocation(arg.type, pc.diag());
      return TypedConstant(pc, arg.type->Size, pc.std.longInt);
    }
    case 48: return BoundOf(pc, arg.type, false, name);  // LOW
    case 49: return BoundOf(pc, arg.type, true, name);   // HIGH
    case 42:  // LENGTH of a string literal or of a Char constant
      if (c && c->Code == tkStringText) return TypedConstant(pc, int32_t(NameLength(c->Text)), pc.std.byte);
      if (c && c->Code == tkConstant && KindOf(c) == tyChar) return TypedConstant(pc, 1, pc.std.byte);
      pc.Fatal(kErrIllegalFactor, name);
    default: break;
  }
  if (!c || c->Code != tkConstant) pc.Fatal(kErrIllegalFactor, name);
  switch (fn->Value) {
    case 5: return TypedConstant(pc, c->Value, pc.std.longInt);                    // ORD
    case 6: return TypedConstant(pc, c->Value & 0xFF, pc.std.chr);                 // CHR
    case 8: return TypedConstant(pc, c->Value + 1, c->Type);                       // SUCC
    case 9: return TypedConstant(pc, c->Value - 1, c->Type);                       // PRED
    case 50: return TypedConstant(pc, c->Value < 0 ? -c->Value : c->Value, c->Type);  // ABS
    case 53: return TypedConstant(pc, c->Value & 1, pc.std.boolean);               // ODD
    case 54: return TypedConstant(pc, (c->Value & 1) ^ 1, pc.std.boolean);         // EVEN
    default: pc.Fatal(kErrIllegalFactor, name);
  }
}

ParseNode *ExprParser::PlainVariable(IdentRecord *ident) {
  ParseNode *n = pc_.trees.NewVarNode(ident);
  if (ident->ProcFlags == pmVar && ident->Type && ident->Type->Kind != tyInternal) {
    ParseNode *deref = pc_.trees.NewParseNodeCount(tkCaret, n, nullptr);
    deref->Type = ident->Type;
    return deref;
  }
  return n;
}

namespace {

ParseNode *Dereference(ParserContext &pc, ParseNode *base) {
  TypeRecord *t = base->Type;
  if (!t || t->Kind != tyPointer) pc.Fatal(kErrPointerExpected);
  TypeRecord *target = pc.std.pointer;
  if (t->Target) {
    if (!t->Target->Type) pc.Fatal(kErrInternal256, "Untyped pointer referenced");
    target = t->Target->Type;
  }
  ParseNode *n = pc.trees.NewParseNodeCount(tkCaret, base, nullptr);
  n->Type = target;
  return n;
}

ParseNode *SelectField(ParserContext &pc, ParseNode *base) {
  TypeRecord *t = base->Type;
  if (!t || t->Kind != tyRecord || !t->Members) pc.Fatal(kErrIllegalQualifier);
  LookupMode saved = pc.scanner.Mode();
  pc.scanner.SetMode(LookupMode::NoLookup);
  pc.next();
  pc.scanner.SetMode(saved);
  IdentRecord *field = pc.tok() == tkName ? t->Members->Find(pc.scanner.CurrentName()) : nullptr;
  if (!field) pc.Fatal(kErrIllegalQualifier, pc.scanner.WrittenName());
  ParseNode *n = pc.trees.NewParseNodeCount(tkPeriod, base, pc.trees.NewVarNode(field));
  n->Type = field->Type;
  pc.next();
  return n;
}

// The byte offset of an index: (i - low) * element size.
ParseNode *IndexOffset(ParserContext &pc, ParseNode *index, const TypeRecord *indexType, int32_t elemSize) {
  int32_t low = indexType->Kind == tyEnum ? indexType->Low : indexType->Low;
  if (index->Code == tkConstant) return pc.trees.NewConstNode(static_cast<int32_t>((uint32_t(index->Value) - uint32_t(low)) * uint32_t(elemSize)));
  bool isSigned = IsSignedKind(KindOf(index));
  if (index->Type->Size != 4) {
    ParseNode *w = pc.trees.NewParseNodeCount(isSigned ? tkIntConvert4 : tkUnsignedConvert4, index, nullptr);
    w->Type = isSigned ? pc.std.longInt : pc.std.longWord;
    index = w;
  }
  ParseNode *offset = index;
  if (elemSize != 1) {
    offset = pc.trees.NewParseNodeCount(isSigned ? tkIntTimes : tkUnsignedTimes, index, pc.trees.NewConstNode(elemSize));
    offset->Type = index->Type;
  }
  if (low != 0) {
    ParseNode *sub = pc.trees.NewParseNodeCount(tkMinus, offset, pc.trees.NewConstNode(low * elemSize));
    sub->Type = offset->Type;
    offset = sub;
  }
  return offset;
}

ParseNode *SelectIndex(ExprParser &parser, ParseNode *base) {
  ParserContext &pc = parser.Context();
  pc.next();
  for (;;) {
    TypeRecord *t = base->Type;
    if (!t || (t->Kind != tyArray && t->Kind != tyShortString && t->Kind != tyCString) || !t->IndexType)
      pc.Fatal(kErrIllegalQualifier);
    TypLocation(t, pc.diag());
    ParseNode *index = parser.ParseExpression();
    if (!index->Type) pc.Fatal(kErrTypeConflict);
    CompareTypes(t->IndexType, index->Type, pc.diag());
    TypeRecord *elem = t->ElemType ? t->ElemType : pc.std.chr;
    ParseNode *n = pc.trees.NewParseNodeCount(tkLBracket, base, IndexOffset(pc, index, t->IndexType, elem->Size));
    n->Type = elem;
    base = n;
    if (pc.tok() != tkComma) break;
    pc.next();
  }
  pc.scanner.ExpectToken(tkRBracket);
  return base;
}

}  // namespace

ParseNode *FactorHooks::ParseDesignator(ExprParser &parser) {
  ParserContext &pc = parser.Context();
  ParseNode *node = parser.PlainVariable(pc.sym());
  pc.next();
  for (;;) {
    if (pc.tok() == tkCaret) {
      node = Dereference(pc, node);
      pc.next();
    } else if (pc.tok() == tkPeriod) {
      node = SelectField(pc, node);
    } else if (pc.tok() == tkLBracket) {
      node = SelectIndex(parser, node);
    } else {
      return node;
    }
    if (node->Type && IsProcKind(node->Type->Kind)) return node;
  }
}

// ---- factor -------------------------------------------------------------------

ParseNode *ExprParser::ParseFactor() {
  NestingGuard guard(*this);
  int t = pc_.tok();
  IdentRecord *sym = pc_.sym();
  if (t == tkNameForward && sym && sym->SavedKind != kNoSavedKind) t = sym->SavedKind;
  switch (t) {
    case tkNil: {
      pc_.next();
      ParseNode *n = pc_.trees.NewConstNode(0);
      n->Type = pc_.std.pointer;
      return n;
    }
    case tkNot: return FactorNot();
    case tkLBracket: return ParseSetConstructor();
    case tkCaret: {
      int32_t code = ReadControlCharacter();
      return FactorCharCode(code);
    }
    case tkPreChar: {
      pc_.next();
      if (pc_.tok() != tkNumber) pc_.Fatal(kErrNumberExpected);
      int32_t code = static_cast<int32_t>(pc_.sym()->Value);
      if (code < 0 || code > 255) pc_.Fatal(kErrTypeConflict);
      return FactorCharCode(code);
    }
    case tkLParen: {
      pc_.next();
      ParseNode *n = ParseExpression();
      pc_.scanner.ExpectToken(tkRParen);
      return pc_.hooks->ContinueDesignator(*this, n);
    }
    case tkConstant:
    case tkStringText:
    case tkNumber:
    case tkFloatNumber: return FactorConstant();
    case tkSetConstant: return FactorNamedSet();
    case tkVariable: return pc_.hooks->ParseDesignator(*this);
    case tkStdFunc: return pc_.hooks->ParseStdFunction(*this);
    case tkFunctionId:
    case tkProcedureId:
    case tkObjectFunction:
    case tkObjectProcedure:
    case tkClassFunction:
    case tkClassProcedure:
    case tkConstructorId:
    case tkDestructorId: return pc_.hooks->ParseCall(*this);
    default: break;
  }
  // Properties, '@', INHERITED and a type name followed by '.' belong to
  // the designator and call parsers.
  if (ParseNode *n = pc_.hooks->ParseOtherFactor(*this, t)) return n;
  if (IsTypeToken(t)) return pc_.hooks->ContinueDesignator(*this, FactorCast(sym));
  pc_.Fatal(kErrIllegalFactor, t == tkName || t == tkNameForward ? pc_.scanner.WrittenName() : TokenText(t));
}

ParseNode *ExprParser::FactorNot() {
  pc_.next();
  ParseNode *operand = ParseFactor();
  int k = KindOf(operand);
  if (IsIntegerKind(k)) {
    if (operand->Code == tkConstant && pc_.folder.FoldNot(operand)) return operand;
    return Node(tkNot, operand, nullptr, operand->Type);
  }
  if (IsBooleanKind(k)) {
    if (operand->Code == tkConstant && pc_.folder.FoldNot(operand)) return operand;
    return Node(tkNotBoolean, operand, nullptr, pc_.std.boolean);
  }
  if (k == tyVariant) return MakeVariantOperation(tkNot, operand, nullptr);
  pc_.Fatal(kErrTypeConflict);
}

namespace {

// A retyped ordinal constant keeps only what its new type holds:
// Word(-1) is 65535 and ShortInt(200) is -56, as the same cast of a
// variable gives.
int32_t CutToType(int32_t value, const TypeRecord *type) {
  if (!IsOrdinal(type)) return value;
  bool isSigned = IsSignedKind(type->Kind);
  switch (type->Size) {
    case 1: return isSigned ? int32_t(int8_t(value)) : int32_t(uint8_t(value));
    case 2: return isSigned ? int32_t(int16_t(value)) : int32_t(uint16_t(value));
    default: return value;
  }
}

}  // namespace

// T(expression): constants are retyped (and cut to the type); other operands narrower
// than T are converted to T's size and wrapped in a Type cast node.
ParseNode *ExprParser::FactorCast(IdentRecord *typeIdent) {
  TypeRecord *target = typeIdent ? typeIdent->Type : nullptr;
  if (!target) pc_.Fatal(kErrTypeConflict);
  pc_.scanner.Source().SkipBlanks();
  if (pc_.scanner.Source().Ch() == '.') pc_.Fatal(kErrTypeConflict);
  pc_.next();
  pc_.scanner.ExpectToken(tkLParen);
  ParseNode *operand = ParseExpression();
  pc_.scanner.ExpectToken(tkRParen);
  return CastOperand(typeIdent, operand);
}

ParseNode *ExprParser::CastOperand(IdentRecord *typeIdent, ParseNode *operand) {
  TypeRecord *target = typeIdent->Type;
  if (!operand->Type) pc_.Fatal(kErrTypeConflict);
  int tk = target->Kind, ok = KindOf(operand);
  if (IsConstLeaf(operand) || operand->Code == tkSetConstant) {
    bool allowed = false;
    if (IsIntegerKind(tk)) allowed = IsOrdinal(operand->Type);
    else if (IsRealKind(tk)) allowed = operand->Code == tkFloatNumber;
    else if (tk == tyEnum) allowed = IsIntegerKind(ok) || ok == tyEnum;
    else if (tk == tyChar || tk == tyPointer) allowed = IsIntegerKind(ok) || ok == tk;
    if (!allowed) pc_.Fatal(kErrTypeConflict);
    if (operand->Code == tkConstant) operand->Value = CutToType(operand->Value, target);
    operand->Type = target;
    operand->Aux = typeIdent;
    return operand;
  }
  // An untyped VAR or CONST parameter's slot holds the argument's address:
  // the cast reads the variable there, as a cast of a variable reference does.
  if (ok == tyInternal && (IsVarNodeCode(operand->Code) || operand->Code == tkNestedVariable)) {
    operand = Node(tkCaret, operand, nullptr, target);
    ok = tk;
  }
  if (ok == tyVariant) {
    IdentRecord *temp = pc_.trees.AllocTemp(target->Size, target);
    operand = Node(tkTempVariantAssign, pc_.trees.NewVarNode(temp), Pair(tkConst, TypeOperand(target), operand), target);
  } else {
    int from = operand->Type->Size, to = target->Size;
    bool regSizes = (from == 1 || from == 2 || from == 4) && (to == 1 || to == 2 || to == 4);
    if (regSizes && from < to) operand = pc_.sizes.ConvertToSize(to, operand);
  }
  // PChar(A + B): the pointer may be kept beyond the statement, so the
  // string it points into is kept too, in a slot of its own that the next
  // run of the cast or the routine's end releases.
  ParseNode *kept = nullptr;
  int oc = operand->Code;
  if (ok == tyAnsiString && tk != tyAnsiString && (oc == tkStringAdd || oc == tkTempStringAssign || oc == tkFunction))
    kept = pc_.trees.NewVarNode(KeptStringSlot(operand->Type));
  ParseNode *n = Node(tkTypeCast, operand, kept, target);
  n->Aux = typeIdent;
  return n;
}

// A routine's slot is a hidden local (cleared in the prologue, released in
// the epilogue); the main body's lies in its temporary area.
IdentRecord *ExprParser::KeptStringSlot(TypeRecord *type) {
  IdentRecord *routine = pc_.trees.Routine();
  if (!routine || !routine->Locals.table) return pc_.trees.AllocLastingTemp(4, type, pc_.symbols.Intern(kKeptMainSlotName));
  return HiddenLocal(routine, type, 4, 'K');
}

// A Variant temporary is a slot of its own, as the slot above: it holds
// nothing or a value nobody else owns, so its next use releases what an
// exception left in it.  A routine's is a hidden local, which the landing
// of the routine's implicit frame releases; the main body's lies in its
// temporary area, and every handler of the body releases it.
IdentRecord *ExprParser::VariantTemp(TypeRecord *type) {
  if (!type || type->Kind != tyVariant) return pc_.trees.AllocTemp(type->Size, type);
  IdentRecord *routine = pc_.trees.Routine();
  if (!routine) return pc_.trees.AllocLastingTemp(type->Size, type, pc_.symbols.Intern(kMainVariantSlotName));
  if (!routine->Locals.table) return pc_.trees.AllocTemp(type->Size, type);
  return HiddenLocal(routine, type, type->Size, 'V');
}

IdentRecord *ExprParser::HiddenLocal(IdentRecord *routine, TypeRecord *type, int32_t size, char letter) {
  IdentRecord *v = pc_.symbols.NewIdent(tkVariable, pc_.symbols.NewTempName(letter), type);
  v->Serial = pc_.symbols.NextSerial();
  v->SavedKind = kNoSavedKind;
  v->ProcFlags = pmPlain;
  v->Flags |= kIdentReferenced;
  v->Locals.word = static_cast<uint32_t>(size);
  routine->Value2 += static_cast<uint32_t>(size);
  v->Value = static_cast<uint32_t>(-static_cast<int32_t>(routine->Value2));
  v->Level = routine->Level + 1;
  v->Owner = routine;
  routine->Locals.table->Enter(v);
  return v;
}

ParseNode *ExprParser::FactorConstant() {
  IdentRecord *id = pc_.sym();
  int t = pc_.tok();
  ParseNode *n;
  TypeRecord *type = id->Type;
  if (t == tkFloatNumber || (type && IsRealKind(type->Kind))) {
    n = pc_.trees.NewFloatConstNode(ConstFloat(id));
  } else if (t == tkStringText) {
    n = pc_.trees.NewStringConstNode(id->Name);
  } else if (type && (type->Kind == tyShortString || type->Kind == tyArray || type->Kind == tyCString ||
                      type->Kind == tyAnsiString)) {
    n = pc_.trees.NewStringConstNode(ConstText(id));
  } else {
    n = pc_.trees.NewConstNode(static_cast<int32_t>(id->Value));
    n->Type = type ? type : pc_.std.longInt;
  }
  pc_.next();
  bool textual = n->Code == tkStringText || KindOf(n) == tyChar;
  if (textual && (pc_.tok() == tkPreChar || pc_.tok() == tkCaret)) return JoinCharacterLiterals(n, false);
  return n;
}

// A character given by '#' or '^': a Char constant, or the start of a
// character-literal sequence.
ParseNode *ExprParser::FactorCharCode(int32_t code) {
  ParseNode *n = pc_.trees.NewConstNode(code);
  n->Type = pc_.std.chr;
  pc_.next();
  int t = pc_.tok();
  bool continues = t == tkPreChar || t == tkCaret || t == tkStringText ||
                   (t == tkConstant && pc_.sym()->Type && pc_.sym()->Type->Kind == tyChar);
  return continues ? JoinCharacterLiterals(n, true) : n;
}

// '^' followed by exactly one raw character c: c + 64 below 64, else c - 64.
// The current token is '^'; the window stands on the character after it.
int32_t ExprParser::ReadControlCharacter() {
  SourceInput &src = pc_.scanner.Source();
  if (src.AtEnd()) pc_.Fatal(kErrSyntax);
  unsigned char c = src.Ch();
  src.Advance();
  if (IsIdentChar(c) && IsIdentChar(src.Ch())) pc_.Fatal(kErrSyntax);
  return c < 64 ? c + 64 : c - 64;
}

// Joins a string or Char constant with the pieces that follow it: string
// literals, '#' codes, '^' characters and Char constants.  Every byte value
// is kept, #0 included.
ParseNode *ExprParser::JoinCharacterLiterals(ParseNode *node, bool afterCode) {
  char scratch;
  std::string text(ConstantFolder::TextOf(node, scratch));
  for (;;) {
    int t = pc_.tok();
    if (t == tkPreChar) {
      pc_.next();
      if (pc_.tok() != tkNumber) pc_.Fatal(kErrNumberExpected);
      int32_t code = static_cast<int32_t>(pc_.sym()->Value);
      if (code < 0 || code > 255) pc_.Fatal(kErrTypeConflict);
      text += static_cast<char>(code);
      pc_.next();
      afterCode = true;
    } else if (t == tkCaret) {
      text += static_cast<char>(ReadControlCharacter());
      pc_.next();
      afterCode = true;
    } else if (afterCode && t == tkStringText) {
      text += NameText(pc_.sym()->Name);
      pc_.next();
      afterCode = false;
    } else if (afterCode && t == tkConstant && pc_.sym()->Type && pc_.sym()->Type->Kind == tyChar) {
      text += static_cast<char>(pc_.sym()->Value);
      pc_.next();
      afterCode = false;
    } else {
      break;
    }
  }
  return pc_.folder.MakeText(text, "character sequence too long");
}

ParseNode *ExprParser::FactorNamedSet() {
  IdentRecord *id = pc_.sym();
  SetConstructor *set = pc_.trees.NewSetConstructor();
  if (const SetValue *v = ConstSet(id))
    for (uint32_t i = 0; i < v->Count; ++i) pc_.trees.AddSetValue(*set, v->Elements[i]);
  ParseNode *n = pc_.trees.NewSetConstNode(set);
  n->Type = id->Type;
  pc_.next();
  return n;
}

// ---- set constructors ---------------------------------------------------------

// Constant set elements must be 0..255: a set holds at most 256 bits.
void ExprParser::CheckSetElementRange(ParserContext &pc, const ParseNode *element) {
  if (element->Code != tkConstant) return;
  bool isUnsigned = element->Type && IsUnsignedKind(element->Type->Kind);
  int64_t v = isUnsigned ? int64_t(uint32_t(element->Value)) : int64_t(element->Value);
  if (v < 0 || v > 255) pc.Fatal(kErrSetRange);
}

void ExprParser::AddSetRange(SetConstructor &set, ParseNode *low, ParseNode *high, int32_t &lowest,
                             int32_t &highest) {
  if (low->Code == tkConstant && high->Code == tkConstant) {
    CheckSetElementRange(pc_, low);
    CheckSetElementRange(pc_, high);
    // A range of one value ([3..3]) is valid; only a reversed one is not.
    if (high->Value < low->Value) pc_.Fatal(kErrSetRange);
    if (low->Value < lowest) lowest = low->Value;
    if (high->Value > highest) highest = high->Value;
    for (int32_t v = low->Value; v <= high->Value; ++v) pc_.trees.AddSetValue(set, v);
    return;
  }
  if (high->Code == tkConstant) {
    CheckSetElementRange(pc_, high);
    if (high->Value < lowest) lowest = high->Value;
    if (high->Value > highest) highest = high->Value;
  }
  pc_.trees.AddSetElement(set, low, true);
  pc_.trees.AddSetElement(set, nullptr, true);
  pc_.trees.AddSetElement(set, high, true);
}

ParseNode *ExprParser::ParseSetConstructor() {
  SetConstructor *set = pc_.trees.NewSetConstructor();
  TypeRecord *first = nullptr;
  int32_t lowest = 255, highest = 0;
  // A computed element may hold any value of its type (within 0..255):
  // the set must have room for all of them ([A] with A: Integer is no
  // 4-byte set).
  auto widen = [&](const ParseNode *e) {
    const TypeRecord *t = e->Type;
    if (e->Code == tkConstant || !t || !(IsIntegerKind(t->Kind) || t->Kind == tyChar)) return;
    int64_t top = IsUnsignedKind(t->Kind) ? int64_t(uint32_t(t->High)) : int64_t(t->High);
    int64_t low = std::max<int64_t>(t->Low, 0), high = std::min<int64_t>(top, 255);
    if (low < lowest) lowest = int32_t(low);
    if (high > highest) highest = int32_t(high);
  };
  pc_.next();
  while (pc_.tok() != tkRBracket) {
    ParseNode *element = ParseExpression();
    if (!IsOrdinal(element->Type)) pc_.Fatal(kErrTypeConflict, "Ordinal expression expected");
    if (first) CompareTypes(first, element->Type, pc_.diag());
    else first = element->Type;
    if (element->Code == tkConstant) {
      CheckSetElementRange(pc_, element);
      if (element->Value < lowest) lowest = element->Value;
      if (element->Value > highest) highest = element->Value;
    }
    widen(element);
    if (pc_.tok() == tkRange) {
      pc_.next();
      ParseNode *high = ParseExpression();
      if (!IsOrdinal(high->Type)) pc_.Fatal(kErrTypeConflict, "Ordinal expression expected");
      widen(high);
      AddSetRange(*set, element, high, lowest, highest);
    } else {
      pc_.trees.AddSetElement(*set, element, false);
    }
    if (pc_.tok() == tkRBracket || pc_.tok() == tkEndOfText) break;
    pc_.scanner.ExpectToken(tkComma);
    if (pc_.tok() == tkRBracket) pc_.Fatal(kErrSyntax);
  }
  pc_.scanner.ExpectToken(tkRBracket);
  ParseNode *n = pc_.trees.NewSetConstNode(set);
  n->Type = MakeSetType(first, lowest, highest);
  return n;
}

TypeRecord *ExprParser::MakeSetType(TypeRecord *element, int32_t lowest, int32_t highest) {
  SymbolTable &symbols = pc_.symbols;
  IdentRecord *id = symbols.NewIdent(tkTypDesc, symbols.NewTempName('s'), nullptr);
  TypeRecord *t = NewTypeDesc(symbols.Heap(), 4, tySet, id);
  t->TypeIdent = id;
  if (!element) element = pc_.std.internal;
  t->ElemType = element;
  int k = element->Kind;
  if (IsIntegerKind(k) || k == tyChar || k == tyInternal) {
    // A 4-byte set holds bits 0..31, or the values of an element type of
    // at most 32 values from its low bound on.
    bool smallBase = int64_t(element->High) - element->Low <= 31;
    bool fits = smallBase ? lowest >= element->Low || lowest > highest : highest <= 31;
    t->Size = int64_t(highest) - lowest < 32 && fits ? 4 : 32;
  } else if (k == tyEnum) {
    if (element->High > 254) pc_.Fatal(kErrIllegalSet);
    t->Size = element->High < 32 ? 4 : 32;
  } else {
    pc_.Fatal(kErrIllegalSet);
  }
  return t;
}

}  // namespace tv
