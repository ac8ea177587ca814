// Test bench of the statement parsers: a source held as a host buffer, the
// front end's declaration parser for CONST, TYPE and VAR, a small reader
// for PROGRAM, LABEL and routine headings (plain routines and bodies of
// the methods declared below), and a set of classes and SYSTEM routines
// declared directly in the symbol tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/options.h"
#include "support/context.h"
#include "message_log.h"
#include "frontend/parse/front_end.h"
#include "frontend/sema/layout.h"
#include "frontend/parse/stmt_parsers.h"

namespace stmttest {

using testlog::Collect;
using testlog::Message;
using testlog::Messages;

// What one Run produced. `fatal` is 0 when the parse reached its end, and the text, line and
// column are filled in only for a fatal error. Counted errors and warnings do not stop the parse,
// so they can be nonzero beside either outcome.
struct Outcome {
  int fatal = 0;
  std::string fatalText;
  int line = 0, column = 0;
  int errors = 0, warnings = 0;
  // A copy, because the message log is shared by all sessions and the next Session clears it.
  std::vector<Message> messages;
  std::string Describe() const {
    std::ostringstream out;
    out << "fatal " << fatal << " '" << fatalText << "' at " << line << "," << column;
    for (const Message &m : messages) out << "\n  [" << m.kind << "] " << m.text << " @" << m.line << "," << m.column;
    return out.str();
  }
  // Each comparison adds 1 or 0, so the sum is the number of messages of that kind.
  int Count(int kind) const {
    int n = 0;
    for (const Message &m : messages) n += m.kind == kind;
    return n;
  }
};

// Built from the path the compiler saw for this header, so the fixtures are found beside the
// sources. If that path was relative, the result depends on the working directory.
inline std::string FixtureDir() {
  return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "stmt").string();
}

// Binary mode keeps line ends as they are in the file, so columns and sizes match the bytes. A
// file that cannot be opened yields an empty string and no error.
inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One parameter of a routine declared directly. `mode` is stored unchanged in the ProcFlags of the
// parameter's identifier, so it takes the pm constants.
struct Param {
  const char *name;
  uint32_t mode;
  tv::TypeRecord *type;
};

// One compilation of one source.
class Session {
 public:
  explicit Session(const std::string &options = "") {
    // The log is global, so creating a session discards the messages of an earlier one, even if
    // that one is still alive.
    Messages().clear();
    ctx.diag.Configure(Collect, TV_MODE_EXTENDED, tv::MessageTable());
    ctx.settings = tv::ParseOptions(options);
    ctx.fileSettings = ctx.settings;
    // Has to follow the parsing of the options, since both limits come from them.
    ctx.diag.SetLimits(ctx.settings.warningLimit, ctx.settings.errorLimit);
    // The flag is global too, and a break request left over from an earlier session would
    // otherwise carry over into this one.
    tv::g_breakFlag.store(0);
  }

  // Turns a fatal error into data. Any other exception passes through to the test. The counts and
  // messages are read after the try block, so those gathered before a fatal error are kept.
  Outcome Run(const std::string &text) {
    Outcome out;
    try {
      Open(text);
      ParseProgram();
    } catch (const tv::FatalErrorException &f) {
      out.fatal = f.number;
      out.fatalText = f.message;
      out.line = f.line;
      out.column = f.column;
    }
    out.errors = ctx.diag.Errors();
    out.warnings = ctx.diag.Warnings();
    out.messages = Messages();
    return out;
  }

  // Builds the whole front end around one in-memory source. The order matters: the file record
  // must be in the context before the front end opens it by name, and the module scope must exist
  // before the environment is declared in it.
  void Open(const std::string &text) {
    source = text;
    mem = MemFileRecord{};
    std::snprintf(mem.Name, sizeof mem.Name, "TEST.PAS");
    // Points into the member `source`, not the caller's string. `source` must therefore not change
    // while the scanner reads it.
    mem.Data = source.data();
    mem.Size = static_cast<uint32_t>(source.size());
    ctx.memFiles = &mem;
    fe = std::make_unique<tv::FrontEnd>(ctx);
    fe->Open("TEST.PAS");
    tv::SymbolTable &s = fe->symbols;
    s.SetModuleScope(s.PushScope(nullptr, nullptr));
    parsers = std::make_unique<tv::StatementParsers>(fe->pc, fe->expr, routine);
    DeclareEnvironment();
    // The parsers expect a current token, so the first one is read here, after the environment
    // exists and its names can be found.
    fe->scanner.GetToken();
  }

  // ---- the program reader -------------------------------------------------
  void ParseProgram() {
    if (Tok() == tv::tkProgram) {
      // The program name is not declared anywhere, so it is read without lookup. The token after
      // it must already be the semicolon: a list of program files is not accepted.
      fe->scanner.SetMode(tv::LookupMode::NoLookup);
      fe->scanner.GetToken();
      fe->scanner.SetMode(tv::LookupMode::Lookup);
      fe->scanner.GetToken();
      fe->scanner.ExpectToken(tv::tkSemicolon);
    }
    ParseDeclarations(0);
    // Routine bodies parsed among the declarations have used the same context, so it is reset
    // before the main body is parsed.
    routine.nesting.clear();
    routine.exitLabel = 0;
    fe->trees.SetRoutine(nullptr);
    parsers->ParseBody();
    // ExpectToken reads on when it succeeds. Calling it only on a mismatch raises the error
    // without reading past the final period.
    if (Tok() != tv::tkPeriod) fe->scanner.ExpectToken(tv::tkPeriod);
  }

  int Tok() const { return fe->scanner.Token(); }

  // Takes sections in any order and returns at the first token that starts none, normally BEGIN.
  // It and ParseRoutine call each other for nested routines, with `depth` as the nesting level, 0
  // for the program.
  void ParseDeclarations(int depth) {
    for (;;) {
      switch (Tok()) {
        case tv::tkConst: fe->decl.ParseConstSection(); break;
        case tv::tkType: fe->decl.ParseTypeSection(); break;
        case tv::tkVar: fe->decl.ParseVarSection(false); break;
        case tv::tkLabel: ParseLabels(); break;
        case tv::tkProcedure: case tv::tkFunction: case tv::tkConstructor: case tv::tkDestructor:
          ParseRoutine(depth);
          break;
        default: return;
      }
    }
  }

  void ParseLabels() {
    tv::Scanner &sc = fe->scanner;
    do {
      // Lookup is off for just this token, as the label is being declared and may share its name
      // with something in an outer scope.
      sc.SetMode(tv::LookupMode::NoLookup);
      int t = sc.GetToken();
      sc.SetMode(tv::LookupMode::Lookup);
      std::string name(tv::NameText(sc.CurrentName()));
      // The prefix keeps numeric labels apart from identifiers: label 10 is entered as "!10",
      // which no source name can spell.
      if (t == tv::tkNumber) name = "!" + name;
      tv::IdentRecord *label = fe->symbols.EnterID(fe->symbols.Intern(name));
      label->Kind = tv::tkLabelId;
      label->Serial = static_cast<int32_t>(fe->trees.NewLabel());
      label->Flags |= 0x01;
      sc.GetToken();
    } while (Tok() == tv::tkComma);
    sc.ExpectToken(tv::tkSemicolon);
  }

  // Skips the rest of a method heading. Semicolons between parameters lie inside parentheses and
  // do not count: in "(A: Integer; B: Byte);" the scan stops at the last one. Lookup is off
  // meanwhile and comes back on before the token after the semicolon is read, so that token is
  // resolved normally.
  void SkipToSemicolon() {
    int depth = 0;
    while (Tok() != tv::tkEndOfText) {
      if (Tok() == tv::tkLParen) ++depth;
      if (Tok() == tv::tkRParen) --depth;
      if (Tok() == tv::tkSemicolon && depth == 0) break;
      fe->scanner.SetMode(tv::LookupMode::NoLookup);
      fe->scanner.GetToken();
    }
    fe->scanner.SetMode(tv::LookupMode::Lookup);
    fe->scanner.GetToken();
  }

  // Reads either a plain routine, which is declared here with its parameters and result, or the
  // body of a method already declared by DeclareEnvironment. On entry the heading keyword is the
  // current token; on return it is the token after the closing semicolon.
  void ParseRoutine(int depth) {
    int heading = Tok();
    tv::Scanner &sc = fe->scanner;
    tv::SymbolTable &s = fe->symbols;
    sc.SetMode(tv::LookupMode::NoLookup);
    sc.GetToken();
    tv::InternedName name = sc.CurrentName();
    std::string written(sc.WrittenName());
    // Looks at the next character of the source without reading a token, so a plain routine's name
    // stays current. A period there means a class name came first, as in "TPoint.Move".
    if (fe->pc.scanner.Source().Ch() == '.') {
      tv::IdentRecord *cls = s.LookupIdent(name, true);
      // The first call reads the period, the second the method name.
      sc.GetToken();
      sc.GetToken();
      tv::IdentRecord *method = tv::FindMember(cls, sc.CurrentName());
      // Only Method() sets SelfVar, so a field or property named in a heading is refused like an
      // unknown member.
      if (!method || !method->SelfVar) fe->pc.Fatal(80);
      // The heading's parameters are skipped, not compared: the body sees those given when the
      // method was declared.
      SkipToSemicolon();
      ParseMethodBody(cls, method, depth);
      return;
    }
    sc.SetMode(tv::LookupMode::Lookup);
    // Entered in the enclosing scope before the body is parsed, so the routine can call itself and
    // later code can find it.
    tv::IdentRecord *r = s.EnterID(name);
    bool isFunction = heading == tv::tkFunction;
    r->Kind = isFunction ? tv::tkFunctionId : tv::tkProcedureId;
    r->MixedName = s.Intern(written);
    r->ProcFlags |= tv::kProcSlot4;
    r->Locals.table = s.NewScopeTable();
    sc.GetToken();
    if (Tok() == tv::tkLParen) fe->decl.ParseParameterList(r);
    s.PushScope(r->Locals.table, r);
    if (isFunction) {
      sc.ExpectToken(tv::tkColon);
      tv::IdentRecord *resultIdent = nullptr;
      tv::TypeRecord *result = fe->decl.ParseType(nullptr, resultIdent);
      r->Type = result;
      r->Aux = resultIdent;
      // The result is an ordinary variable of the routine's own scope, so the body can assign to
      // RESULT by name.
      tv::IdentRecord *res = s.EnterID(s.Intern("RESULT"));
      res->Kind = tv::tkVariable;
      res->Type = result;
      res->Flags |= tv::kIdentResultVar;
      // Every real kind gets 10 and everything else 4, whatever its own size: an Integer result,
      // two bytes wide, still gets 4.
      res->Locals.word = tv::IsRealKind(result->Kind) ? 10 : 4;
      r->ResultVar = res;
    }
    sc.ExpectToken(tv::tkSemicolon);
    routine.nesting.push_back(r);
    fe->decl.SetRoutineLevel(depth + 1);
    ParseDeclarations(depth + 1);
    // Must wait until all local declarations are read, and must come before the body, whose trees
    // refer to those variables.
    tv::LayoutFrame(r, ctx.diag);
    RunBody(r);
    fe->decl.SetRoutineLevel(depth);
    routine.nesting.pop_back();
    // The scope goes before the semicolon is checked, because that check reads the next token,
    // which belongs to the enclosing scope.
    s.PopScope();
    sc.ExpectToken(tv::tkSemicolon);
  }

  // Parses one body and records its statement list in `bodies`. Nested routines come before the
  // routine around them, and the main program is not recorded, as ParseProgram parses it directly.
  void RunBody(tv::IdentRecord *r) {
    routine.exitLabel = 0;
    fe->trees.SetRoutine(r);
    parsers->ParseBody();
    bodies.push_back(fe->trees.StatementList());
    // `r` is still on the nesting stack, so its encloser is the entry below the top: with A and B
    // on the stack, index 0 gives A. An outermost routine has none and gets null.
    fe->trees.SetRoutine(routine.nesting.size() > 1 ? routine.nesting[routine.nesting.size() - 2] : nullptr);
  }

  // Opens two scopes, the class members and above them the method's parameters and locals, so a
  // parameter hides a field of the same name. Both are closed in reverse order, and the instance
  // count must return to its former value.
  void ParseMethodBody(tv::IdentRecord *cls, tv::IdentRecord *method, int depth) {
    tv::SymbolTable &s = fe->symbols;
    tv::ScopeRecord *members = s.PushScope(cls->Type->Members, cls);
    // Gives the member scope a node for SELF, the instance meant when the body names a member
    // without a qualifier. It is cleared again before the scope is popped.
    members->Instance = fe->trees.NewVarNode(method->SelfVar);
    ++s.InstanceScopes();
    s.PushScope(method->Locals.table, method);
    routine.nesting.push_back(method);
    ParseDeclarations(depth + 1);
    RunBody(method);
    routine.nesting.pop_back();
    s.PopScope();
    members->Instance = nullptr;
    --s.InstanceScopes();
    s.PopScope();
    fe->scanner.ExpectToken(tv::tkSemicolon);
  }

  // ---- declarations made directly ----------------------------------------------
  tv::InternedName N(const char *text) { return fe->symbols.Intern(text); }

  // Declares a class, or an old-style object when `kind` says so. A class variable is a reference
  // of 4 bytes, while an object is stored whole and gets 16. The ancestor is linked and its
  // members are not copied, so inherited names are found through the chain.
  tv::IdentRecord *Class(const char *name, tv::IdentRecord *ancestor, int kind = tv::tyClass) {
    tv::IdentRecord *id = fe->symbols.EnterID(N(name));
    id->Kind = tv::tkTypDesc;
    tv::TypeRecord *t = tv::NewTypeDesc(fe->symbols.Heap(), kind == tv::tyClass ? 4 : 16, kind, id);
    t->TypeIdent = id;
    t->Members = fe->symbols.NewScopeTable();
    t->Ancestor = ancestor;
    return id;
  }

  tv::MemberInfo *Info(tv::IdentRecord *cls) {
    auto *info = fe->symbols.Heap().New<tv::MemberInfo>();
    info->OwnerType = cls;
    info->Visibility = 1;
    return info;
  }

  // Enters the identifier in the class's own table and not in the current scope, so it is
  // reachable through the class alone. Field, Method and Property build on this.
  tv::IdentRecord *Member(tv::IdentRecord *cls, const char *name, int32_t kind, tv::TypeRecord *type) {
    tv::IdentRecord *m = fe->symbols.NewIdent(kind, N(name), type);
    m->Owner = cls;
    m->ClassInfo = Info(cls);
    m->Level = 3;
    cls->Type->Members->Enter(m);
    return m;
  }

  tv::IdentRecord *Field(tv::IdentRecord *cls, const char *name, tv::TypeRecord *type, uint32_t offset) {
    tv::IdentRecord *f = Member(cls, name, tv::tkVariable, type);
    f->ProcFlags = tv::pmField;
    // The offset within the instance. Callers choose it, and nothing checks that fields do not
    // overlap.
    f->Value = offset;
    return f;
  }

  // Creates the routine's table, so it must run before anything else is entered there. `r->Type`
  // must be set by then, since it decides whether a RESULT variable is made.
  void AddParams(tv::IdentRecord *r, const std::vector<Param> &params) {
    r->Locals.table = fe->symbols.NewScopeTable();
    for (const Param &p : params) {
      tv::IdentRecord *v = fe->symbols.NewIdent(tv::tkVariable, N(p.name), p.type);
      v->ProcFlags = p.mode;
      v->Level = 3;
      v->Owner = r;
      // All parameters share this value, so tests cannot tell them apart by position, only by
      // name.
      v->Value = 8;
      r->Locals.table->Enter(v);
    }
    if (r->Type) {
      tv::IdentRecord *res = fe->symbols.NewIdent(tv::tkVariable, N("RESULT"), r->Type);
      res->Level = 3;
      res->Owner = r;
      res->Flags |= tv::kIdentResultVar;
      r->Locals.table->Enter(res);
      r->ResultVar = res;
    }
  }

  tv::IdentRecord *Method(tv::IdentRecord *cls, const char *name, int32_t kind, tv::TypeRecord *result,
                          const std::vector<Param> &params) {
    tv::IdentRecord *m = Member(cls, name, kind, result);
    AddParams(m, params);
    // SELF goes into the table AddParams has just made, after the parameters and RESULT, and
    // SelfVar is what marks the member as a method for ParseRoutine.
    tv::IdentRecord *self = fe->symbols.NewIdent(tv::tkVariable, N("SELF"), cls->Type);
    self->ProcFlags = tv::pmValue;
    self->Level = 3;
    self->Owner = m;
    self->Value = 8;
    m->Locals.table->Enter(self);
    m->SelfVar = self;
    // Replaces the level that Member set, which suits variables.
    m->Level = 2;
    return m;
  }

  // `reader` and `writer` may each be a field or a method, and a null writer makes the property
  // read-only. The default index stands for no index at all.
  tv::IdentRecord *Property(tv::IdentRecord *cls, const char *name, tv::TypeRecord *type, tv::IdentRecord *reader,
                            tv::IdentRecord *writer, int32_t index = -32768) {
    tv::IdentRecord *p = Member(cls, name, tv::tkProperty, type);
    auto *info = fe->symbols.Heap().New<tv::PropertyInfo>();
    info->reader = reader;
    info->writer = writer;
    info->index = index;
    tv::SetPropertyInfo(p, info);
    return p;
  }

  tv::IdentRecord *SystemRoutine(const char *name, int32_t kind, tv::TypeRecord *result,
                                 const std::vector<Param> &params) {
    tv::IdentRecord *r = fe->symbols.EnterID(N(name));
    r->Kind = kind;
    r->Type = result;
    r->UnitNo = 1;
    r->Level = 2;
    AddParams(r, params);
    return r;
  }

  // TObject, the exception classes, TPoint with fields, methods and
  // properties, TChild, and a few SYSTEM routines.
  void DeclareEnvironment() {
    tv::StdTypes &t = fe->std;
    tv::IdentRecord *tobject = Class("TOBJECT", nullptr);
    Method(tobject, "DEFAULTHANDLER", tv::tkObjectProcedure, nullptr, {{"MESSAGE", tv::pmVar, t.internal}});
    tv::IdentRecord *sysexc = Class("SYSEXCEPTION", tobject);
    Method(sysexc, "CREATE", tv::tkConstructorId, nullptr, {{"MSG", tv::pmConst, t.string}});
    Class("EFOO", sysexc);
    Class("EBAR", sysexc);
    tv::IdentRecord *point = Class("TPOINT", tobject);
    tv::IdentRecord *fx = Field(point, "FX", t.integer, 4);
    tv::IdentRecord *fc = Field(point, "FC", t.currency, 8);
    Field(point, "NEXT", point->Type, 16);
    Method(point, "MOVE", tv::tkObjectProcedure, nullptr, {{"DX", tv::pmValue, t.integer}});
    tv::IdentRecord *getx = Method(point, "GETX", tv::tkObjectFunction, t.integer, {});
    tv::IdentRecord *setx = Method(point, "SETX", tv::tkObjectProcedure, nullptr, {{"VALUE", tv::pmValue, t.integer}});
    tv::IdentRecord *setc = Method(point, "SETC", tv::tkObjectProcedure, nullptr, {{"VALUE", tv::pmValue, t.currency}});
    Method(point, "CREATE", tv::tkConstructorId, nullptr, {});
    Method(point, "DESTROY", tv::tkDestructorId, nullptr, {});
    Method(point, "COUNT", tv::tkClassFunction, t.integer, {});
    // The properties cover the mixes of access: X reads a field and writes by a method, Y does the
    // reverse, C uses a field both ways, and RO has no writer.
    Property(point, "X", t.integer, fx, setx);
    Property(point, "Y", t.integer, getx, fx);
    Property(point, "C", t.currency, fc, fc);
    Property(point, "CS", t.currency, fc, setc);
    Property(point, "RO", t.integer, fx, nullptr);
    // A set of 0..31 needs one bit per element, 32 bits or 4 bytes. The range below takes its
    // upper bound first.
    tv::TypeRecord *smallSet = tv::NewTypeDesc(fe->symbols.Heap(), 4, tv::tySet, nullptr);
    smallSet->ElemType = tv::NewRangeTypeDesc(fe->symbols.Heap(), 1, tv::tyByte, 31, 0, nullptr);
    smallSet->ElemType->TypeIdent = t.byte->TypeIdent;
    smallSet->TypeIdent = t.longInt->TypeIdent;
    tv::IdentRecord *fs = Field(point, "FS", smallSet, 24);
    tv::IdentRecord *sets = Method(point, "SETS", tv::tkObjectProcedure, nullptr, {{"VALUE", tv::pmValue, smallSet}});
    Property(point, "S", smallSet, fs, fs);
    tv::IdentRecord *getItem = Method(point, "GETITEM", tv::tkObjectFunction, t.integer, {{"I", tv::pmValue, t.integer}});
    tv::IdentRecord *setItem = Method(point, "SETITEM", tv::tkObjectProcedure, nullptr,
                                      {{"I", tv::pmValue, t.integer}, {"VALUE", tv::pmValue, t.integer}});
    tv::IdentRecord *items = Property(point, "ITEMS", t.integer, getItem, setItem);
    // An array property has its own index parameter, separate from those of GETITEM and SETITEM,
    // and `paramCount` must agree with the list.
    tv::IdentRecord *index = fe->symbols.NewIdent(tv::tkVariable, N("I"), t.integer);
    index->ProcFlags = tv::pmValue;
    tv::PropertyOf(items)->firstParam = index;
    tv::PropertyOf(items)->paramCount = 1;
    // Uses the same two methods as ITEMS, but the fixed index 5 takes the place of an index
    // written in the source.
    Property(point, "TAGGED", t.integer, getItem, setItem, 5);
    Property(point, "SM", smallSet, fs, sets);
    tv::IdentRecord *child = Class("TCHILD", point);
    // TChild declares MOVE and GETX again, so lookups from it find these first, while other
    // members still come from TPoint.
    Method(child, "MOVE", tv::tkObjectProcedure, nullptr, {{"DX", tv::pmValue, t.integer}});
    Method(child, "GETX", tv::tkObjectFunction, t.integer, {});
    tv::IdentRecord *obj = Class("TOBJ", nullptr, tv::tyObject);
    Field(obj, "F", t.integer, 0);
    Method(obj, "INIT", tv::tkConstructorId, nullptr, {{"V", tv::pmValue, t.integer}});
    Method(obj, "DONE", tv::tkDestructorId, nullptr, {});
    tv::IdentRecord *pobj = fe->symbols.EnterID(N("POBJ"));
    pobj->Kind = tv::tkTypDesc;
    tv::TypeRecord *pt = tv::NewPointerTypeDesc(fe->symbols.Heap(), obj, pobj);
    pt->TypeIdent = pobj;
    tv::IdentRecord *pointRef = fe->symbols.EnterID(N("TPOINTCLASS"));
    pointRef->Kind = tv::tkTypDesc;
    tv::TypeRecord *ref = tv::NewTypeDesc(fe->symbols.Heap(), 4, tv::tyClassRef, pointRef);
    ref->TypeIdent = pointRef;
    ref->ClassIdent = point;
    SystemRoutine("HALT", tv::tkProcedureId, nullptr, {{"CODE", tv::pmValue, t.longInt}});
    SystemRoutine("RESET", tv::tkProcedureId, nullptr, {{"F", tv::pmVar, t.internal}, {"SIZE", tv::pmValue, t.longInt}});
    SystemRoutine("DELETE", tv::tkProcedureId, nullptr,
                  {{"S", tv::pmVar, t.string}, {"INDEX", tv::pmValue, t.integer}, {"COUNT", tv::pmValue, t.integer}});
    SystemRoutine("ANSIDELETE", tv::tkProcedureId, nullptr,
                  {{"S", tv::pmVar, t.ansiString}, {"INDEX", tv::pmValue, t.integer}, {"COUNT", tv::pmValue, t.integer}});
    SystemRoutine("FILLCHAR", tv::tkProcedureId, nullptr,
                  {{"X", tv::pmVar, t.internal}, {"COUNT", tv::pmValue, t.longInt}, {"VALUE", tv::pmValue, t.byte}});
  }

  // The statement chains of the last body parsed.
  std::vector<tv::CodeNode *> Statements() const {
    std::vector<tv::CodeNode *> out;
    for (tv::StatementBlock *b = fe->trees.StatementList(); b; b = b->Next)
      if (b->Kind == tv::kBlockStatements)
        for (tv::CodeNode *n = b->Chain; n; n = n->Next) out.push_back(n);
    return out;
  }

  // Members are destroyed in reverse order, so the parsers and the front end go before the source
  // text and the context they work on.
  tv::CompileContext ctx;
  std::string source;
  MemFileRecord mem{};
  std::unique_ptr<tv::FrontEnd> fe;
  tv::RoutineContext routine;
  std::unique_ptr<tv::StatementParsers> parsers;
  std::vector<tv::StatementBlock *> bodies;
};

// The codes of a statement list, blank-separated, labels and gotos left out.
inline std::string Codes(const std::vector<tv::CodeNode *> &list, bool withJumps = false) {
  std::string out;
  for (tv::CodeNode *n : list) {
    if (!withJumps && (n->Code == tv::tkLabel || n->Code == tv::tkGoto)) continue;
    if (!out.empty()) out += ' ';
    out += std::to_string(n->Code);
  }
  return out;
}

}  // namespace stmttest

namespace stmttest {

// A code tree as "code(left,right)", leaves as their code; variables as
// their name.
inline std::string Dump(const tv::CodeNode *n) {
  if (!n) return "-";
  // Only a variable node without children is shortened to its name. A temporary has an empty name
  // and so prints as nothing, as in "3(,POBJ)".
  if (tv::IsVarNodeCode(n->Code) && !n->Left && !n->Right && n->Info.ident)
    return std::string(tv::NameText(n->Info.ident->Name));
  if (n->Code == tv::tkConstant) return "#" + std::to_string(n->Info.value);
  std::string out = std::to_string(n->Code);
  if (n->Left || n->Right) out += "(" + Dump(n->Left) + "," + Dump(n->Right) + ")";
  return out;
}

// The modes of an argument chain in source order (the chain holds the
// last argument first).
inline std::vector<int> Modes(const tv::CodeNode *list) {
  std::vector<int> modes;
  for (; list; list = list->Right) modes.insert(modes.begin(), list->Code);
  return modes;
}

}  // namespace stmttest
