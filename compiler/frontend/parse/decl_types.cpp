// Type expressions: subranges, enumerations, arrays, records with variant
// parts, sets, files, pointers, strings and procedural types.
#include <string>

#include "frontend/parse/decl.h"

namespace tv {

namespace {
// Used for three failures: reversed bounds in ParseSubrangeType while an array index is read,
// reversed bounds in ParseArrayIndex, and an array whose size exceeds a signed 32-bit number.
const char *const kArrayDimension = "Illegal array dimension or longint overflow";

// Tokens that can open the lower bound of a subrange. A left parenthesis is not among them,
// because ParseType hands it to ParseEnumType before it asks here.
bool StartsSubrange(int t) {
  return t == tkConstant || t == tkStdFunc || t == tkNumber || t == tkPlus || t == tkMinus || t == tkPreChar;
}

}  // namespace

// ---- dispatch -----------------------------------------------------------------

IdentRecord *DeclParser::TypeOwner(IdentRecord *declared) {
  // A type without a declared name still needs an identifier that names it, so a temporary one is
  // entered among the global names. With a declared name nothing is created and that identifier is
  // the owner.
  if (declared) return declared;
  IdentRecord *hidden = pc_.symbols.EnterGlobalName(pc_.symbols.NewTempName('T'));
  hidden->Kind = tkTypDesc;
  return hidden;
}

// Links the type and its identifier in both directions and reports the identifier through
// `typeIdent`. Aliases must not pass through here: it would overwrite the TypeIdent of the type
// they share.
TypeRecord *DeclParser::Finish(TypeRecord *t, IdentRecord *owner, IdentRecord *&typeIdent) {
  t->TypeIdent = owner;
  owner->Type = t;
  owner->Kind = tkTypDesc;
  typeIdent = owner;
  return t;
}

// Expects the first token of the type to be current and leaves the token after the type current.
// The sub-parsers call back into this method for element and index types, so nested types recurse
// through here.
TypeRecord *DeclParser::ParseType(IdentRecord *declared, IdentRecord *&typeIdent) {
  struct Depth {
    int &n;
    explicit Depth(int &d, ParserContext &pc) : n(d) {
      // Limits recursion on deeply nested input, with the same bound as expressions. The
      // destructor lowers the count again on whichever return path the dispatch takes.
      if (++n > ExprParser::kMaxNesting) pc.Fatal(kErrSyntax, "Type nested too deeply");
    }
    ~Depth() { --n; }
  } depth(typeDepth_, pc_);
  int t = pc_.tok();
  IdentRecord *sym = pc_.sym();
  switch (t) {
    case tkArray: return ParseArrayType(declared, typeIdent);
    // PACKED is skipped and leaves no mark on the type: a packed array or record is built by the
    // same code as an unpacked one. The switch relies on Fatal not returning, since control would
    // otherwise run into the RECORD case.
    case tkPacked:
      pc_.next();
      if (pc_.tok() == tkArray) return ParseArrayType(declared, typeIdent);
      if (pc_.tok() == tkRecord) return ParseRecordType(declared, typeIdent);
      pc_.Fatal(kErrSyntax, "ARRAY or RECORD expected");
    case tkRecord: return ParseRecordType(declared, typeIdent);
    case tkSet: return ParseSetType(declared, typeIdent);
    case tkString:
    case tkCString: return ParseStringType(declared, typeIdent);
    case tkFile: return ParseFileType(declared, typeIdent);
    case tkCaret: return ParsePointerType(declared, typeIdent);
    case tkTypDesc: return ParseTypeIdentRef(declared, typeIdent);
    case tkProcedure:
    case tkFunction:
    case tkConstructor:
    case tkDestructor: return ParseProcType(declared, typeIdent);
    case tkClass:
    case tkObject: return hooks_->ParseClassType(declared, typeIdent);
    // A forward name is accepted when its SavedKind says it is a type, as for a class declared
    // forward. Other forward names have no type to use yet.
    case tkNameForward:
      if (sym && sym->SavedKind == tkTypDesc) return ParseTypeIdentRef(declared, typeIdent);
      pc_.Fatal(kErrIllegalType, pc_.scanner.WrittenName());
    default: break;
  }
  if (t == tkLParen) {
    // '(' starts an enumeration, unless it opens a constant expression.
    return ParseEnumType(declared, typeIdent);
  }
  if (StartsSubrange(t)) return ParseSubrangeType(declared, typeIdent);
  pc_.Fatal(kErrIllegalType, t == tkName ? pc_.scanner.WrittenName() : std::string_view());
}

// Makes `declared` an alias: it shares the TypeRecord of the named type and keeps the name in Aux,
// and no new type is made. ParseProcType and ParseVariantPart call this without looking at the
// token first, so the token check has to be made here.
TypeRecord *DeclParser::ParseTypeIdentRef(IdentRecord *declared, IdentRecord *&typeIdent) {
  IdentRecord *named = pc_.sym();
  bool forwardType = pc_.tok() == tkNameForward && named && named->SavedKind == tkTypDesc;
  if (pc_.tok() != tkTypDesc && !forwardType) pc_.Fatal(kErrTypeSpecifier);
  // Size -1 marks a type without a usable size, so its name is refused here. Classes and objects
  // pass, and ParseArrayElement later deals with a class of size -1.
  if (named->Type && named->Type->Size == -1 && named->Type->Kind != tyClass && named->Type->Kind != tyObject)
    pc_.Fatal(kErrIllegalType, pc_.scanner.WrittenName());
  // Under this setting the standard integer name stands for the 32-bit type. The swap comes before
  // `declared` is filled, so its Type and Aux and the returned `typeIdent` agree. The comparison
  // is by identifier, so another type that happens to be 16 bits wide is not affected.
  if (pc_.scanner.Source().Use32() && named == pc_.std.integer->TypeIdent) named = pc_.std.longInt->TypeIdent;
  pc_.next();
  TypeRecord *type = named->Type;
  if (declared) {
    declared->Type = type;
    declared->Aux = named;
    declared->ClassInfo = named->ClassInfo;
    declared->Kind = tkTypDesc;
  }
  typeIdent = named;
  return type;
}

// A missing type counts as kind 0 and is refused, as are kinds 17, 25, 32 and 33 and those above
// 37. A new type kind must be added to these ranges before functions can return it.
void DeclParser::CheckResultType(const TypeRecord *type) {
  int k = type ? type->Kind : 0;
  bool allowed = (k >= 1 && k <= 16) || (k >= 18 && k <= 24) || (k >= 26 && k <= 31) || (k >= 34 && k <= 37);
  if (!allowed) pc_.Fatal(kErrResultType);
}

// ---- subranges and enumerations -------------------------------------------------

// The size holds every value of the range: 1000..1010 needs two bytes.
TypeRecord *DeclParser::IntegerSubrange(int32_t low, int32_t high, IdentRecord *owner) {
  Arena &heap = pc_.symbols.Heap();
  int32_t size, kind;
  // This test has to come first. The bounds are signed, so $FFFFFFFF arrives as -1, and the next
  // branch would find it below 255 and choose one byte.
  if (low >= 0 && high < low) {
    size = 4, kind = tyLongWord;  // e.g. 0..$FFFFFFFF: unsigned 32-bit values
  } else if (low >= 0) {
    // The upper bound alone decides here: 0..255 takes one byte, 0..256 takes two and 0..65536
    // takes four.
    if (high <= 255) size = 1, kind = tyByte;
    else if (high <= 65535) size = 2, kind = tyWord;
    else size = 4, kind = tyLongWord;
  } else if (low >= -128 && high <= 127) {
    // With a negative lower bound both ends must fit the signed type: -1..127 takes one byte,
    // while -1..128 needs two.
    size = 1, kind = tyShortInt;
  } else if (low >= -32768 && high <= 32767) {
    size = 2, kind = tyInteger;
  } else {
    size = 4, kind = tyLongInt;
  }
  // The upper bound is passed before the lower one, here and in the other calls of
  // NewRangeTypeDesc.
  return NewRangeTypeDesc(heap, size, kind, high, low, owner);
}

TypeRecord *DeclParser::EnumSubrange(const TypeRecord *base, int32_t low, int32_t high, IdentRecord *owner) {
  IdentRecord *elem = base->FirstElem;
  // Steps from the base's first element to the one whose value is `low`. If the list ends sooner,
  // `elem` becomes null and the next check refuses the range.
  for (int32_t v = base->Low; elem && v < low; ++v) elem = elem->NextDecl;
  // The test against base->Low is needed because the loop does not run for a smaller `low` and
  // would leave the first element in place.
  if (!elem || low < base->Low || high > base->Low + base->High) pc_.Fatal(kErrTypeConflict);
  TypeRecord *t = NewEnumTypeDesc(pc_.symbols.Heap(), owner);
  t->Low = low;
  t->High = high - low;
  t->FirstElem = elem;
  return t;
}

TypeRecord *DeclParser::ParseSubrangeType(IdentRecord *declared, IdentRecord *&typeIdent) {
  ParseNode *low = expr_.ParseConstExpression(kErrTypeConflict);
  pc_.scanner.ExpectToken(tkRange);
  // The upper bound is read as a simple expression, which in Pascal takes in no relational
  // operator, so a "=" after the type can still introduce an initial value.
  ParseNode *high = expr_.ParseConstSimpleExpression(kErrTypeConflict);
  if (low->Code != tkConstant || high->Code != tkConstant) pc_.Fatal(kErrTypeConflict);
  bool isInteger = IsIntegerKind(low->Type->Kind) && IsIntegerKind(high->Type->Kind);
  if (high->Value < low->Value) {
    // An integer range that looks reversed when signed may be a valid unsigned one. For
    // 0..$FFFFFFFF the upper value is -1, which is the largest number when compared unsigned. 5..3
    // fails both comparisons and is an error.
    bool unsignedOk = isInteger && uint32_t(high->Value) >= uint32_t(low->Value);
    if (!unsignedOk) pc_.Fatal(kErrRangeCheck, inArrayIndex_ ? kArrayDimension : "");
  }
  CompareTypes(low->Type, high->Type, pc_.diag());
  IdentRecord *owner = TypeOwner(declared);
  Arena &heap = pc_.symbols.Heap();
  int k = low->Type->Kind;
  TypeRecord *t;
  if (isInteger) {
    t = IntegerSubrange(low->Value, high->Value, owner);
  } else if (IsBooleanKind(k) || k == tyChar) {
    // Whichever boolean kind the bounds have, the range becomes a one-byte tyBoolean, while
    // characters keep tyChar.
    t = NewRangeTypeDesc(heap, 1, k == tyChar ? tyChar : tyBoolean, high->Value, low->Value, owner);
  } else if (k == tyEnum) {
    t = EnumSubrange(low->Type, low->Value, high->Value, owner);
  } else {
    pc_.Fatal(kErrTypeConflict);
  }
  return Finish(t, owner, typeIdent);
}

TypeRecord *DeclParser::ParseEnumType(IdentRecord *declared, IdentRecord *&typeIdent) {
  IdentRecord *owner = TypeOwner(declared);
  TypeRecord *t = NewEnumTypeDesc(pc_.symbols.Heap(), owner);
  Finish(t, owner, typeIdent);
  int32_t count = 0;
  do {
    // The scanner acts on the mode while it reads a token, so Declare must be set before next()
    // and reset before the comma or parenthesis is read. The new name is then entered instead of
    // looked up.
    pc_.scanner.SetMode(LookupMode::Declare);
    pc_.next();
    pc_.scanner.SetMode(LookupMode::Lookup);
    // Also refuses an empty list "()", so a finished enumeration has at least one element and High
    // is not negative.
    if (pc_.tok() != tkName) pc_.Fatal(kErrIdentifierExpected);
    IdentRecord *e = pc_.sym();
    FinishDeclared(e);
    e->Kind = tkConstant;
    // Values count up from 0 in source order: (Red, Green, Blue) gives 0, 1 and 2, and the type
    // ends with Low 0 and High 2.
    e->Value = static_cast<uint32_t>(count++);
    e->Type = t;
    e->Aux = owner;
    if (!t->FirstElem) t->FirstElem = e;
    pc_.next();
  } while (pc_.tok() == tkComma);
  pc_.scanner.ExpectToken(tkRParen);
  t->Low = 0;
  t->High = count - 1;
  return t;
}

// ---- arrays -------------------------------------------------------------------------

TypeRecord *DeclParser::ParseArrayType(IdentRecord *declared, IdentRecord *&typeIdent) {
  pc_.next();
  IdentRecord *owner = TypeOwner(declared);
  if (pc_.tok() != tkLBracket) return Finish(ParseArrayWithoutIndex(owner), owner, typeIdent);
  pc_.next();
  return Finish(ParseArrayIndex(owner), owner, typeIdent);
}

// "array of T" outside a parameter list: the missing index range is a
// counted error, and the type becomes an array of one element so that
// the declarations after it still parse.
TypeRecord *DeclParser::ParseArrayWithoutIndex(IdentRecord *owner) {
  pc_.scanner.ExpectToken(tkLBracket);
  pc_.scanner.ExpectToken(tkOf);
  IdentRecord *elemIdent = nullptr;
  bool forwardElem = false;
  TypeRecord *elem = ParseArrayElement(elemIdent, forwardElem);
  TypLocation(elem, pc_.diag());
  Arena &heap = pc_.symbols.Heap();
  TypeRecord *index = NewRangeTypeDesc(heap, 4, tyLongInt, 0, 0, nullptr);
  index->TypeIdent = pc_.std.longInt->TypeIdent;
  TypeRecord *t = NewArrayTypeDesc(heap, index, elem, owner);
  t->Size = forwardElem ? 4 : elem->Size;
  // Arrays take over the managed flag of their element, so it travels outward through nested
  // arrays. Class elements are left out whatever their own flag says.
  t->Managed = elem->Kind != tyClass && elem->Managed;
  return t;
}

// The element type after OF; a forward class may be an element (its
// references are 4 bytes), any other forward name may not.
TypeRecord *DeclParser::ParseArrayElement(IdentRecord *&elemIdent, bool &forwardElem) {
  bool forwardClass = pc_.sym() && pc_.sym()->SavedKind == tkTypDesc;
  if (pc_.tok() == tkNameForward && !forwardClass) pc_.Fatal(kErrIllegalForward);
  TypeRecord *elem = ParseType(nullptr, elemIdent);
  // Tells the caller that elem->Size is still -1 and must not be used in a size calculation.
  // Pointers of size -1 are covered as well as classes, and both count as 4 bytes.
  forwardElem = elem->Size == -1 && (elem->Kind == tyClass || elem->Kind == tyPointer);
  return elem;
}

TypeRecord *DeclParser::ParseArrayIndex(IdentRecord *owner) {
  IdentRecord *indexIdent = nullptr;
  if (pc_.tok() == tkNameForward) pc_.Fatal(kErrIllegalForward);
  // Lets ParseSubrangeType report reversed bounds as an array error. The flag is cleared before
  // the element type is read, so a subrange there gets the plain message.
  inArrayIndex_ = true;
  TypeRecord *index = ParseType(nullptr, indexIdent);
  inArrayIndex_ = false;
  int k = index->Kind;
  int64_t low, high;
  if (k == tyEnum) {
    // High of an enumeration is a distance, so the last index is Low plus High: Low 2 and High 1
    // give the indexes 2..3.
    low = index->Low, high = int64_t(index->Low) + index->High;
  } else if (IsIntegerKind(k) || k == tyBoolean || k == tyChar) {
    // Bounds that need the unsigned reading are widened without their sign, so an upper bound
    // stored as -1 becomes 4294967295. The calculations below use 64 bits and can hold such spans.
    bool isUnsigned = k == tyLongWord || (IsIntegerKind(k) && index->High < index->Low);
    low = isUnsigned ? int64_t(uint32_t(index->Low)) : index->Low;
    high = isUnsigned ? int64_t(uint32_t(index->High)) : index->High;
  } else {
    pc_.Fatal(kErrTypeConflict);
  }
  if (high < low) pc_.Fatal(kErrRangeCheck, kArrayDimension);
  TypeRecord *elem;
  IdentRecord *elemIdent = nullptr;
  bool forwardElem = false;
  if (pc_.tok() == tkComma) {
    pc_.next();
    IdentRecord *hidden = TypeOwner(nullptr);
    // The inner dimension gets a hidden identifier of its own, since `owner` names the outer
    // array.
    elem = Finish(ParseArrayIndex(hidden), hidden, elemIdent);
  } else {
    pc_.scanner.ExpectToken(tkRBracket);
    pc_.scanner.ExpectToken(tkOf);
    elem = ParseArrayElement(elemIdent, forwardElem);
  }
  TypLocation(elem, pc_.diag());
  // Size is the element size times the number of indexes. For 1..2 by 1..3 of a 4-byte element the
  // inner array takes 12 bytes and the outer one 24. A forward element counts as 4 bytes because
  // its own size is -1.
  int64_t size = forwardElem ? (high - low) * 4 + 4 : int64_t(elem->Size) * (high - low + 1);
  if (size > INT32_MAX) pc_.Fatal(kErrRangeCheck, kArrayDimension);
  TypeRecord *t = NewArrayTypeDesc(pc_.symbols.Heap(), index, elem, owner);
  t->Size = static_cast<int32_t>(size);
  t->Managed = elem->Kind != tyClass && elem->Managed;
  return t;
}

// ---- strings, sets, files, pointers ----------------------------------------------------

TypeRecord *DeclParser::ParseStringType(IdentRecord *declared, IdentRecord *&typeIdent) {
  // Must be read before next() replaces the token, since both keywords share the code below.
  bool cstring = pc_.tok() == tkCString;
  pc_.next();
  if (pc_.tok() != tkLBracket) {
    // Without a length no type is built. `declared` becomes an alias of a standard type, and for
    // STRING the HugeStrings setting chooses between the ansi string and the short one.
    TypeRecord *t = cstring ? pc_.std.cstring : pc_.ctx.fileSettings.HugeStrings() ? pc_.std.ansiString : pc_.std.string;
    typeIdent = t->TypeIdent;
    if (declared) {
      declared->Type = t;
      declared->Aux = typeIdent;
      declared->Kind = tkTypDesc;
    }
    return t;
  }
  pc_.next();
  ParseNode *n = expr_.ParseConstExpression(kErrTypeConflict);
  if (n->Code != tkConstant || !IsIntegerKind(n->Type->Kind)) pc_.Fatal(kErrTypeConflict);
  int32_t length = n->Value;
  // STRING lengths run from 1 to 255, so that an index fits the byte index type made below.
  // CSTRING is not held to 255.
  if (length < 1 || (!cstring && length > 255)) pc_.Fatal(kErrStringDimension);
  pc_.scanner.ExpectToken(tkRBracket);
  Arena &heap = pc_.symbols.Heap();
  IdentRecord *owner = TypeOwner(declared);
  // One byte more than the length, because the index runs from 0 to the length: string[10] takes
  // 11 bytes with the indexes 0..10. In a short string, byte 0 holds the current length.
  TypeRecord *t = NewTypeDesc(heap, length + 1, cstring ? tyCString : tyShortString, owner);
  t->IndexType = NewRangeTypeDesc(heap, cstring ? 4 : 1, cstring ? tyLongInt : tyByte, length, 0, nullptr);
  t->IndexType->TypeIdent = cstring ? pc_.std.longInt->TypeIdent : pc_.std.byte->TypeIdent;
  t->ElemType = pc_.std.chr;
  return Finish(t, owner, typeIdent);
}

TypeRecord *DeclParser::ParseSetType(IdentRecord *declared, IdentRecord *&typeIdent) {
  pc_.next();
  pc_.scanner.ExpectToken(tkOf);
  IdentRecord *elemIdent = nullptr;
  TypeRecord *elem = ParseType(nullptr, elemIdent);
  int k = elem->Kind;
  int32_t size;
  if (IsIntegerKind(k) || k == tyChar) {
    // Integer elements must be of a one-byte unsigned type. The signed one-byte kind is ruled out
    // by name, since its size alone would let it pass.
    if (IsIntegerKind(k) && (elem->Size != 1 || k == tyShortInt)) pc_.Fatal(kErrSetRange);
    // Sets come in two sizes: up to 32 possible elements take 4 bytes, more take 32. So 0..31
    // gives 4 bytes and 0..32 gives 32.
    size = elem->High - elem->Low > 31 ? 32 : 4;
  } else if (k == tyEnum) {
    // High is the distance from Low, so an enumeration may have up to 255 elements here, and one
    // with 32 elements (High 31) still fits 4 bytes.
    if (elem->High > 254) pc_.Fatal(kErrIllegalSet);
    size = elem->High < 32 ? 4 : 32;
  } else {
    pc_.Fatal(kErrIllegalSet);
  }
  IdentRecord *owner = TypeOwner(declared);
  TypeRecord *t = NewTypeDesc(pc_.symbols.Heap(), size, tySet, owner);
  t->ElemType = elem;
  return Finish(t, owner, typeIdent);
}

TypeRecord *DeclParser::ParseFileType(IdentRecord *declared, IdentRecord *&typeIdent) {
  pc_.next();
  if (pc_.tok() != tkOf) {
    // FILE without OF is an alias of the standard file type and builds nothing new.
    typeIdent = pc_.std.file->TypeIdent;
    if (declared) {
      declared->Type = pc_.std.file;
      declared->Aux = typeIdent;
      declared->Kind = tkTypDesc;
    }
    return pc_.std.file;
  }
  pc_.next();
  IdentRecord *elemIdent = nullptr;
  TypeRecord *elem = ParseType(nullptr, elemIdent);
  IdentRecord *owner = TypeOwner(declared);
  // The size of a typed file does not depend on its element type, which is recorded in ElemType
  // alone.
  TypeRecord *t = NewTypeDesc(pc_.symbols.Heap(), 312, tyFile, owner);
  t->ElemType = elem;
  return Finish(t, owner, typeIdent);
}

// ^T: T is read without lookup and, when unknown, entered as a forward
// name into the scope of the declaration section (not into a record's
// field table), so that the TYPE declaration that follows completes it.
TypeRecord *DeclParser::ParsePointerType(IdentRecord *declared, IdentRecord *&typeIdent) {
  // With lookup off a name arrives as plain tkName whether or not it is known, and the code below
  // looks it up itself. That allows an unknown name to be entered as forward instead of being an
  // error.
  pc_.scanner.SetMode(LookupMode::NoLookup);
  pc_.next();
  pc_.scanner.SetMode(LookupMode::Lookup);
  IdentRecord *target = nullptr;
  int t = pc_.tok();
  if (t == tkString) {
    target = pc_.ctx.fileSettings.HugeStrings() ? pc_.std.ansiString->TypeIdent : pc_.std.stringIdent;
  } else if (t == tkCString) {
    target = pc_.std.cstringIdent;
  } else if (t == tkFile) {
    target = pc_.std.file->TypeIdent;
  } else if (t == tkName) {
    InternedName name = pc_.scanner.CurrentName();
    target = pc_.symbols.LookupIdent(name, false);
    if (!target) {
      ScopeRecord *scope = sectionScope_ ? sectionScope_ : pc_.symbols.Top();
      target = pc_.symbols.NewIdent(tkNameForward, name, nullptr);
      target->Serial = pc_.symbols.NextSerial();
      target->MixedName = pc_.symbols.Intern(pc_.scanner.WrittenName());
      target->Owner = scope->Owner;
      target->Level = 2;
      scope->Table->Enter(target);
    }
    // A name that is still forward is added at each use, whether it was entered just now or by an
    // earlier pointer. A name of another kind, such as a variable, cannot be a pointer target.
    if (target->Kind == tkNameForward) AddForwardPointer(target);
    else if (target->Kind != tkTypDesc) pc_.Fatal(kErrTypeIdentExpected);
    target->Flags |= kIdentReferenced;
  } else {
    pc_.Fatal(kErrTypeIdentExpected);
  }
  // The name has to be saved before next() moves the scanner on. It stays null for STRING, CSTRING
  // and FILE, which a section cannot redeclare, so they are not treated as provisional.
  InternedName name = t == tkName ? pc_.scanner.CurrentName() : nullptr;
  pc_.next();
  IdentRecord *owner = TypeOwner(declared);
  TypeRecord *pointer = NewPointerTypeDesc(pc_.symbols.Heap(), target, owner);
  ScopeRecord *section = sectionScope_ ? sectionScope_ : pc_.symbols.Top();
  // The used units' declarations share the module's table: a target of
  // another unit is outside the section too.
  bool outside = name && (target->UnitNo != 0 || pc_.symbols.FindIn(section->Table, name) != target);
  // Example: T exists outside, and the section has P = ^T followed by its own T. P points to the
  // outer T for now, and this entry keeps the name and the table in which CheckForwardPointers can
  // find the later T. A target that is still forward is already on the other list.
  if (outside && typeSection_ && target->Kind == tkTypDesc) {
    auto *p = pc_.symbols.Heap().New<ProvisionalPointer>();
    *p = {pointer, name, section->Table, provisionalPointers_};
    provisionalPointers_ = p;
  }
  return Finish(pointer, owner, typeIdent);
}

// ---- procedural types -----------------------------------------------------------------

TypeRecord *DeclParser::OpenArrayOf(TypeRecord *element) {
  Arena &heap = pc_.symbols.Heap();
  TypeRecord *index = NewRangeTypeDesc(heap, 4, tyLongInt, 0, 0, nullptr);
  index->TypeIdent = pc_.std.longInt->TypeIdent;
  IdentRecord *owner = TypeOwner(nullptr);
  TypeRecord *t = NewArrayTypeDesc(heap, index, element, owner);
  // Open marks a parameter whose real bounds come from the argument. The index 0..0 and the size
  // of one element merely fill the fields an array type needs.
  t->Open = 1;
  t->Size = element->Size;
  t->Managed = element->Managed;
  IdentRecord *ignored = nullptr;
  return Finish(t, owner, ignored);
}

// Parameters take a type identifier, STRING, CSTRING, FILE or an open array of these. Types
// written out in place, such as records or arrays with an index, are refused.
TypeRecord *DeclParser::ParseParamType(uint32_t mode, IdentRecord *&typeIdent) {
  int t = pc_.tok();
  // A class declared forward is a type identifier here too.
  bool forwardType = t == tkNameForward && pc_.sym() && pc_.sym()->SavedKind == tkTypDesc;
  if (t == tkTypDesc || t == tkString || t == tkCString || t == tkFile || forwardType) return ParseType(nullptr, typeIdent);
  if (t != tkArray) pc_.Fatal(kErrTypeIdentExpected);
  pc_.next();
  if (pc_.tok() != tkOf) pc_.Fatal(kErrTypeIdentExpected);
  pc_.next();
  if (pc_.tok() == tkConst) pc_.Fatal(kErrInternal256, "SYSTEM.TVarRec not found");
  // Tested before the general check below so that a forward element gets its own error. Unlike a
  // plain parameter, an open array does not accept a forward class as its element.
  if (pc_.tok() == tkNameForward) pc_.Fatal(kErrIllegalForward);
  t = pc_.tok();
  // ARRAY is not in this list, so an open array cannot have another open array as its element.
  if (t != tkTypDesc && t != tkString && t != tkCString && t != tkFile) pc_.Fatal(kErrTypeIdentExpected);
  IdentRecord *elemIdent = nullptr;
  TypeRecord *elem = ParseType(nullptr, elemIdent);
  TypeRecord *open = OpenArrayOf(elem);
  typeIdent = open->TypeIdent;
  return open;
}

// CDECL or APIENTRY after the type: recognised by the source text that
// follows the current token.
void DeclParser::ParseCallingConvention(IdentRecord *routine) {
  // The convention follows a semicolon that would otherwise end the declaration, as in
  // "procedure(x: LongInt); CDECL;". Looking at the raw text leaves that semicolon as the current
  // token when no convention follows, and the caller can handle it as usual.
  SourceInput &src = pc_.scanner.Source();
  src.SkipBlanks();
  auto upper = [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); };
  char c1 = upper(src.Ch()), c2 = upper(src.Next());
  const char *word = nullptr;
  const char *message = nullptr;
  uint32_t flags = 0;
  if (c1 == 'C' && c2 == 'D') word = "CDECL", message = "CDECL or Semicolon expected", flags = kProcCDecl;
  else if (c1 == 'A' && c2 == 'P') word = "APIENTRY", message = "APIENTRY or Semicolon expected", flags = kProcCDecl | kProcApi;
  if (!word) return;
  // Lookup is off while the word is read, so that it arrives as tkName even if a symbol of that
  // name exists.
  pc_.scanner.SetMode(LookupMode::NoLookup);
  pc_.scanner.ExpectToken(tkSemicolon);
  pc_.scanner.SetMode(LookupMode::Lookup);
  if (pc_.tok() != tkName || NameText(pc_.scanner.CurrentName()) != word) pc_.Fatal(kErrSyntax, message);
  routine->ProcFlags |= flags;
  pc_.next();
}

// A procedural type is described by a nameless routine identifier that holds the parameter table,
// the result type and the flags. The TypeRecord refers to it through Routine. CONSTRUCTOR and
// DESTRUCTOR are treated like PROCEDURE.
TypeRecord *DeclParser::ParseProcType(IdentRecord *declared, IdentRecord *&typeIdent) {
  bool isFunction = pc_.tok() == tkFunction;
  SymbolTable &symbols = pc_.symbols;
  IdentRecord *routine = symbols.NewIdent(isFunction ? tkFunctionId : tkProcedureId, symbols.NewTempName('P'), nullptr);
  routine->ProcFlags |= kProcSlot4;
  // ParseParameterList pushes this table as a scope, so it has to exist before the parameters are
  // read.
  routine->Locals.table = symbols.NewScopeTable();
  pc_.next();
  if (pc_.tok() == tkLParen) ParseParameterList(routine);
  if (isFunction) {
    pc_.scanner.ExpectToken(tkColon);
    IdentRecord *resultIdent = nullptr;
    int t = pc_.tok();
    // The result must be one of the three keywords or a type identifier. ParseTypeIdentRef refuses
    // everything else, so no type can be written out in place here.
    TypeRecord *result = t == tkString || t == tkCString || t == tkFile ? ParseType(nullptr, resultIdent)
                                                                       : ParseTypeIdentRef(nullptr, resultIdent);
    CheckResultType(result);
    routine->Type = result;
    routine->Aux = resultIdent;
  }
  int32_t kind = isFunction ? tyFuncType : tyProcType;
  int32_t size = 4;
  if (pc_.tok() == tkOf) {
    pc_.next();
    pc_.scanner.ExpectToken(tkObject);
    kind = isFunction ? tyMethodFunc : tyMethodProc;
    // OF OBJECT makes a method pointer, which holds a code address and the object to call it on,
    // hence 8 bytes instead of 4.
    size = 8;
    routine->Kind = isFunction ? tkObjectFunction : tkObjectProcedure;
  }
  IdentRecord *owner = TypeOwner(declared);
  TypeRecord *t = NewTypeDesc(symbols.Heap(), size, kind, owner);
  t->Routine = routine;
  // Comes after OF OBJECT has been consumed, because it examines the text behind the current
  // token, which must by now be the one that ends the type.
  ParseCallingConvention(routine);
  return Finish(t, owner, typeIdent);
}

// "(" group { ";" group } ")" with CONST, VAR and value groups; the
// parameters are entered into the routine's own table.
void DeclParser::ParseParameterList(IdentRecord *routine) {
  pc_.symbols.PushScope(routine->Locals.table, routine);
  for (;;) {
    // The next() below skips "(" on the first round and ";" on later ones. Declare mode stays on
    // across CONST or VAR, so that the parameter name after it is entered into the pushed table.
    pc_.scanner.SetMode(LookupMode::Declare);
    pc_.next();
    uint32_t mode = pmValue;
    if (pc_.tok() == tkConst || pc_.tok() == tkVar) {
      mode = pc_.tok() == tkVar ? pmVar : pmConst;
      pc_.next();
    }
    pc_.scanner.SetMode(LookupMode::Lookup);
    if (pc_.tok() != tkName) pc_.Fatal(kErrIdentifierExpected);
    FinishDeclared(pc_.sym());
    ParseParamGroup(mode);
    if (pc_.tok() != tkSemicolon) break;
  }
  // The scope is popped before ")" is consumed, because consuming it reads the following token,
  // which must be looked up outside the parameter table.
  pc_.symbols.PopScope();
  pc_.scanner.ExpectToken(tkRParen);
}

// ---- records ----------------------------------------------------------------------------

// Field groups while the token is a new identifier; fields follow each
// other without padding.  A CASE starts a variant part.  Returns the end.
int32_t DeclParser::ParseFieldGroups(RecordState &rs, int32_t offset, bool insideVariant) {
  // The first field name has already been entered in Declare mode and passed to FinishDeclared by
  // the caller. Later groups get the same treatment at the end of the loop.
  while (pc_.tok() == tkName) {
    IdentRecord *first = ParseParamGroup(pmField);
    for (IdentRecord *f = first; f; f = f->NextDecl) {
      // Skips entries in the declaration chain that are not fields, so they take no space.
      if (f->Kind != tkVariable || f->ProcFlags != pmField) continue;
      // Value holds a field's byte offset. A one-byte field followed by a 4-byte one gets the
      // offsets 0 and 1, and the group ends at 5.
      f->Value = static_cast<uint32_t>(offset);
      offset += f->Type->Size;
      // `rs` is shared with the variant branches, so one managed field at any depth of the
      // variants marks the whole record.
      if (f->Type->Managed && f->Type->Kind != tyClass) rs.managed = true;
    }
    if (pc_.tok() != tkSemicolon) break;
    // Declare mode must cover the token after the last of several semicolons, which may be the
    // next field's name.
    pc_.scanner.SetMode(LookupMode::Declare);
    while (pc_.tok() == tkSemicolon) pc_.next();
    pc_.scanner.SetMode(LookupMode::Lookup);
    if (pc_.tok() == tkName) FinishDeclared(pc_.sym());
  }
  // The variant part returns its width, not its end, so it is added to the offset. No fields are
  // read after it, which makes it the last part of its field list.
  if (pc_.tok() == tkCase) offset += ParseVariantPart(rs, offset);
  (void)insideVariant;
  return offset;
}

int32_t DeclParser::ParseVariantPart(RecordState &rs, int32_t start) {
  // The name after CASE may be a known type or a new tag field, so it is read without lookup and
  // the choice is made below.
  pc_.scanner.SetMode(LookupMode::NoLookup);
  pc_.next();
  pc_.scanner.SetMode(LookupMode::Lookup);
  if (pc_.tok() != tkName) pc_.Fatal(kErrIdentifierExpected);
  InternedName name = pc_.scanner.CurrentName();
  IdentRecord *named = pc_.symbols.LookupIdent(name, false);
  int32_t offset = start;
  if (named && named->Kind == tkTypDesc) {
    pc_.next();  // a type alone: no tag field
  } else {
    // The tag becomes an ordinary field of the record, placed at `start` before the variants. It
    // is entered by hand because the scanner read it with lookup off.
    IdentRecord *tag = pc_.symbols.EnterID(name);
    FinishDeclared(tag);
    pc_.next();
    pc_.scanner.ExpectToken(tkColon);
    IdentRecord *tagTypeIdent = nullptr;
    TypeRecord *tagType = ParseTypeIdentRef(nullptr, tagTypeIdent);
    tag->Kind = tkVariable;
    tag->Type = tagType;
    tag->Aux = tagTypeIdent;
    tag->ProcFlags = pmField;
    tag->Value = static_cast<uint32_t>(offset);
    offset += tagType->Size;
  }
  pc_.scanner.ExpectToken(tkOf);
  int32_t largest = 0;
  // END closes the record and ")" closes an enclosing variant. The test for the end of the text
  // stops the loop on a source that breaks off.
  while (pc_.tok() != tkEnd && pc_.tok() != tkRParen && pc_.tok() != tkEndOfText) {
    for (;;) {
      // The labels are checked as constant expressions and their values are dropped: the layout
      // does not depend on them.
      expr_.ParseConstExpression(kErrTypeConflict);
      if (pc_.tok() != tkComma) break;
      pc_.next();
    }
    pc_.scanner.ExpectToken(tkColon);
    if (pc_.tok() != tkLParen) pc_.Fatal(kErrExpected, TokenText(tkLParen));
    pc_.scanner.SetMode(LookupMode::Declare);
    pc_.next();
    pc_.scanner.SetMode(LookupMode::Lookup);
    // An empty variant "()" is allowed, and a variant may begin directly with a nested CASE.
    if (pc_.tok() == tkName) FinishDeclared(pc_.sym());
    else if (pc_.tok() != tkRParen && pc_.tok() != tkCase) pc_.Fatal(kErrIdentifierExpected);
    // Variants overlap: they all start at `offset`, and the widest one counts. With start 4, a
    // one-byte tag and variants of 8 and 2 bytes, both begin at 5 and the result is 1 + 8 = 9.
    int32_t end = ParseFieldGroups(rs, offset, true);
    if (end - offset > largest) largest = end - offset;
    pc_.scanner.ExpectToken(tkRParen);
    if (pc_.tok() != tkSemicolon) break;
    pc_.next();
  }
  return offset - start + largest;
}

TypeRecord *DeclParser::ParseRecordType(IdentRecord *declared, IdentRecord *&typeIdent) {
  IdentRecord *owner = TypeOwner(declared);
  TypeRecord *t = NewRecordTypeDesc(pc_.symbols.Heap(), owner);
  t->TypeIdent = owner;
  RecordState rs{t, false};
  // Field names go into the record's own table, so they may repeat names used outside it. The push
  // has to come before the first name is read in Declare mode.
  pc_.symbols.PushScope(t->Members, owner);
  pc_.scanner.SetMode(LookupMode::Declare);
  pc_.next();
  pc_.scanner.SetMode(LookupMode::Lookup);
  if (pc_.tok() == tkName) FinishDeclared(pc_.sym());
  int32_t size = ParseFieldGroups(rs, 0, false);
  // Popped before END is consumed, so that the token after END is not looked up among the fields.
  pc_.symbols.PopScope();
  pc_.scanner.ExpectToken(tkEnd);
  t->Size = size;
  t->Managed = rs.managed;
  return Finish(t, owner, typeIdent);
}

}  // namespace tv
