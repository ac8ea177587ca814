// Pascal names inside assembler operands, resolved through the front
// end's scopes: variables of the current frame (EBP and the frame
// offset), typed constants of routines and module variables (data
// labels), record fields, constants, routines and methods (code labels),
// unit-qualified names; names found nowhere are labels of this module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/sema/scopes.h"

namespace tv {

// What one name (with its field path) stands for.
struct AsmName {
  enum Kind : uint8_t {
    Constant,  // value
    Frame,     // [EBP + disp], size
    Data,      // label + disp, size (a variable with a data label)
    Label,     // label: routine, method or a name found nowhere
  } kind = Label;
  int32_t value = 0;
  int32_t disp = 0;
  int32_t size = 0;
  std::string label;
  IdentRecord *ident = nullptr;  // the declaration, when there is one
};

// The names an assembler block sees.
struct AsmScope {
  SymbolTable &symbols;
  std::string module;            // the current module's name, upper case
  IdentRecord *routine = nullptr;  // whose frame EBP addresses; null outside routines
};

class AsmNames {
 public:
  explicit AsmNames(AsmScope scope) : scope_(std::move(scope)) {}

  // The declaration visible under `name` (upper case), or null.
  IdentRecord *Lookup(std::string_view name);
  // A member of unit `unit` (a unit identifier), or null.
  IdentRecord *UnitMember(IdentRecord *unit, std::string_view name);
  bool IsUnitName(std::string_view name, IdentRecord *found) const;

  // What `id` stands for; `written` is the name as read (for labels of
  // names found nowhere).  Frame variables of enclosing routines are
  // refused by the caller (FrameOwnerOk).
  AsmName Resolve(IdentRecord *id, std::string_view written);
  // A field of the record, object or class type of `n` (its disp grows);
  // false when the type is none of these.
  enum class FieldResult { Ok, NotARecord, NoSuchField };
  FieldResult AddField(AsmName &n, std::string_view field);
  // The label of member `name` of the class or object type `typeIdent`;
  // false when the member is not a method.
  bool MethodLabel(IdentRecord *typeIdent, std::string_view name, std::string &label);
  // A variable stored in the current routine's frame (or not in a frame at all).
  bool FrameOwnerOk(const IdentRecord *v) const;
  // "<module>.<name>" for a label this module defines.
  std::string OwnLabel(std::string_view name) const { return scope_.module + "." + std::string(name); }
  // A copy of `text` that lives as long as the file's names.
  const char *Text(std::string_view text) { return Intern(text); }
  // The mixed-case name of a declaration, for messages.
  static std::string Spelled(const IdentRecord *id);

 private:
  std::string UnitNameOf(const IdentRecord *id) const;
  std::string RoutineLabel(const IdentRecord *r) const;
  AsmName Variable(IdentRecord *v);
  InternedName Intern(std::string_view s) { return scope_.symbols.Intern(s); }

  AsmScope scope_;
};

}  // namespace tv
