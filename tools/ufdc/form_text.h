// The text form of component streams, as the form compiler reads it:
//
//   form-file = object { object }
//   object    = "object" [ name ":" ] class [ "(" class ")" ] { line | object } "end"
//   line      = name { "." name } "=" value
//   value     = [ "-" ] integer | [ "-" ] real | string { "+" string }
//             | name [ "." name ] | "[" [ element { "," element } ] "]" | binary
//   element   = name | [ "-" ] integer | string
//
// "object Button1: TMyButton(TButton)" stores TButton as the class the
// designer creates and TMyButton as the type name a program creates.
// A dotted line (Font.Size = 8) sets a property of the object a property
// holds.  Binary data in braces under a name the class has no property
// for is a named data block of the component (rnFont = {...}).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text_lexer.h"

namespace ufdc {

struct TextValue {
  enum Kind { kInteger, kReal, kString, kName, kSet, kBinary } kind = kInteger;
  Pos pos;
  bool negative = false;      // kInteger, kReal
  uint64_t magnitude = 0;     // kInteger
  std::string text;           // kReal: the spelling; kString; kName (with its dots)
  std::vector<TextValue> elements;  // kSet
  std::vector<uint8_t> bytes;       // kBinary
};

struct TextLine {
  std::vector<std::string> path;  // Font.Size: {"Font", "Size"}
  Pos pos;
  TextValue value;
};

struct TextObject {
  std::string name, className, typeName;
  bool hasTypeName = false;
  Pos pos;
  std::vector<TextLine> lines;
  std::vector<TextObject> children;
};

// The top-level objects of a form text, one per form; faults throw TextError.
std::vector<TextObject> ParseFormText(const std::string &file, const std::string &text);

}  // namespace ufdc
