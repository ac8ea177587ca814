// The call parser.
#include "frontend/parse/calls.h"

#include <cstring>
#include <string>

#include "frontend/parse/assignments.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/stdroutines.h"

namespace tv {

namespace {

// Parses the arguments of a call, converts each to what its formal expects and builds the call
// node. ParseCall copies the setup from env_.st.call and clears it; ParseArguments sends each
// actual through VarActual or ValueActual, FinishFormals adds hidden and default arguments, and
// BuildCallNode adds Self and the result buffer. The argument list grows at its head, so the last
// argument comes first. An AnsiString argument can switch cs.callee and cs.formal to another
// routine in the middle of the list, so code after a conversion must read both again.
bool IsParamMode(uint32_t mode) { return mode >= pmVar && mode <= pmConst; }

bool NameIs(const IdentRecord *id, const char *name) { return id && NameText(id->Name) == name; }

// Keeps the tests by name to routines of unit 1, so that a program's own DELETE or POS is not
// treated specially.
bool IsSystemRoutine(const IdentRecord *r) { return r && r->UnitNo == 1; }

// Gives false as soon as a link is null, as for an untyped pointer.
bool PointsToCString(const TypeRecord *t) {
  return t && t->Kind == tyPointer && t->Target && t->Target->Type && t->Target->Type->Kind == tyCString;
}

// One rule for sending a call with an AnsiString argument to another routine. `varRow` tells
// whether the formal that met the AnsiString is a VAR or a value parameter.
struct AnsiRedirect {
  const char *routine;
  bool varRow;
  int8_t firstOnly;  // 1: only at the first argument, 0: only later, -1: any
  const char *replacement;
  int position;      // formal position (1-based) after the switch
};

// RedirectAnsi takes the first row that fits. POS with an AnsiString as its first argument becomes
// ANSIPOS at formal 1; if only the second is one, it becomes ANSIPOSSTR at formal 2. INSERT has
// two rows because its source is a value and its target a VAR parameter.
const AnsiRedirect kAnsiRedirects[] = {
    {"DELETE", true, -1, "ANSIDELETE", 1},     {"SETLENGTH", true, -1, "ANSISETLENGTH", 1},
    {"INSERT", true, -1, "ANSIINSERTSTR", 2},  {"SETSTRING", true, -1, "ANSISETSTRING", 1},
    {"COPY", false, -1, "ANSICOPY", 1},        {"INSERT", false, -1, "ANSIINSERT", 1},
    {"POS", false, 1, "ANSIPOS", 1},           {"POS", false, 0, "ANSIPOSSTR", 2},
};

}  // namespace

bool CallParser::IsHidden(const IdentRecord *formal, const char *name) { return NameIs(formal, name); }

IdentRecord *CallParser::FirstFormal(IdentRecord *routine) const {
  // Formals are found by walking the routine's local declarations, leaving out the result variable
  // and whatever is not a variable. Ordinary locals can also turn up, so callers test the mode
  // with IsParamMode.
  if (!routine || !routine->Locals.table) return nullptr;
  IdentRecord *f = routine->Locals.table->FirstDecl();
  while (f && (f->Kind != tkVariable || f == routine->ResultVar)) f = f->NextDecl;
  return f;
}

IdentRecord *CallParser::NextFormal(IdentRecord *routine, IdentRecord *formal) const {
  // Skips the same declarations as FirstFormal, so the two together give the formals in order. A
  // null formal gives null.
  IdentRecord *f = formal ? formal->NextDecl : nullptr;
  while (f && (f->Kind != tkVariable || f == routine->ResultVar)) f = f->NextDecl;
  return f;
}

std::string_view CallParser::CalleeName(const IdentRecord *callee) const {
  return NameText(callee->MixedName ? callee->MixedName : callee->Name);
}

int32_t CallParser::ModeBySize(const TypeRecord *t) {
  // Chooses the passing code by size alone, with special codes for the Boolean types. Size 3 is
  // passed like 4; sizes outside 1 to 4 go by reference. ValueMode treats the types for which the
  // size is not enough.
  if (!t) return tkConst4;
  switch (t->Size) {
    case 2: return t->Kind == tyWordBool ? tkBoolConst2 : tkConst2;
    case 3:
    case 4: return t->Kind == tyLongBool ? tkBoolConst4 : tkConst4;
    case 1: return (t->Kind == tyBoolean || t->Kind == tyByteBool) ? tkBoolConst : tkConst;
    default: return tkVar;
  }
}

// ---- the call ----------------------------------------------------------------

ParseNode *CallParser::ParseCall() {
  CallState cs{};
  // The setup is copied and cleared before an argument is parsed. Calls nested in the arguments
  // use the same field and would otherwise start with this call's instance.
  cs.setup = env_.st.call;
  env_.st.call = CallSetup{};
  cs.callee = cs.setup.callee;
  if (cs.setup.procVar) {
    // A call through a variable takes its formals and result from the routine recorded in the
    // procedural type.
    cs.callee = cs.setup.procVar->Type ? cs.setup.procVar->Type->Routine : nullptr;
    if (!cs.callee) env_.Fatal(kErrTypeConflict);
  } else if (!cs.callee) {
    // With neither a callee nor a variable, the current token names the routine.
    cs.callee = env_.sym();
    env_.next();
  }
  // A forward declaration has a kind of its own and keeps the real one in SavedKind.
  int32_t kind = cs.callee->Kind == tkNameForward ? cs.callee->SavedKind : cs.callee->Kind;
  // Reduced to plain function or procedure, so that BuildCallNode does not look for a Self to
  // pass.
  if (cs.setup.procVar) kind = IsFunctionKind(kind) || cs.callee->Type ? tkFunctionId : tkProcedureId;
  bool isFunction = IsFunctionKind(kind);
  TypeRecord *resultType = isFunction ? cs.callee->Type : nullptr;
  ParseNode *buffer = nullptr;
  // A big result is returned in a temporary of the caller, whose address goes along with the call.
  if (resultType && HasBigResult(resultType)) buffer = env_.Var(env_.trees().AllocTemp(resultType->Size, resultType));
  IdentRecord *named = cs.callee;
  // A prepared list is already complete, hidden arguments included, so neither parsing nor
  // finishing touches it.
  if (cs.setup.prepared) cs.list = cs.setup.arguments;
  else ParseArguments(cs);
  if (!cs.setup.prepared) FinishFormals(cs);
  // A call redirected to an AnsiString routine returns that routine's type.
  if (isFunction && cs.callee != named && !cs.setup.procVar && cs.callee->Type != resultType) {
    // For example COPY turned into ANSICOPY: the buffer chosen for the first result type no longer
    // fits and is chosen anew.
    resultType = cs.callee->Type;
    buffer = resultType && HasBigResult(resultType) ? env_.Var(env_.trees().AllocTemp(resultType->Size, resultType))
                                                    : nullptr;
  }
  return BuildCallNode(cs, kind, resultType, buffer);
}

ParseNode *CallParser::ParseArguments(CallState &cs) {
  // On return cs.formal is the first formal without an actual, which is where FinishFormals goes
  // on. Without a '(' that is the first formal of all.
  cs.formal = FirstFormal(cs.callee);
  if (env_.tok() != tkLParen) return cs.list;
  env_.next();
  if (env_.tok() == tkRParen) {
    env_.next();
    return cs.list;
  }
  for (;;) {
    // Self is passed by the compiler, so reaching it means that there are too many actuals. The
    // error is reported and the rest skipped, which lets parsing go on after the list.
    if (!cs.formal || IsHidden(cs.formal, "SELF")) {
      env_.pc.diag().CompileError(kErrTooManyParams, CalleeName(cs.callee));
      SkipRestOfList();
      return cs.list;
    }
    if (!IsParamMode(cs.formal->ProcFlags)) env_.Fatal(kErrTooManyParams, CalleeName(cs.callee));
    ParseOneArgument(cs);
    // Uses cs.callee and not the routine first named, because the argument just parsed may have
    // switched it.
    cs.formal = NextFormal(cs.callee, cs.formal);
    if (env_.tok() != tkComma) break;
    env_.next();
  }
  env_.Expect(tkRParen);
  return cs.list;
}

void CallParser::SkipRestOfList() {
  // Counts nested brackets so that only the ')' of this list ends the skipping. A ';' or END at
  // depth 0 means the ')' is missing; it is left as the current token for the statement parser.
  int depth = 0;
  while (env_.tok() != tkEndOfText) {
    int t = env_.tok();
    if (t == tkLParen || t == tkLBracket) ++depth;
    if (t == tkRParen || t == tkRBracket) {
      if (depth == 0) break;
      --depth;
    }
    if (depth == 0 && (t == tkSemicolon || t == tkEnd)) return;
    env_.next();
  }
  env_.Expect(tkRParen);
}

bool CallParser::SupplyDefault(CallState &cs) {
  // Defaults exist only for system routines, and only when a single formal is left open.
  if (!IsSystemRoutine(cs.callee) || NextFormal(cs.callee, cs.formal)) return false;
  std::string_view name = NameText(cs.callee->Name);
  if (name == "RESET" || name == "REWRITE") {
    int32_t size = 1;
    // The head of the list is the file. Its element size is the default record size, so a file of
    // 12-byte records gives 12; an untyped file gives 1.
    ParseNode *file = cs.list ? cs.list->Left : nullptr;
    if (file && file->Code == tkCaret) file = file->Left;
    TypeRecord *ft = file ? file->Type : nullptr;
    if (ft && ft->Kind == tyFile && ft->ElemType) size = ft->ElemType->Size;
    cs.list = env_.Node(tkConst4, env_.Const(size, env_.std().longInt), cs.list);
    return true;
  }
  if (name == "INSERT" || name == "SETSTRING" || name == "SETLENGTH") {
    // The capacity of the short string written to, which the routine
    // cannot see through its VAR parameter (INSERT's is the second).
    ParseNode *arg = cs.list;
    // Counts list cells from the last argument back to the string written to: INSERT(Source,
    // Target, Index) has Index at the head and Target one further, while SETSTRING's string is two
    // further.
    int skip = name == "INSERT" ? 1 : name == "SETSTRING" ? 2 : 1;
    for (int i = 0; i < skip && arg; ++i) arg = arg->Right;
    ParseNode *target = arg ? arg->Left : nullptr;
    // A String[20] takes 21 bytes and gives the capacity 20. A target that is not a short string
    // gives 255.
    int32_t size = target && target->Type && target->Type->Kind == tyShortString ? target->Type->Size : 256;
    cs.list = env_.Node(tkConst4, env_.Const(size - 1, env_.std().longInt), cs.list);
    return true;
  }
  if (name == "HALT" || name == "BLOCKWRITE" || name == "BLOCKREAD" || name == "EOLN" || name == "EOF") {
    cs.list = env_.Node(tkConst4, env_.Const(0, env_.std().longInt), cs.list);
    return true;
  }
  return false;
}

void CallParser::FinishFormals(CallState &cs) {
  // Only the hidden class argument lets the loop go on. Self ends it because BuildCallNode passes
  // it, and any other open formal gets its default or an error.
  for (; cs.formal && IsParamMode(cs.formal->ProcFlags); cs.formal = NextFormal(cs.callee, cs.formal)) {
    if (IsHidden(cs.formal, "SELF")) return;
    if (IsHidden(cs.formal, "!CLASSINFO")) {
      cs.list = env_.Node(tkConst4, ClassArgument(cs), cs.list);
      continue;
    }
    if (!SupplyDefault(cs)) env_.pc.diag().CompileError(kErrMissingParams, CalleeName(cs.callee));
    return;
  }
}

ParseNode *CallParser::ClassArgument(CallState &cs) {
  // Finds the value for the hidden class argument, which is either a class or 0. It can change
  // cs.setup.instance, so it has to run before SelfArgument reads that field.
  if (cs.setup.classType) {
    ParseNode *t = env_.Var(cs.setup.classType);
    return env_.Node(tkAddrOp, t, nullptr, env_.std().pointer);
  }
  IdentRecord *current = env_.routine().Current();
  bool inClassMethod = current && (current->Kind == tkClassProcedure || current->Kind == tkClassFunction);
  // A class method calling another one passes on the class it received itself, unless the call
  // names a class reference of its own.
  if (inClassMethod && (!cs.setup.instance || KindOf(cs.setup.instance) != tyClassRef)) {
    IdentRecord *own = FirstFormal(current);
    while (own && !IsHidden(own, "!CLASSINFO")) own = NextFormal(current, own);
    if (own) return env_.Var(own);
  }
  if (!cs.setup.instance) {
    // Without an instance and outside a method there is nothing the call could work on.
    if (!current || !current->SelfVar) env_.Fatal(kErrClassCall);
    return env_.Const(0, env_.std().pointer);
  }
  if (KindOf(cs.setup.instance) == tyClassRef) {
    ParseNode *cls = cs.setup.instance;
    // The class reference moves into the class argument, and Self becomes 0 in its place.
    cs.setup.instance = env_.Const(0, env_.std().pointer);
    return cls;
  }
  return env_.Const(0, env_.std().pointer);
}

// ---- one actual -----------------------------------------------------------------

void CallParser::ParseOneArgument(CallState &cs) {
  // While the actual is parsed, a formal of a procedural type makes a routine name stand for its
  // address. The field is cleared again before the next argument.
  TypeRecord *ft = cs.formal->Type;
  if (ft && IsProcKind(ft->Kind)) env_.pc.expectedProcType = ft;
  cs.highBound = nullptr;
  int32_t mode = tkConst4;
  // An untyped formal is taken by reference unless it is declared as a value parameter.
  bool byReference = cs.formal->ProcFlags == pmVar || (ft && ft->Kind == tyInternal && cs.formal->ProcFlags != pmValue);
  ParseNode *actual = byReference ? VarActual(cs, mode) : ValueActual(cs, mode);
  env_.pc.expectedProcType = nullptr;
  ft = cs.formal->Type;  // an Ansi redirection may have switched the formal
  // The actual's class must descend from the formal's, since the routine may use all members of
  // the latter.
  if (ft && ft->Kind == tyClass && KindOf(actual) == tyClass &&
      !DescendsFrom(actual->Type->TypeIdent, ft->TypeIdent))
    env_.Fatal(kErrTypeConflict);
  if (IsOpenArray(ft) && actual->Code != tkOpenArrayConstructor) {
    if (KindOf(actual) != tyArray && !IsStringLike(actual->Type)) env_.Fatal(kErrTypeConflict);
    // The high bound is the argument before the array (the list holds the
    // last argument first): it lies above the address in the callee's frame.
    ParseNode *high = cs.highBound ? cs.highBound : HighBoundOf(actual);
    cs.list = env_.Node(tkConst4, high, cs.list);
    cs.list = env_.Node(tkVar, actual, cs.list);
    return;
  }
  if (IsOpenArray(ft)) {
    ParseNode *elements = actual->Right;
    // The constructor keeps its element count in the node on its right: three elements give the
    // high bound 2.
    int32_t count = elements ? elements->Value : 0;
    cs.list = env_.Node(tkConst4, env_.Const(count - 1, env_.std().longInt), cs.list);
    cs.list = env_.Node(tkVar, actual, cs.list);
    return;
  }
  // Only integers passed by value are brought to the formal's size. A VAR actual must keep its own
  // storage, and reals were dealt with in ConvertValue.
  if (mode != tkVar && IsIntegerKind(KindOf(actual)) && ft && !IsRealKind(ft->Kind) && ft->Kind != tyInternal &&
      actual->Type->Size != ft->Size && (ft->Size == 1 || ft->Size == 2 || ft->Size == 4))
    actual = env_.pc.sizes.ConvertToSize(ft->Size, actual);
  cs.list = env_.Node(mode, actual, cs.list);
}

ParseNode *CallParser::HighBoundOf(ParseNode *actual) {
  // The bound counts from 0, whatever the array's own index: array[5..7] gives 2. An open array
  // already has a bound at run time, so that one is asked for. A type without an index type gives
  // 0.
  TypeRecord *t = actual->Type;
  if (IsOpenArray(t)) return env_.stdr->HighCall(actual);
  TypeRecord *index = t ? t->IndexType : nullptr;
  int64_t high = index ? OrdinalCount(index) - 1 : 0;
  return env_.Const(static_cast<int32_t>(high), env_.std().longInt);
}

bool CallParser::RedirectAnsi(CallState &cs, bool varRow, bool firstArgument) {
  // Switches the callee and its formal to the AnsiString version. Both are set only after the
  // replacement and its formal were found, so a false result leaves the call as it was.
  if (!IsSystemRoutine(cs.callee)) return false;
  std::string_view name = NameText(cs.callee->Name);
  for (const AnsiRedirect &r : kAnsiRedirects) {
    if (name != r.routine || r.varRow != varRow) continue;
    // A value of 1 restricts the row to the first argument, 0 to the later ones, and -1 passes
    // both tests.
    if (r.firstOnly == 1 && !firstArgument) continue;
    if (r.firstOnly == 0 && firstArgument) continue;
    IdentRecord *replacement = env_.pc.symbols.LookupIdent(env_.pc.symbols.Intern(r.replacement), false);
    if (!replacement) return false;
    IdentRecord *formal = FirstFormal(replacement);
    for (int i = 1; i < r.position && formal; ++i) formal = NextFormal(replacement, formal);
    if (!formal) return false;
    cs.callee = replacement;
    cs.formal = formal;
    return true;
  }
  return false;
}

// INSERT of an AnsiString into a short string: the AnsiString source sent
// the call to ANSIINSERT; the short-string target sends it back to INSERT
// with the source converted into a short-string temporary.
bool CallParser::ShortInsertInstead(CallState &cs) {
  // Works only while the source is the sole argument in the list, because the list is rebuilt from
  // that one cell.
  if (!IsSystemRoutine(cs.callee) || NameText(cs.callee->Name) != "ANSIINSERT" || !cs.list || cs.list->Right)
    return false;
  IdentRecord *insert = env_.pc.symbols.LookupIdent(env_.pc.symbols.Intern("INSERT"), false);
  if (!insert || !IsSystemRoutine(insert)) return false;
  IdentRecord *source = FirstFormal(insert);
  IdentRecord *target = source ? NextFormal(insert, source) : nullptr;
  if (!target || !source->Type) return false;
  IdentRecord *temp = env_.trees().AllocTemp(source->Type->Size, source->Type);
  ParseNode *converted = env_.Node(tkTempStringAssign, env_.Var(temp), cs.list->Left, source->Type);
  // The cell is made again, since the passing code must suit the short-string formal of INSERT.
  cs.list = env_.Node(ValueMode(source->Type, converted), converted, nullptr);
  cs.callee = insert;
  cs.formal = target;
  return true;
}

void CallParser::CheckVarActual(CallState &cs, ParseNode *actual) {
  // A VAR actual cannot be converted through a temporary, because the routine writes to it. So
  // kind and size must be equal, apart from strings and the formals that accept any type or size.
  TypeRecord *ft = cs.formal->Type;
  if (ft && ft->Kind == tyAnsiString && KindOf(actual) == tyShortString && ShortInsertInstead(cs)) return;
  if (KindOf(actual) == tyAnsiString && ft && ft->Kind == tyShortString) {
    // If no AnsiString version of the routine exists, the call cannot be made.
    if (!RedirectAnsi(cs, true, cs.list == nullptr)) env_.Fatal(kErrTypeConflict);
    return;
  }
  // Untyped, file and open array formals leave here without a comparison; ParseOneArgument still
  // tests that an open array gets an array or a string.
  if (!ft || ft->Kind == tyInternal || IsFileKind(ft->Kind) || IsOpenArray(ft)) return;
  CompareTypes(ft, actual->Type, env_.pc.diag());
  int ak = KindOf(actual);
  // Lengths may differ: a String[20] can be passed for a String.
  if (ft->Kind == tyShortString && ak == tyShortString) return;
  if (ft->Kind == tyCString && ak == tyCString) return;
  // CompareTypes also accepts types that are merely compatible, and a 2-byte variable for a 4-byte
  // formal would let the routine write past it.
  if (ft->Kind != ak || ft->Size != actual->Type->Size) env_.Fatal(kErrTypeConflict);
}

ParseNode *CallParser::VarActual(CallState &cs, int32_t &mode) {
  TypeRecord *ft = cs.formal->Type;
  bool typedFormal = ft && ft->Kind != tyInternal;
  int t = env_.tok();
  ParseNode *actual = nullptr;
  env_.st.w1Suppressed = true;
  // A CONST parameter may not be handed on for writing, but an untyped formal still takes it.
  if (t == tkVariable && env_.sym()->ProcFlags == pmConst && typedFormal) env_.Fatal(kErrConstParam, NameText(env_.sym()->Name));
  if (t == tkStdFunc && env_.sym()->Value == kStdSlice) {
    if (!IsOpenArray(ft)) env_.Fatal(kErrTypeConflict);
    actual = ParseSlice(ft, cs.highBound);
  } else if (t == tkNil && (cs.callee->ProcFlags & kProcCDecl)) {
    env_.next();
    // A routine with the C calling convention accepts NIL for a VAR parameter. The constant has
    // the formal's type, so the check below finds equal types, and it is passed as the value 0.
    actual = env_.Const(0, ft);
  } else if (t == tkFunctionId || t == tkObjectFunction || t == tkClassFunction) {
    actual = env_.calls->ParseRoutineFactor();
    // A function result has no address of its own; it serves only when selectors lead on to a
    // variable, as in F(x)^.
    if (!DesignatorParser::IsSelector(env_.tok()) && actual->Code != tkCaret) env_.Fatal(kErrInvalidVarRef);
    actual = env_.des->ContinueValue(actual);
  } else {
    actual = env_.des->ParseVariableReference(false);
  }
  env_.st.w1Suppressed = false;
  if (IsMethodDesignator(actual) || actual->Code == tkProperty) env_.Fatal(kErrInvalidVarRef);
  // The function result passed by reference counts as assigned.
  IdentRecord *current = env_.routine().Current();
  // Strips '^', '.' and '[' to reach the variable at the start: R.A[2] leads to R.
  ParseNode *base = actual;
  while (base->Left && (base->Code == tkCaret || base->Code == tkPeriod || base->Code == tkLBracket)) base = base->Left;
  if (current && current->ResultVar && base->Ident == current->ResultVar) env_.routine().resultAssigned = true;
  CheckVarActual(cs, actual);
  bool untypedPair = KindOf(actual) == tyInternal && !typedFormal;
  // An untyped parameter given to an untyped formal is passed on as it is, and so is a constant.
  // Anything else passes its address.
  mode = (actual->Code == tkConstant || untypedPair) ? tkConst4 : tkVar;
  return actual;
}

ParseNode *CallParser::StoreFloatTemp(ParseNode *value, TypeRecord *type) {
  // A literal is loaded as Extended first, so that the store has a value to convert to the type of
  // the temporary.
  if (value->Code == tkFloatNumber) value = env_.Node(tkLoadFloatValue, value, nullptr, env_.std().extended);
  IdentRecord *temp = env_.trees().AllocTemp(type->Size, type);
  ParseNode *target = env_.Node(tkConst, env_.Var(temp), env_.TypeOperand(type));
  return env_.Node(tkTempFloatAssign, target, value, type);
}

int32_t CallParser::ValueMode(const TypeRecord *ft, ParseNode *actual) {
  // Refines ModeBySize for value parameters. The cases for pointers to CString must come before
  // it, since by size alone such a formal would get the code for 4 bytes.
  int k = ft->Kind;
  if (ft->Size > 4 || k == tyShortString || k == tyCString || IsOpenArray(ft) || k == tyVariant || k == tyRecord ||
      k == tyArray || k == tyObject || IsStructuredKind(k))
    return tkVar;
  if (k == tyInternal && actual->Type && actual->Type->Kind != tyInternal) return tkVar;
  // A character array passes its address, which is what the pointer parameter needs.
  if (PointsToCString(ft) && IsCharArray(actual->Type) && actual->Code != tkStringText) return tkVar;
  if (PointsToCString(ft) && actual->Code == tkStringText) return tkConst2;
  // One-byte values other than Boolean and ByteBool go as tkConst2, where ModeBySize would give
  // tkConst.
  if (ft->Size == 1 && k != tyBoolean && k != tyByteBool) return tkConst2;
  return ModeBySize(ft);
}

// A Char for a string formal: a constant becomes a one-character text
// (#0 gives #255, as every character literal does), a variable is copied
// into a string temporary.
ParseNode *CallParser::CharForString(ParseNode *actual, TypeRecord *ft) {
  if (actual->Code == tkConstant) {
    char c = static_cast<char>(actual->Value);
    ParseNode *text = env_.pc.folder.MakeText(std::string_view(&c, 1));
    return ft->Kind == tyAnsiString ? AnsiLiteral(text, ft) : text;
  }
  // The temporary has the full String or CString type, while the node gets the type of the formal.
  TypeRecord *tt = ft->Kind == tyShortString ? env_.std().string
                   : ft->Kind == tyAnsiString ? ft : env_.std().cstring;
  IdentRecord *temp = env_.trees().AllocTemp(tt->Size, tt);
  return env_.Node(tkTempStringAssign, env_.Var(temp), actual, ft);
}

namespace {

// The lower bound a dword set of this type numbers its bits from.
int64_t SetBitBase(const TypeRecord *t) {
  const TypeRecord *e = t->ElemType;
  // Larger sets and sets of other element types number their bits from 0.
  if (t->Size > 4 || !e || !(IsIntegerKind(e->Kind) || e->Kind == tyChar)) return 0;
  // 10..41 spans 32 values and is numbered from 10, while 10..42 no longer fits and is numbered
  // from 0. The 64-bit difference cannot overflow with wide bounds.
  return int64_t(e->High) - e->Low <= 31 ? e->Low : 0;
}

bool SetFormsDiffer(const TypeRecord *a, const TypeRecord *b) {
  // Two sets above 4 bytes count as the same form even when their sizes differ; a set of at most 4
  // bytes against a larger one does not.
  return (a->Size > 4) != (b->Size > 4) || SetBitBase(a) != SetBitBase(b);
}

}  // namespace

// A set constant for a set formal: checked against the formal's element
// bounds, typed with the formal and stored into a set temporary.
ParseNode *CallParser::SetForFormal(ParseNode *actual, TypeRecord *ft) {
  if (ft->Kind != tySet) env_.Fatal(kErrTypeConflict);
  TypeRecord *base = ft->ElemType;
  // The constant takes the formal's type only after its members were tested against the element
  // bounds. With other element types it keeps its own, and CompareTypes decides.
  if (base && (IsIntegerKind(base->Kind) || base->Kind == tyChar) && actual->Set) {
    for (uint32_t i = 0; i < actual->Set->Count; ++i)
      if (actual->Set->Values[i] < base->Low || actual->Set->Values[i] > base->High) env_.Fatal(kErrSetRange);
    actual->Type = ft;
  }
  CompareTypes(ft, actual->Type, env_.pc.diag());
  IdentRecord *temp = env_.trees().AllocTemp(ft->Size, ft);
  return env_.Node(tkSetTemporary, env_.Var(temp), actual, ft);
}

// A literal for an AnsiString formal: the callee takes an AnsiString, so
// the text becomes a temporary AnsiString that the callee takes over.
ParseNode *CallParser::AnsiLiteral(ParseNode *text, TypeRecord *ft) {
  IdentRecord *temp = env_.trees().AllocTemp(ft->Size, ft);
  return env_.Node(tkTempStringAssign, env_.Var(temp), text, ft);
}

ParseNode *CallParser::ConvertValue(CallState &cs, ParseNode *actual) {
  // Brings a value to the formal's type. The order counts: the special pairs at the top return
  // before CompareTypes sees them, and the numeric and string conversions after it rely on the
  // types being compatible. cs.formal may be another one afterwards.
  TypeRecord *ft = cs.formal->Type;
  int fk = ft->Kind, ak = KindOf(actual);
  if (ak == tyChar && (fk == tyShortString || fk == tyCString || fk == tyAnsiString)) return CharForString(actual, ft);
  if (fk == tyAnsiString && actual->Code == tkStringText) return AnsiLiteral(actual, ft);
  if (actual->Code == tkSetConstant) return SetForFormal(actual, ft);
  if (fk == tySet && ak == tySet && SetFormsDiffer(ft, actual->Type)) {
    // A set of a compatible type held in another form (size or lower
    // bound) reaches the routine converted, through a temporary.
    CompareTypes(ft, actual->Type, env_.pc.diag());
    IdentRecord *temp = env_.trees().AllocTemp(ft->Size, ft);
    return env_.Node(tkSetTemporary, env_.Var(temp), actual, ft);
  }
  if (PointsToCString(ft)) {
    // A literal or character array stays as it is; ValueMode then chooses how its address is
    // passed.
    if (actual->Code == tkStringText || IsCharArray(actual->Type)) return actual;
    if (ak == tyChar && actual->Code == tkConstant) {
      char c = static_cast<char>(actual->Value);
      // A character constant becomes a one-character text, and #0 becomes an empty one.
      return env_.pc.folder.MakeText(std::string_view(&c, actual->Value ? 1 : 0));
    }
  }
  if (fk == tyByte && ak == tyChar) {
    // FILLCHAR alone takes a Char where its formal is a Byte, as in FillChar(Buf, 10, ' ').
    if (!IsSystemRoutine(cs.callee) || NameText(cs.callee->Name) != "FILLCHAR") env_.Fatal(kErrTypeConflict);
    return actual;
  }
  if (fk == tyShortString && ak == tyAnsiString) {
    // The result can be ignored: if no row fits, the formal is still a short string and the
    // AnsiString is copied into a short-string temporary further down. The formal is read again
    // because a switch replaces it.
    RedirectAnsi(cs, false, cs.list == nullptr);
    ft = cs.formal->Type;
    fk = ft->Kind;
  }
  if (actual->Code != tkStringText && CharArrayMeetsString(ft, actual->Type)) env_.Fatal(kErrTypeConflict);
  if (fk != tyVariant && ak != tyVariant) CompareTypes(ft, actual->Type, env_.pc.diag());
  if (IsRealKind(fk) && IsIntegerKind(ak)) {
    if (actual->Code == tkConstant) {
      // A LongWord constant keeps its value above 2^31 - 1.
      long double v = IsSignedKind(ak) ? static_cast<long double>(actual->Value)
                                       : static_cast<long double>(static_cast<uint32_t>(actual->Value));
      // A constant is converted now; other integers get a load node that does it at run time.
      return env_.trees().NewFloatConstNode(v);
    }
    return env_.Node(tkLoadFloatValue, actual, nullptr, env_.std().extended);
  }
  // Reals are not rounded or cut to an integer implicitly.
  if (IsIntegerKind(fk) && IsRealKind(ak)) env_.Fatal(kErrTypeConflict);
  if (IsRealKind(fk) && IsRealKind(ak) && fk != ak && actual->Code != tkFloatNumber)
    return env_.Node(tkLoadFloatValue, actual, nullptr, env_.std().extended);
  // Strings of different kinds are held differently, so the value is copied into a temporary of
  // the formal's type.
  if (IsStringLike(ft) && IsStringLike(actual->Type) && fk != ak && actual->Code != tkStringText) {
    IdentRecord *temp = env_.trees().AllocTemp(ft->Size, ft);
    return env_.Node(tkTempStringAssign, env_.Var(temp), actual, ft);
  }
  if (actual->Code == tkObjectAddrOp) {
    // A method address takes 8 bytes and is built in a temporary.
    IdentRecord *temp = env_.trees().AllocTemp(8, actual->Type);
    return env_.Node(tkTempObjProcAssign, env_.Var(temp), actual, actual->Type);
  }
  // Exactly one side is a Variant. The temporary has the type of the formal's side, and the value
  // goes in paired with its own type, so the same node converts both ways.
  if ((fk == tyVariant) != (ak == tyVariant)) {
    TypeRecord *tt = ak == tyVariant ? ft : env_.std().variant;
    IdentRecord *temp = env_.expr.VariantTemp(tt);
    ParseNode *pair = env_.Node(tkConst, env_.TypeOperand(actual->Type), actual);
    return env_.Node(tkTempVariantAssign, env_.Var(temp), pair, tt);
  }
  return actual;
}

ParseNode *CallParser::ValueActual(CallState &cs, int32_t &mode) {
  // The forms known by their first token are caught before ParseExpression, which is not told what
  // the formal expects. What remains is parsed as an expression and converted.
  TypeRecord *ft = cs.formal->Type;
  if (!ft) env_.Fatal(kErrTypeConflict);
  int t = env_.tok();
  ParseNode *actual;
  // For a formal that is not an open array, '[' begins a set constant and is left to
  // ParseExpression.
  if (t == tkLBracket && IsOpenArray(ft)) {
    mode = tkVar;
    return ParseOpenArrayConstructor(ft->ElemType);
  }
  if (t == tkNil && (ft->Kind == tyCString || cs.formal->ProcFlags == pmConst) && (cs.callee->ProcFlags & kProcCDecl)) {
    env_.next();
    mode = tkConst4;
    return env_.Const(0, env_.std().pointer);
  }
  if (t == tkTypDesc && ft->Kind == tyClassRef && env_.sym()->Type && env_.sym()->Type->Kind == tyClass) {
    IdentRecord *cls = env_.sym();
    env_.next();
    // A class reference type without a ClassIdent takes any class.
    if (ft->ClassIdent && !DescendsFrom(cls, ft->ClassIdent)) env_.Fatal(kErrTypeConflict);
    mode = tkConst4;
    ParseNode *n = env_.Node(tkAddrOp, env_.Var(cls), nullptr, ft);
    return n;
  }
  if (t == tkStdFunc && env_.sym()->Value == kStdSlice) {
    if (!IsOpenArray(ft)) env_.Fatal(kErrTypeConflict);
    mode = tkVar;
    return ParseSlice(ft, cs.highBound);
  }
  if (t == tkStdProc && env_.sym()->Value == kStdNew) {
    mode = tkConst4;
    // NEW appends its allocation and constructor call as statements before this call; the argument
    // is the pointer left in a temporary.
    return env_.assign->ParseNewFunction(ft);
  }
  actual = env_.expr.ParseExpression();
  if (!actual->Type) env_.Fatal(kErrTypeConflict);
  // A single value given for an open array is wrapped as an array of one element. Its size must
  // equal the element's, because the routine steps through the array by that size.
  if (IsOpenArray(ft) && ft->ElemType && ft->ElemType->Kind == KindOf(actual) && !IsConstLeaf(actual)) {
    CompareTypes(ft->ElemType, actual->Type, env_.pc.diag());
    if (ft->ElemType->Size != actual->Type->Size) env_.Fatal(kErrTypeConflict);
    mode = tkVar;
    return MakeSingleElementArray(actual, ft->ElemType);
  }
  if (IsOpenArray(ft)) {
    mode = tkVar;
    // A text for an array of Char becomes as many elements as it has characters. Other actuals are
    // checked in ParseOneArgument.
    if (actual->Code == tkStringText && ft->ElemType && ft->ElemType->Kind == tyChar)
      return MakeSingleElementArray(actual, ft->ElemType);
    return actual;
  }
  actual = ConvertValue(cs, actual);
  // Read again, because ConvertValue may have switched the formal.
  ft = cs.formal->Type;
  mode = ValueMode(ft, actual);
  // A real is passed from memory. A computed value has none, and a literal for a formal other than
  // Extended has the wrong type, so both are stored in a temporary.
  if (IsRealKind(KindOf(actual)) && IsRealKind(ft->Kind) &&
      ((!IsVarNodeCode(actual->Code) && actual->Code != tkFloatNumber) ||
       (actual->Code == tkFloatNumber && ft->Kind != tyExtended)))
    actual = StoreFloatTemp(actual, ft);
  return actual;
}

// ---- hidden Self and the call node ------------------------------------------------

ParseNode *CallParser::SelfArgument(CallState &cs, int32_t &mode) {
  // An object instance is passed by its address, a class instance by its value, which is already a
  // reference. `mode` is set for the usual case here and changed below where the node holds an
  // address.
  IdentRecord *cls = MemberOwner(cs.callee);
  bool objectType = cls && cls->Type && cls->Type->Kind == tyObject;
  mode = objectType ? tkVar : tkConst4;
  ParseNode *instance = cs.setup.instance;
  if (!instance) {
    bool classMethod = cs.callee->Kind == tkClassProcedure || cs.callee->Kind == tkClassFunction;
    // A class method called through its type has no instance, so Self is 0.
    if (classMethod && cs.setup.classType) return env_.Const(0, env_.std().pointer);
    auto &nesting = env_.routine().nesting;
    // Searches from the innermost routine outwards for a method whose class descends from that of
    // the callee.
    for (int i = static_cast<int>(nesting.size()) - 1; i >= 0; --i) {
      IdentRecord *r = nesting[i];
      IdentRecord *owner = IsMethodKind(r->Kind) ? MemberOwner(r) : nullptr;
      if (!owner || !cls || !DescendsFrom(owner, cls) || !r->SelfVar) continue;
      ParseNode *self = env_.Var(r->SelfVar);
      // One wrapper is added for each level between the method and the current routine: in a
      // routine nested two deep in method M, Self is wrapped twice.
      for (int j = i; j < static_cast<int>(nesting.size()) - 1; ++j)
        self = env_.Node(tkNestedVariable, self, nullptr, self->Type);
      // Self of an object type already holds the address, so it is passed as a value.
      if (objectType) mode = tkConst4;
      return self;
    }
    env_.Fatal(kErrIllegalMethodCall);
  }
  // For Self^ the dereference is taken off and Self itself is passed, which is the same address.
  if (instance->Code == tkCaret && instance->Left && instance->Left->Ident && objectType) {
    IdentRecord *current = env_.routine().Current();
    if (current && instance->Left->Ident == current->SelfVar) {
      mode = tkConst4;
      instance = instance->Left;
    }
  }
  // A constructor must know which type to build, which is the instance's own type or the class
  // that its class reference names.
  if (cs.callee->Kind == tkConstructorId) {
    IdentRecord *typeIdent = instance->Type ? instance->Type->TypeIdent : cls;
    if (KindOf(instance) == tyClassRef && instance->Type->ClassIdent) typeIdent = instance->Type->ClassIdent;
    instance = env_.Node(tkConstructor, instance, env_.Var(typeIdent), instance->Type);
  }
  return instance;
}

ParseNode *CallParser::BuildCallNode(CallState &cs, int32_t kind, TypeRecord *resultType, ParseNode *buffer) {
  // Arguments are added at the head, so the buffer is followed by Self, which ends up first in the
  // list. ClassArgument has already run by now and may have replaced the instance.
  ParseNode *list = cs.list;
  ParseNode *calleeNode;
  if (cs.setup.procVar) {
    int pk = KindOf(cs.setup.procVar);
    // A method pointer brings its own instance, so no Self is added to the list.
    int32_t code = (pk == tyMethodProc || pk == tyMethodFunc) ? tkObject : tkVar;
    calleeNode = env_.Node(code, cs.setup.procVar, env_.Var(cs.callee));
    if (buffer) list = env_.Node(tkVar, buffer, list);
  } else if (IsMethodKind(kind)) {
    if (buffer) list = env_.Node(tkVar, buffer, list);
    int32_t mode;
    ParseNode *self = SelfArgument(cs, mode);
    list = env_.Node(mode, self, list);
    calleeNode = env_.Var(cs.callee);
  } else {
    calleeNode = env_.Var(cs.callee);
  }
  ParseNode *call = env_.Node(kind, calleeNode, list, resultType);
  call->Ident = cs.callee;
  // The wrapper makes the buffer the value of the call, and it is used for all three kinds of
  // callee.
  if (buffer) return env_.Node(tkFunction, buffer, call, resultType);
  if (kind == tkConstructorId) {
    ParseNode *instance = cs.setup.instance;
    // The call's type is that of the instance built. For a class reference it is the class
    // referred to, so that selectors after the call find its members.
    TypeRecord *t = instance ? instance->Type : (MemberOwner(cs.callee) ? MemberOwner(cs.callee)->Type : nullptr);
    if (t && t->Kind == tyClassRef && t->ClassIdent) t = t->ClassIdent->Type;
    call->Type = t;
  }
  if (kind == tkDestructorId && cs.setup.instance) {
    ParseNode *instance = cs.setup.instance;
    // A destructor with a named instance also carries that instance and its type. Without one the
    // plain call is returned.
    ParseNode *pair = env_.Node(tkConst, instance, env_.TypeOperand(instance->Type));
    ParseNode *wrapped = env_.Node(tkDestructor, pair, call, nullptr);
    return wrapped;
  }
  return call;
}

// ---- factors ---------------------------------------------------------------------

ParseNode *CallParser::ParseRoutineFactor() {
  // Handles a routine name inside an expression. It is called unless expectedProcType or doNotCall
  // asks for its address.
  IdentRecord *routine = env_.sym();
  int32_t kind = routine->Kind == tkNameForward ? routine->SavedKind : routine->Kind;
  if (IsMethodKind(kind)) env_.des->CheckVisibility(routine);
  bool wantsAddress = env_.pc.expectedProcType || env_.st.doNotCall;
  bool isProcedure = kind == tkProcedureId || kind == tkObjectProcedure || kind == tkDestructorId ||
                     kind == tkClassProcedure;
  // A procedure has no value, so it may stand here only where a procedural value is expected;
  // doNotCall alone is not enough.
  if (isProcedure && !env_.pc.expectedProcType) env_.Fatal(kErrIllegalFactor, NameText(routine->Name));
  ParseNode *instance = nullptr;
  if (IsMethodKind(kind) && env_.st.withDepth > 0 && !wantsAddress) instance = env_.des->FindWithInstance(routine);
  if (wantsAddress) {
    env_.next();
    // Both flags hold for one routine name and are cleared, so that what follows is parsed as
    // usual.
    env_.st.doNotCall = false;
    ParseNode *address = env_.des->RoutineAddress(routine, instance);
    env_.pc.expectedProcType = nullptr;
    return address;
  }
  // A bare constructor name has no type or variable to build for, unless a WITH provides one.
  if (kind == tkConstructorId && !instance) env_.Fatal(kErrIllegalMethodCall);
  env_.next();
  CallSetup &call = env_.st.call;
  call = CallSetup{};
  call.callee = routine;
  call.instance = instance;
  ParseNode *result = ParseCall();
  return env_.des->ContinueValue(result);
}

ParseNode *CallParser::ParseTypeMemberFactor() {
  // Handles T.Member inside an expression. The type is saved first, because ReadTypeMember moves
  // on to the member's name.
  IdentRecord *typeIdent = env_.sym();
  IdentRecord *member = env_.des->ReadTypeMember();
  if (!member || !(IsMethodKind(member->Kind) || member->Kind == tkProperty)) env_.Fatal(kErrIllegalQualifier);
  env_.des->CheckVisibility(member);
  if (member->Kind == tkProperty) {
    env_.next();
    // The property has no instance in the designator, and the read is marked static so that it is
    // not dispatched.
    ParseNode *designator = env_.Node(tkProperty, nullptr, env_.Var(member), member->Type);
    return env_.des->ParsePropertyRead(designator, false, true);
  }
  if (env_.pc.expectedProcType) {
    TypeRecord *expected = env_.pc.expectedProcType;
    // T.Method names no instance, so it cannot fill a method pointer.
    if (expected->Kind == tyMethodProc || expected->Kind == tyMethodFunc) env_.Fatal(kErrTypeConflict);
    env_.next();
    ParseNode *address = env_.des->RoutineAddress(member, nullptr);
    env_.pc.expectedProcType = nullptr;
    return address;
  }
  CallSetup setup{};
  setup.callee = member;
  setup.classType = typeIdent;
  // The new instance has no variable yet, so a 4-byte temporary takes its place in the call.
  if (member->Kind == tkConstructorId) setup.instance = env_.Var(env_.trees().AllocTemp(4, typeIdent->Type));
  env_.next();
  env_.st.call = setup;
  ParseNode *call = ParseCall();
  return env_.Node(tkInherited, call, nullptr, call->Type);
}

// ---- open arrays --------------------------------------------------------------------

ParseNode *CallParser::ConstElement(ParseNode *e) {
  // Brings an element of an array of TVARREC to the form in which it is stored: integers as 4
  // bytes, Booleans as 1 byte, computed reals and most strings as the address of their value.
  // Literals, characters, pointers and AnsiStrings stay as they are.
  int k = KindOf(e);
  TypeRecord *ext = env_.std().extended;
  if (IsIntegerKind(k)) return env_.pc.sizes.ConvertToSize(4, e);
  if (IsBooleanKind(k)) return e->Type->Size == 1 ? e : env_.pc.sizes.ConvertToSize(1, e);
  if (IsRealKind(k) && e->Code != tkFloatNumber) {
    env_.expr.WidenToLongInt(e);
    ParseNode *loaded = env_.Node(tkLoadFloatValue, e, nullptr, ext);
    // The value is computed, so it needs a place in memory before its address can be taken.
    ParseNode *stored = StoreFloatTemp(loaded, ext);
    return env_.Node(tkAddrOp, stored, nullptr, env_.std().pointer);
  }
  if ((k == tyShortString && e->Code != tkStringText) || k == tyCString || k == tyVariant)
    return env_.Node(tkAddrOp, e, nullptr, env_.std().pointer);
  if (e->Code == tkStringText || k == tyChar || k == tyPointer || k == tyClass || k == tyClassRef ||
      k == tyAnsiString || e->Code == tkFloatNumber || k == tyShortString)
    return e;
  // There is no return after this, so Fatal must not come back.
  env_.Fatal(kErrTypeConflict);
}

ParseNode *CallParser::OrdinaryElement(ParseNode *e, TypeRecord *elem, int32_t &count) {
  int k = KindOf(e), ek = elem->Kind;
  // These pairs are accepted without a comparison: a Char for a string, and a text for Char
  // elements or for a pointer to CString.
  bool skipCompare = (k == tyChar && IsStringLike(elem)) || (e->Code == tkStringText && ek == tyChar) ||
                     (e->Code == tkStringText && PointsToCString(elem));
  if (!skipCompare) CompareTypes(elem, e->Type, env_.pc.diag());
  if (IsIntegerKind(ek)) {
    if (IsRealKind(k)) env_.Fatal(kErrTypeConflict);
    e = env_.pc.sizes.ConvertToSize(elem->Size, e);
  }
  // Integers and reals are not mixed in either direction.
  if (IsRealKind(ek) && IsIntegerKind(k)) env_.Fatal(kErrTypeConflict);
  // A text among Char elements counts by its length: ['abc', 'd'] has four elements.
  count += (e->Code == tkStringText && ek == tyChar) ? static_cast<int32_t>(NameLength(e->Text)) : 1;
  return e;
}

// open-array-constructor = "[" element { "," element } "]"
ParseNode *CallParser::ParseOpenArrayConstructor(TypeRecord *elem) {
  // The current token is the '['. An empty list is refused.
  env_.next();
  if (env_.tok() == tkRBracket) env_.Fatal(kErrTypeConflict, "Illegal open array constructor");
  // The element type is recognised by its name. It makes each element keep its own type instead of
  // being compared with a common one.
  bool varRec = elem && elem->TypeIdent && NameText(elem->TypeIdent->Name) == "TVARREC";
  ParseNode *first = nullptr, *last = nullptr;
  int32_t count = 0;
  for (;;) {
    ParseNode *e;
    // A class name alone is an element of its own; with '.' or '(' it belongs to an expression.
    if (env_.tok() == tkTypDesc && env_.sym()->Type && env_.sym()->Type->Kind == tyClass && env_.PeekChar() != '.' &&
        env_.pc.scanner.Source().Ch() != '(') {
      IdentRecord *cls = env_.sym();
      env_.next();
      // No declared type need exist for a reference to just this class, so one is made here.
      TypeRecord *ref = NewTypeDesc(env_.pc.symbols.Heap(), 4, tyClassRef, nullptr);
      ref->ClassIdent = cls;
      ref->TypeIdent = cls;
      e = env_.Node(tkAddrOp, env_.Var(cls), nullptr, ref);
      ++count;
    } else {
      e = env_.expr.ParseExpression();
      if (!e->Type) env_.Fatal(kErrTypeConflict);
      if (varRec) {
        e = ConstElement(e);
        ++count;
      } else {
        e = OrdinaryElement(e, elem, count);
      }
    }
    ParseNode *cell = env_.Node(tkConst, e, nullptr);
    // Cells are added at the tail, so they stay in source order, unlike the arguments of a call.
    if (last) last->Right = cell;
    else first = cell;
    last = cell;
    if (env_.tok() != tkComma) break;
    env_.next();
  }
  env_.Expect(tkRBracket);
  // Three elements of 4 bytes take 12. Without a known element size 4 is used.
  IdentRecord *temp = env_.trees().AllocTemp(count * (elem && elem->Size > 0 ? elem->Size : 4), elem);
  ParseNode *elements = env_.Node(tkConst, first, nullptr);
  // ParseOneArgument reads the count from here to work out the high bound.
  elements->Value = count;
  return env_.Node(tkOpenArrayConstructor, env_.Var(temp), elements, elem);
}

ParseNode *CallParser::MakeSingleElementArray(ParseNode *actual, TypeRecord *elem) {
  // Builds the same nodes as a constructor with one element. 'abc' for Char elements is one cell
  // but counts as 3.
  int32_t count = (actual->Code == tkStringText && elem->Kind == tyChar) ? static_cast<int32_t>(NameLength(actual->Text)) : 1;
  IdentRecord *temp = env_.trees().AllocTemp(count * elem->Size, elem);
  ParseNode *elements = env_.Node(tkConst, env_.Node(tkConst, actual, nullptr), nullptr);
  elements->Value = count;
  return env_.Node(tkOpenArrayConstructor, env_.Var(temp), elements, elem);
}

// SLICE "(" array "," count ")"
ParseNode *CallParser::ParseSlice(TypeRecord *formal, ParseNode *&highBound) {
  // Returns the array itself and gives the shortened bound in `highBound`, which ParseOneArgument
  // uses instead of the array's own.
  env_.next();
  env_.Expect(tkLParen);
  ParseNode *array = env_.expr.ParseExpression();
  if (KindOf(array) != tyArray) env_.Fatal(kErrTypeConflict);
  if (formal->ElemType && array->Type->ElemType) CompareTypes(formal->ElemType, array->Type->ElemType, env_.pc.diag());
  env_.Expect(tkComma);
  ParseNode *count = env_.expr.ParseExpression();
  if (!IsIntegerKind(KindOf(count))) env_.Fatal(kErrTypeConflict);
  env_.Expect(tkRParen);
  if (count->Code == tkConstant) {
    // Slice(A, 5) gives the bound 4. A count that is not constant gets a subtraction at run time,
    // after it is brought to 4 bytes.
    highBound = env_.Const(static_cast<int32_t>(count->Value) - 1, env_.std().longInt);
  } else {
    count = env_.pc.sizes.ConvertToSize(4, count);
    highBound = env_.Node(tkMinus, count, env_.Const(1, env_.std().longInt), count->Type);
  }
  return array;
}

// ---- property index arguments --------------------------------------------------------

ParseNode *CallParser::IndexArgument(IdentRecord *param, ParseNode *arg, ParseNode *list) {
  // Converts one index of a property and returns `list` with it at the head. The caller passes the
  // result back in for the next index, so the last index comes first.
  TypeRecord *pt = param->Type;
  if (!arg->Type) env_.Fatal(kErrTypeConflict);
  int ak = KindOf(arg);
  if (arg->Code != tkStringText && CharArrayMeetsString(pt, arg->Type)) env_.Fatal(kErrTypeConflict);
  // A Char for a string is not compared, as it is converted just below.
  if (!(ak == tyChar && IsStringLike(pt))) CompareTypes(pt, arg->Type, env_.pc.diag());
  // A Char for a string parameter becomes a string, as for a call.
  if (ak == tyChar && (pt->Kind == tyShortString || pt->Kind == tyCString || pt->Kind == tyAnsiString)) {
    arg = CharForString(arg, pt);
    ak = KindOf(arg);
  }
  // These types are passed by address; the rest go by a code chosen from their size.
  bool byAddress = param->ProcFlags == pmVar || pt->Kind == tyInternal || IsStructuredKind(pt->Kind) ||
                   pt->Size > 4;
  // The accessor may write to a VAR index, so kind and size must match exactly and no temporary
  // can help.
  if (param->ProcFlags == pmVar && pt->Kind != tyInternal && (pt->Kind != ak || pt->Size != arg->Type->Size))
    env_.Fatal(kErrTypeConflict);
  if (IsIntegerKind(ak) && !IsRealKind(pt->Kind) && !byAddress && arg->Type->Size != pt->Size)
    arg = env_.pc.sizes.ConvertToSize(pt->Size, arg);
  // A string of another kind is copied into a temporary of the parameter's type.
  if (IsStringLike(pt) && IsStringLike(arg->Type) && ak != pt->Kind && arg->Code != tkStringText) {
    IdentRecord *temp = env_.trees().AllocTemp(pt->Size, pt);
    arg = env_.Node(tkTempStringAssign, env_.Var(temp), arg, pt);
  }
  int32_t mode = byAddress ? tkVar : ModeBySize(pt);
  return env_.Node(mode, arg, list);
}

}  // namespace tv
