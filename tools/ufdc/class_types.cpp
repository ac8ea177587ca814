/*
 * Turns description text into linked types and classes in two stages. During Read,
 * DescriptionParser descends through the grammar, takes every Type and ClassDesc from the TypeDb
 * and leaves the names of other types as unbound references. Finish, run once after the last Read,
 * binds the references, fills in enumeration subranges, computes sizes, links parents and attaches
 * constants, in that order because later steps use the results of earlier ones. The TypeDb owns
 * all nodes, which point at each other with plain pointers. Faults are thrown with a file and a
 * position.
 */
#include "class_types.h"

namespace ufdc {

// Follows at most 64 links, so the walk always ends. Null comes back as null, and so does a
// reference that Finish has not bound yet.
const Type *Resolved(const Type *t) {
  for (int i = 0; t && t->kind == Kind::kRef && i < 64; ++i) t = t->target;
  return t;
}

// The search goes from the class upwards, so a redeclared property hides the inherited one.
// Parents are linked by Finish; before that only the class itself is searched.
const PropertyDesc *ClassDesc::FindProperty(const std::string &name) const {
  for (const ClassDesc *c = this; c; c = c->parent)
    for (const PropertyDesc &p : c->properties)
      if (SameText(p.name, name)) return &p;
  return nullptr;
}

const FieldDesc *ClassDesc::FindField(const std::string &name) const {
  for (const ClassDesc *c = this; c; c = c->parent)
    for (const FieldDesc &f : c->fields)
      if (SameText(f.name, name)) return &f;
  return nullptr;
}

namespace {

// low and high matter for the ordinal kinds and real for kReal; the other entries leave them at
// zero.
struct Predefined {
  const char *name;
  Kind kind;
  uint32_t size;
  int64_t low, high;
  RealKind real;
};

// The kUnstorable entries still have a size, because a record may contain such a field and its
// size is summed from its fields.
const Predefined kPredefined[] = {
    {"Byte", Kind::kUnsigned, 1, 0, 255, {}},
    {"Word", Kind::kUnsigned, 2, 0, 65535, {}},
    {"LongWord", Kind::kUnsigned, 4, 0, 4294967295LL, {}},
    {"ShortInt", Kind::kSigned, 1, -128, 127, {}},
    {"Integer", Kind::kSigned, 2, -32768, 32767, {}},
    {"SmallInt", Kind::kSigned, 2, -32768, 32767, {}},
    {"LongInt", Kind::kSigned, 4, INT32_MIN, INT32_MAX, {}},
    {"Boolean", Kind::kBoolean, 1, 0, 1, {}},
    {"ByteBool", Kind::kOtherBool, 1, 0, 1, {}},
    {"WordBool", Kind::kOtherBool, 2, 0, 1, {}},
    {"LongBool", Kind::kOtherBool, 4, 0, 1, {}},
    {"Char", Kind::kChar, 1, 0, 255, {}},
    {"Single", Kind::kReal, 4, 0, 0, RealKind::kSingle},
    {"Real", Kind::kReal, 8, 0, 0, RealKind::kDouble},
    {"Double", Kind::kReal, 8, 0, 0, RealKind::kDouble},
    {"Extended", Kind::kReal, 10, 0, 0, RealKind::kExtended},
    {"Comp", Kind::kReal, 8, 0, 0, RealKind::kComp},
    {"Currency", Kind::kReal, 8, 0, 0, RealKind::kCurrency},
    {"ShortString", Kind::kShortString, 256, 0, 0, {}},
    {"AnsiString", Kind::kUnstorable, 4, 0, 0, {}},
    {"Pointer", Kind::kUnstorable, 4, 0, 0, {}},
    {"PChar", Kind::kUnstorable, 4, 0, 0, {}},
    {"Variant", Kind::kUnstorable, 16, 0, 0, {}},
};

// The size an integer subrange takes: 1000..1010 needs two bytes.
void IntegerSubrange(Type *t, int64_t low, int64_t high) {
  t->low = low, t->high = high;
  // The lower bound alone decides the sign, and then both bounds must fit the width: 0..200 is
  // unsigned in 1 byte, while -1..200 is signed and needs 2.
  t->kind = low >= 0 ? Kind::kUnsigned : Kind::kSigned;
  if (low >= 0) t->size = high <= 255 ? 1 : high <= 65535 ? 2 : 4;
  else t->size = low >= -128 && high <= 127 ? 1 : low >= -32768 && high <= 32767 ? 2 : 4;
}

}  // namespace

// The parser of one description file.
class DescriptionParser {
 public:
  // tok_ is the single token of lookahead. Each parsing method expects it on the first unread
  // token and leaves it just past what it consumed, so the first token must be loaded here.
  DescriptionParser(TypeDb &db, const std::string &file, const std::string &text)
      : db_(db), lex_(file, text, true) {
    Next();
  }
  void Description();

 private:
  void Next() { tok_ = lex_.Next(); }
  // Reports at the current token. Checks made after the offending text was consumed call lex_.Fail
  // with a saved position instead.
  [[noreturn]] void Fail(const std::string &message) { lex_.Fail(tok_.pos, message); }
  void Expect(const char *symbol) {
    if (!tok_.Is(symbol)) Fail(std::string("'") + symbol + "' expected");
    Next();
  }
  std::string Ident(const char *what) {
    if (tok_.kind != Tok::kIdent) Fail(std::string(what) + " expected");
    std::string s = tok_.text;
    Next();
    return s;
  }
  // Consumes the word only on a match, so a chain of Keyword tests can try alternatives without
  // losing a token.
  bool Keyword(const char *word) {
    if (!tok_.IsWord(word)) return false;
    Next();
    return true;
  }
  int64_t Integer();
  Type *NewType(Kind kind, uint32_t size) {
    Type *t = db_.NewType(kind, size);
    t->file = lex_.File(), t->pos = tok_.pos;
    return t;
  }

  void TypeDecl();
  void ConstDecl();
  Type *ParseType();
  Type *TypeExpression();
  Type *Reference(const std::string &name, Pos pos);
  Type *Enumeration();
  Type *Subrange();
  Type *StringType();
  Type *SetType();
  Type *MethodType(bool function);
  Type *RecordType();
  Type *ClassType();
  void Field(ClassDesc *cls, std::vector<const Type *> *recordFields);
  void Property(ClassDesc *cls);

  TypeDb &db_;
  Lexer lex_;
  Token tok_;
};

// description = { "type" { type-decl } | "const" { const-decl } }
void DescriptionParser::Description() {
  while (tok_.kind != Tok::kEnd) {
    if (Keyword("type")) {
      while (tok_.kind == Tok::kIdent && !tok_.IsWord("type") && !tok_.IsWord("const")) TypeDecl();
    } else if (Keyword("const")) {
      while (tok_.kind == Tok::kIdent && !tok_.IsWord("type") && !tok_.IsWord("const")) ConstDecl();
    } else {
      Fail("'type' or 'const' expected");
    }
  }
}

// type-decl = ident "=" type ";"
void DescriptionParser::TypeDecl() {
  Pos pos = tok_.pos;
  std::string name = Ident("type name");
  Expect("=");
  Type *t = ParseType();
  db_.Declare(name, t, lex_.File(), pos);
  Expect(";");
}

// const-decl = ident ":" ident "=" [ "-" ] integer ";"
void DescriptionParser::ConstDecl() {
  Pos pos = tok_.pos;
  std::string name = Ident("constant name");
  Expect(":");
  std::string type = Ident("type name");
  Expect("=");
  int64_t v = Integer();
  db_.AddConstant(name, type, v, lex_.File(), pos);
  Expect(";");
}

int64_t DescriptionParser::Integer() {
  bool minus = tok_.Is("-");
  if (minus) Next();
  if (tok_.kind != Tok::kInteger) Fail("integer expected");
  // The token holds the magnitude without its sign. After a minus 2^63 is allowed, since it is the
  // lowest int64_t; without one the limit is 2^63 - 1.
  if (tok_.integer > (minus ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull)) Fail("integer out of range");
  int64_t v = minus ? int64_t(0 - tok_.integer) : int64_t(tok_.integer);
  Next();
  return v;
}

// type = ident | enumeration | subrange | string | set | method | record | class
Type *DescriptionParser::ParseType() {
  Pos start = tok_.pos;
  Type *t = TypeExpression();
  // NewType stamped whatever token was current, often one after the keyword, so the position is
  // set back to where the type began.
  t->pos = start;
  return t;
}

Type *DescriptionParser::TypeExpression() {
  if (tok_.Is("(")) return Enumeration();
  if (tok_.kind == Tok::kInteger || tok_.Is("-") || tok_.kind == Tok::kString) return Subrange();
  if (tok_.kind != Tok::kIdent) Fail("type expected");
  if (Keyword("string")) return StringType();
  if (Keyword("set")) return SetType();
  if (Keyword("procedure")) return MethodType(false);
  if (Keyword("function")) return MethodType(true);
  if (Keyword("record")) return RecordType();
  if (Keyword("class")) return ClassType();
  Pos pos = tok_.pos;
  std::string name = Ident("type");
  // An identifier here is either a type name or the low end of an enumeration subrange, and only
  // the next token tells. For Red..Blue both names are kept as text until ResolveSubrange finds
  // their enumeration.
  if (!tok_.Is("..")) return Reference(name, pos);
  Type *t = NewType(Kind::kEnum, 4);
  t->pos = pos;
  t->lowName = name;
  Next();
  t->highName = Ident("enumeration value");
  return t;
}

Type *DescriptionParser::Reference(const std::string &name, Pos pos) {
  Type *t = NewType(Kind::kRef, 0);
  t->refName = name, t->pos = pos;
  return t;
}

// enumeration = "(" ident { "," ident } ")"
Type *DescriptionParser::Enumeration() {
  Type *t = NewType(Kind::kEnum, 4);
  Next();
  // Each round after the first starts on a comma. An empty list fails in Ident, so there is at
  // least one value, and three names give the range 0..2.
  do {
    if (tok_.Is(",")) Next();
    t->names.push_back(Ident("enumeration value"));
  } while (tok_.Is(","));
  Expect(")");
  t->low = 0, t->high = int64_t(t->names.size()) - 1;
  return t;
}

// subrange = const ".." const, of integers or characters
Type *DescriptionParser::Subrange() {
  Pos pos = tok_.pos;
  if (tok_.kind == Tok::kString) {
    if (tok_.text.size() != 1) Fail("character expected");
    // The cast keeps characters above 127 from turning negative: 'a'..'z' becomes 97..122.
    int64_t low = uint8_t(tok_.text[0]);
    Next();
    Expect("..");
    if (tok_.kind != Tok::kString || tok_.text.size() != 1) Fail("character expected");
    Type *t = NewType(Kind::kChar, 1);
    t->pos = pos, t->low = low, t->high = uint8_t(tok_.text[0]);
    Next();
    if (t->high < t->low) lex_.Fail(pos, "empty subrange");
    return t;
  }
  int64_t low = Integer();
  Expect("..");
  int64_t high = Integer();
  if (high < low) lex_.Fail(pos, "empty subrange");
  // The range must fit 32 bits either signed or unsigned, not a mix: 0..4294967295 passes,
  // -1..4294967295 does not.
  if (low < INT32_MIN || high > 4294967295LL || (low < 0 && high > INT32_MAX)) lex_.Fail(pos, "subrange wider than 32 bits");
  Type *t = NewType(Kind::kSigned, 4);
  t->pos = pos;
  IntegerSubrange(t, low, high);
  return t;
}

// string = "string" [ "[" integer "]" ]
Type *DescriptionParser::StringType() {
  Type *t = NewType(Kind::kShortString, 256);
  if (!tok_.Is("[")) return t;
  Next();
  Pos pos = tok_.pos;
  int64_t n = Integer();
  if (n < 1 || n > 255) lex_.Fail(pos, "string length from 1 to 255 expected");
  t->size = uint32_t(n) + 1;
  Expect("]");
  return t;
}

Type *DescriptionParser::SetType() {
  // Size 0 marks the set as not yet measured; Complete computes it once the element type is known.
  // Records use the same mark.
  Type *t = NewType(Kind::kSet, 0);
  if (!Keyword("of")) Fail("'of' expected");
  t->element = ParseType();
  return t;
}

// method = ("procedure" [params] | "function" [params] ":" ident) "of" "object"
Type *DescriptionParser::MethodType(bool function) {
  Type *t = NewType(Kind::kMethod, 8);
  t->function = function;
  // The parameter list is skipped by counting parentheses, not parsed. The loop consumes the
  // closing one that brings depth back to 0, and the end of the text stops it with an error.
  if (tok_.Is("(")) {
    int depth = 0;
    do {
      if (tok_.Is("(")) ++depth;
      if (tok_.Is(")")) --depth;
      if (tok_.kind == Tok::kEnd) Fail("')' expected");
      Next();
    } while (depth > 0);
  }
  if (function) {
    Expect(":");
    // The result type is read but not stored, so its name is never looked up.
    Ident("result type");
  }
  if (!Keyword("of") || !Keyword("object")) Fail("'of object' expected");
  return t;
}

// record = "record" { field } "end"
Type *DescriptionParser::RecordType() {
  Type *t = NewType(Kind::kRecord, 0);
  while (!Keyword("end")) Field(nullptr, &t->fieldTypes);
  return t;
}

// class = "class" "of" ident | "class" [ "(" ident ")" ] { member } "end"
Type *DescriptionParser::ClassType() {
  if (Keyword("of")) {
    Type *t = NewType(Kind::kClassRef, 4);
    Ident("class name");
    return t;
  }
  Type *t = NewType(Kind::kClass, 4);
  ClassDesc *cls = db_.NewClass();
  cls->file = lex_.File(), cls->pos = t->pos;
  t->classDesc = cls;
  if (tok_.Is("(")) {
    Next();
    cls->parentPos = tok_.pos;
    cls->parentName = Ident("parent class");
    Expect(")");
  } else {
    // With this default every described class has a parent name; only the built-in TObject has an
    // empty one, which Finish takes as the root.
    cls->parentName = "TObject";
  }
  while (!Keyword("end")) {
    // The visibility words are dropped, so members after "public" are recorded just like those
    // after "published".
    if (Keyword("published") || Keyword("public")) continue;
    if (Keyword("property")) Property(cls);
    else Field(cls, nullptr);
  }
  return t;
}

// field = ident { "," ident } ":" type [ "at" integer ] ";"
void DescriptionParser::Field(ClassDesc *cls, std::vector<const Type *> *recordFields) {
  std::vector<std::string> names{Ident("field name")};
  while (tok_.Is(",")) Next(), names.push_back(Ident("field name"));
  Expect(":");
  Type *type = ParseType();
  FieldDesc f;
  f.type = type;
  if (cls && Keyword("at")) {
    Pos pos = tok_.pos;
    int64_t ofs = Integer();
    if (ofs < 0 || ofs > INT32_MAX) lex_.Fail(pos, "field offset out of range");
    f.hasOffset = true, f.offset = uint32_t(ofs);
  }
  Expect(";");
  for (const std::string &n : names) {
    // One entry per name, all sharing one Type: "X, Y: Integer" adds two entries, and the record
    // counts 2 + 2 bytes.
    if (recordFields) recordFields->push_back(type);
    if (!cls) continue;
    f.name = n;
    cls->fields.push_back(f);
  }
}

// property = "property" ident ":" type [ "read" ident ] [ "write" ident ] ";"
void DescriptionParser::Property(ClassDesc *cls) {
  PropertyDesc p;
  p.name = Ident("property name");
  Expect(":");
  p.type = ParseType();
  if (Keyword("read")) p.read = Ident("read access");
  if (Keyword("write")) p.write = Ident("write access");
  p.readOnly = !p.read.empty() && p.write.empty();
  Expect(";");
  cls->properties.push_back(p);
}

// The predefined names go into the same upper-case map as declared ones, so a description that
// declares "integer" again is refused as a duplicate.
TypeDb::TypeDb() {
  for (const Predefined &p : kPredefined) {
    Type *t = NewType(p.kind, p.size);
    t->name = p.name, t->low = p.low, t->high = p.high, t->real = p.real;
    named_[Upper(p.name)] = t;
  }
  ClassDesc *object = NewClass();
  object->name = "TObject";
  Type *t = NewType(Kind::kClass, 4);
  t->name = "TObject", t->classDesc = object;
  named_["TOBJECT"] = t;
}

// Each node is allocated on its own, so pointers handed out stay valid when the vector grows.
Type *TypeDb::NewType(Kind kind, uint32_t size) {
  types_.push_back(std::make_unique<Type>());
  types_.back()->kind = kind, types_.back()->size = size;
  return types_.back().get();
}

ClassDesc *TypeDb::NewClass() {
  classes_.push_back(std::make_unique<ClassDesc>());
  return classes_.back().get();
}

void TypeDb::Declare(const std::string &name, Type *type, const std::string &file, Pos pos) {
  std::string key = Upper(name);
  if (named_.count(key)) throw TextError(file, pos, "type " + name + " declared twice");
  type->name = name;
  if (type->kind == Kind::kClass) {
    // Type points to its class as const, but the TypeDb owns the object and may change it. The
    // class learns its name here, and its position moves to the declared name.
    ClassDesc *cls = const_cast<ClassDesc *>(type->classDesc);
    cls->name = name, cls->pos = pos;
  }
  named_[key] = type;
}

void TypeDb::AddConstant(const std::string &name, const std::string &typeName, int64_t value,
                         const std::string &file, Pos pos) {
  consts_.push_back({name, typeName, file, pos, value});
}

void TypeDb::Read(const std::string &file, const std::string &text) { DescriptionParser(*this, file, text).Description(); }

const Type *TypeDb::FindType(const std::string &name) const {
  auto it = named_.find(Upper(name));
  return it == named_.end() ? nullptr : it->second;
}

const ClassDesc *TypeDb::FindClass(const std::string &name) const {
  const Type *t = Resolved(FindType(name));
  return t && t->kind == Kind::kClass ? t->classDesc : nullptr;
}

void TypeDb::ResolveRef(Type *t, int depth) {
  if (t->kind != Kind::kRef || t->target) return;
  // With A = B and B = A no target gets set on the way down, so only the depth ends the recursion.
  // A = A is caught at once below.
  if (depth > 32) throw TextError(t->file, t->pos, "type " + t->refName + " is declared through itself");
  auto it = named_.find(Upper(t->refName));
  if (it == named_.end()) throw TextError(t->file, t->pos, "unknown type " + t->refName);
  if (it->second == t) throw TextError(t->file, t->pos, "type " + t->refName + " is declared through itself");
  // The rest of the chain is bound first, so a target that is set always leads to a real type.
  ResolveRef(it->second, depth + 1);
  t->target = it->second;
}

// An enumeration subrange names two values of one enumeration.
void TypeDb::ResolveSubrange(Type *t) {
  if (t->kind != Kind::kEnum || t->lowName.empty()) return;
  for (const auto &u : types_) {
    // Subranges still waiting are skipped. One already resolved may match, which gives the same
    // result because it carries the names of its whole enumeration.
    if (u->kind != Kind::kEnum || !u->lowName.empty()) continue;
    for (size_t i = 0; i < u->names.size(); ++i)
      if (SameText(u->names[i], t->lowName)) {
        // The bounds are positions in the full list: with (Red, Green, Blue), Green..Blue becomes
        // 1..2. The -1 stays if the high name is not in this list, and the test below then refuses
        // it along with reversed bounds.
        t->names = u->names, t->low = int64_t(i), t->high = -1;
        for (size_t k = 0; k < u->names.size(); ++k)
          if (SameText(u->names[k], t->highName)) t->high = int64_t(k);
        if (t->high < t->low) throw TextError(t->file, t->pos, t->highName + " is not a later value of " + t->lowName + "'s enumeration");
        // An empty lowName marks the subrange as resolved; the error text above still needs the
        // name, so it is cleared last.
        t->lowName.clear();
        return;
      }
  }
  throw TextError(t->file, t->pos, "unknown enumeration value " + t->lowName);
}

// Sizes that depend on other types: sets by their elements, records by
// their fields, references by their targets.
void TypeDb::Complete(Type *t, int depth) {
  // Ends a descent that would not stop by itself, such as S = set of S, whose size stays 0 all the
  // way down.
  if (depth > 64) throw TextError(t->file, t->pos, "type nested too deeply");
  if (t->kind == Kind::kRef) {
    Complete(const_cast<Type *>(t->target), depth + 1);
    t->size = t->target->size;
  } else if (t->kind == Kind::kSet && t->size == 0) {
    Complete(const_cast<Type *>(t->element), depth + 1);
    const Type *e = Resolved(t->element);
    bool ordinal = e->kind == Kind::kEnum || e->kind == Kind::kChar ||
                   ((e->kind == Kind::kUnsigned || e->kind == Kind::kSigned) && e->low >= 0 && e->high <= 255);
    if (!ordinal) throw TextError(t->file, t->pos, "set of a type other than a small ordinal");
    // An enumeration is judged by its highest position, other elements by their span: 100..131
    // spans 31 and takes 4 bytes, Char spans 255 and takes 32.
    if (e->kind == Kind::kEnum) t->size = e->high < 32 ? 4 : 32;
    else t->size = e->high - e->low > 31 ? 32 : 4;
  } else if (t->kind == Kind::kRecord && t->size == 0) {
    for (const Type *f : t->fieldTypes) {
      Complete(const_cast<Type *>(f), depth + 1);
      // Fields are added without padding, so a Byte and a LongInt make 5 bytes.
      t->size += Resolved(f)->size;
    }
  }
}

void TypeDb::Finish() {
  // Binding comes first because Complete and FindClass both follow targets; subranges come before
  // sizes because the size of a set depends on the high bound of its enumeration.
  for (auto &t : types_) ResolveRef(t.get(), 0);
  for (auto &t : types_) ResolveSubrange(t.get());
  for (auto &t : types_) Complete(t.get(), 0);
  for (auto &c : classes_) {
    if (c->parentName.empty()) continue;
    const ClassDesc *p = FindClass(c->parentName);
    if (!p) throw TextError(c->file, c->parentPos, "unknown parent class " + c->parentName);
    // The check runs before the link is made, so no loop ever forms and the walk ends. For A(B)
    // and B(A), A is linked first; then B finds itself above A and is refused.
    for (const ClassDesc *a = p; a; a = a->parent)
      if (a == c.get()) throw TextError(c->file, c->pos, "class " + c->name + " descends from itself");
    c->parent = p;
  }
  for (const PendingConst &k : consts_) {
    auto it = named_.find(Upper(k.typeName));
    if (it == named_.end()) throw TextError(k.file, k.pos, "unknown type " + k.typeName);
    Kind kind = Resolved(it->second)->kind;
    if (kind != Kind::kSigned && kind != Kind::kUnsigned) throw TextError(k.file, k.pos, "constant of a type other than an integer");
    // The kind was tested at the end of the alias chain, but the constant goes to the type as
    // named: one declared for TColor stays on TColor and is not added to LongInt.
    it->second->constants.emplace_back(k.name, k.value);
  }
}

}  // namespace ufdc
