/*
 * Turns the initial value written after a typed constant into a zero-filled byte image plus a
 * chain of records for the places that need an address. ParseInitialValue sets up image_ and an
 * empty pending chain, which the routines below it rely on. Fill then recurses through arrays and
 * records with a running byte offset, and single values end in the Store routines or in
 * AddAddress. Bytes reach the image through Write, which checks the bounds. Once the value is
 * parsed, the pending records are marked with their constant and joined to the module's chain.
 */
#include "frontend/parse/typedconsts.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/sema/layout.h"

namespace tv {

namespace {

bool IsRoutineToken(int t) {
  return t == tkProcedureId || t == tkFunctionId || (t >= tkObjectProcedure && t <= tkClassFunction);
}

// The token's kind, with an interface routine (still a forward name)
// taken as the routine it declares.
int EffectiveKind(int t, const IdentRecord *sym) {
  if (t == tkNameForward && sym && IsRoutineKind(sym->SavedKind)) return sym->SavedKind;
  return t;
}

// A one-character literal arrives as a Char constant, not as string text, so both count as strings
// here; TextOf turns either into text.
bool IsStringNode(const ParseNode *n) {
  return n->Code == tkStringText || (n->Code == tkConstant && n->Type && n->Type->Kind == tyChar);
}

// Fields of a record or object in declaration order, ancestors' first.
void CollectFields(const TypeRecord *type, std::vector<IdentRecord *> &out) {
  if (type->Ancestor && type->Ancestor->Type) CollectFields(type->Ancestor->Type, out);
  if (!type->Members) return;
  for (IdentRecord *f = type->Members->FirstDecl(); f; f = f->NextDecl)
    if (f->Kind == tkVariable && f->ProcFlags == pmField) out.push_back(f);
}

}  // namespace

bool IsPointerToCString(const TypeRecord *t) {
  return t && t->Kind == tyPointer && t->Target && t->Target->Type && t->Target->Type->Kind == tyCString;
}

// ---- entry points -----------------------------------------------------------------

void TypedConstParser::ParseTypedConst(IdentRecord *ident) {
  env_.next();
  // The image is sized from the type, so a name that is still only a forward declaration cannot be
  // used.
  if (env_.tok() == tkNameForward) env_.Fatal(kErrIllegalForward);
  IdentRecord *typeIdent = nullptr;
  TypeRecord *type = env_.fe.decl.ParseType(nullptr, typeIdent);
  TypLocation(type, env_.diag());
  ident->Kind = tkVariable;
  ident->ProcFlags = pmPlain;
  ident->Type = type;
  ident->Aux = typeIdent;
  ident->Locals.word = static_cast<uint32_t>(type->Size > 0 ? type->Size : 0);
  ParseInitialValue(ident);
}

void TypedConstParser::ParseInitialValue(IdentRecord *var) {
  ModuleState &st = env_.st;
  env_.Expect(tkEqual);
  TypeRecord *type = var->Type;
  auto *image = env_.heap().New<InitialImage>();
  image->Size = static_cast<uint32_t>(type && type->Size > 0 ? type->Size : 0);
  // The extra byte lies beyond Size, where Write cannot reach, and keeps the block from being
  // empty for a zero-sized type. Clearing the block matters: omitted record fields and the
  // terminator of a CString are never written and must read as zero.
  image->Data = static_cast<uint8_t *>(env_.heap().Allocate(image->Size + 1, 4));
  std::memset(image->Data, 0, image->Size + 1);
  var->Further[2] = reinterpret_cast<uintptr_t>(image);
  InitialImage *saved = image_;
  image_ = image;
  st.pendingInits = st.pendingInitsTail = nullptr;
  Fill(type, 0);
  image_ = saved;
  // First stays nil when the value holds no addresses. The owner is filled in here because
  // AddAddress knows only the offset and not which constant is being parsed.
  image->First = st.pendingInits;
  for (AddressInitRecord *r = st.pendingInits; r; r = r->Next) r->Constant = var;
  if (st.pendingInits) {
    if (st.addressInitsTail) st.addressInitsTail->Next = st.pendingInits;
    else st.addressInits = st.pendingInits;
    st.addressInitsTail = st.pendingInitsTail;
  }
  // The records stay chained in module order; a constant's own records
  // are the run from First up to (not including) the next constant's.
  st.pendingInits = st.pendingInitsTail = nullptr;
  // A constant declared inside a routine is also listed with that routine, in declaration order,
  // besides going into the module's routineStatics.
  if (st.level > 0) {
    st.routineStatics.push_back(var);
    IdentRecord *routine = st.levels[static_cast<size_t>(st.level)].routine;
    RoutineExtra *extra = EnsureExtra(env_.heap(), routine);
    auto *item = env_.heap().New<LocalInitItem>();
    item->Item = var;
    if (extra->LocalItemsTail) extra->LocalItemsTail->Next = item;
    else extra->LocalItems = item;
    extra->LocalItemsTail = item;
  }
}

// ---- structure -----------------------------------------------------------------------

void TypedConstParser::Write(int32_t offset, const void *bytes, size_t count) {
  // The sum is formed in 64 bits so that it cannot wrap. With an image of 8 bytes, 4 bytes at
  // offset 6 would end at 10 and stop the compilation rather than overrun the block.
  if (offset < 0 || static_cast<uint64_t>(offset) + count > image_->Size)
    env_.Fatal(kErrInternal256, "typed constant outside its image");
  std::memcpy(image_->Data + offset, bytes, count);
}

// Offsets are relative to the start of the whole image, not to the enclosing array or record, so
// each level adds its own displacement before it calls back here.
void TypedConstParser::Fill(TypeRecord *type, int32_t offset) {
  if (!type) env_.Fatal(kErrTypeConflict);
  TypLocation(type, env_.diag());
  if (type->Kind == tyArray) ParseArrayConst(type, offset);
  else if (type->Kind == tyRecord || type->Kind == tyObject) ParseRecordConst(type, offset);
  else ParseConstValue(type, offset);
}

// Returns false before any token is consumed, so that ParseArrayConst can go on with the
// parenthesised list; an opening parenthesis always means that list. A string must fill the array
// exactly: five elements take 'Hello' but not 'Hi'.
bool TypedConstParser::ParseCharArrayString(TypeRecord *type, int32_t offset) {
  if (!type->ElemType || type->ElemType->Kind != tyChar || env_.tok() == tkLParen) return false;
  ParseNode *value = env_.fe.expr.ParseExpression();
  if (!IsConstLeaf(value)) env_.Fatal(kErrConstValueExpected);
  if (!IsStringNode(value)) env_.Fatal(kErrTypeConflict);
  std::string text = TextOf(value);
  if (static_cast<int64_t>(text.size()) != ElementCountOf(type)) env_.Fatal(kErrTypeConflict);
  Write(offset, text.data(), text.size());
  return true;
}

void TypedConstParser::ParseArrayConst(TypeRecord *type, int32_t offset) {
  if (ParseCharArrayString(type, offset)) return;
  if (env_.tok() != tkLParen) env_.Fatal(kErrExpected, TokenText(tkLParen));
  env_.next();
  // Exactly this many values are required, none may be left out. For two rows of three 2-byte
  // elements elemSize is 6, so the last element of the second row lands at 6 + 2 * 2 = 10.
  int64_t count = ElementCountOf(type);
  int32_t elemSize = type->ElemType->Size;
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0) {
      if (env_.tok() != tkComma) env_.Fatal(kErrExpected, TokenText(tkComma));
      env_.next();
    }
    Fill(type->ElemType, offset + static_cast<int32_t>(i * elemSize));
  }
  if (env_.tok() != tkRParen) env_.Fatal(kErrExpected, TokenText(tkRParen));
  env_.next();
}

void TypedConstParser::ParseRecordConst(TypeRecord *type, int32_t offset) {
  if (env_.tok() != tkLParen) env_.Fatal(kErrExpected, TokenText(tkLParen));
  // An object's first dword is its VMT pointer, as a constructor stores
  // it: without it a virtual method of the constant would jump nowhere.
  if (type->Kind == tyObject && type->TypeIdent) AddAddress(offset, type->TypeIdent, nullptr, 0);
  std::vector<IdentRecord *> fields;
  CollectFields(type, fields);
  // The raw read delivers the field name as a plain tkName, which the check in the loop requires,
  // even if the same name means something else in the current scope.
  env_.NextRaw();
  size_t i = 0;
  // The list may stop early, and the fields left out keep their zero bytes. A semicolon before the
  // closing parenthesis is accepted too.
  while (env_.tok() != tkRParen) {
    if (i >= fields.size()) env_.Fatal(kErrIdentifierExpected);
    IdentRecord *field = fields[i];
    if (i > 0) {
      // Each field must begin exactly where the one before it ends: after a 4-byte field at 0 only
      // a field at 4 is accepted. One that overlays an earlier field or follows a gap is refused.
      IdentRecord *prev = fields[i - 1];
      if (field->Value != prev->Value + static_cast<uint32_t>(prev->Type->Size))
        env_.Fatal(kErrSyntax, "Illegal ordering of fields");
    }
    if (env_.tok() != tkName || env_.scanner().CurrentName() != field->Name)
      env_.Fatal(kErrIdentifierExpected, NameText(field->MixedName ? field->MixedName : field->Name));
    env_.next();
    if (env_.tok() != tkColon) env_.Fatal(kErrExpected, TokenText(tkColon));
    env_.next();
    Fill(field->Type, offset + static_cast<int32_t>(field->Value));
    ++i;
    if (env_.tok() == tkSemicolon) env_.NextRaw();
    else if (env_.tok() != tkRParen) env_.Fatal(kErrExpected, TokenText(tkRParen));
  }
  env_.next();
}

// ---- values ------------------------------------------------------------------------------

void TypedConstParser::ParseConstValue(TypeRecord *type, int32_t offset) {
  // Values that are addresses are picked out by their first token, before the expression parser
  // could treat a routine's name as a call. Whatever remains goes to StoreExpression as an
  // ordinary constant.
  int t = EffectiveKind(env_.tok(), env_.sym());
  if (t == tkAddrOp) {
    ParseAddressConst(type, offset);
    return;
  }
  // A type name stands for an address only when the target is procedural or a class reference
  // (T.Method, or the class itself). For other targets it is left to the expression parser, where
  // it can begin a cast.
  bool procTarget = IsProcKind(type->Kind) || type->Kind == tyClassRef;
  if (IsRoutineToken(t) || (t == tkTypDesc && procTarget)) {
    ParseProcAddressConst(type, offset);
    return;
  }
  if (t == tkStdFunc && NameText(env_.sym()->Name) == "TYPEOF") {
    env_.next();
    env_.Expect(tkLParen);
    if (env_.tok() != tkTypDesc || !IsClassType(env_.sym()->Type)) env_.Fatal(kErrTypeConflict);
    // The record has the same form as the one ParseRecordConst makes for an object's VMT pointer:
    // the type's identifier with addend 0.
    AddAddress(offset, env_.sym(), nullptr, 0);
    env_.next();
    env_.Expect(tkRParen);
    return;
  }
  StoreExpression(type, offset, env_.fe.expr.ParseExpression());
}

void TypedConstParser::StoreExpression(TypeRecord *type, int32_t offset, ParseNode *value) {
  int k = type->Kind;
  // Sets come first because a set constant has its own node code and its own test for variable
  // elements, while the checks below are for single values.
  if (k == tySet) {
    StoreSet(type, offset, value);
    return;
  }
  if (value->Code == tkSetConstant) env_.Fatal(kErrTypeConflict);
  if (!IsConstLeaf(value)) env_.Fatal(kErrConstValueExpected);
  // This must precede the ordinal branch, which accepts pointers as well: a one-character literal
  // such as 'A' would otherwise be stored as the number 65 instead of the address of a text.
  if (IsPointerToCString(type) && IsStringNode(value)) {
    AddAddress(offset, StringLiteral(TextOf(value)), nullptr, 1);
    return;
  }
  if (IsRealKind(k)) StoreReal(type, offset, value);
  else if (k == tyShortString || k == tyCString) StoreText(type, offset, value);
  else if (k == tyAnsiString) {
    if (!IsStringNode(value)) env_.Fatal(kErrTypeConflict);
    std::string text = TextOf(value);
    // Unlike the pointer case above, the record also carries the interned text and has addend 0,
    // which marks it as an AnsiString value.
    AddAddress(offset, StringLiteral(text), env_.Intern(text), 0);
  } else if (IsBooleanKind(k) || IsIntegerKind(k) || k == tyChar || k == tyEnum || k == tyPointer ||
             IsProcKind(k) || k == tyClassRef || k == tyObject || k == tyClass) {
    StoreOrdinal(type, offset, value);
  } else {
    env_.Fatal(kErrIllegalType, "Not implemented yet");
  }
}

void TypedConstParser::StoreSet(TypeRecord *type, int32_t offset, ParseNode *value) {
  if (value->Code != tkSetConstant || !value->Set) env_.Fatal(kErrTypeConflict);
  if (value->Set->HasVariable()) env_.Fatal(kErrConstValueExpected);
  const TypeRecord *base = type->ElemType;
  // Elements of an integer or Char set are tested against its bounds, and
  // the constant then takes the declared set type, as in an assignment.
  if (base && (IsIntegerKind(base->Kind) || base->Kind == tyChar)) {
    for (uint32_t i = 0; i < value->Set->Count; ++i)
      if (value->Set->Values[i] < base->Low || value->Set->Values[i] > base->High) env_.Fatal(kErrSetRange);
    value->Type = type;
  }
  if (value->Type && !TypesCompatible(type, value->Type, env_.diag())) env_.Fatal(kErrTypeConflict);
  // Small sets are one bit mask. For integer and Char bases bit 0 is the lower bound, so in a set
  // of 10..17 the element 12 sets bit 2; for other bases the ordinal itself is the bit number.
  if (type->Size <= 4) {
    int32_t low = base && (base->Kind == tyChar || IsIntegerKind(base->Kind)) ? base->Low : 0;
    uint32_t bits = 0;
    for (uint32_t i = 0; i < value->Set->Count; ++i) {
      int64_t bit = int64_t(value->Set->Values[i]) - low;
      if (bit < 0 || bit > 31) env_.Fatal(kErrSetRange);
      bits |= 1u << bit;
    }
    Write(offset, &bits, static_cast<size_t>(type->Size));
    return;
  }
  if (type->Size != 32) env_.Fatal(kErrTypeConflict);
  // A 32-byte set is indexed by the ordinal itself, without subtracting the lower bound: 'A' (65)
  // sets bit 1 of byte 8.
  uint8_t bytes[32] = {};
  for (uint32_t i = 0; i < value->Set->Count; ++i) {
    int32_t v = value->Set->Values[i];
    if (v < 0 || v > 255) env_.Fatal(kErrSetRange);
    bytes[v >> 3] |= static_cast<uint8_t>(1u << (v & 7));
  }
  Write(offset, bytes, sizeof bytes);
}

// Comp holds the integer value, Currency the value times 10000, both as
// signed 64-bit integers.
void TypedConstParser::StoreReal(TypeRecord *type, int32_t offset, ParseNode *value) {
  // An integer constant is accepted for a real target. Its 32 bits are read as unsigned for
  // unsigned types, so a LongWord of $FFFFFFFF becomes 4294967295 and not -1.
  long double v;
  if (value->Code == tkFloatNumber) v = value->Real;
  else if (value->Code == tkConstant && value->Type && IsIntegerKind(value->Type->Kind))
    v = IsUnsignedKind(value->Type->Kind) || value->Type->Kind == tyLongWord ? static_cast<long double>(static_cast<uint32_t>(value->Value))
                                                                              : static_cast<long double>(value->Value);
  else env_.Fatal(kErrTypeConflict);
  if (type->Kind == tyComp || type->Kind == tyCurrency) {
    long double scaled = type->Kind == tyCurrency ? v * 10000.0L : v;
    // Tested before rounding, since llroundl has no defined result outside the 64-bit range; the
    // negated form also refuses a NaN. A Currency of 1.5 passes as 15000.
    if (!(scaled > -9.2233720368547758e18L && scaled < 9.2233720368547758e18L)) env_.Fatal(kErrConstantRange);
    int64_t whole = std::llroundl(scaled);
    Write(offset, &whole, 8);
  } else if (type->Size == 4) {
    float f = static_cast<float>(v);
    Write(offset, &f, 4);
  } else if (type->Size == 8) {
    double d = static_cast<double>(v);
    Write(offset, &d, 8);
  } else {
    // On x86 hosts a long double is an 80-bit value padded to 12 or 16 bytes, so only its first 10
    // bytes belong in the image.
    uint8_t bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, sizeof v);
    Write(offset, bytes, 10);
  }
}

void TypedConstParser::StoreOrdinal(TypeRecord *type, int32_t offset, ParseNode *value) {
  if (value->Code != tkConstant) env_.Fatal(kErrTypeConflict);
  int k = type->Kind;
  if (IsIntegerKind(k) && value->Type && IsRealKind(value->Type->Kind)) env_.Fatal(kErrTypeConflict);
  // The compatibility test is for ordinal targets. Pointers, procedural types and class references
  // take the constant's 32 bits as they are, as with NIL.
  bool checked = IsBooleanKind(k) || k == tyChar || k == tyEnum || IsIntegerKind(k);
  if (checked && value->Type && !TypesCompatible(type, value->Type, env_.diag())) env_.Fatal(kErrTypeConflict);
  // A value outside a 1- or 2-byte type's bounds would lose its high
  // bytes: refused.
  bool bounded = (IsIntegerKind(k) || k == tyChar || k == tyEnum) && type->Size < 4 && type->Low <= type->High;
  if (bounded && (value->Value < type->Low || value->Value > type->High)) env_.Fatal(kErrConstantRange);
  uint32_t v = static_cast<uint32_t>(value->Value);
  // An object or class target takes a 4-byte value here whatever its Size says. The copy is made
  // from the four-byte v, so a larger count would read past it.
  int32_t size = k == tyObject || k == tyClass ? 4 : type->Size;
  if (size > 4) size = 4;
  Write(offset, &v, static_cast<size_t>(size));
}

// ShortString: length byte and text; CString: text and a zero.  Either
// must fit the declared size.
void TypedConstParser::StoreText(TypeRecord *type, int32_t offset, ParseNode *value) {
  if (!IsStringNode(value)) env_.Fatal(kErrTypeConflict);
  std::string text = TextOf(value);
  // The added 1 is the length byte or the closing zero, so a type of Size 6 holds at most 5
  // characters.
  if (static_cast<int64_t>(text.size()) + 1 > type->Size) env_.Fatal(kErrConstantRange);
  if (type->Kind == tyShortString) {
    uint8_t length = static_cast<uint8_t>(text.size());
    Write(offset, &length, 1);
    Write(offset + 1, text.data(), text.size());
  } else {
    // The closing zero is not written: the image is already cleared, and the size check left room
    // for it.
    Write(offset, text.data(), text.size());
  }
}

// Expects a node that passed IsStringNode; anything but string text is taken as a character code.
std::string TypedConstParser::TextOf(ParseNode *value) {
  if (value->Code == tkStringText) return std::string(NameText(value->Text));
  return std::string(1, static_cast<char>(value->Value));
}

// ---- addresses -----------------------------------------------------------------------------

IdentRecord *TypedConstParser::StringLiteral(std::string_view text) {
  // An address record needs an identifier as its source and a literal has none, so one is made
  // with the text as its name.
  return env_.symbols().NewIdent(tkStringText, env_.Intern(text), nullptr);
}

// Reserves four zero bytes at the offset, which also proves that the slot lies inside the image,
// and queues a record saying what belongs there. Appending at the tail keeps the records in source
// order.
void TypedConstParser::AddAddress(int32_t offset, IdentRecord *source, InternedName ansiText, int32_t addend) {
  uint32_t zero = 0;
  Write(offset, &zero, 4);
  auto *r = env_.heap().New<AddressInitRecord>();
  r->Offset = offset;
  r->Source = source;
  r->AnsiText = ansiText;
  r->Addend = addend;
  ModuleState &st = env_.st;
  if (st.pendingInitsTail) st.pendingInitsTail->Next = r;
  else st.pendingInits = r;
  st.pendingInitsTail = r;
}

// Starts on the type name and leaves the method name current, so the caller must step past it. The
// search goes from the type to its ancestors and stops at the first match, so an overriding method
// hides the inherited one.
IdentRecord *TypedConstParser::ObjectMethodAfterType(IdentRecord *typeIdent) {
  env_.next();
  if (env_.tok() != tkPeriod) env_.Fatal(kErrTypeConflict);
  env_.NextRaw();
  if (env_.tok() != tkName) env_.Fatal(kErrIdentifierExpected);
  IdentRecord *member = nullptr;
  for (IdentRecord *t = typeIdent; t && t->Type && !member; t = t->Type->Ancestor)
    if (t->Type->Members) member = t->Type->Members->Find(env_.scanner().CurrentName());
  if (!member) env_.Fatal(kErrUndefined, env_.scanner().WrittenName());
  if (!IsMethodKind(member->Kind)) env_.Fatal(kErrTypeConflict);
  return member;
}

void TypedConstParser::ParseAddressConst(TypeRecord *type, int32_t offset) {
  if (!TypesCompatible(type, env_.fe.std.pointer, env_.diag())) env_.Fatal(kErrTypeConflict);
  env_.next();
  // Taken before the token advances, because sym() follows the current token and would then name
  // something else.
  IdentRecord *sym = env_.sym();
  int t = EffectiveKind(env_.tok(), sym);
  int32_t addend = 0;
  if (t == tkStringText || t == tkConstant) {
    bool cstringTarget = type->Kind == tyCString || IsPointerToCString(type);
    std::string text = t == tkStringText ? std::string(NameText(sym->Name)) : std::string(1, char(sym->Value));
    // A named constant that has a text supplies that text; its Value is used only for a plain
    // character constant.
    if (t == tkConstant && sym->Kind == tkConstant && ConstText(sym)) text = std::string(NameText(ConstText(sym)));
    AddAddress(offset, StringLiteral(text), nullptr, cstringTarget ? 1 : 0);
    env_.next();
    return;
  }
  if (IsRoutineToken(t)) {
    env_.next();
  } else if (t == tkVariable) {
    env_.next();
    // Selectors after the variable become a fixed displacement, so @v.f is the address of v plus
    // the offset of f.
    addend = ParseAbsoluteOffset(sym->Type);
  } else if (t == tkTypDesc && sym->Type && sym->Type->Kind == tyObject) {
    sym = ObjectMethodAfterType(sym);
    env_.next();
  } else {
    env_.Fatal(kErrTypeConflict);
  }
  AddAddress(offset, sym, nullptr, addend);
}

void TypedConstParser::ParseProcAddressConst(TypeRecord *type, int32_t offset) {
  IdentRecord *sym = env_.sym();
  int k = type->Kind;
  if (k == tyClassRef) {
    if (env_.tok() != tkTypDesc || !sym->Type || sym->Type->Kind != tyClass) env_.Fatal(kErrTypeConflict);
    env_.next();
    AddAddress(offset, sym, nullptr, 0);
    return;
  }
  if (env_.tok() == tkTypDesc) {
    if (!sym->Type || sym->Type->Kind != tyObject) env_.Fatal(kErrTypeConflict);
    sym = ObjectMethodAfterType(sym);
  }
  // An interface routine is still a forward name here, and its real kind is in SavedKind.
  int sk = sym->Kind == tkNameForward ? sym->SavedKind : sym->Kind;
  // Procedures and functions are not interchangeable, nor are plain routines and methods: a method
  // type accepts only an object or class method of the matching sort. Parameters are compared
  // afterwards, and only if the target type declares a routine.
  bool fits = (k == tyProcType && sk == tkProcedureId) || (k == tyFuncType && sk == tkFunctionId) ||
              (k == tyMethodProc && (sk == tkObjectProcedure || sk == tkClassProcedure)) ||
              (k == tyMethodFunc && (sk == tkObjectFunction || sk == tkClassFunction));
  if (!fits) env_.Fatal(kErrTypeConflict);
  if (type->Routine && !ProcTypeParamsMatch(type->Routine, sym)) env_.Fatal(kErrTypeConflict);
  env_.next();
  AddAddress(offset, sym, nullptr, 0);
}

// Adds up constant selectors until a token that is neither a period nor a bracket. For .b[3], with
// b at offset 8 and declared as 1..5 of 4-byte elements, the result is 8 + (3 - 1) * 4 = 16.
int32_t TypedConstParser::ParseAbsoluteOffset(TypeRecord *type) {
  int32_t offset = 0;
  for (;;) {
    if (env_.tok() == tkPeriod) {
      if (!type || type->Kind != tyRecord) env_.Fatal(kErrTypeConflict);
      env_.NextRaw();
      IdentRecord *field = env_.tok() == tkName && type->Members ? type->Members->Find(env_.scanner().CurrentName()) : nullptr;
      if (!field || field->Kind != tkVariable || field->ProcFlags != pmField) env_.Fatal(kErrIllegalQualifier);
      offset += static_cast<int32_t>(field->Value);
      type = field->Type;
      env_.next();
    } else if (env_.tok() == tkLBracket) {
      if (!type || (type->Kind != tyArray && type->Kind != tyShortString && type->Kind != tyCString))
        env_.Fatal(kErrTypeConflict);
      env_.next();
      ParseNode *index = env_.fe.expr.ParseExpression();
      if (index->Code != tkConstant) env_.Fatal(kErrConstValueExpected);
      TypeRecord *indexType = type->IndexType;
      if (indexType && index->Type) CompareTypes(indexType, index->Type, env_.diag());
      // Without an index type counting starts at 0, and without an element type each element is
      // one byte, so index 2 adds 2.
      int32_t low = indexType ? indexType->Low : 0;
      int32_t elemSize = type->ElemType ? type->ElemType->Size : 1;
      offset += (index->Value - low) * elemSize;
      // The element type governs the next selector; if there is none, a further period or bracket
      // is a type conflict.
      type = type->ElemType;
      env_.Expect(tkRBracket);
    } else {
      return offset;
    }
  }
}

}  // namespace tv
