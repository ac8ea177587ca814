// The emitter's side of the link.
#include "codegen/tables/link_hooks.h"

#include "frontend/sema/scopes.h"

namespace tv {

// Passes the linker's module steps on to one emitter and one set of class tables. Type information
// is made by walking the module's own scope, and the thread-local size goes back to the linker
// through the reference it passes in.
void EmitterLinkHooks::ListLine(std::string_view text) {
  if (as_.Streams().listingOn) as_.ListLine(text);
}

void EmitterLinkHooks::CreateModuleTypeInfo() {
  ScopeTable *scope = variables_.scope;
  for (IdentRecord *id = scope ? scope->FirstDecl() : nullptr; id; id = id->NextDecl) {
    if (id->UnitNo != 0 || (id->Kind != tkVariable && id->Kind != tkTypDesc) || !id->Type) continue;
    TypeRecord *t = id->Type;
    bool managedTarget = t->Kind == tyPointer && t->Target && t->Target->Type && t->Target->Type->Managed;
    // AnsiString and Variant themselves are left out, and so is a type without an identifier.
    if ((t->Managed || managedTarget) && t->Kind != tyAnsiString && t->Kind != tyVariant && t->TypeIdent)
      tables_.CreateTypeInfo(t);
  }
}

void EmitterLinkHooks::EmitModuleVariables(uint32_t &tlsSize, uint32_t unitsTlsSize) {
  tv::EmitModuleVariables(as_, tables_, variables_, tlsSize, unitsTlsSize);
}

link::LinkStreams LinkStreamsOf(Emitter &as, uint32_t stackSize) {
  CodeStreams &s = as.Streams();
  link::LinkStreams out{s.code, s.codeOffset, s.dataBase, s.unitMode, s.library, s.target};
  out.stackSize = stackSize;
  return out;
}

}  // namespace tv
