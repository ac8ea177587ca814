// CLASS and OBJECT type declarations (with ancestor, forward form and
// CLASS OF), field layout, visibility sections, virtual index assignment
// with the override checks, and PROPERTY declarations.
#pragma once

#include "frontend/parse/module_state.h"

namespace tv {

class ProcParser;

class ClassParser {
 public:
  ClassParser(ModuleEnv &env, ProcParser &procs) : env_(env), procs_(procs) {}

  // Entered on CLASS or OBJECT; `declared` is the type identifier being
  // declared (TYPE T = ...).  Leaves the token after END, or the ";" of a
  // forward declaration, or the token after the CLASS OF type.
  TypeRecord *ParseClassType(IdentRecord *declared, IdentRecord *&typeIdent);
  // Forward class declarations still open at the end of the file: error 26.
  void CheckForwardClasses();

 private:
  struct Body {
    IdentRecord *cls;
    TypeRecord *type;
    ClassData *data;
    uint8_t section;
    int32_t offset;
  };

  TypeRecord *ParseClassOf(IdentRecord *declared, IdentRecord *&typeIdent);
  TypeRecord *NewClass(IdentRecord *declared, int32_t kind);
  void ParseAncestor(Body &b);
  void ParseMembers(Body &b);
  void ParseFieldGroup(Body &b);
  void ParseMethod(Body &b);
  void AssignVirtualIndex(Body &b, IdentRecord *m);
  uint16_t NewVirtualIndex(Body &b, IdentRecord *m);
  void ParsePropertyDecl(Body &b);
  void ParsePropertyClauses(Body &b, IdentRecord *prop, PropertyRecord &pr, bool &readSeen, bool &writeSeen);
  void ParseIndexParams(IdentRecord *prop, PropertyRecord &pr);
  void ParseAccessor(Body &b, PropertyRecord &pr, bool isRead);
  void CheckAccessorMethod(const PropertyRecord &pr, IdentRecord *m, bool isRead);
  int32_t ParseFieldPath(IdentRecord *recordField, IdentRecord *propertyTypeIdent);
  void ParsePropertyTail(Body &b, IdentRecord *prop, PropertyRecord &pr);
  ClassMemberInfo *NewMember(Body &b, IdentRecord *member, uint8_t visibility);
  IdentRecord *FindInAncestors(const TypeRecord *type, InternedName name) const;
  IdentRecord *FindInChain(IdentRecord *cls, InternedName name) const;
  void ReadPropertyType(TypeRecord *&type, IdentRecord *&typeIdent);

  ModuleEnv &env_;
  ProcParser &procs_;
};

}  // namespace tv
