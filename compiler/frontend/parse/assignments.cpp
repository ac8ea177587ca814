// Assignment, call and property statements.
#include "frontend/parse/assignments.h"

#include <string>

#include "frontend/parse/calls.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/exceptions_stmt.h"

namespace tv {

namespace {

// Turns assignment, call and property statements into tree nodes and appends them to the statement
// list with env_.Append. A left side becomes a designator; FinishDesignator then loops over it as
// long as selectors follow a call, and ends by appending a call or the store made by
// ParseRightSide and BuildAssignment. The parsers pass work through env_.st: pendingBase holds the
// node from which the next ParseDesignator goes on, and call holds the setup that the next
// ParseCall takes and clears, so both are set just before that call. Currency values are held
// multiplied by the scale below, and ConvertForTarget brings both sides to the same scale.
constexpr long double kCurrencyScale = 10000.0L;

// A null type gives false. A character array counts as a string here, which lets CheckAssignTypes
// accept a single Char for it.
bool IsStringTarget(const TypeRecord *t) {
  return t && (t->Kind == tyShortString || t->Kind == tyCString || t->Kind == tyAnsiString || IsCharArray(t));
}

// Each link is tested before it is followed, so an untyped pointer gives false.
bool PointsToCString(const TypeRecord *t) {
  return t && t->Kind == tyPointer && t->Target && t->Target->Type && t->Target->Type->Kind == tyCString;
}

// Tokens that make ParseLeftSide take the statement as T.Member or T(x) instead of a variable.
bool IsTypeToken(int t) { return t == tkTypDesc || t == tkString || t == tkCString || t == tkFile; }

}  // namespace

// ---- conversions shared by every assignment ---------------------------------------

ParseNode *AssignmentParser::ScaleCurrency(TypeRecord *t, ParseNode *value) {
  // Brings `value` to the scale of `t`. Literals are folded, other values get a multiply node, and
  // a Currency value for a Currency target passes unchanged, so it is not scaled twice.
  int tk = t->Kind, vk = KindOf(value);
  TypeRecord *currency = env_.std().currency;
  if (tk == tyCurrency && vk == tyCurrency) return value;
  if (tk == tyCurrency && (IsFloatKind(vk) || vk == tyComp)) {
    // The literal is changed in place: 1.5 becomes 15000 with type Currency. The caller must not
    // go on using the node as the unscaled number.
    if (value->Code == tkFloatNumber) {
      value->Real *= kCurrencyScale;
      value->Type = currency;
      return value;
    }
    return env_.Node(tkFloatTimes, value, env_.trees().NewFloatConstNode(kCurrencyScale), currency);
  }
  if (tk == tyCurrency && IsIntegerKind(vk)) {
    if (value->Code == tkConstant) {
      // The 32 bits are read by the signedness of the type: all bits set means -1 for a signed
      // constant and 4294967295 for an unsigned one.
      long double v = IsSignedKind(vk) ? static_cast<long double>(static_cast<int32_t>(value->Value))
                                       : static_cast<long double>(static_cast<uint32_t>(value->Value));
      // The product is formed in long double so that it cannot wrap before the range test. 5 gives
      // 50000 and stays an integer constant; 300000 gives 3000000000, which is above 2147483647
      // and becomes a float constant.
      long double scaled = v * kCurrencyScale;
      // A product beyond 32 bits keeps its value as a float constant.
      if (scaled >= -2147483648.0L && scaled <= 2147483647.0L) return env_.Const(static_cast<int32_t>(scaled), value->Type);
      ParseNode *f = env_.trees().NewFloatConstNode(scaled);
      f->Type = currency;
      return f;
    }
    // The largest 2-byte value, 65535, times 10000 is 655350000, still within 32 bits, so an
    // integer multiply does for sizes below 4.
    if (value->Type->Size < 4) return env_.Node(tkIntTimes, value, env_.Const(10000, value->Type), value->Type);
    // 4-byte values would overflow a 32-bit product: scale as a float.
    ParseNode *loaded = env_.Node(tkLoadFloatValue, value, nullptr, env_.std().extended);
    return env_.Node(tkFloatTimes, loaded, env_.trees().NewFloatConstNode(kCurrencyScale), currency);
  }
  // The way back from Currency: a literal 15000 is divided to 1.5 and typed Extended, while other
  // values are multiplied by 0.0001 when the program runs.
  if (tk != tyCurrency && vk == tyCurrency) {
    if (value->Code == tkFloatNumber) {
      value->Real /= kCurrencyScale;
      value->Type = env_.std().extended;
      return value;
    }
    return env_.Node(tkFloatTimes, value, env_.trees().NewFloatConstNode(0.0001L), currency);
  }
  // Reached when neither side is Currency, and also for a Currency target whose value is neither
  // float, Comp nor integer, such as a Variant.
  return value;
}

ParseNode *AssignmentParser::ConvertForTarget(TypeRecord *t, ParseNode *value) {
  // Checks nothing itself, so the types must have been compared before. Without a target type or a
  // value type the node is returned as it came.
  if (!t || !value->Type) return value;
  int tk = t->Kind, vk = KindOf(value);
  if (IsIntegerKind(tk)) {
    // The size is settled before the scaling, because ScaleCurrency may replace the node and its
    // type.
    if (IsIntegerKind(vk) && value->Type->Size != t->Size) value = env_.pc.sizes.ConvertToSize(t->Size, value);
    return ScaleCurrency(t, value);
  }
  if (IsRealKind(tk)) {
    // A 1-byte integer is widened to 2 bytes before it is used as a real. A constant needs no
    // widening, since its number is already in the node.
    if (IsIntegerKind(vk) && value->Type->Size == 1 && value->Code != tkConstant)
      value = env_.pc.sizes.ConvertToSize(2, value);
    return ScaleCurrency(t, value);
  }
  return value;
}

void AssignmentParser::CheckAssignTypes(ParseNode *target, ParseNode *&value) {
  // Stops with a type conflict unless `value` may be stored in `target`. The early returns are for
  // pairs that must not reach CompareTypes; `value` is a reference because a literal for a
  // character array is replaced by a copy in a temporary.
  TypeRecord *t = target->Type;
  int vk = KindOf(value);
  if (IsStringTarget(t) && vk == tyChar) return;
  if (value->Code == tkStringText && PointsToCString(t)) return;
  // The value is only given the type Char; no conversion node is made.
  if (t->Kind == tyChar && vk == tyCString) {
    value->Type = env_.std().chr;
    return;
  }
  // A literal is let through here because its length is tested against the array further down.
  if (value->Code != tkStringText && CharArrayMeetsString(t, value->Type)) env_.Fatal(kErrTypeConflict);
  // An untyped parameter has no size to copy: it is read and written
  // through a typecast.
  if (t->Kind == tyInternal || vk == tyInternal) env_.Fatal(kErrTypeConflict);
  CompareTypes(t, value->Type, env_.pc.diag());
  // The literal must fill the array exactly: an array of 3 Char takes 'abc' but not 'ab'. The text
  // is copied into a CString temporary of 4 bytes, one more than the array, and the cast gives
  // that copy the array's type, so that the later steps see two equal types.
  if (t->Kind == tyArray && value->Code == tkStringText) {
    if (static_cast<int64_t>(NameLength(value->Text)) != ElementCountOf(t)) env_.Fatal(kErrTypeConflict);
    TypeRecord *cs = env_.std().cstring;
    IdentRecord *temp = env_.trees().AllocTemp(t->Size + 1, cs);
    ParseNode *copy = env_.Node(tkTempStringAssign, env_.Var(temp), value, cs);
    value = env_.Node(tkTypeCast, copy, env_.TypeOperand(t), t);
    value->Aux = t->TypeIdent;
  }
  // CompareTypes is not enough for two classes: the value's class must also descend from the
  // target's, so an ancestor is refused.
  if (t->Kind == tyClass && vk == tyClass && !DescendsFrom(value->Type->TypeIdent, t->TypeIdent))
    env_.Fatal(kErrTypeConflict);
}

int32_t AssignmentParser::AssignCode(ParseNode *target, ParseNode *value) {
  // Expects the converted value, since its kind takes part in the choice. Variant is tested first
  // and on both sides, so a Variant stored in a Boolean is a Variant assignment and not a Boolean
  // one.
  int tk = KindOf(target), vk = KindOf(value);
  if (tk == tyVariant || vk == tyVariant) return tkVariantAssign;
  if (IsBooleanKind(tk)) return tkBooleanAssign;
  if (tk == tySet) return tkSetAssign;
  return tkAssign;
}

ParseNode *AssignmentParser::BuildAssignment(ParseNode *target, ParseNode *value) {
  // Works in a fixed order: check, convert, choose the code. The check needs the kinds as they
  // were written, and the choice needs the node that the conversion leaves. A procedure call has
  // no type and is refused here.
  if (!target->Type || !value->Type) env_.Fatal(kErrTypeConflict);
  TypeRecord *t = target->Type;
  // The constant takes the target's set type, so each member must lie within the element bounds
  // first: 12 for a set of 0..9 stops with a range error. For other element types the constant
  // keeps its own type and CompareTypes decides.
  if (value->Code == tkSetConstant && t->Kind == tySet) {
    TypeRecord *base = t->ElemType;
    if (base && (IsIntegerKind(base->Kind) || base->Kind == tyChar) && value->Set) {
      for (uint32_t i = 0; i < value->Set->Count; ++i)
        if (value->Set->Values[i] < base->Low || value->Set->Values[i] > base->High) env_.Fatal(kErrSetRange);
      value->Type = t;
    }
  }
  CheckAssignTypes(target, value);
  value = ConvertForTarget(t, value);
  int32_t code = AssignCode(target, value);
  if (code == tkSetAssign) return env_.Node(code, target, env_.Node(tkConst, env_.TypeOperand(t), value), t);
  // The right operand nests two pairs: the target's type, then the value's type with the value.
  // Both types are needed because either side may be the Variant.
  if (code == tkVariantAssign) {
    ParseNode *inner = env_.Node(tkConst, env_.TypeOperand(value->Type), value);
    return env_.Node(code, target, env_.Node(tkConst, env_.TypeOperand(t), inner), t);
  }
  return env_.Node(code, target, value, t);
}

// ---- right side ------------------------------------------------------------------------

ParseNode *AssignmentParser::ParseRightSide(TypeRecord *target) {
  // Reads the ":=" itself, so callers must leave it as the current token. `target` may be null,
  // which switches off the cases that depend on it.
  env_.Expect(tkAssign);
  // Makes ParseRoutineFactor yield the address of a routine named on the right side instead of
  // calling it.
  if (target && IsProcKind(target->Kind)) env_.pc.expectedProcType = target;
  ParseNode *value;
  // A class name alone is a class reference value. With '(' it would be a cast and with '.' a
  // member, and both are left to ParseExpression.
  if (target && target->Kind == tyClassRef && env_.tok() == tkTypDesc && env_.PeekChar() != '(' &&
      env_.pc.scanner.Source().Ch() != '.') {
    IdentRecord *cls = env_.sym();
    // A class reference type without a ClassIdent accepts a class of whatever line.
    if (target->ClassIdent && !DescendsFrom(cls, target->ClassIdent)) env_.Fatal(kErrTypeConflict);
    env_.next();
    value = env_.Node(tkAddrOp, env_.Var(cls), nullptr, target);
  } else if (env_.tok() == tkStdProc && NameText(env_.sym()->Name) == "NEW") {
    // NEW needs the target's type, which ParseExpression is not given, so it is caught before the
    // general case.
    value = ParseNewFunction(target);
  } else {
    value = env_.expr.ParseExpression();
  }
  // Cleared after each of the three ways, or a routine named in a later statement would be taken
  // as an address.
  env_.pc.expectedProcType = nullptr;
  return value;
}

// ---- left side -------------------------------------------------------------------------

ParseNode *AssignmentParser::ClassNamedLeft() {
  // Handles T.Member at the start of a statement. A method gives a tkInherited node around its
  // call; a property statement is finished here and gives null, which FinishDesignator takes as
  // nothing left to do.
  IdentRecord *typeIdent = env_.sym();
  TypeRecord *t = typeIdent->Type;
  if (!t || (t->Kind != tyObject && t->Kind != tyClass)) env_.Fatal(kErrTypeConflict);
  env_.next();
  Scanner &s = env_.pc.scanner;
  LookupMode mode = s.Mode();
  // The member's name is read without look-up because it belongs to T and not to the current
  // scope. The old mode is put back before another token is read.
  s.SetMode(LookupMode::NoLookup);
  s.GetToken();
  s.SetMode(mode);
  IdentRecord *member = FindMember(typeIdent, s.CurrentName());
  if (!member || !(IsMethodKind(member->Kind) || member->Kind == tkProperty)) env_.Fatal(kErrIllegalQualifier);
  env_.des->CheckVisibility(member);
  CallSetup setup{};
  setup.callee = member;
  int k = member->Kind;
  if (k == tkObjectProcedure || k == tkObjectFunction) {
    // T.Method without an instance works on the Self of the current method, so there must be one
    // and its class must descend from T. The instance stays null, and SelfArgument in the call
    // parser finds Self.
    IdentRecord *current = env_.routine().Current();
    if (!current || !IsMethodKind(current->Kind) || !current->SelfVar) env_.Fatal(kErrIllegalQualifier);
    if (!DescendsFrom(MemberOwner(current), typeIdent)) env_.Fatal(kErrTypeConflict);
  } else if (k == tkClassProcedure || k == tkClassFunction) {
    // Lets ClassArgument pass T itself as the hidden class argument.
    setup.classType = typeIdent;
  } else if (k == tkProperty) {
    env_.next();
    ParseNode *designator = env_.Node(tkProperty, env_.des->MakeSelfReference(member), env_.Var(member), member->Type);
    ParsePropertyStatement(designator, nullptr, true);
    return nullptr;
  } else if (k == tkConstructorId) {
    // No variable is named to take the new instance, so a 4-byte temporary stands in as the
    // instance of the call.
    setup.instance = env_.Var(env_.trees().AllocTemp(4, t));
  }
  env_.next();
  // The setup is built in a local and stored only now, after the last token read before ParseCall.
  env_.st.call = setup;
  ParseNode *call = env_.calls->ParseCall();
  return env_.Node(tkInherited, call, nullptr, call->Type);
}

ParseNode *AssignmentParser::CastLeft() {
  // Handles T(x) as a target or as the start of a longer designator. Each branch that does not
  // stop with an error ends in ContinueCast, so selectors after the ')' are treated alike.
  IdentRecord *typeIdent = env_.sym();
  TypeRecord *t = typeIdent->Type;
  if (env_.tok() == tkString) t = env_.std().string;
  if (env_.tok() == tkCString) t = env_.std().cstring;
  // Only a named type has an identifier to pass on; the keyword types give null.
  IdentRecord *castIdent = env_.tok() == tkTypDesc ? typeIdent : nullptr;
  env_.next();
  env_.Expect(tkLParen);
  ParseNode *x;
  if (env_.tok() == tkVariable) {
    x = env_.des->ParseDesignator();
    // Without a ')' the designator was only the beginning of an expression, so it is handed on as
    // the part already read.
    if (env_.tok() != tkRParen) return ContinueCast(env_.des->CastOfExpression(castIdent, x));
  } else if (env_.tok() == tkProperty) {
    x = env_.des->ParsePropertyRead(nullptr, false, false);
    if (DesignatorParser::IsSelector(env_.tok())) {
      // Selectors inside the cast reach through the value read (P^[I], P.F).
      env_.st.pendingBase = x;
      x = env_.des->ParseDesignator();
      bool designator = x->Code == tkProperty || IsMethodDesignator(x);
      if (designator || env_.tok() != tkRParen) return ContinueCast(env_.des->CastOfExpression(castIdent, x));
    } else if (env_.tok() != tkRParen || !DesignatorParser::IsSelector(env_.PeekChar() == '.' ? tkPeriod : 0)) {
      // A plain property value can be cast here only when ')' and then '.' follow: T(Prop).F goes
      // on, T(Prop) := v does not.
      env_.Fatal(kErrInvalidVarRef);
    }
  } else {
    return ContinueCast(env_.des->CastOfExpression(castIdent, nullptr));
  }
  env_.Expect(tkRParen);
  // An untyped parameter has no type to cast from, so it is first dereferenced as a value of type
  // `t`.
  if (KindOf(x) == tyInternal) x = env_.Node(tkCaret, x, nullptr, t);
  ParseNode *cast = env_.Node(tkTypeCast, x, env_.Var(typeIdent), t);
  cast->Aux = typeIdent;
  return ContinueCast(cast);
}

ParseNode *AssignmentParser::ContinueCast(ParseNode *cast) {
  env_.st.pendingBase = cast;
  return env_.des->ParseDesignator();
}

ParseNode *AssignmentParser::ParseLeftSide(bool &addressOperator) {
  // `addressOperator` is only ever set to true here, so the caller must start it at false. It
  // makes FinishDesignator store into a procedural variable instead of calling it.
  if (env_.tok() == tkAddrOp) {
    addressOperator = true;
    env_.next();
  }
  // A left side that was already parsed is taken over once; clearing the field makes the next
  // statement parse its own.
  if (ParseNode *pending = env_.st.preParsedLeft) {
    env_.st.preParsedLeft = nullptr;
    return pending;
  }
  int t = env_.tok();
  if (IsTypeToken(t)) {
    unsigned char c = env_.PeekChar();
    if (c == '.') return ClassNamedLeft();
    return CastLeft();
  }
  ParseNode *left;
  // Holds only while the left designator is parsed, and is cleared on the error path too.
  env_.st.assignTarget = true;
  if (t == tkLParen) {
    left = env_.des->ParseVariableReference(true, true);
  } else if (t == tkVariable) {
    IdentRecord *var = env_.sym();
    // Marked before the selectors are read, so writing a single component such as A[I] also counts
    // as defining A.
    var->Flags |= kIdentDefined;
    IdentRecord *current = env_.routine().Current();
    if (current && current->ResultVar == var) env_.routine().resultAssigned = env_.routine().resultStored = true;
    left = env_.des->ParseDesignator();
  } else {
    env_.st.assignTarget = false;
    // `left` has no value on this path, so the code relies on Fatal not returning.
    env_.Fatal(kErrIllegalStatement, TokenText(t));
  }
  env_.st.assignTarget = false;
  return left;
}

ParseNode *AssignmentParser::CallDesignatorMethod(ParseNode *designator) {
  // The setup is emptied first so that no argument, class or prepared list of an earlier call
  // slips into this one.
  CallSetup &call = env_.st.call;
  call = CallSetup{};
  call.callee = designator->Right->Ident;
  call.instance = designator->Left;
  return env_.calls->ParseCall();
}

void AssignmentParser::FinishDesignator(ParseNode *d, bool addressOperator) {
  // Each round deals with one link of the chain. In A.GetB.C := 1 the first round calls GetB,
  // makes its result the pending base and parses .C; the second round finds a plain designator and
  // builds the assignment.
  for (;;) {
    if (!d) return;
    if (d->Code == tkProperty) {
      ParsePropertyStatement(d, nullptr, false);
      return;
    }
    if (IsMethodDesignator(d)) {
      ParseNode *instance = d->Left;
      bool ctor = d->Code == tkConstructorId;
      ParseNode *call = CallDesignatorMethod(d);
      if (DesignatorParser::IsSelector(env_.tok())) {
        // A procedure gives no value, so a selector cannot follow its call.
        if (!call->Type) env_.Fatal(kErrTypeConflict);
        env_.st.pendingBase = call;
        d = env_.des->ParseDesignator();
        continue;
      }
      // A constructor called through a variable gives the new instance as its value, which is
      // stored back into that variable. An instance of an object type already exists in place, so
      // there the call stands alone.
      if (ctor && KindOf(instance) != tyObject) env_.Append(env_.Node(tkAssign, instance, call, instance->Type));
      else env_.Append(call);
      return;
    }
    if (d->Code == tkInherited) {
      if (DesignatorParser::IsSelector(env_.tok())) {
        if (!d->Type) env_.Fatal(kErrTypeConflict);
        env_.st.pendingBase = d;
        d = env_.des->ParseDesignator();
        continue;
      }
      env_.Append(d);
      return;
    }
    if (!d->Type) env_.Fatal(kErrTypeConflict);
    // Handler(5) calls through the variable, while Handler := X and a left side with the address
    // operator store into it.
    if (IsProcKind(d->Type->Kind) && env_.tok() != tkAssign && !addressOperator) {
      CallSetup &call = env_.st.call;
      call = CallSetup{};
      call.procVar = d;
      ParseNode *result = env_.calls->ParseCall();
      if (DesignatorParser::IsSelector(env_.tok())) {
        env_.st.pendingBase = result;
        d = env_.des->ParseDesignator();
        continue;
      }
      env_.Append(result);
      return;
    }
    ParseNode *value = ParseRightSide(d->Type);
    env_.Append(BuildAssignment(d, value));
    return;
  }
}

void AssignmentParser::ParseAssignment() {
  bool address = false;
  ParseNode *left = ParseLeftSide(address);
  FinishDesignator(left, address);
}

// ---- calls and function results -------------------------------------------------------

bool AssignmentParser::IsResultAssignment(IdentRecord *routine) {
  // Inside function F, F followed by ';' or '(' is a call, recursive or not assigned; other
  // characters, as in F := 1 or F.X := 1, mean the result. Outside F the name is a call in each
  // case.
  if (!IsFunctionKind(routine->Kind) || routine != env_.routine().Current()) return false;
  unsigned char c = env_.PeekChar();
  return c != ';' && c != '(';
}

void AssignmentParser::FunctionResultAssignment(IdentRecord *function) {
  IdentRecord *result = function->ResultVar;
  if (!result) env_.Fatal(kErrInternal256, "Function result variable missing");
  env_.routine().resultAssigned = env_.routine().resultStored = true;
  result->Flags |= kIdentDefined;
  TypeRecord *t = function->Type;
  ParseNode *target = env_.Var(result);
  target->Type = t;
  // The result variable of a big result holds the address of the caller's buffer, so the store
  // goes through it.
  if (HasBigResult(t)) target = env_.Node(tkCaret, target, nullptr, t);
  env_.next();
  // Allows a part of the result to be written, as in F.X := 1 or F[2] := 1.
  if (DesignatorParser::IsSelector(env_.tok())) {
    env_.st.pendingBase = target;
    target = env_.des->ParseDesignator();
  }
  ParseNode *value = ParseRightSide(target->Type);
  env_.Append(BuildAssignment(target, value));
}

void AssignmentParser::ParseCallStatement() {
  IdentRecord *routine = env_.sym();
  if (IsResultAssignment(routine)) {
    FunctionResultAssignment(routine);
    return;
  }
  // An instance that was put into the setup beforehand is kept. Otherwise a method named inside
  // WITH takes the matching WITH instance.
  CallSetup setup = env_.st.call;
  if (!setup.instance && env_.st.withDepth > 0 && IsMethodKind(routine->Kind))
    setup.instance = env_.des->FindWithInstance(routine);
  setup.callee = routine;
  env_.next();
  env_.st.call = setup;
  ParseNode *call = env_.calls->ParseCall();
  if (IsFunctionKind(routine->Kind) && DesignatorParser::IsSelector(env_.tok())) {
    env_.st.pendingBase = call;
    ParseNode *d = env_.des->ParseDesignator();
    // After F(x).Y only ":=" or a method call makes a statement; naming the component alone does
    // not.
    if (env_.tok() != tkAssign && !IsMethodDesignator(d)) env_.Fatal(kErrInvalidVarRef);
    FinishDesignator(d, false);
    return;
  }
  env_.Append(call);
}

// ---- properties -------------------------------------------------------------------------

ParseNode *AssignmentParser::AdjustPropertyValue(IdentRecord *property, IdentRecord *writer, ParseNode *value) {
  // Checks the value and gives it the form in which the writer takes it. A setter gets an
  // argument, so converting and making temporaries is done here; a field gets an assignment, which
  // does most of that by itself.
  TypeRecord *t = property->Type;
  bool byMethod = writer->Kind != tkVariable;
  int vk = KindOf(value);
  // The set constant goes into a set temporary for fields and setters alike.
  if (value->Code == tkSetConstant) {
    CompareTypes(t, value->Type, env_.pc.diag());
    value->Type = t;
    IdentRecord *temp = env_.trees().AllocTemp(t->Size, t);
    return env_.Node(tkSetTemporary, env_.Var(temp), value, t);
  }
  if (vk == tyChar && (t->Kind == tyShortString || t->Kind == tyCString) && byMethod) {
    if (value->Code == tkConstant) {
      char c = static_cast<char>(value->Value);
      return env_.pc.folder.MakeText(std::string_view(&c, 1));
    }
    // The temporary has the standard string type, not the declared length of the property.
    TypeRecord *tt = t->Kind == tyShortString ? env_.std().string : env_.std().cstring;
    return env_.Node(tkTempStringAssign, env_.Var(env_.trees().AllocTemp(tt->Size, tt)), value, tt);
  }
  if (value->Code != tkStringText && CharArrayMeetsString(t, value->Type)) env_.Fatal(kErrTypeConflict);
  if (!(vk == tyChar && IsStringTarget(t))) CompareTypes(t, value->Type, env_.pc.diag());
  if (IsIntegerKind(t->Kind) && IsRealKind(vk)) env_.Fatal(kErrTypeConflict);
  // A field write is an assignment, which converts and scales itself.
  if (!byMethod) return value;
  // No assignment node follows for a setter, so sizes and scale are settled now: 5 for a Currency
  // property becomes 50000. For a field this would scale twice, because the constant 50000 is
  // still typed as an integer.
  value = ConvertForTarget(t, value);
  if (t->Kind == tyAnsiString && (value->Code == tkStringText || KindOf(value) == tyChar)) {
    // The setter takes an AnsiString: a literal or a Char becomes a
    // temporary one, which the setter takes over.
    if (value->Code == tkConstant) {
      char c = static_cast<char>(value->Value);
      value = env_.pc.folder.MakeText(std::string_view(&c, 1));
    }
    return env_.Node(tkTempStringAssign, env_.Var(env_.trees().AllocTemp(t->Size, t)), value, t);
  }
  if (IsRealKind(KindOf(value)) && IsRealKind(t->Kind) &&
      ((!IsVarNodeCode(value->Code) && value->Code != tkFloatNumber) ||
       (value->Code == tkFloatNumber && t->Kind != tyExtended))) {
    // A computed real, or a literal for a property that is not Extended, is stored in a temporary
    // of the property's type. The literal must first be loaded as Extended to have a value to
    // store.
    if (value->Code == tkFloatNumber) value = env_.Node(tkLoadFloatValue, value, nullptr, env_.std().extended);
    IdentRecord *temp = env_.trees().AllocTemp(t->Size, t);
    value = env_.Node(tkTempFloatAssign, env_.Node(tkConst, env_.Var(temp), env_.TypeOperand(t)), value, t);
  } else if (IsStringTarget(t) && IsStringTarget(value->Type) && KindOf(value) != t->Kind &&
             value->Code != tkStringText) {
    value = env_.Node(tkTempStringAssign, env_.Var(env_.trees().AllocTemp(t->Size, t)), value, t);
  } else if (value->Code == tkObjectAddrOp) {
    // A method address takes 8 bytes, so it is built in a temporary of that size.
    value = env_.Node(tkTempObjProcAssign, env_.Var(env_.trees().AllocTemp(8, value->Type)), value, value->Type);
  }
  return value;
}

void AssignmentParser::WritePropertyField(ParseNode *instance, IdentRecord *property, IdentRecord *field,
                                          ParseNode *value) {
  // Without an instance the property belongs to Self. An instance that is neither an object nor
  // already dereferenced is dereferenced, so that the field is taken from the object itself.
  if (!instance) instance = env_.des->MakeSelfReference(property);
  if (instance->Code != tkCaret && KindOf(instance) != tyObject) instance = env_.des->DerefInstance(instance);
  ParseNode *target = env_.Node(tkPeriod, instance, env_.Var(field), property->Type);
  env_.Append(BuildAssignment(target, value));
}

void AssignmentParser::WritePropertySetter(ParseNode *instance, IdentRecord *property, IdentRecord *setter,
                                           ParseNode *args, ParseNode *value, bool isStatic) {
  // The argument list runs from last to first. For P[2] := 7 with index 3, the list becomes 7, 2,
  // 3, which is the call Setter(3, 2, 7).
  TypeRecord *t = property->Type;
  PropertyInfo *info = PropertyOf(property);
  if (KindOf(value) != tyVariant && t->Kind == tyVariant) {
    IdentRecord *temp = env_.expr.VariantTemp(t);
    value = env_.Node(tkTempVariantAssign, env_.Var(temp), env_.Node(tkConst, env_.TypeOperand(value->Type), value), t);
  }
  // An AnsiString goes by value, as to any CONST or value parameter.
  int32_t mode = IsStructuredKind(t->Kind) || t->Size > 4 ? tkVar : CallParser::ModeBySize(t);
  // The value -32768 adds no argument. Any other index goes to the tail of the list and so becomes
  // the setter's first argument.
  if (info && info->index != -32768) {
    ParseNode *index = env_.Node(tkConst4, env_.Const(info->index, env_.std().longInt), nullptr);
    if (!args) {
      args = index;
    } else {
      ParseNode *tail = args;
      while (tail->Right) tail = tail->Right;
      tail->Right = index;
    }
  }
  ParseNode *list = env_.Node(mode, value, args);
  // Outside a routine there is no Self to refer to, and the instance stays null.
  if (!instance && !env_.routine().nesting.empty()) instance = env_.des->MakeSelfReference(property);
  env_.Append(env_.des->CallAccessor(setter, instance, list, isStatic));
}

// o.P.M, o.P^ := v and o.Items[i].M: a property without index parameters
// followed by '.', '^' or AS is read, and the statement goes on from the
// value read.
bool AssignmentParser::IsSelectorAfterPlainProperty(ParseNode *designator) {
  int t = env_.tok();
  if (t != tkPeriod && t != tkCaret && t != tkAs) return false;
  PropertyInfo *info = designator->Right ? PropertyOf(designator->Right->Ident) : nullptr;
  return info && info->paramCount == 0;
}

// A property read used as a statement: a procedural value is called, a
// selector continues the designator, and a plain read is appended.
void AssignmentParser::ContinueAfterRead(ParseNode *read) {
  if (!IsProcKind(KindOf(read)) && !DesignatorParser::IsSelector(env_.tok()) && !IsMethodDesignator(read)) {
    env_.Append(read);
    return;
  }
  ParseNode *d = read;
  if (DesignatorParser::IsSelector(env_.tok())) {
    env_.st.pendingBase = read;
    d = env_.des->ParseDesignator();
  }
  // The operator flag is false, so a procedural value is called unless ":=" follows.
  FinishDesignator(d, false);
}

void AssignmentParser::ParsePropertyStatement(ParseNode *designator, ParseNode *value, bool isStatic) {
  // With the property as the current token, the next character decides: ':' or '[' may begin a
  // write, anything else makes it a read.
  if (!designator && !value) {
    unsigned char c = env_.PeekChar();
    if (c != ':' && c != '[') {
      ContinueAfterRead(env_.des->ParsePropertyRead(nullptr, false, isStatic));
      return;
    }
  }
  if (designator && !value && IsSelectorAfterPlainProperty(designator)) {
    ContinueAfterRead(env_.des->ParsePropertyRead(designator, false, isStatic));
    return;
  }
  IdentRecord *property;
  ParseNode *instance;
  env_.des->GetPropertyInstance(designator, property, instance);
  PropertyInfo *info = PropertyOf(property);
  if (!info) env_.Fatal(kErrReadOnly, NameText(property->Name));
  ParseNode *args = nullptr;
  // Indexes are prepended one by one, which gives the last-to-first order that the accessor call
  // expects. With a given value no brackets are read.
  if (info->paramCount && !value) {
    env_.Expect(tkLBracket);
    int n = 0;
    for (IdentRecord *p = info->firstParam; p && n < info->paramCount; p = p->NextDecl, ++n) {
      if (n > 0) env_.Expect(tkComma);
      args = env_.calls->IndexArgument(p, env_.expr.ParseExpression(), args);
    }
    env_.Expect(tkRBracket);
    if (env_.tok() != tkAssign) {
      // No ":=" after the ']' makes it a read after all. The brackets are already consumed, so the
      // arguments are handed over in the call setup.
      ParseNode *d = env_.Node(tkProperty, instance, env_.Var(property), property->Type);
      env_.st.call.arguments = args;
      ContinueAfterRead(env_.des->ParsePropertyRead(d, true, isStatic));
      return;
    }
  }
  // Tested only after the read cases have left, so a property without a writer can still begin a
  // statement such as o.Items[i].Run.
  IdentRecord *writer = info->writer;
  if (!writer) env_.Fatal(kErrReadOnly, NameText(property->Name));
  if (!value) {
    TypeRecord *t = property->Type;
    value = ParseRightSide(t);
  }
  if (!value->Type) env_.Fatal(kErrTypeConflict);
  value = AdjustPropertyValue(property, writer, value);
  if (writer->Kind == tkVariable) WritePropertyField(instance, property, writer, value);
  else WritePropertySetter(instance, property, writer, args, value, isStatic);
}

// ---- NEW as a function ---------------------------------------------------------------------

ParseNode *AssignmentParser::ParseNewFunction(TypeRecord *target) {
  // Appends the allocation and the constructor call as statements of their own and returns the
  // temporary that holds the pointer. They run before the statement that uses the value, because
  // that one is appended after its right side is parsed.
  IdentRecord *newIdent = env_.sym();
  auto pointsToObject = [](const TypeRecord *t) {
    return t && t->Kind == tyPointer && t->Target && t->Target->Type && t->Target->Type->Kind == tyObject;
  };
  if (!pointsToObject(target)) env_.Fatal(kErrTypeConflict);
  env_.next();
  env_.Expect(tkLParen);
  if (env_.tok() != tkTypDesc || !pointsToObject(env_.sym()->Type)) env_.Fatal(kErrTypeConflict);
  IdentRecord *pointerType = env_.sym();
  CompareTypes(target, pointerType->Type, env_.pc.diag());
  env_.next();
  IdentRecord *temp = env_.trees().AllocTemp(4, pointerType->Type);
  ParseNode *alloc = env_.Node(tkStdProc, env_.Var(newIdent), env_.Node(tkConst, env_.Var(temp), env_.Var(pointerType)));
  alloc->Ident = newIdent;
  env_.Append(alloc);
  TypeRecord *object = pointerType->Type->Target->Type;
  // The comma is only checked, not consumed: Expect would read the constructor's name with normal
  // look-up, but it must be looked for in the object type.
  if (env_.tok() != tkComma) env_.Expect(tkComma);
  Scanner &s = env_.pc.scanner;
  LookupMode mode = s.Mode();
  s.SetMode(LookupMode::NoLookup);
  s.GetToken();
  s.SetMode(mode);
  IdentRecord *ctor = FindMember(object->TypeIdent, s.CurrentName());
  if (!ctor) env_.Fatal(kErrIllegalQualifier);
  IdentRecord *owner = MemberOwner(ctor);
  // An inherited constructor is accepted if its owner is an object type from which the allocated
  // one descends.
  if (owner && owner != object->TypeIdent) {
    if (!owner->Type || owner->Type->Kind != tyObject) env_.Fatal(kErrTypeConflict);
    if (!DescendsFrom(object->TypeIdent, owner)) env_.Fatal(kErrIllegalQualifier);
  }
  if (ctor->Kind != tkConstructorId) env_.Fatal(kErrTypeConflict);
  env_.next();
  CallSetup &call = env_.st.call;
  call = CallSetup{};
  call.callee = ctor;
  // The constructor works on the memory just allocated, so its instance is the temporary
  // dereferenced.
  call.instance = env_.Node(tkCaret, env_.Var(temp), nullptr, object);
  env_.Append(env_.calls->ParseCall());
  env_.exc->ReleaseWhenConstructorFailed(env_.Var(temp), pointerType);
  env_.Expect(tkRParen);
  return env_.Var(temp);
}

}  // namespace tv
