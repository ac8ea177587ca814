/*
 * Builds a tree of TextObject values from form text by recursive descent with one token of
 * lookahead. ParseFormText makes a parser, FormFile collects the top-level objects, Object calls
 * itself for children and Line for properties, and Line hands the right side to Value. The methods
 * share lex_ and tok_: tok_ is the next token not yet used, and a method that returns has moved it
 * past what it parsed. The first fault throws TextError, so no partial tree gets out.
 */
#include "form_text.h"

namespace ufdc {

namespace {

// Bounds the recursion of Object. A top-level object has depth 0 and the test is depth > 100, so
// 101 levels pass and the next one fails.
constexpr int kMaxNesting = 100;

class FormParser {
 public:
  // Reads the first token at once, because the parse methods look at tok_ before they call Next.
  // The false makes the lexer return braces as binary data instead of skipping them as comments.
  FormParser(const std::string &file, const std::string &text) : lex_(file, text, false) { Next(); }
  std::vector<TextObject> FormFile();

 private:
  void Next() { tok_ = lex_.Next(); }
  [[noreturn]] void Fail(const std::string &message) { lex_.Fail(tok_.pos, message); }
  std::string Name(const char *what) {
    if (tok_.kind != Tok::kIdent) Fail(std::string(what) + " expected");
    std::string s = tok_.text;
    Next();
    return s;
  }
  TextObject Object(int depth);
  TextLine Line();
  TextValue Value();
  TextValue Number(bool allowReal);
  TextValue Set();

  Lexer lex_;
  Token tok_;
};

// form-file = object { object }
std::vector<TextObject> FormParser::FormFile() {
  std::vector<TextObject> forms;
  // The loop body runs before the end test, so an empty text reaches Object and fails there with
  // 'object' expected.
  do forms.push_back(Object(0));
  while (tok_.kind != Tok::kEnd);
  return forms;
}

// object = "object" [ name ":" ] class [ "(" class ")" ] { line | object } "end"
TextObject FormParser::Object(int depth) {
  if (!tok_.IsWord("object")) Fail(tok_.IsWord("inherited") || tok_.IsWord("inline")
                                       ? "inherited forms are not stored in form data"
                                       : "'object' expected");
  if (depth > kMaxNesting) Fail("objects nested too deeply");
  TextObject o;
  o.pos = tok_.pos;
  Next();
  // Whether this is a name or a class is known only from the next token. Button1:
  // TMyButton(TButton) first gives name Button1 and className TMyButton; the parenthesis then
  // moves TMyButton to typeName and puts TButton in className.
  std::string first = Name("object name");
  if (tok_.Is(":")) {
    Next();
    o.name = first;
    o.className = Name("class name");
  } else {
    o.className = first;
  }
  if (tok_.Is("(")) {
    Next();
    o.hasTypeName = true;
    o.typeName = o.className;
    o.className = Name("class name");
    if (!tok_.Is(")")) Fail("')' expected");
    Next();
  }
  for (;;) {
    // The reserved words are identifiers to the lexer, so they must be tested before the kIdent
    // branch takes them for property names.
    if (tok_.IsWord("end")) break;
    if (tok_.IsWord("object") || tok_.IsWord("inherited") || tok_.IsWord("inline")) o.children.push_back(Object(depth + 1));
    else if (tok_.kind == Tok::kIdent) o.lines.push_back(Line());
    else if (tok_.kind == Tok::kEnd) lex_.Fail(o.pos, "object without its 'end'");
    else Fail("property name or 'end' expected");
  }
  Next();
  return o;
}

// line = name { "." name } "=" value
TextLine FormParser::Line() {
  TextLine l;
  l.pos = tok_.pos;
  l.path.push_back(Name("property name"));
  while (tok_.Is(".")) {
    Next();
    l.path.push_back(Name("property name"));
  }
  if (!tok_.Is("=")) Fail("'=' expected");
  Next();
  l.value = Value();
  return l;
}

TextValue FormParser::Value() {
  TextValue v;
  v.pos = tok_.pos;
  switch (tok_.kind) {
    case Tok::kInteger: case Tok::kReal: return Number(true);
    case Tok::kString:
      v.kind = TextValue::kString;
      v.text = tok_.text;
      Next();
      // Joins 'ab' + 'cd' into one value, while v.pos stays at the first piece.
      while (tok_.Is("+")) {
        Next();
        if (tok_.kind != Tok::kString) Fail("string expected after '+'");
        v.text += tok_.text;
        Next();
      }
      return v;
    case Tok::kIdent:
      v.kind = TextValue::kName;
      v.text = Name("value");
      if (tok_.Is(".")) {
        Next();
        v.text += "." + Name("name");
      }
      return v;
    case Tok::kBinary:
      v.kind = TextValue::kBinary;
      v.bytes = tok_.bytes;
      Next();
      return v;
    case Tok::kSymbol:
      if (tok_.Is("-")) return Number(true);
      if (tok_.Is("[")) return Set();
      if (tok_.Is("(") || tok_.Is("<")) Fail("lists and collections are not stored in form data");
      [[fallthrough]];
    default:
      Fail("value expected");
  }
}

// The sign is kept apart from the magnitude, so -129 becomes negative with magnitude 129 and range
// checks are left to the user of the value. A real also carries the sign in its text.
TextValue FormParser::Number(bool allowReal) {
  TextValue v;
  v.pos = tok_.pos;
  if (tok_.Is("-")) {
    v.negative = true;
    Next();
  }
  if (tok_.kind == Tok::kInteger) {
    v.kind = TextValue::kInteger;
    v.magnitude = tok_.integer;
  } else if (tok_.kind == Tok::kReal && allowReal) {
    v.kind = TextValue::kReal;
    v.text = (v.negative ? "-" : "") + tok_.text;
  } else {
    Fail("number expected");
  }
  Next();
  return v;
}

// set = "[" [ element { "," element } ] "]"
TextValue FormParser::Set() {
  TextValue v;
  v.kind = TextValue::kSet;
  v.pos = tok_.pos;
  Next();
  while (!tok_.Is("]")) {
    // A comma is required before each element but the first. After a trailing comma the closing
    // bracket is read as an element and fails.
    if (!v.elements.empty()) {
      if (!tok_.Is(",")) Fail("',' or ']' expected");
      Next();
    }
    TextValue e;
    e.pos = tok_.pos;
    if (tok_.kind == Tok::kIdent) {
      e.kind = TextValue::kName;
      e.text = Name("set element");
    } else if (tok_.kind == Tok::kString) {
      e.kind = TextValue::kString;
      e.text = tok_.text;
      Next();
    } else if (tok_.kind == Tok::kInteger || tok_.Is("-")) {
      e = Number(false);
    } else {
      Fail("set element expected");
    }
    v.elements.push_back(e);
  }
  Next();
  return v;
}

}  // namespace

std::vector<TextObject> ParseFormText(const std::string &file, const std::string &text) {
  return FormParser(file, text).FormFile();
}

}  // namespace ufdc
