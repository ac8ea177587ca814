// Class descriptions: the published properties of the classes a form
// uses, with the types that fix how each value is stored.  The text is a
// small part of Object Pascal's declarations:
//
//   description = { "type" { type-decl } | "const" { const-decl } }
//   type-decl   = ident "=" type ";"
//   type        = ident | "(" ident { "," ident } ")" | const ".." const
//               | "string" [ "[" integer "]" ] | "set" "of" type
//               | ("procedure" [params] | "function" [params] ":" ident) "of" "object"
//               | "record" { field } "end" | "class" "of" ident
//               | "class" [ "(" ident ")" ] { member } "end"
//   member      = "published" | "public" | field | property
//   field       = ident { "," ident } ":" type [ "at" integer ] ";"
//   property    = "property" ident ":" type [ "read" ident ] [ "write" ident ] ";"
//   const-decl  = ident ":" ident "=" [ "-" ] integer ";"
//
// Sizes are the compiler's: Integer and SmallInt 2 bytes, enumerations 4,
// sets 4 (up to 32 elements) or 32, string 256 (string[N]: N + 1), Real 8.
// A property named without "read" and "write" is taken as writable; one
// with "read" only is read-only.  "write" naming a field of the class (a
// field with "at" gives its offset) is a field write, anything else a
// method.  The fields listed are the published fields of the class.  A
// constant names a value of an integer type (clRed: TColor = $0000FF).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text_lexer.h"

namespace ufdc {

enum class Kind {
  kUnsigned, kSigned, kReal, kClass, kShortString, kEnum, kSet, kBoolean, kChar, kClassRef, kMethod, kRecord,
  kOtherBool, kUnstorable, kRef,
};
enum class RealKind { kSingle, kDouble, kExtended, kComp, kCurrency };

struct ClassDesc;

// A type.  Which fields each kind uses:
//   kUnsigned, kSigned  size, low, high
//   kEnum               size 4, names (of the whole enumeration), low, high
//   kSet                size, element
//   kReal               size, real
//   kShortString        size (characters + 1)
//   kBoolean, kChar     size 1; kChar low, high
//   kOtherBool          size (ByteBool 1, WordBool 2, LongBool 4)
//   kClass              size 4, classDesc
//   kMethod             size 8, function
//   kRecord             size (the fields', packed)
//   kRef                target: a name for another type (an alias such
//                       as TColor = LongInt keeps its own constants)
// Every type may carry constants (named values) of its own.
struct Type {
  Kind kind = Kind::kUnstorable;
  std::string name;
  uint32_t size = 0;
  int64_t low = 0, high = 0;
  std::vector<std::string> names;
  const Type *element = nullptr;
  RealKind real = RealKind::kDouble;
  const ClassDesc *classDesc = nullptr;
  const Type *target = nullptr;
  bool function = false;  // kMethod: a function of object
  std::vector<std::pair<std::string, int64_t>> constants;
  // What the description left to be resolved by name.
  std::string refName, lowName, highName;
  std::vector<const Type *> fieldTypes;  // kRecord
  std::string file;
  Pos pos;
};

// The type a reference ends at.
const Type *Resolved(const Type *t);

struct FieldDesc {
  std::string name;
  const Type *type = nullptr;
  bool hasOffset = false;
  uint32_t offset = 0;
};

struct PropertyDesc {
  std::string name;
  const Type *type = nullptr;  // as declared (may be a reference)
  std::string read, write;
  bool readOnly = false;  // "read" given without "write"
};

struct ClassDesc {
  std::string name;
  std::string parentName;
  Pos parentPos;
  const ClassDesc *parent = nullptr;
  std::vector<PropertyDesc> properties;
  std::vector<FieldDesc> fields;
  std::string file;
  Pos pos;
  // This class's or the nearest ancestor's property or field of that
  // name (letter case ignored); nullptr when none.
  const PropertyDesc *FindProperty(const std::string &name) const;
  const FieldDesc *FindField(const std::string &name) const;
};

// Every class and type of the description files read; TObject and the
// predefined types are always there.
class TypeDb {
 public:
  TypeDb();
  // Reads one description; faults throw TextError.  Names are resolved by
  // Finish, after the last file, so files may refer to each other.
  void Read(const std::string &file, const std::string &text);
  void Finish();
  const ClassDesc *FindClass(const std::string &name) const;
  const Type *FindType(const std::string &name) const;

  Type *NewType(Kind kind, uint32_t size);
  ClassDesc *NewClass();
  void Declare(const std::string &name, Type *type, const std::string &file, Pos pos);
  void AddConstant(const std::string &name, const std::string &typeName, int64_t value, const std::string &file,
                   Pos pos);

 private:
  struct PendingConst {
    std::string name, typeName, file;
    Pos pos;
    int64_t value;
  };
  void ResolveRef(Type *t, int depth);
  void ResolveSubrange(Type *t);
  void Complete(Type *t, int depth);

  std::vector<std::unique_ptr<Type>> types_;
  std::vector<std::unique_ptr<ClassDesc>> classes_;
  std::map<std::string, Type *> named_;  // by upper-case name
  std::vector<PendingConst> consts_;
};

}  // namespace ufdc
