// The inline assembler of asm/ behind the code generator's
// InlineAssembler interface: ASM statements and ASSEMBLER bodies.
#pragma once

#include <memory>

#include "codegen/gen/gen.h"

namespace tv {

struct CompileContext;

// Null while the assembler's sources are not part of the build.
std::unique_ptr<InlineAssembler> MakeInlineAssembler(CodeGenerator &gen, SymbolTable &symbols, CompileContext &ctx,
                                                     const ModuleRecords &module);

}  // namespace tv
