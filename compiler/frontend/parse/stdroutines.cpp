// Standard procedures and functions.
#include "frontend/parse/stdroutines.h"

#include <cmath>
#include <string>

#include "frontend/parse/assignments.h"
#include "frontend/parse/calls.h"
#include "frontend/parse/designators.h"
#include "frontend/parse/exceptions_stmt.h"
#include "frontend/parse/statements.h"

namespace tv {

namespace {

// Parses calls of the built-in procedures and functions and turns each into a constant, a
// rewritten argument or a tree node. ParseStandardRoutine dispatches on the id stored in the
// routine's identifier; a handler starts with the routine name as the current token and reads to
// the end of its argument list. The shared member routine_ names the routine that StdNode puts
// into the node, so it has to be right whenever a node is built. A null result means the handler
// has already appended its statements itself. Type and syntax errors go to env_.Fatal, and the
// code after such a call relies on it not returning.
constexpr long double kPi = 3.14159265358979323846264338327950288L;

// The three string kinds; a single char and an array of char are not included and are tested
// separately where they are allowed.
bool IsTextualKind(int k) { return k == tyShortString || k == tyCString || k == tyAnsiString; }

// Checked before a folded result is cast to int32_t, since casting an out-of-range value is
// undefined. NaN fails both comparisons and so does not fit.
bool FitsInt32(long double v) { return v >= -2147483648.0L && v <= 2147483647.0L; }

}  // namespace

// Computes r at compile time and returns false for an id without a case or a result that is not
// finite, such as the logarithm of 0 or the square root of -1. r may have been written even then,
// so use it only after true. The transcendental functions work on x narrowed to double; the
// fraction, rounding and square cases keep the full long double.
bool FoldMathFunction(int32_t id, long double x, long double &r) {
  double d = static_cast<double>(x);
  switch (id) {
    case 12: r = std::sin(d); break;
    case 13: r = std::cos(d); break;
    case 14: r = std::tan(d); break;
    case 15: r = std::cos(d) / std::sin(d); break;
    case 16: r = std::asin(d); break;
    case 17: r = std::acos(d); break;
    case 18: r = std::atan(d); break;
    // Subtracting from pi/2 keeps the result between 0 and pi: for x = -1 it is pi/2 + pi/4 =
    // 3pi/4.
    case kStdArcCot: r = kPi / 2 - std::atan(d); break;
    case 20: r = std::sinh(d); break;
    case 21: r = std::cosh(d); break;
    case 22: r = std::tanh(d); break;
    case 23: r = std::cosh(d) / std::sinh(d); break;
    case kStdFrac: r = x - std::trunc(x); break;
    // Adding the fraction a second time makes halves round away from zero: 2.5 + 0.5 = 3.0 gives
    // 3, -2.5 gives -3, while 1.3 + 0.3 = 1.6 truncates to 1.
    case kStdRound: r = std::trunc(x + (x - std::trunc(x))); break;
    case kStdInt: r = std::trunc(x); break;
    case kStdTrunc: r = std::trunc(x); break;
    case 28: r = x * x; break;
    case 29: r = std::sqrt(d); break;
    case 30: r = std::exp(d); break;
    case 31: r = std::log(d); break;
    case 32: r = std::log10(d); break;
    default: return false;
  }
  // The test is made on the double value, so a long double result that is finite but too large for
  // a double is refused too.
  return std::isfinite(static_cast<double>(r));
}

// ---- helpers ---------------------------------------------------------------------

ParseNode *StdRoutineParser::StdNode(int32_t code, ParseNode *args, TypeRecord *type) {
  // The routine is recorded both as the first operand and in Ident; args may be null for a call
  // without arguments. It is taken from routine_, so arguments must be parsed, and any nested
  // routine restored, before this is called.
  ParseNode *n = env_.Node(code, env_.Var(routine_), args, type);
  n->Ident = routine_;
  return n;
}

// Pairs a value with an operand for its type. A string literal is described as the standard string
// type, whatever its own Type holds.
ParseNode *StdRoutineParser::Typed(ParseNode *value) {
  TypeRecord *t = value->Code == tkStringText ? env_.std().string : value->Type;
  return List(env_.TypeOperand(t), value);
}

// Expects the routine name as the current token and leaves the first token of the argument list
// current.
void StdRoutineParser::Open() {
  env_.next();
  env_.Expect(tkLParen);
}

void StdRoutineParser::Close() { env_.Expect(tkRParen); }

// Each call allocates a new temporary, so two calls in one argument list give two distinct
// strings.
ParseNode *StdRoutineParser::TempString() {
  TypeRecord *s = env_.std().string;
  return env_.Var(env_.trees().AllocTemp(s->Size, s));
}

// Constants are returned untouched even when their type is smaller than four bytes; so are nodes
// without a type and those that already have four bytes.
ParseNode *StdRoutineParser::ToLongIfNeeded(ParseNode *n) {
  if (n->Code == tkConstant || !n->Type || n->Type->Size == 4) return n;
  return env_.pc.sizes.ConvertToSize(4, n);
}

// Builds a call of HIGH for an open array. StdNode reads the routine from routine_, so HIGH is put
// there for the moment and the caller's routine is restored afterwards.
ParseNode *StdRoutineParser::HighCall(ParseNode *openArray) {
  IdentRecord *saved = routine_;
  routine_ = env_.pc.symbols.LookupIdent(env_.pc.symbols.Intern("HIGH"), false);
  // If the name HIGH cannot be found, the node is built with the current routine.
  if (!routine_) routine_ = saved;
  ParseNode *base = openArray;
  // When the array is a dereference directly over a variable, the call gets that variable itself
  // instead of the dereferenced value.
  if (base->Code == tkCaret && base->Left && (IsVarNodeCode(base->Left->Code) || base->Left->Code == tkNestedVariable))
    base = base->Left;
  ParseNode *n = StdNode(tkStdFunc, base, env_.std().longInt);
  routine_ = saved;
  return n;
}

// ---- dispatch ---------------------------------------------------------------------

// A standard routine inside another's arguments (WriteLn(Hi(W))) must
// leave the outer routine in place for the outer node.
ParseNode *StdRoutineParser::ParseStandardRoutine() {
  IdentRecord *outer = routine_;
  ParseNode *n = ParseOneStandardRoutine();
  routine_ = outer;
  return n;
}

// The name must still be the current token here, because its symbol supplies the id and the
// handlers step past it themselves.
ParseNode *StdRoutineParser::ParseOneStandardRoutine() {
  routine_ = env_.sym();
  int32_t id = static_cast<int32_t>(routine_->Value);
  // This range test relies on the ids from kStdSin to kStdLb belonging to the mathematical
  // functions alone. A new routine numbered inside the range would go to ParseMathFunction and
  // never reach the switch.
  if (id >= kStdSin && id <= kStdLb) return ParseMathFunction(id);
  switch (id) {
    case kStdWriteln: case kStdWrite: return ParseWriteArgs(id == kStdWriteln);
    case kStdReadln: case kStdRead: return ParseReadArgs(id == kStdReadln);
    case kStdNew: case kStdDispose: return ParseNewDispose(id == kStdNew);
    case kStdOrd: case kStdChr: return ParseOrdChr(id == kStdOrd);
    case kStdAddr: return ParseAddr();
    case kStdSucc: case kStdPred: return ParseSuccPred(id == kStdSucc);
    case kStdFail: return ParseFail();
    case kStdInc: case kStdDec: return ParseIncDec();
    case kStdSizeOf: return ParseSizeOf();
    case kStdStr: case kStdToStr: return ParseStr(id == kStdToStr);
    case kStdVal: return ParseVal();
    case kStdExit: return ParseExit();
    case kStdUpCase: return ParseUpCase();
    case kStdLength: return ParseLength();
    case kStdLo: case kStdHi: return ParseLoHi(id == kStdLo);
    case kStdInclude: case kStdExclude: return ParseIncludeExclude(id == kStdInclude);
    case kStdLow: case kStdHigh: return ParseLowHigh(id == kStdLow);
    case kStdAbs: return ParseAbs();
    case kStdOdd: case kStdEven: return ParseOddEven(id == kStdOdd);
    case kStdConcat: return ParseConcat();
    case kStdTypeOf: return ParseTypeOf();
    case kStdAssigned: return ParseAssigned();
    default: env_.Fatal(kErrTypeConflict);
  }
}

// ---- WRITE and READ ------------------------------------------------------------------

// The optional file argument: Text or FILE [OF T].  Returns the first item
// when the first argument is no file.
ParseNode *StdRoutineParser::ParseFileArgument(ParseNode *&file, bool &typedFile, bool lineRoutine) {
  // The argument has to be parsed before its type can tell whether it is a file. If it is not, the
  // tree is handed back so that the caller uses it as the first item, and file and typedFile stay
  // as the caller set them.
  ParseNode *first = env_.expr.ParseExpression();
  int k = KindOf(first);
  if (k != tyText && k != tyFile) return first;
  // The line forms work on Text only.
  if (lineRoutine && k != tyText) env_.Fatal(kErrFileType);
  // An untyped FILE has no element type that items could be checked against.
  if (k == tyFile && !first->Type->ElemType) env_.Fatal(kErrFileType);
  file = first;
  typedFile = k == tyFile;
  return nullptr;
}

// Checks one item and returns its operands: for a typed file the type and value pair alone,
// otherwise that pair together with the width part, which is null, a width, or a list of width and
// decimals.
ParseNode *StdRoutineParser::WriteItem(ParseNode *item, ParseNode *file, bool writeRoutine) {
  if (item->Code == tkStringText) item->Type = env_.std().string;
  TypeRecord *t = item->Type;
  int k = KindOf(item);
  bool typedFile = file && KindOf(file) == tyFile;
  if (typedFile) {
    TypeRecord *elem = file->Type->ElemType;
    CompareTypes(elem, t, env_.pc.diag());
    // For a typed file, passing CompareTypes is not enough: kind and size must equal those of the
    // element type, since no conversion is made here. An item of two bytes is refused for a file
    // of four-byte elements.
    if (elem->Kind != k || elem->Size != t->Size) env_.Fatal(kErrTypeConflict);
    return Typed(item);
  }
  // Besides the simple kinds and strings, an array of char and a pointer to a CString can be
  // written.
  bool writable = IsIntegerKind(k) || IsRealKind(k) || IsBooleanKind(k) || IsTextualKind(k) || k == tyChar ||
                  k == tyVariant || IsCharArray(t) ||
                  (k == tyPointer && t->Target && t->Target->Type && t->Target->Type->Kind == tyCString);
  if (!writable) {
    if (!file) env_.Fatal(kErrCannotWrite);
    if (!(writeRoutine && typedFile)) env_.Fatal(kErrFileType);
  }
  ParseNode *width = nullptr;
  if (env_.tok() == tkColon) {
    env_.next();
    width = env_.expr.ParseExpression();
    if (!IsIntegerKind(KindOf(width))) env_.Fatal(kErrTypeConflict);
    if (env_.tok() == tkColon) {
      // A second colon, as in X:8:2, is accepted only for real items.
      if (!IsRealKind(k)) env_.Fatal(kErrTypeConflict);
      env_.next();
      ParseNode *decimals = env_.expr.ParseExpression();
      if (!IsIntegerKind(KindOf(decimals))) env_.Fatal(kErrTypeConflict);
      width = List(width, decimals);
    }
  }
  return List(Typed(item), width);
}

// write-args = [ "(" [file ","] item [":" width [":" decimals]] { "," item ... } ")" ]
ParseNode *StdRoutineParser::ParseWriteArgs(bool writeln) {
  env_.next();
  // Without parentheses the routine has no operands at all, not even a file.
  if (env_.tok() != tkLParen) return StdNode(tkStdProc, nullptr, nullptr);
  env_.next();
  ParseNode *file = nullptr, *items = nullptr;
  bool typedFile = false;
  ParseNode *first = ParseFileArgument(file, typedFile, writeln);
  if (file && env_.tok() == tkComma) {
    env_.next();
  } else if (file) {
    // A typed file needs at least one item, so a missing comma is an error here. With a Text file
    // the call may end after the file, as in WriteLn(F).
    if (typedFile) env_.Expect(tkComma);
    Close();
    return StdNode(tkStdProc, List(List(file, env_.TypeOperand(file->Type)), nullptr), nullptr);
  }
  for (;;) {
    // The argument that turned out not to be a file is used up first. Items for a typed file must
    // be variable references; all others may be expressions.
    ParseNode *item = first ? first : (typedFile ? env_.des->ParseVariableReference(false) : env_.expr.ParseExpression());
    first = nullptr;
    if (!item->Type) env_.Fatal(kErrTypeConflict);
    // Each item is put in front of the chain, so it ends up last argument first: Write(A, B) gives
    // B, then A.
    items = env_.Node(tkVar, WriteItem(item, file, !writeln), items);
    if (env_.tok() != tkComma) break;
    env_.next();
  }
  Close();
  ParseNode *args = file ? List(List(file, env_.TypeOperand(file->Type)), items) : items;
  return StdNode(tkStdProc, args, nullptr);
}

ParseNode *StdRoutineParser::ParseReadArgs(bool readln) {
  env_.next();
  if (env_.tok() != tkLParen) return StdNode(tkStdProc, nullptr, nullptr);
  env_.next();
  ParseNode *file = nullptr, *items = nullptr;
  ParseNode *first = nullptr;
  if (env_.tok() == tkVariable) {
    // The first argument is parsed as an output variable before it is known whether it is a file
    // or an item to be read.
    first = OutputVariable();
    int k = KindOf(first);
    if (k == tyText || k == tyFile) {
      if (readln && k != tyText) env_.Fatal(kErrFileType);
      if (k == tyFile && !first->Type->ElemType) env_.Fatal(kErrFileType);
      file = first;
      first = nullptr;
      // The comma is optional, so a call may name the file alone.
      if (env_.tok() == tkComma) env_.next();
    }
  }
  // Stopping at the end of the text lets an unclosed argument list reach Close, which then reports
  // the missing parenthesis.
  while (first || (env_.tok() != tkRParen && env_.tok() != tkEndOfText)) {
    ParseNode *item = first ? first : OutputVariable();
    first = nullptr;
    int k = KindOf(item);
    bool typedFile = file && KindOf(file) == tyFile;
    if (typedFile) {
      CompareTypes(file->Type->ElemType, item->Type, env_.pc.diag());
    } else if (!(IsIntegerKind(k) || IsRealKind(k) || IsTextualKind(k) || k == tyChar)) {
      env_.Fatal(file ? kErrFileType : kErrCannotRead);
    }
    items = env_.Node(tkVar, Typed(item), items);
    if (env_.tok() != tkComma) break;
    env_.next();
  }
  Close();
  // Temporaries go in front of the items: one string for a Text file, two when no file is given,
  // none for a typed file. Read(A) therefore yields temporary, temporary, A. A call without
  // parentheses has returned earlier and gets none.
  if (!file || KindOf(file) == tyText) items = env_.Node(tkVar, TempString(), items);
  if (!file) items = env_.Node(tkVar, TempString(), items);
  ParseNode *args = file ? List(List(file, env_.TypeOperand(file->Type)), items) : items;
  return StdNode(tkStdProc, args, nullptr);
}

// ---- math ---------------------------------------------------------------------------

ParseNode *StdRoutineParser::ParseMathFunction(int32_t id) {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  int k = KindOf(arg);
  if (!IsIntegerKind(k) && !IsRealKind(k)) env_.Fatal(kErrTypeConflict);
  Close();
  // These two return a LongInt, the other functions an extended.
  bool integerResult = id == kStdRound || id == kStdTrunc;
  if (arg->Code == tkConstant || arg->Code == tkFloatNumber) {
    // A constant argument is evaluated now and no call is generated. kStdLb has no compile-time
    // evaluation, so a constant argument is an error for it.
    if (id == kStdLb) env_.Fatal(kErrTypeConflict);
    // Value holds 32 raw bits, and the type decides how to read them: $FFFFFFFF is -1 for a signed
    // kind and 4294967295 for an unsigned one.
    long double x = arg->Code == tkFloatNumber ? arg->Real
                    : IsSignedKind(k)          ? static_cast<long double>(static_cast<int32_t>(arg->Value))
                                               : static_cast<long double>(static_cast<uint32_t>(arg->Value));
    if (k == tyCurrency && arg->Code == tkFloatNumber) x = arg->Real;
    long double r;
    if (!FoldMathFunction(id, x, r)) env_.Fatal(kErrConstantRange, NameText(routine_->Name));
    if (integerResult) {
      // The rounded or truncated value must fit a LongInt, so Trunc(3000000000.0) is a
      // compile-time error.
      if (!FitsInt32(r)) env_.Fatal(kErrConstantRange, NameText(routine_->Name));
      return env_.Const(static_cast<int32_t>(r), env_.std().longInt);
    }
    return env_.trees().NewFloatConstNode(r);
  }
  env_.expr.WidenToLongInt(arg);
  return StdNode(tkStdFunc, arg, integerResult ? env_.std().longInt : env_.std().extended);
}

// ---- ordinal routines ---------------------------------------------------------------

ParseNode *StdRoutineParser::ParseIncDec() {
  // Serves both Inc and Dec; the tree differs only in the routine that StdNode records.
  Open();
  ParseNode *var = env_.des->ParseVariableReference(false);
  int k = KindOf(var);
  if (!IsIntegerKind(k) && k != tyChar && k != tyPointer && k != tyEnum) env_.Fatal(kErrTypeConflict);
  ParseNode *step = env_.Const(1, env_.std().longInt);
  if (env_.tok() == tkComma) {
    env_.next();
    step = env_.expr.ParseExpression();
    if (!IsIntegerKind(KindOf(step))) env_.Fatal(kErrTypeConflict);
  }
  int size = var->Type->Size;
  // The step must match the size of the variable. A constant is simply given the signed type of
  // that size, or keeps its own type if there is none; any other step gets a size conversion for
  // 1, 2 or 4 bytes.
  if (step->Code == tkConstant) step->Type = env_.std().SignedOfSize(size) ? env_.std().SignedOfSize(size) : step->Type;
  else if (size == 1 || size == 2 || size == 4) step = env_.pc.sizes.ConvertToSize(size, step);
  Close();
  // An argument chain, last argument first: the tree builder finds the
  // target at its tail.
  return StdNode(tkStdProc, List(step, List(var, nullptr)), nullptr);
}

ParseNode *StdRoutineParser::ParseSuccPred(bool succ) {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  int k = KindOf(arg);
  if (!IsIntegerKind(k) && k != tyChar && k != tyPointer && k != tyEnum) env_.Fatal(kErrTypeConflict);
  Close();
  if (arg->Code == tkConstant) {
    // Pred adds $FFFFFFFF, which is -1 modulo 2^32, so 5 becomes 4. The constant node is changed
    // in place and keeps its type, so the successor of an enumeration constant is still of that
    // enumeration.
    arg->Value += succ ? 1u : static_cast<uint32_t>(-1);
    return arg;
  }
  ParseNode *n = env_.Node(succ ? tkPlus : tkMinus, arg, env_.Const(1, arg->Type), arg->Type);
  // The new node carries on the argument's Aux along with its type.
  n->Aux = arg->Aux;
  return n;
}

ParseNode *StdRoutineParser::ParseOrdChr(bool ord) {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  Close();
  int k = KindOf(arg);
  if (ord) {
    if (!IsIntegerKind(k) && k != tyChar && k != tyEnum && !IsBooleanKind(k)) env_.Fatal(kErrTypeConflict);
    // Ord yields the unsigned type of the argument's own size, not always a LongInt: Ord of a
    // one-byte char has a one-byte type.
    TypeRecord *t = env_.std().UnsignedOfSize(arg->Type->Size);
    if (!t || arg->Type->Size == 3) env_.Fatal(kErrTypeConflict);
    // A Boolean that is not constant gets an explicit type cast node; the other arguments are only
    // relabelled with the new type.
    if (IsBooleanKind(k) && arg->Code != tkConstant) {
      ParseNode *cast = env_.Node(tkTypeCast, arg, env_.TypeOperand(t), t);
      cast->Aux = t->TypeIdent;
      return cast;
    }
    arg->Type = t;
    return arg;
  }
  if (!IsIntegerKind(k)) env_.Fatal(kErrTypeConflict);
  // A wider value is cut to one byte before it is called a char; a constant is only given the new
  // type.
  if (arg->Code != tkConstant) arg = env_.pc.sizes.ConvertToSize(1, arg);
  arg->Type = env_.std().chr;
  return arg;
}

ParseNode *StdRoutineParser::ParseAddr() {
  env_.next();
  // The parenthesis is checked but not read, which is why Open is not used: ParseAddressOf starts
  // from it, and Close then reads the closing one.
  if (env_.tok() != tkLParen) env_.Fatal(kErrSyntax, " ( expected");
  ParseNode *n = env_.des->ParseAddressOf();
  Close();
  return n;
}

// A variable the routine stores into (READ, VAL, STR, NEW): naming it
// first is no use before definition.
ParseNode *StdRoutineParser::OutputVariable() {
  bool saved = env_.st.w1Suppressed;
  // The flag covers the whole reference, index expressions included. Restoring the saved value
  // instead of clearing it keeps an enclosing suppression in force.
  env_.st.w1Suppressed = true;
  ParseNode *var = env_.des->ParseVariableReference(false);
  env_.st.w1Suppressed = saved;
  return var;
}

ParseNode *StdRoutineParser::ParseNewDispose(bool isNew) {
  Open();
  // New stores into its argument, so that must be a variable; Dispose only reads the pointer and
  // takes any expression.
  ParseNode *pointer = isNew ? OutputVariable() : env_.expr.ParseExpression();
  TypeRecord *t = pointer->Type;
  if (!t || t->Kind != tyPointer || !t->Target || !t->Target->Type) env_.Fatal(kErrTypeConflict);
  // The second operand names the pointer type, or the target type when the pointer type has no
  // name of its own.
  ParseNode *simple = StdNode(tkStdProc, List(pointer, env_.Var(t->TypeIdent ? t->TypeIdent : t->Target)), nullptr);
  // A comma is accepted only for pointers to object types. For other targets it is left unread,
  // and Close reports it.
  if (env_.tok() != tkComma || t->Target->Type->Kind != tyObject) {
    Close();
    return simple;
  }
  return ObjectNewDispose(isNew, pointer, simple);
}

// NEW(p, Constructor(...)) and DISPOSE(p, Destructor(...)) of an object type.
ParseNode *StdRoutineParser::ObjectNewDispose(bool isNew, ParseNode *pointer, ParseNode *alloc) {
  // Order matters here. New appends the allocation before the constructor call, as the constructor
  // runs on the new memory; Dispose appends the destructor call and returns the release, so that
  // the memory is freed last.
  TypeRecord *object = pointer->Type->Target->Type;
  if (isNew) env_.Append(alloc);
  ParseNode *instance = env_.Node(tkCaret, pointer, nullptr, object);
  // The method name after "," is one of the object's members.
  Scanner &s = env_.pc.scanner;
  LookupMode mode = s.Mode();
  // Lookup is off while this one token is read, so the name arrives as a plain tkName and not as
  // some identifier of the current scope with the same spelling. The previous mode is restored at
  // once, before the tokens that follow.
  s.SetMode(LookupMode::NoLookup);
  int t = s.GetToken();
  s.SetMode(mode);
  IdentRecord *method = t == tkName ? FindMember(object->TypeIdent, s.CurrentName()) : nullptr;
  if (!method) env_.Fatal(kErrIllegalQualifier);
  IdentRecord *owner = MemberOwner(method);
  // An inherited method is accepted if its owner is an ancestor of the object type.
  if (owner && owner != object->TypeIdent && !DescendsFrom(object->TypeIdent, owner)) env_.Fatal(kErrIllegalQualifier);
  if (method->Kind != (isNew ? tkConstructorId : tkDestructorId)) env_.Fatal(kErrTypeConflict);
  env_.next();
  CallSetup &call = env_.st.call;
  // ParseCall takes its callee and instance from this shared setup, so whatever an earlier call
  // left there is cleared first.
  call = CallSetup{};
  call.callee = method;
  call.instance = instance;
  ParseNode *ctor = env_.calls->ParseCall();
  Close();
  env_.Append(ctor);
  if (!isNew) return alloc;
  // Follows the constructor call, since only then can it have failed; the memory allocated above
  // is released in that case.
  env_.exc->ReleaseWhenConstructorFailed(pointer, pointer->Type->TypeIdent ? pointer->Type->TypeIdent
                                                                           : pointer->Type->Target);
  return nullptr;
}

ParseNode *StdRoutineParser::ParseSizeOf() {
  Open();
  TypeRecord *t = nullptr;
  int tok = env_.tok();
  // A type may be given by name, including a forward name whose saved kind is a type; anything
  // else is parsed as a variable.
  if (tok == tkTypDesc || tok == tkString || tok == tkCString ||
      (tok == tkNameForward && env_.sym()->SavedKind == tkTypDesc)) {
    IdentRecord *id = env_.sym();
    t = id ? id->Type : nullptr;
    // The keyword STRING means an AnsiString or the standard string depending on the file's huge
    // strings setting, so its size changes with that setting.
    if (tok == tkString) t = env_.pc.ctx.fileSettings.HugeStrings() ? env_.std().ansiString : env_.std().string;
    if (tok == tkCString) t = env_.std().cstring;
    env_.next();
  } else {
    // Only the type is used. The tree of the reference is dropped, so no code is generated for the
    // operand.
    t = env_.des->ParseVariableReference(true)->Type;
  }
  if (!t) env_.Fatal(kErrTypeConflict);
  Close();
  return env_.Const(t->Size, env_.std().longInt);
}

ParseNode *StdRoutineParser::ParseVal() {
  Open();
  ParseNode *text = env_.expr.ParseExpression();
  int k = KindOf(text);
  if (text->Code == tkStringText) text->Type = env_.std().string;
  else if (k != tyShortString && k != tyAnsiString) env_.Fatal(kErrTypeConflict);
  env_.Expect(tkComma);
  ParseNode *var = OutputVariable();
  if (!IsIntegerKind(KindOf(var)) && !IsRealKind(KindOf(var))) env_.Fatal(kErrTypeConflict);
  env_.Expect(tkComma);
  ParseNode *code = OutputVariable();
  // The error code variable must be exactly of kind Integer; other integer kinds are refused.
  if (KindOf(code) != tyInteger) env_.Fatal(kErrTypeConflict);
  Close();
  return StdNode(tkStdProc, List(Typed(text), List(Typed(var), code)), nullptr);
}

ParseNode *StdRoutineParser::ParseStr(bool toStr) {
  // Str is a statement that stores into its last argument; ToStr takes no target, stores into a
  // temporary string and is a function with that string type.
  Open();
  ParseNode *value = env_.expr.ParseExpression();
  int k = KindOf(value);
  if (!IsIntegerKind(k) && !IsRealKind(k)) env_.Fatal(kErrTypeConflict);
  bool real = IsRealKind(k);
  ParseNode *width = nullptr, *decimals = nullptr;
  if (env_.tok() == tkColon) {
    env_.next();
    width = ToLongIfNeeded(env_.expr.ParseExpression());
    if (!IsIntegerKind(KindOf(width))) env_.Fatal(kErrTypeConflict);
    if (env_.tok() == tkColon) {
      if (!real) env_.Fatal(kErrTypeConflict);
      env_.next();
      decimals = ToLongIfNeeded(env_.expr.ParseExpression());
      if (!IsIntegerKind(KindOf(decimals))) env_.Fatal(kErrTypeConflict);
    }
  }
  // Omitted formats are filled in, so the operand list has the same length whether or not the
  // source gives them.
  if (!width) width = env_.Const(real ? 23 : 0, env_.std().longInt);
  if (real && !decimals) decimals = env_.Const(65535, env_.std().longInt);
  ParseNode *target;
  if (toStr) {
    target = TempString();
  } else {
    env_.Expect(tkComma);
    target = OutputVariable();
    if (KindOf(target) != tyShortString && KindOf(target) != tyAnsiString) env_.Fatal(kErrTypeConflict);
  }
  // Only integers are brought to four bytes; a real keeps its size, and the type operand below
  // tells which one it is.
  if (!real) value = ToLongIfNeeded(value);
  Close();
  // The operand order differs by kind: type, width, decimals, value, target for reals, but type,
  // value, width, target for integers.
  ParseNode *args = real ? List(env_.TypeOperand(value->Type), List(width, List(decimals, List(value, target))))
                         : List(env_.TypeOperand(value->Type), List(value, List(width, target)));
  return StdNode(toStr ? tkStdFunc : tkStdProc, args, toStr ? env_.std().string : nullptr);
}

ParseNode *StdRoutineParser::ParseUpCase() {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  if (KindOf(arg) != tyChar) env_.Fatal(kErrTypeConflict);
  Close();
  if (arg->Code == tkConstant) {
    // Folds only the letters a to z: 'b' (98) becomes 'B' (66), and other characters stay as they
    // are.
    if (arg->Value >= 'a' && arg->Value <= 'z') arg->Value -= 'a' - 'A';
    return arg;
  }
  return StdNode(tkStdFunc, arg, env_.std().chr);
}

ParseNode *StdRoutineParser::ParseLength() {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  Close();
  // The length of a literal is known now. A constant char counts as a text of length 1, while a
  // char variable is refused below.
  if (arg->Code == tkStringText) return env_.Const(static_cast<int32_t>(NameLength(arg->Text)), env_.std().byte);
  if (arg->Code == tkConstant && KindOf(arg) == tyChar) return env_.Const(1, env_.std().byte);
  int k = KindOf(arg);
  // A ShortString holds at most 255 characters, so a byte is enough for its length; the other
  // strings need a LongInt.
  if (k == tyShortString) return StdNode(tkStdFunc, arg, env_.std().byte);
  if (k == tyCString || k == tyAnsiString) return StdNode(tkStdFunc, arg, env_.std().longInt);
  env_.Fatal(kErrTypeConflict);
}

ParseNode *StdRoutineParser::ParseLoHi(bool lo) {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  Close();
  int k = KindOf(arg);
  if (!IsIntegerKind(k)) env_.Fatal(kErrTypeConflict);
  // A Byte has no upper half: Lo is the argument itself and Hi is 0.
  if (k == tyByte) return lo ? arg : env_.Const(0, arg->Type);
  TypeRecord *result = arg->Type;
  // The result is half the size of the argument: a byte for 16-bit kinds, a word for 32-bit ones.
  // Lo of a LongInt is thus its low 16 bits, not its low byte.
  if (k == tyInteger || k == tyWord) result = env_.std().byte;
  if (k == tyLongInt || k == tyLongWord) result = env_.std().word;
  if (arg->Code == tkConstant) {
    uint32_t v = arg->Value;
    bool wide = k == tyLongInt || k == tyLongWord;
    // Hi($1234) as a Word folds to $12, and Hi($12345678) as a LongInt to $1234.
    uint32_t r = wide ? (lo ? v & 0xFFFFu : (v >> 16) & 0xFFFFu) : (lo ? v & 0xFFu : (v >> 8) & 0xFFu);
    return env_.Const(static_cast<int32_t>(r), result);
  }
  return StdNode(tkStdFunc, arg, result);
}

// INCLUDE "(" set "," element ")".  A property set is read into a
// temporary, changed there and written back.
ParseNode *StdRoutineParser::ParseIncludeExclude(bool include) {
  Open();
  ParseNode *set;
  ParseNode *property = nullptr;
  if (env_.tok() == tkVariable) {
    set = env_.des->ParseDesignator();
    if (IsMethodDesignator(set)) env_.Fatal(kErrInvalidVarRef);
    // The property is remembered for writing back only if it ends the designator. If a selector
    // follows, the set is something reached through the property's value. This must be noted
    // before ContinueValue turns the designator into a value.
    if (set->Code == tkProperty && !DesignatorParser::IsSelector(env_.tok())) property = set;
    set = env_.des->ContinueValue(set);
  } else if (env_.tok() == tkProperty) {
    IdentRecord *prop = env_.sym();
    env_.des->CheckVisibility(prop);
    // A property named without a qualifier needs its instance looked up. The node built from it is
    // kept for the later write, while set becomes the value that was read.
    ParseNode *instance = env_.des->FindWithInstance(prop);
    env_.next();
    property = env_.Node(tkProperty, instance, env_.Var(prop), prop->Type);
    set = env_.des->ParsePropertyRead(property, false, false);
  } else {
    env_.Fatal(kErrInvalidVarRef);
  }
  if (KindOf(set) != tySet) env_.Fatal(kErrTypeConflict);
  env_.Expect(tkComma);
  ParseNode *element = env_.expr.ParseExpression();
  if (set->Type->ElemType) CompareTypes(set->Type->ElemType, element->Type, env_.pc.diag());
  Close();
  TypeRecord *setType = set->Type;
  ParseNode *temp = nullptr;
  if (property) {
    temp = env_.Var(env_.trees().AllocTemp(setType->Size, setType));
    // This node joins the temporary with the property's value, so the change is made to the
    // temporary and not to the property.
    set = env_.Node(tkSetTemporary, temp, set, setType);
  }
  // The element is passed as a set with one member, given the type of the target set.
  SetConstructor *one = env_.trees().NewSetConstructor();
  env_.trees().AddSetElement(*one, element, false);
  ParseNode *constant = env_.trees().NewSetConstNode(one);
  constant->Type = setType;
  ParseNode *op = env_.Node(include ? tkSetInclude : tkSetExclude, set, List(env_.TypeOperand(setType), constant),
                            setType);
  if (!property) return StdNode(tkStdProc, op, nullptr);
  // A property takes two statements in this order: the change in the temporary, then the
  // assignment back through ParsePropertyStatement. Both are appended here, so nothing is left to
  // return.
  env_.Append(StdNode(tkStdProc, op, nullptr));
  env_.assign->ParsePropertyStatement(property, env_.Var(temp->Ident), false);
  return nullptr;
}

ParseNode *StdRoutineParser::ParseLowHigh(bool low) {
  Open();
  TypeRecord *t;
  ParseNode *designator = nullptr;
  if (env_.tok() == tkVariable) {
    designator = env_.des->ParseDesignator();
    if (IsMethodDesignator(designator) || designator->Code == tkProperty) env_.Fatal(kErrInvalidVarRef);
    t = designator->Type;
  } else if (env_.tok() == tkTypDesc || env_.tok() == tkString) {
    t = env_.sym()->Type;
    env_.next();
  } else {
    env_.Fatal(kErrInvalidVarRef);
  }
  Close();
  if (!t) env_.Fatal(kErrTypeConflict);
  TypeRecord *longInt = env_.std().longInt;
  // The bounds of an open array are not known here: the lower is 0 and the upper comes from a HIGH
  // call on the designator.
  if (t->Kind == tyArray && t->Open) {
    if (low) return env_.Const(0, longInt);
    return HighCall(designator);
  }
  if (t->Kind == tyArray) {
    TypeRecord *index = t->IndexType;
    // For an enumeration type, High is an offset from Low, not a bound: Low 2 and High 3 give the
    // highest value 5. The same holds for an enumeration named directly, further down.
    int32_t value = low ? index->Low : (index->Kind == tyEnum ? index->Low + index->High : index->High);
    return env_.Const(value, index);
  }
  if (IsTextualKind(t->Kind)) {
    // The highest index: the declared length of a ShortString (String[10]
    // has 10), of a CString the last character before the terminator.
    int32_t high = t->IndexType ? t->IndexType->High : t->Size - 1;
    // An AnsiString without an index type has no declared length, so the largest LongInt stands as
    // its limit.
    if (t->Kind == tyAnsiString) high = t->IndexType ? t->IndexType->High : INT32_MAX;
    return env_.Const(low ? 0 : high, longInt);
  }
  if (IsIntegerKind(t->Kind) || t->Kind == tyChar || IsBooleanKind(t->Kind)) return env_.Const(low ? t->Low : t->High, t);
  if (t->Kind == tyEnum) return env_.Const(low ? t->Low : t->Low + t->High, t);
  env_.Fatal(kErrTypeConflict);
}

ParseNode *StdRoutineParser::ParseAbs() {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  Close();
  int k = KindOf(arg);
  if (IsRealKind(k)) {
    if (arg->Code == tkFloatNumber) {
      arg->Real = std::fabs(arg->Real);
      return arg;
    }
    // The operand is loaded as an extended first, so the result is an extended whatever the size
    // of the real argument.
    return StdNode(tkStdFunc, env_.Node(tkLoadFloatValue, arg, nullptr, env_.std().extended), env_.std().extended);
  }
  if (!IsIntegerKind(k)) env_.Fatal(kErrTypeConflict);
  // An unsigned value is its own absolute value and needs no call.
  if (!IsSignedKind(k)) return arg;
  if (arg->Code == tkConstant) {
    // Negating as unsigned avoids signed overflow: -5 becomes 5, and $80000000, which has no
    // positive counterpart in 32 bits, stays as it is.
    if (static_cast<int32_t>(arg->Value) < 0) arg->Value = 0u - arg->Value;
    return arg;
  }
  return StdNode(tkStdFunc, arg, arg->Type);
}

ParseNode *StdRoutineParser::ParseOddEven(bool odd) {
  Open();
  ParseNode *arg = env_.expr.ParseExpression();
  Close();
  if (!IsIntegerKind(KindOf(arg))) env_.Fatal(kErrTypeConflict);
  // Compares the low bit with the question asked: 7 has it set, so Odd gives 1 and Even gives 0.
  if (arg->Code == tkConstant) return env_.Const(((arg->Value & 1u) != 0) == odd ? 1 : 0, env_.std().boolean);
  return StdNode(tkStdFunc, arg, env_.std().boolean);
}

ParseNode *StdRoutineParser::ConcatArgument(ParseNode *arg, bool first) {
  int k = KindOf(arg);
  if (arg->Code == tkStringText) return arg;
  if (k == tyChar && arg->Code == tkConstant) {
    char c = static_cast<char>(arg->Value);
    // A constant char is made into a text so that it can join neighbouring literals.
    return env_.pc.folder.MakeText(std::string_view(&c, 1));
  }
  if (k == tyChar) {
    // A char variable in first place is passed on as it is; a later one is assigned to a temporary
    // string of its own first.
    if (first) return arg;
    TypeRecord *s = env_.std().string;
    return env_.Node(tkTempStringAssign, env_.Var(env_.trees().AllocTemp(s->Size, s)), arg, s);
  }
  if (k != tyShortString) env_.Fatal(kErrTypeConflict);
  return arg;
}

// CONCAT "(" s { "," s } ")": literals join at once; a joined text longer
// than 255 characters is error 93.
ParseNode *StdRoutineParser::ParseConcat() {
  Open();
  ParseNode *folded = ConcatArgument(env_.expr.ParseExpression(), true);
  ParseNode *list = nullptr;
  int count = 1;
  while (env_.tok() == tkComma) {
    env_.next();
    ParseNode *arg = ConcatArgument(env_.expr.ParseExpression(), false);
    ++count;
    // Literals are joined only until the first other argument. Concat('a', 'b', S, 'c', 'd')
    // passes 'ab', S, 'c' and 'd', since once the list exists each argument gets its own entry.
    if (!list && folded->Code == tkStringText && arg->Code == tkStringText) {
      std::string joined(NameText(folded->Text));
      joined += NameText(arg->Text);
      folded = env_.pc.folder.MakeText(joined, "CONCAT result too long");
      continue;
    }
    // What has been joined so far starts the list, and later arguments go in front of it, so the
    // chain runs last argument first.
    if (!list) list = List(folded, nullptr);
    list = List(arg, list);
  }
  Close();
  // If everything was folded, or there was a single argument, that value is the result and no call
  // is made.
  if (!list) return folded;
  return StdNode(tkStdFunc, List(TempString(), list), env_.std().string);
}

ParseNode *StdRoutineParser::ParseTypeOf() {
  Open();
  if (env_.tok() != tkTypDesc) env_.Fatal(kErrTypeConflict);
  IdentRecord *t = env_.sym();
  if (!t->Type || (t->Type->Kind != tyClass && t->Type->Kind != tyObject)) env_.Fatal(kErrTypeConflict);
  env_.next();
  Close();
  // The result is the address of the type's own identifier, as an untyped pointer; only the name
  // of a class or object type is accepted.
  return env_.Node(tkAddrOp, env_.Var(t), nullptr, env_.std().pointer);
}

ParseNode *StdRoutineParser::ParseAssigned() {
  Open();
  // Without this flag a procedural variable would be called and its result tested, instead of the
  // variable itself.
  env_.st.doNotCall = true;
  ParseNode *arg = env_.expr.ParseExpression();
  env_.st.doNotCall = false;
  Close();
  int k = KindOf(arg);
  if (k != tyPointer && !IsProcKind(k)) env_.Fatal(kErrTypeConflict);
  // A constant pointer is decided now: zero gives False, any other value True.
  if (arg->Code == tkConstant) return env_.Const(arg->Value != 0 ? 1 : 0, env_.std().boolean);
  return StdNode(tkStdFunc, arg, env_.std().boolean);
}

// ---- routines that append their own statements --------------------------------------

ParseNode *StdRoutineParser::ParseExit() {
  env_.next();
  // A constructor has its own exit label and passes a different level to LeaveTryLevels. The TRY
  // statements must be left before the jump, as nothing after the goto is executed. No argument
  // list is read.
  if (env_.routine().isConstructor) {
    env_.exc->LeaveTryLevels(2);
    env_.AppendGoto(env_.routine().ctorExitLabel);
  } else {
    env_.exc->LeaveTryLevels(1);
    env_.AppendGoto(env_.routine().exitLabel);
  }
  return nullptr;
}

ParseNode *StdRoutineParser::ParseFail() {
  if (!env_.routine().isConstructor) env_.Fatal(kErrTypeConflict);
  env_.next();
  // The TRY levels are left first, then the failure is marked, and the jump comes last. It is
  // returned, not appended, so the caller places it after the two steps. It goes to the
  // constructor's handler label, not to the exit label that Exit uses.
  env_.exc->LeaveTryLevels(2);
  env_.Append(env_.Node(tkFail, nullptr, nullptr));
  return env_.trees().NewGotoNode(env_.routine().ctorHandlerLabel);
}

}  // namespace tv
