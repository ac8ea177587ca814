// Designators, member instances, Self, property reads and the address
// operator.
#include "frontend/parse/designators.h"

#include <cstdio>
#include <string>

#include "frontend/parse/calls.h"
#include "frontend/parse/module_state.h"

namespace tv {

// ---- members ----------------------------------------------------------------

bool DescendsFrom(const IdentRecord *cls, const IdentRecord *ancestor) {
  // The class counts as its own descendant. Records match by identity or by name plus UnitNo, so
  // two records for the same class still compare equal. A null cls gives false, but ancestor must
  // not be null once the loop runs.
  for (const IdentRecord *t = cls; t; t = t->Type ? t->Type->Ancestor : nullptr) {
    if (t == ancestor || (t->Name == ancestor->Name && t->UnitNo == ancestor->UnitNo)) return true;
    if (!t->Type) break;
  }
  return false;
}

// The DEFAULT array property of a class or of its nearest ancestor that has one.
IdentRecord *FindDefaultProperty(const IdentRecord *typeIdent) {
  // The search starts at the type itself, so a DEFAULT property declared in a descendant hides one
  // in its ancestor.
  for (const IdentRecord *t = typeIdent; t && t->Type; t = t->Type->Ancestor) {
    if (!t->Type->Members) break;
    for (IdentRecord *m = t->Type->Members->FirstDecl(); m; m = m->NextDecl) {
      if (m->Kind != tkProperty) continue;
      PropertyRecord *pr = PropertyRecordOf(m);
      if (pr && pr->IsDefault) return m;
    }
  }
  return nullptr;
}

namespace {

bool IsClassLike(int k) { return k == tyRecord || k == tyObject || k == tyClass; }

// Gives null unless the method's owner is a type identifier, so callers test the result before
// walking its ancestors.
IdentRecord *SelfOwner(const IdentRecord *method) {
  IdentRecord *owner = MemberOwner(method);
  return owner && owner->Kind == tkTypDesc ? owner : nullptr;
}

}  // namespace

InternedName DesignatorParser::ReadRawName() {
  Scanner &s = env_.pc.scanner;
  // The name after the current token is scanned with lookup off, so it comes back as a plain
  // tkName and not as a symbol that happens to be in scope. The mode is restored before the token
  // is tested, so an error does not leave lookup switched off.
  LookupMode mode = s.Mode();
  s.SetMode(LookupMode::NoLookup);
  int t = s.GetToken();
  s.SetMode(mode);
  if (t != tkName) env_.Fatal(kErrIllegalQualifier);
  return s.CurrentName();
}

// Expects the type identifier as the current token and leaves the member name current. Lookup goes
// off only after the "." has been fetched, so just the name is read raw.
IdentRecord *DesignatorParser::ReadTypeMember() {
  IdentRecord *typeIdent = env_.sym();
  TypeRecord *t = typeIdent->Type;
  if (!t || (t->Kind != tyObject && t->Kind != tyClass)) env_.Fatal(kErrTypeConflict);
  env_.next();  // the "."
  Scanner &s = env_.pc.scanner;
  LookupMode mode = s.Mode();
  s.SetMode(LookupMode::NoLookup);
  s.GetToken();
  s.SetMode(mode);
  return FindMember(typeIdent, s.CurrentName());
}

bool DesignatorParser::InsideMethodOf(const IdentRecord *cls) const {
  // The whole nesting is searched, not just the innermost routine, so a local procedure inside a
  // method keeps the method's access to protected members.
  for (IdentRecord *r : env_.routine().nesting) {
    if (!IsMethodKind(r->Kind)) continue;
    IdentRecord *owner = SelfOwner(r);
    if (owner && DescendsFrom(owner, cls)) return true;
  }
  return false;
}

void DesignatorParser::CheckVisibility(IdentRecord *member) {
  auto *info = static_cast<MemberInfo *>(member->ClassInfo);
  // Members without owner information pass, and so do those whose owner has both UnitNo and
  // UnitRef equal to 0: for these the visibility bits are not looked at.
  if (!info || !info->OwnerType || (info->OwnerType->UnitNo == 0 && info->OwnerType->UnitRef == 0)) return;
  bool privateMember = info->Visibility & 0x2;
  bool protectedMember = info->Visibility & 0x4;
  // A private member fails here wherever the code stands, while a protected one passes inside
  // methods of the owner or its descendants. The failure is reported as an undefined name.
  if (privateMember || (protectedMember && !InsideMethodOf(info->OwnerType)))
    env_.Fatal(kErrUndefined, NameText(member->Name));
}

// ---- instances ----------------------------------------------------------------

ParseNode *DesignatorParser::FindWithInstance(IdentRecord *member) {
  // Cheap way out: with no instance scopes and no open WITH there is nothing to search, and the
  // caller falls back to Self.
  if (env_.pc.symbols.InstanceScopes() == 0 && env_.st.withDepth == 0) return nullptr;
  // Scopes are walked from the innermost outwards, so the nearest instance that has the member
  // wins.
  for (ScopeRecord *s = env_.pc.symbols.Top(); s; s = s->Outer) {
    if (!s->Instance) continue;
    TypeRecord *t = s->Instance->Type;
    IdentRecord *typeIdent = t ? t->TypeIdent : nullptr;
    // Both lookups compare the record found with the member itself. An equal name in another type
    // is therefore not a match, and the walk goes on outwards.
    bool found = s->Table && s->Table->Find(member->Name) == member;
    if (!found && typeIdent) found = FindMember(typeIdent, member->Name) == member;
    if (found) return NestInstance(s->Instance);
  }
  return nullptr;
}

// A method body's instance (its Self) reached from a routine nested in
// the method crosses one frame per level.
ParseNode *DesignatorParser::NestInstance(ParseNode *instance) {
  auto &nesting = env_.routine().nesting;
  // An instance that is not a plain variable node is returned as it stands, because only a
  // variable can be some routine's Self.
  if (!instance->Ident || !IsVarNodeCode(instance->Code)) return instance;
  for (int i = static_cast<int>(nesting.size()) - 1; i >= 0; --i) {
    if (nesting[i]->SelfVar != instance->Ident) continue;
    ParseNode *node = instance;
    // One wrapper per level between the method and the innermost routine. With three nested
    // routines and the method at index 0, j takes 0 and 1, giving two tkNestedVariable nodes; at
    // index 2 there are none.
    for (int j = i; j < static_cast<int>(nesting.size()) - 1; ++j)
      node = env_.Node(tkNestedVariable, node, nullptr, node->Type);
    return node;
  }
  // The variable is no enclosing routine's Self, so no frames are added for it here.
  return instance;
}

// Builds the implicit instance for a member named without a qualifier. It picks the innermost
// enclosing method whose class has or inherits the member; with no member given, or no match, the
// innermost routine is used.
ParseNode *DesignatorParser::MakeSelfReference(IdentRecord *member) {
  auto &nesting = env_.routine().nesting;
  if (nesting.empty()) env_.Fatal(kErrTypeConflict);
  IdentRecord *cls = member ? MemberOwner(member) : nullptr;
  int index = static_cast<int>(nesting.size()) - 1;
  for (int i = index; i >= 0 && cls; --i) {
    IdentRecord *owner = IsMethodKind(nesting[i]->Kind) ? SelfOwner(nesting[i]) : nullptr;
    if (owner && DescendsFrom(owner, cls)) {
      index = i;
      break;
    }
  }
  IdentRecord *method = nesting[index];
  // After a failed search the index still points at the innermost routine, which need not be a
  // method, so its kind and SelfVar are tested before use.
  if (!IsMethodKind(method->Kind) || !method->SelfVar) env_.Fatal(kErrIllegalMethodCall);
  ParseNode *node = env_.Var(method->SelfVar);
  // Same frame count as in NestInstance: one wrapper for each level between the chosen method and
  // the current routine.
  for (int i = index; i < static_cast<int>(nesting.size()) - 1; ++i)
    node = env_.Node(tkNestedVariable, node, nullptr, node->Type);
  return node;
}

ParseNode *DesignatorParser::DerefInstance(ParseNode *base) {
  // A class variable holds a reference, so reaching its fields takes a dereference; records and
  // objects are used in place. The new node keeps the class type, so a second call would
  // dereference again. Callers that may hold a dereferenced base check for tkCaret first.
  if (KindOf(base) != tyClass) return base;
  return env_.Node(tkCaret, base, nullptr, base->Type);
}

namespace {

// A result that lives in the caller's buffer: Result holds the buffer's
// address (an AnsiString result too, though its value is 4 bytes; a real
// comes back in ST(0)).
bool IsBufferResult(const TypeRecord *t) { return HasBigResult(t); }

}  // namespace

// ---- variables ------------------------------------------------------------------

ParseNode *DesignatorParser::NestVariable(ParseNode *node, IdentRecord *var) {
  IdentRecord *current = env_.routine().Current();
  // A typed constant of a routine lives in the data, not in its frame.
  if (!current || var->Level <= 2 || ImageOf(var)) return node;
  // Number of frames between the current routine and the variable's own. With the current routine
  // at Level 3, a variable at Level 4 is its own local and gives 0; one at Level 3 belongs to the
  // enclosing routine and gives 1.
  int cross = current->Level + 1 - var->Level;
  for (int i = 0; i < cross; ++i) node = env_.Node(tkNestedVariable, node, nullptr, var->Type);
  // An enclosing function's buffer result needs its dereference here, since ParameterAccess adds
  // one only for the current routine's Result. The test on cross keeps the two from both applying.
  if (cross > 0 && var->Owner && var->Owner->ResultVar == var && IsBufferResult(var->Type))
    node = env_.Node(tkCaret, node, nullptr, var->Type);
  return node;
}

// Adds a dereference where the parameter's slot holds an address instead of the value, so that
// later selectors work on the value itself.
ParseNode *DesignatorParser::ParameterAccess(ParseNode *node, IdentRecord *var, bool target) {
  TypeRecord *t = var->Type;
  bool untyped = t && t->Kind == tyInternal;
  bool open = t && t->Kind == tyArray && t->Open;
  switch (var->ProcFlags) {
    case pmVar:
      // An untyped VAR parameter has no type to dereference to. It stays a bare slot until a type
      // cast in ParseVariableReference supplies one.
      if (!untyped) node = env_.Node(tkCaret, node, nullptr, t);
      break;
    case pmValue:
      if (open) node = env_.Node(tkCaret, node, nullptr, t);
      break;
    case pmConst:
      // Writing to a CONST parameter is refused here, before selectors are parsed, so assigning to
      // a part of it is refused as well.
      if (target) env_.Fatal(kErrConstParam, NameText(var->Name));
      // Open arrays, big types and the two string kinds are reached through an address; other
      // CONST parameters sit in the slot by value and need no dereference.
      if (open || (t && (IsBigType(t) || t->Kind == tyShortString || t->Kind == tyCString)))
        node = env_.Node(tkCaret, node, nullptr, t);
      break;
    default: {
      IdentRecord *current = env_.routine().Current();
      // Real results come back in ST(0): their Result is a frame slot.
      if (current && current->ResultVar == var && IsBufferResult(t)) node = env_.Node(tkCaret, node, nullptr, t);
      break;
    }
  }
  return node;
}

void DesignatorParser::MarkUse(IdentRecord *var, bool target) {
  // The flag is set at the first mention, be it a read or a write. A variable is thus warned about
  // at most once, and only if that first mention is not an assignment target.
  if (var->ProcFlags != pmPlain || var->Value == 0 || (var->Flags & kIdentDefined)) return;
  var->Flags |= kIdentDefined;
  if (env_.pc.ctx.fileSettings.Warn(1) && !env_.st.w1Suppressed && !target)
    env_.pc.diag().Warning("Possible use of variable before definition", NameText(var->Name));
}

namespace {

// The CONST parameter a WITH expression stands for, if any: selectors of
// a record or object in the parameter itself (a dereferenced pointer or a
// class instance is another variable).
IdentRecord *ConstParameterRoot(const ParseNode *e) {
  // Peels selectors from the outside in until a variable is left. For r.a[1] with r a CONST record
  // passed by address, the walk goes through the index, the period and the slot's dereference, and
  // ends at r.
  while (e) {
    if (e->Code == tkPeriod || e->Code == tkLBracket || e->Code == tkTypeCast) {
      // What is selected from a class instance lies in the object, not in the parameter that
      // refers to it, so the CONST rule ends here.
      if (e->Left && KindOf(e->Left) == tyClass) return nullptr;
      e = e->Left;
    } else if (e->Code == tkCaret) {
      // A CONST parameter passed by address reads through its slot: that
      // dereference keeps the parameter's own type.
      const ParseNode *v = e->Left;
      // Equal types tell the two dereferences apart: one through the parameter's slot keeps the
      // type, while a "^" on a pointer yields the pointer's target type.
      bool slot = v && v->Ident && IsVarNodeCode(v->Code) && v->Type == e->Type && v->Ident->ProcFlags == pmConst;
      if (!slot) return nullptr;
      e = v;
    } else if (e->Ident && (IsVarNodeCode(e->Code) || e->Code == tkNestedVariable)) {
      return e->Ident->ProcFlags == pmConst ? e->Ident : nullptr;
    } else if (e->Code == tkNestedVariable) {
      // A frame-crossing wrapper carries no identifier of its own, so the variable is looked for
      // underneath it.
      e = e->Left;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

// Whether the instance is the Self of a class method, which holds the
// class, not an instance: such a Self has no fields to reach.
bool IsClassMethodSelf(const ParseNode *instance) {
  while (instance && instance->Code == tkNestedVariable) instance = instance->Left;
  const IdentRecord *self = instance ? instance->Ident : nullptr;
  const IdentRecord *routine = self ? self->Owner : nullptr;
  // Other variables of a class method have the same owner, so the identity test against SelfVar is
  // needed as well as the kind test.
  return routine && routine->SelfVar == self &&
         (routine->Kind == tkClassProcedure || routine->Kind == tkClassFunction);
}

}  // namespace

ParseNode *DesignatorParser::VariableNode(IdentRecord *var, bool target) {
  IdentRecord *storage = var;  // the end of an ABSOLUTE chain
  while (IsAbsoluteVar(storage) && storage->ResultVar && storage->ResultVar != storage) storage = storage->ResultVar;
  // An offset of 0 normally needs no base expression, but a field as storage does: its address
  // depends on the instance, which the recursive call works out.
  if (storage != var && (var->Value2 != 0 || storage->ProcFlags == pmField)) {
    // A variable ABSOLUTE over a part of another (h.Size) or over a field
    // of the method's object is that storage at the path's offset, seen
    // with the variable's own type.
    ParseNode *base = VariableNode(storage, target);
    // The right operand of tkLBracket is a byte offset, as in IndexOffset. A Value2 of 4 therefore
    // means four bytes into the storage, whatever the type's size.
    return env_.Node(tkLBracket, base, env_.Const(static_cast<int32_t>(var->Value2), env_.std().longInt), var->Type);
  }
  ParseNode *node = env_.Var(var);
  // Frames are counted from the storage, since an ABSOLUTE variable lives where the end of its
  // chain lives.
  node = NestVariable(node, storage);
  node = ParameterAccess(node, var, target);
  MarkUse(var, target);
  if (var->ProcFlags == pmField) {
    // WITH and other instance scopes come before the implicit Self, so an open WITH hides a field
    // of the method's own object.
    if (ParseNode *instance = FindWithInstance(var)) {
      if (IsClassMethodSelf(instance)) env_.Fatal(kErrInvalidVarRef, NameText(var->Name));
      // Writing a field through a record or object held in a CONST parameter would change the
      // parameter, so it is an error. A class instance is exempt, because the parameter is only
      // the reference.
      if (target && KindOf(instance) != tyClass) {
        if (IdentRecord *param = ConstParameterRoot(instance)) env_.Fatal(kErrConstParam, NameText(param->Name));
      }
      node = env_.Node(tkPeriod, DerefInstance(instance), env_.Var(var), var->Type);
    } else if (!env_.routine().nesting.empty() && IsMethodKind(env_.routine().Current()->Kind)) {
      // A class method has no instance behind it, so a field named without a qualifier cannot be
      // resolved through Self.
      int k = env_.routine().Current()->Kind;
      if (k == tkClassProcedure || k == tkClassFunction) env_.Fatal(kErrInvalidVarRef, NameText(var->Name));
      node = env_.Node(tkPeriod, DerefInstance(MakeSelfReference(var)), env_.Var(var), var->Type);
    }
  }
  return node;
}

// designator = variable { selector }
ParseNode *DesignatorParser::ParseDesignator() {
  // The assignment-target flag belongs to this designator only, not to
  // the variables of its index expressions.
  bool target = env_.st.assignTarget;
  env_.st.assignTarget = false;
  // A caller may leave a finished node as the base; parsing then starts at its selectors without
  // reading a variable. It is cleared before Selectors runs, so designators inside index
  // expressions do not pick it up.
  ParseNode *base = env_.st.pendingBase;
  env_.st.pendingBase = nullptr;
  if (base) return Selectors(base, target);
  if (env_.tok() != tkVariable) env_.Fatal(kErrInvalidVarRef);
  IdentRecord *var = env_.sym();
  if (var->ClassInfo) CheckVisibility(var);
  ParseNode *node = VariableNode(var, target);
  // The symbol belongs to the current token, so it is taken, checked and turned into a node before
  // the scanner moves on.
  env_.next();
  return Selectors(node, target);
}

ParseNode *DesignatorParser::Selectors(ParseNode *node, bool target) {
  for (;;) {
    // A procedural value stops the loop on every round, leaving it to the caller whether to call
    // it or to take it as a value.
    if (IsProcKind(KindOf(node))) return node;
    switch (env_.tok()) {
      case tkPeriod: node = SelectMember(node); break;
      case tkLBracket:
        // The "[" is left as the current token here, whereas SelectIndex consumes it.
        if (KindOf(node) == tyClass) return DefaultPropertyAccess(node);
        node = SelectIndex(node, target);
        break;
      case tkCaret: node = SelectDeref(node); break;
      case tkAs: node = SelectAs(node); break;
      default: return node;
    }
    // Property and method designators are not values yet. The caller must first read, write or
    // call them, and then may resume with further selectors.
    if (node->Code == tkProperty || IsMethodDesignator(node)) return node;
  }
}

// "." member: a field, a method designator or a property designator.
ParseNode *DesignatorParser::SelectMember(ParseNode *base) {
  TypeRecord *t = base->Type;
  IdentRecord *typeIdent = nullptr;
  // A class reference reaches members through the class it refers to, the other kinds through
  // their own type identifier.
  if (t && IsClassLike(t->Kind)) typeIdent = t->TypeIdent;
  else if (t && t->Kind == tyClassRef) typeIdent = t->ClassIdent;
  if (!typeIdent) env_.Fatal(kErrIllegalQualifier);
  InternedName name = ReadRawName();
  // A record is searched in its own member table only; objects and classes go through FindMember.
  IdentRecord *member = t->Kind == tyRecord ? (t->Members ? t->Members->Find(name) : nullptr)
                                            : FindMember(typeIdent, name);
  if (!member) env_.Fatal(kErrIllegalQualifier);
  if (member->ClassInfo) CheckVisibility(member);
  if (member->Kind == tkVariable) {
    if (member->ProcFlags != pmField) env_.Fatal(kErrIllegalQualifier);
    if (IsClassMethodSelf(base)) env_.Fatal(kErrInvalidVarRef, NameText(member->Name));
    env_.next();
    // Only field access dereferences the base. Methods keep it as it is, since a call or a method
    // pointer needs the instance itself.
    return env_.Node(tkPeriod, DerefInstance(base), env_.Var(member), member->Type);
  }
  if (IsMethodKind(member->Kind)) {
    env_.next();
    return env_.Node(member->Kind, base, env_.Var(member), member->Type);
  }
  if (member->Kind == tkProperty) {
    // Must come before PropertyDesignator, which looks at the token after the name to tell a write
    // from a read.
    env_.next();
    return PropertyDesignator(base, member);
  }
  env_.Fatal(kErrIllegalQualifier);
}

ParseNode *DesignatorParser::PropertyDesignator(ParseNode *base, IdentRecord *property) {
  PropertyInfo *info = PropertyOf(property);
  bool writing = env_.tok() == tkAssign;
  IdentRecord *accessor = nullptr;
  // With an index list the current token is "[", so a coming ":=" is not visible yet. A write-only
  // array property is therefore let through with its writer, and ParsePropertyRead reports the
  // error if it turns out to be read.
  if (info) accessor = writing ? info->writer : (info->reader ? info->reader : (info->paramCount ? info->writer : nullptr));
  if (!accessor) env_.Fatal(writing ? kErrReadOnly : kErrWriteOnly, NameText(property->Name));
  // A field accessor is reached through the object, so the base is dereferenced here; an accessor
  // method gets the instance unchanged.
  if (accessor->Kind == tkVariable) base = DerefInstance(base);
  return env_.Node(tkProperty, base, env_.Var(property), property->Type);
}

// c[i] on a class instance: the access of its default array property, whose
// index list the property reader or writer parses from the '['.
ParseNode *DesignatorParser::DefaultPropertyAccess(ParseNode *base) {
  IdentRecord *property = base->Type ? FindDefaultProperty(base->Type->TypeIdent) : nullptr;
  if (!property) env_.Fatal(kErrIllegalQualifier);
  return PropertyDesignator(base, property);
}

// Turns an index into a byte offset from the start of the array.
ParseNode *DesignatorParser::IndexOffset(ParseNode *index, TypeRecord *indexType, int32_t elemSize) {
  int32_t low = indexType ? indexType->Low : 0;
  // A constant index is folded at once: index 3 with low bound 1 and 4-byte elements gives (3 - 1)
  // * 4 = 8.
  if (index->Code == tkConstant) return env_.Const((static_cast<int32_t>(index->Value) - low) * elemSize, env_.std().longInt);
  if (IsBooleanKind(KindOf(index))) index = env_.Node(tkTypeCast, index, nullptr, index->Type);
  // Taken before the widening below, so that the conversion and the multiplication agree on
  // signedness.
  bool isSigned = IsSignedKind(KindOf(index));
  if (index->Type && index->Type->Size != 4)
    index = env_.Node(isSigned ? tkIntConvert4 : tkUnsignedConvert4, index, nullptr,
                      isSigned ? env_.std().longInt : env_.std().longWord);
  ParseNode *offset = index;
  if (elemSize != 1)
    offset = env_.Node(isSigned ? tkIntTimes : tkUnsignedTimes, index, env_.Const(elemSize, env_.std().longInt),
                       index->Type);
  // The low bound is subtracted after scaling, as one constant. With low bound 1 and 4-byte
  // elements the tree is i * 4 - 4, which gives 8 for i = 3, the same as the folded form.
  if (low != 0) offset = env_.Node(tkMinus, offset, env_.Const(low * elemSize, env_.std().longInt), offset->Type);
  return offset;
}

// "[" index {"," index} "]"; a[i, j] is a[i][j].
ParseNode *DesignatorParser::SelectIndex(ParseNode *base, bool target) {
  env_.next();
  for (;;) {
    TypeRecord *t = base->Type;
    int k = t ? t->Kind : tyNone;
    if (k == tyAnsiString) {
      // Only an assignment target gets this extra node; a read dereferences the string directly.
      if (target) base = env_.Node(tkAnsiStringCopyClear, base, nullptr, t);
      base = env_.Node(tkCaret, base, nullptr, env_.std().ansiString);
    } else if (k == tyPointer && t->Target && t->Target->Type && t->Target->Type->Kind == tyCString) {
      base = env_.Node(tkCaret, base, nullptr, t->Target->Type);
      t = base->Type;
    } else if (k != tyArray && k != tyShortString && k != tyCString) {
      env_.Fatal(kErrIllegalQualifier);
    }
    t = base->Type;
    ParseNode *index = env_.expr.ParseExpression();
    if (t->IndexType && index->Type) CompareTypes(t->IndexType, index->Type, env_.pc.diag());
    // String types without an element type are indexed as characters.
    TypeRecord *elem = t->ElemType ? t->ElemType : env_.std().chr;
    // Keeps the scale at 1 or more, so an element type without a size does not turn every offset
    // into 0.
    int32_t size = elem->Size > 0 ? elem->Size : 1;
    // The element type becomes the base type for the next index. In an array of three rows of ten
    // 4-byte elements, all zero-based, a[1, 2] yields offset 40 for the row and then 8 within it.
    base = env_.Node(tkLBracket, base, IndexOffset(index, t->IndexType, size), elem);
    if (env_.tok() == tkComma) {
      env_.next();
      continue;
    }
    env_.Expect(tkRBracket);
    // Another "[" is taken here only when the element can itself be indexed as an array or string.
    // For a class element the loop ends, and Selectors turns the "[" into a default property
    // access.
    if (env_.tok() == tkLBracket && (KindOf(base) == tyArray || IsStringLike(base->Type))) {
      env_.next();
      continue;
    }
    return base;
  }
}

ParseNode *DesignatorParser::SelectDeref(ParseNode *base) {
  TypeRecord *t = base->Type;
  if (!t || t->Kind != tyPointer) env_.Fatal(kErrPointerExpected);
  // A pointer without a target type dereferences to the generic pointer type; one whose target is
  // named but has no type is an error.
  TypeRecord *target = env_.std().pointer;
  if (t->Target) {
    if (!t->Target->Type) env_.Fatal(kErrInternal256, "Untyped pointer referenced");
    target = t->Target->Type;
  }
  env_.next();
  return env_.Node(tkCaret, base, nullptr, target);
}

ParseNode *DesignatorParser::SelectAs(ParseNode *base) {
  if (KindOf(base) != tyClass) env_.Fatal(kErrTypeConflict);
  env_.next();
  ParseNode *target;
  TypeRecord *result;
  // The right side is either a class name, which fixes the result type, or an expression of class
  // reference type, whose ClassIdent supplies it.
  if (env_.tok() == tkTypDesc) {
    IdentRecord *cls = env_.sym();
    if (!cls->Type || cls->Type->Kind != tyClass) env_.Fatal(kErrTypeConflict);
    const IdentRecord *named = DeclaringClass(cls);
    // The classes must lie on one ancestor line, in either direction: a cast to an ancestor or to
    // a descendant is accepted, one between unrelated classes is rejected.
    if (!DescendsFrom(named, base->Type->TypeIdent) && !DescendsFrom(base->Type->TypeIdent, named))
      env_.Fatal(kErrTypeConflict);
    target = env_.Node(tkConst, env_.Var(cls), nullptr);
    result = cls->Type;
    env_.next();
  } else {
    target = env_.expr.ParseExpression();
    if (KindOf(target) != tyClassRef || !target->Type->ClassIdent) env_.Fatal(kErrTypeConflict);
    result = target->Type->ClassIdent->Type;
  }
  // The left operand packs the instance together with its declared type; the target class goes on
  // the right.
  ParseNode *pair = env_.Node(tkConst, base, env_.TypeOperand(base->Type));
  return env_.Node(tkAs, pair, target, result);
}

// ---- properties -------------------------------------------------------------------

void DesignatorParser::GetPropertyInstance(ParseNode *designator, IdentRecord *&property, ParseNode *&instance) {
  // Without a designator the property is the current token: it is consumed here, and the instance
  // comes from an open instance scope or stays null. With a designator nothing is scanned, since
  // both parts are already in the node.
  if (!designator) {
    property = env_.sym();
    instance = FindWithInstance(property);
    env_.next();
    return;
  }
  instance = designator->Left;
  property = designator->Right->Ident;
}

ParseNode *DesignatorParser::ReadPropertyArgs(PropertyInfo *info) {
  ParseNode *list = nullptr;
  env_.Expect(tkLBracket);
  int n = 0;
  // The declared parameters set the count. With two of them, one argument fails at the expected
  // comma and three fail at the expected "]".
  for (IdentRecord *param = info->firstParam; param && n < info->paramCount; param = param->NextDecl, ++n) {
    if (n > 0) env_.Expect(tkComma);
    ParseNode *arg = env_.expr.ParseExpression();
    list = env_.calls->IndexArgument(param, arg, list);
  }
  env_.Expect(tkRBracket);
  return list;
}

ParseNode *DesignatorParser::ParsePropertyRead(ParseNode *designator, bool prepared, bool asStatic) {
  IdentRecord *property;
  ParseNode *instance;
  GetPropertyInstance(designator, property, instance);
  PropertyInfo *info = PropertyOf(property);
  if (!info || !info->reader) env_.Fatal(kErrWriteOnly, NameText(property->Name));
  // Prepared arguments sit in the shared call state, so they must be picked up before CallAccessor
  // resets it.
  ParseNode *args = prepared ? env_.st.call.arguments : nullptr;
  if (info->paramCount && !prepared) args = ReadPropertyArgs(info);
  IdentRecord *reader = info->reader;
  if (reader->Kind == tkVariable) {
    // A field reader needs an explicit object, so a missing instance becomes Self. For a reader
    // method a null instance is passed on to the call.
    if (!instance) instance = MakeSelfReference(property);
    // PropertyDesignator has already dereferenced the base when its accessor is a field; the test
    // avoids doing it twice.
    if (instance->Code != tkCaret) instance = DerefInstance(instance);
    return env_.Node(tkPeriod, instance, env_.Var(reader), property->Type);
  }
  if (!IsFunctionKind(reader->Kind)) env_.Fatal(kErrWriteOnly, NameText(property->Name));
  // The value -32768 marks a property without an index. Any other value becomes a constant
  // argument linked in front of the list, so it needs no place in the source's own index list.
  if (info->index != -32768)
    args = env_.Node(tkConst4, env_.Const(info->index, env_.std().longInt), args);
  return CallAccessor(reader, instance, args, asStatic);
}

ParseNode *DesignatorParser::CallAccessor(IdentRecord *accessor, ParseNode *instance, ParseNode *args,
                                          bool asStatic) {
  CallSetup &call = env_.st.call;
  // The call state is shared through env_, so it is cleared to keep fields of an earlier call out
  // of this one. The arguments are safe from the reset because they arrive as a parameter.
  call = CallSetup{};
  call.callee = accessor;
  call.instance = instance;
  call.prepared = true;
  call.arguments = args;
  ParseNode *result = env_.calls->ParseCall();
  if (asStatic) result = env_.Node(tkInherited, result, nullptr, result->Type);
  return result;
}

// ---- values ---------------------------------------------------------------------------

ParseNode *DesignatorParser::RoutineAddress(IdentRecord *routine, ParseNode *instance) {
  // The expected type decides the form: a method pointer needs an instance paired with the
  // routine, anything else takes the routine's address alone.
  TypeRecord *expected = env_.pc.expectedProcType;
  bool methodPointer = expected && (expected->Kind == tyMethodProc || expected->Kind == tyMethodFunc);
  int32_t kind = tyProcType;
  ParseNode *node;
  if (methodPointer) {
    int k = routine->Kind;
    if (k != tkObjectFunction && k != tkClassFunction && k != tkObjectProcedure && k != tkClassProcedure)
      env_.Fatal(kErrTypeConflict);
    // A method named without a qualifier is bound to the Self of the enclosing method whose class
    // has it.
    if (!instance) instance = MakeSelfReference(routine);
    node = env_.Node(tkObjectAddrOp, instance, env_.Var(routine));
    kind = (k == tkObjectFunction || k == tkClassFunction) ? tyMethodFunc : tyMethodProc;
  } else {
    node = env_.Node(tkAddrOp, env_.Var(routine), nullptr);
    if (routine->Kind == tkFunctionId) kind = tyFuncType;
    else if (routine->Kind == tkObjectFunction || routine->Kind == tkClassFunction) kind = tyMethodFunc;
    else if (routine->Kind != tkProcedureId) kind = tyMethodProc;
  }
  // The size depends on the order of the kind constants: those from tyMethodProc upwards take 8
  // bytes, the others 4.
  TypeRecord *t = NewTypeDesc(env_.pc.symbols.Heap(), kind >= tyMethodProc ? 8 : 4, kind, nullptr);
  // A fresh type is built for each address, so the routine recorded in it affects no other
  // expression.
  t->Routine = routine;
  t->TypeIdent = env_.std().pointer->TypeIdent;
  node->Type = t;
  return node;
}

ParseNode *DesignatorParser::CallMethodDesignator(ParseNode *designator) {
  IdentRecord *method = designator->Right->Ident;
  if (env_.pc.expectedProcType) {
    TypeRecord *expected = env_.pc.expectedProcType;
    // A method pointer stores an instance, so a class reference on the left of the "." cannot
    // supply one.
    if ((expected->Kind == tyMethodProc || expected->Kind == tyMethodFunc) && KindOf(designator->Left) != tyClass &&
        KindOf(designator->Left) != tyObject)
      env_.Fatal(kErrTypeConflict);
    ParseNode *address = RoutineAddress(method, designator->Left);
    // Cleared only after RoutineAddress has read it. Left set, it would make later method names in
    // the same expression yield addresses instead of calls.
    env_.pc.expectedProcType = nullptr;
    return address;
  }
  CallSetup &call = env_.st.call;
  call = CallSetup{};
  call.callee = method;
  call.instance = designator->Left;
  return env_.calls->ParseCall();
}

ParseNode *DesignatorParser::ContinueValue(ParseNode *node) {
  // Each round settles one step, such as a call, a property read or a run of selectors. The bound
  // keeps a node that never settles from looping for ever.
  for (int guard = 0; guard < 10000; ++guard) {
    if (IsMethodDesignator(node)) {
      node = CallMethodDesignator(node);
    } else if (node->Code == tkProperty) {
      node = ParsePropertyRead(node, false, false);
    } else if (IsSelector(env_.tok()) && node->Type && !IsProcKind(node->Type->Kind)) {
      node = Selectors(node);
      // Skips the exit test below: in p^.f the selectors may end at a function-valued field, which
      // the next round has to call.
      continue;
    } else if ((KindOf(node) == tyFuncType || KindOf(node) == tyMethodFunc) && !env_.st.doNotCall &&
               !(env_.pc.expectedProcType && env_.tok() != tkLParen)) {
      CallSetup &call = env_.st.call;
      call = CallSetup{};
      call.procVar = node;
      node = env_.calls->ParseCall();
    } else {
      return node;
    }
    if (!IsSelector(env_.tok()) && !IsMethodDesignator(node) && node->Code != tkProperty) return node;
    // A call without a result type has nothing for a selector to work on.
    if (!node->Type && IsSelector(env_.tok())) env_.Fatal(kErrTypeConflict);
  }
  return node;
}

ParseNode *DesignatorParser::ParseValue() {
  if (env_.tok() == tkProperty) {
    IdentRecord *property = env_.sym();
    // An unqualified property does not pass through SelectMember or ParseDesignator, so its
    // visibility is checked here.
    CheckVisibility(property);
    return ContinueValue(ParsePropertyRead(nullptr, false, false));
  }
  return ContinueValue(ParseDesignator());
}

ParseNode *DesignatorParser::CastOfExpression(IdentRecord *typeIdent, ParseNode *first) {
  // When the caller has already parsed a designator, as in T(p + 4)^, the expression is continued
  // from that node instead of being read again.
  ParseNode *operand = first ? env_.expr.ParseExpressionAfter(ContinueValue(first)) : env_.expr.ParseExpression();
  env_.Expect(tkRParen);
  TypeRecord *type = typeIdent ? typeIdent->Type : nullptr;
  // A pointer, class or class reference: its selectors reach through it.
  bool reference = type && (type->Kind == tyPointer || type->Kind == tyClass || type->Kind == tyClassRef);
  if (!reference) env_.Fatal(env_.tok() == tkCaret ? kErrPointerExpected : kErrInvalidVarRef);
  // The cast value itself is no variable; only a selector that reaches through the reference makes
  // it one.
  if (!IsSelector(env_.tok())) env_.Fatal(kErrInvalidVarRef);
  return env_.expr.CastOperand(typeIdent, operand);
}

// variable-reference = [T "("] ( variable | "(" [T2 "("] variable [")"] ")" ) [")"] {selector}
//                    | T "(" expression ")" selector {selector}     (T a pointer type)
ParseNode *DesignatorParser::ParseVariableReference(bool allowProperty, bool allowMethod) {
  IdentRecord *outer = nullptr, *castIdent = nullptr;
  if (env_.tok() == tkTypDesc || env_.tok() == tkString || env_.tok() == tkCString) {
    outer = env_.sym();
    // Stays null for the string keywords, so CastOfExpression rejects them as cast types for a
    // general expression.
    if (env_.tok() == tkTypDesc) castIdent = outer;
    env_.next();
    env_.Expect(tkLParen);
    int t = env_.tok();
    // No variable can start with this token, so the operand must be an expression.
    if (t != tkLParen && t != tkVariable && t != tkProperty) return Selectors(CastOfExpression(castIdent, nullptr));
  }
  ParseNode *node;
  if (env_.tok() == tkLParen) {
    env_.next();
    IdentRecord *inner = nullptr;
    if (env_.tok() == tkTypDesc || env_.tok() == tkString || env_.tok() == tkCString) {
      inner = env_.sym();
      env_.next();
      env_.Expect(tkLParen);
    }
    if (env_.tok() != tkVariable) env_.Fatal(kErrInvalidVarRef);
    node = ParseDesignator();
    if (IsMethodDesignator(node) || node->Code == tkProperty) env_.Fatal(kErrInvalidVarRef);
    if (inner) {
      // ParameterAccess left an untyped parameter as its bare slot; the cast now gives the type to
      // dereference to.
      if (KindOf(node) == tyInternal) node = env_.Node(tkCaret, node, nullptr, inner->Type);
      node = env_.Node(tkTypeCast, node, env_.Var(inner), inner->Type);
      node->Aux = inner;
      env_.Expect(tkRParen);
    }
    env_.Expect(tkRParen);
    node = Selectors(node);
  } else if (env_.tok() == tkVariable) {
    node = ParseDesignator();
    while (node->Code == tkProperty && IsSelector(env_.tok())) node = Selectors(ParsePropertyRead(node, false, false));
    // Something other than ")" follows the variable, so it was only the start of a longer
    // expression.
    if (outer && env_.tok() != tkRParen) return Selectors(CastOfExpression(castIdent, node));
  } else if (env_.tok() == tkProperty) {
    node = ParsePropertyRead(nullptr, false, false);
    // A property's value can serve as a variable reference only when the caller allows it or a
    // selector leads on from it.
    if (!allowProperty && !IsSelector(env_.tok())) env_.Fatal(kErrInvalidVarRef);
    node = Selectors(node);
  } else {
    env_.Fatal(kErrInvalidVarRef);
  }
  while (node->Code == tkProperty && IsSelector(env_.tok())) node = Selectors(ParsePropertyRead(node, false, false));
  // Checked after the loop above has read properties that have further selectors, so what is left
  // here is the final form of the reference.
  if ((IsMethodDesignator(node) && !allowMethod) || (node->Code == tkProperty && !allowProperty))
    env_.Fatal(kErrInvalidVarRef);
  if (outer) {
    // Same late dereference of an untyped parameter as for the inner cast, now with the outer
    // type.
    if (KindOf(node) == tyInternal) node = env_.Node(tkCaret, node, nullptr, outer->Type);
    node = env_.Node(tkTypeCast, node, env_.Var(outer), outer->Type);
    node->Aux = outer;
    env_.Expect(tkRParen);
    node = Selectors(node);
  }
  return node;
}

// address = "@" ( variable | routine | property ) {selector}
ParseNode *DesignatorParser::ParseAddressOf() {
  TypeRecord *expected = env_.pc.expectedProcType;
  // Cleared while the operand is parsed, so that method names and function values inside it are
  // not taken as the procedural value the context expects. It is put back only around
  // RoutineAddress.
  env_.pc.expectedProcType = nullptr;
  env_.next();
  int t = env_.tok();
  // A name marked as forward is treated by the kind saved in its symbol, when there is one.
  if (t == tkNameForward && env_.sym()->SavedKind != kNoSavedKind) t = env_.sym()->SavedKind;
  ParseNode *operand = nullptr;
  if (t == tkVariable) {
    operand = ParseDesignator();
    while (operand->Code == tkProperty) {
      IdentRecord *property = nullptr;
      ParseNode *instance = nullptr;
      // Reading the parts of an existing designator consumes no tokens, so the same node can still
      // go to ParsePropertyRead below.
      GetPropertyInstance(operand, property, instance);
      PropertyInfo *info = PropertyOf(property);
      operand = ParsePropertyRead(operand, false, false);
      // A property read through its getter has no storage to point at
      // unless a selector goes on into the result.
      if (info && info->reader && info->reader->Kind != tkVariable && !IsSelector(env_.tok()))
        env_.Fatal(kErrInvalidVarRef);
      operand = Selectors(operand);
    }
    if (IsMethodDesignator(operand)) env_.Fatal(kErrInvalidVarRef);
    // With no procedural type expected, "@" on a procedural variable gives the routine address it
    // holds, retyped as a pointer, and not the address of the variable.
    if (IsProcKind(KindOf(operand)) && !expected) {
      operand->Type = env_.std().pointer;
      return operand;
    }
  } else if (IsRoutineKind(t) || t == tkProcedureId || t == tkFunctionId) {
    IdentRecord *routine = env_.sym();
    env_.next();
    env_.pc.expectedProcType = expected;
    ParseNode *address = RoutineAddress(routine, nullptr);
    env_.pc.expectedProcType = nullptr;
    // Only a method pointer context keeps the procedural type built by RoutineAddress; otherwise
    // "@" yields an untyped pointer.
    if (!expected || (expected->Kind != tyMethodProc && expected->Kind != tyMethodFunc)) address->Type = env_.std().pointer;
    return address;
  } else if (t == tkProperty) {
    operand = ParsePropertyRead(nullptr, false, false);
    // The property's value alone has no address; a selector must lead on into storage.
    if (!IsSelector(env_.tok())) env_.Fatal(kErrInvalidVarRef);
    operand = Selectors(operand);
  } else if ((t == tkTypDesc || t == tkString || t == tkCString) && env_.PeekChar() == '(') {
    operand = ParseVariableReference(false);
  } else {
    env_.Fatal(kErrInvalidVarRef);
  }
  return env_.Node(tkAddrOp, operand, nullptr, env_.std().pointer);
}

}  // namespace tv
