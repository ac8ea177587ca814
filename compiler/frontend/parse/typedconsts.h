// Typed constants and initialised variables: the initial data image of
// each, filled byte by byte from the initialiser, and the address records
// for the dwords that the start-up code fills at run time.  Also the
// offset path of ABSOLUTE declarations.
#pragma once

#include "frontend/parse/module_state.h"

namespace tv {

class TypedConstParser {
 public:
  explicit TypedConstParser(ModuleEnv &env) : env_(env) {}

  // Entered on ":" after the constant's name; leaves the token after the value.
  void ParseTypedConst(IdentRecord *ident);
  // Entered on "=" after a variable whose type is known.
  void ParseInitialValue(IdentRecord *var);
  // "." field and "[" index "]" steps after a variable of type `type`;
  // returns the byte offset.  The current token is the first step (or not).
  int32_t ParseAbsoluteOffset(TypeRecord *type);

 private:
  void Fill(TypeRecord *type, int32_t offset);
  void ParseArrayConst(TypeRecord *type, int32_t offset);
  bool ParseCharArrayString(TypeRecord *type, int32_t offset);
  void ParseRecordConst(TypeRecord *type, int32_t offset);
  void ParseConstValue(TypeRecord *type, int32_t offset);
  void ParseAddressConst(TypeRecord *type, int32_t offset);
  void ParseProcAddressConst(TypeRecord *type, int32_t offset);
  IdentRecord *ObjectMethodAfterType(IdentRecord *typeIdent);
  void StoreExpression(TypeRecord *type, int32_t offset, ParseNode *value);
  void StoreSet(TypeRecord *type, int32_t offset, ParseNode *value);
  void StoreReal(TypeRecord *type, int32_t offset, ParseNode *value);
  void StoreOrdinal(TypeRecord *type, int32_t offset, ParseNode *value);
  void StoreText(TypeRecord *type, int32_t offset, ParseNode *value);
  void AddAddress(int32_t offset, IdentRecord *source, InternedName ansiText, int32_t addend);
  IdentRecord *StringLiteral(std::string_view text);
  std::string TextOf(ParseNode *value);
  void Write(int32_t offset, const void *bytes, size_t count);

  ModuleEnv &env_;
  InitialImage *image_ = nullptr;
};

bool IsPointerToCString(const TypeRecord *t);

}  // namespace tv
