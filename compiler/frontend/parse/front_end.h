// The per-file objects of the front end (FrontEnd) and the resolver that
// connects the token reader's lookup modes to the scope tables.  The
// module parser drives them (module_parser.h).
#pragma once

#include <string>

#include "frontend/parse/decl.h"

namespace tv {

// Connects the token reader's lookup modes to the scope tables.
class SymbolResolver : public IdentifierResolver {
 public:
  SymbolResolver(SymbolTable &symbols, StdTypes &std) : symbols_(symbols), std_(std) {}
  IdentRecord *Declare(InternedName name) override;
  IdentRecord *Lookup(InternedName name) override;
  IdentRecord *LookupOrForward(InternedName name) override;
  IdentRecord *QualifiedPart(Scanner &scanner, IdentRecord *unitIdent) override;
  IdentRecord *KeywordSymbol(int code) override;
  TypeRecord *PredefinedType(LiteralType type) override;
  TypeRecord *StringLiteralType(uint32_t size) override;

 private:
  IdentRecord *SystemFallback(InternedName name);
  SymbolTable &symbols_;
  StdTypes &std_;
};

// The per-file objects of the front end, in the order they are made.
struct FrontEnd {
  explicit FrontEnd(CompileContext &ctx);
  ~FrontEnd();

  CompileContext &ctx;
  NameTable names;
  SymbolTable symbols;
  StdTypes std{};
  TreeBuilder trees;
  SymbolResolver resolver;
  FactorHooks hooks;
  Scanner scanner;
  ParserContext pc;
  ExprParser expr;
  DeclParser decl;
  IdentRecord *module = nullptr;

  // Opens `path` and makes the symbol tables, predefined types and
  // standard identifiers.
  void Open(const std::string &path);
  void Close();
};

}  // namespace tv
