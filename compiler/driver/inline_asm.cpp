// Connects the inline assembler (asm/) to the code generator: the
// assembler emits through the generator's emitter, takes its label
// numbers from the file's one counter and its string instructions from
// the emitter.
#include "driver/inline_asm.h"

#include "frontend/sema/module_records.h"
#include "support/context.h"

#if __has_include("asm/asm_block.h")
#include "asm/asm_block.h"

namespace tv {

namespace {

// Callbacks the assembler makes while it emits a block. Both calls forward at once and keep no
// state here, so one object can serve every block of the file.
class GeneratorHooks : public AsmProcedureHooks {
 public:
  explicit GeneratorHooks(CodeGenerator &gen) : gen_(gen) {}
  int EmitStrCommand(Emitter &as, MnemonicId mn, int size) override { return as.EmitStrCommand(mn, size); }
  // The emitter argument is ignored: a second counter could hand out a number that compiled code
  // already uses.
  int32_t NewLabelNumber(Emitter &) override { return gen_.NewLabel(); }

 private:
  CodeGenerator &gen_;
};

// Holds references only, so the generator, symbols, context and module must outlive it;
// CompileFile declares it after them, so it is destroyed first.
class ConnectedAssembler : public InlineAssembler {
 public:
  ConnectedAssembler(CodeGenerator &gen, SymbolTable &symbols, CompileContext &ctx, const ModuleRecords &module)
      : gen_(gen), symbols_(symbols), ctx_(ctx), module_(module), hooks_(gen) {}

  void Statement(const AsmRawBlock &block, IdentRecord *routine) override {
    AsmBlockContext c = Context(routine);
    EmitAsmStatement(c, block);
  }
  void AssemblerBody(const AsmRawBlock &block, IdentRecord *routine) override {
    AsmBlockContext c = Context(routine);
    EmitAssemblerBody(c, block);
  }
  void Section(const AsmRawBlock &block) override {
    // A section stands outside any routine, hence the null.
    AsmBlockContext c = Context(nullptr);
    EmitAsmSection(c, block);
  }

 private:
  // Built anew for each block: CompileFile creates this object before the parser runs, so the
  // module name must be read when a block arrives, not in the constructor.
  AsmBlockContext Context(IdentRecord *routine) {
    return AsmBlockContext{gen_.TheEmitter(), symbols_, ctx_.diag, module_.name, ctx_.currentFile, routine, &hooks_};
  }

  CodeGenerator &gen_;
  SymbolTable &symbols_;
  CompileContext &ctx_;
  const ModuleRecords &module_;
  GeneratorHooks hooks_;
};

}  // namespace

std::unique_ptr<InlineAssembler> MakeInlineAssembler(CodeGenerator &gen, SymbolTable &symbols, CompileContext &ctx,
                                                     const ModuleRecords &module) {
  return std::make_unique<ConnectedAssembler>(gen, symbols, ctx, module);
}

}  // namespace tv

#else

namespace tv {

std::unique_ptr<InlineAssembler> MakeInlineAssembler(CodeGenerator &, SymbolTable &, CompileContext &,
                                                     const ModuleRecords &) {
  // CompileFile passes this null on to SetInlineAssembler unchecked.
  return nullptr;
}

}  // namespace tv

#endif
