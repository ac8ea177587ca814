// The three entry points: a statement, an ASSEMBLER body and a
// module-level section, each read through one AsmReader.
#include "asm/asm_block.h"

#include "asm/asm_parser.h"

namespace tv {

// ---- default procedure hooks ----------------------------------------------------------------

void AsmProcedureHooks::BeginCodeSegment(Emitter &as) {
  if (as.Streams().segment == SegmentState::Code) return;
  as.SetSegment(SegmentState::Code);
  if (as.Streams().listingOn) as.ListLine("CODE SEGMENT PARA 'CODE'");
}

void AsmProcedureHooks::BeginProcLabel(Emitter &as, std::string_view label) {
  as.ClearRegCache();
  if (as.CurrentProcedure()) as.AsmError(kAsmIllegalProc, {});
  as.OpenProcedure(as.Symbols().DefineLabel(label, int32_t(as.CodeOffset())));
  if (as.Streams().listingOn) as.ListLine(std::string(label) + " PROC NEAR32");
}

void AsmProcedureHooks::EndProc(Emitter &as) {
  as.ClearRegCache();
  LabelRecord *proc = as.CurrentProcedure();
  if (!proc) as.AsmError(kAsmIllegalEndp, {});
  as.CloseProcedure();
  if (!as.Streams().listingOn) return;
  as.ListLine(std::string(proc->Name) + " ENDP");
  as.ListLine("");
}

// Opcodes of the byte forms; 66 and opcode + 1 for words, opcode + 1 for dwords.
int AsmProcedureHooks::EmitStrCommand(Emitter &as, MnemonicId mn, int size) {
  uint8_t op = mn == mnCMPS ? 0xA6 : mn == mnLODS ? 0xAC : mn == mnMOVS ? 0xA4 : mn == mnSCAS ? 0xAE : mn == mnSTOS ? 0xAA : 0;
  if (op == 0 || (size != 1 && size != 2 && size != 4)) as.AsmError(kAsmBadOperands, std::string("Illegal EmitStrCommand:") + MnemonicName(mn));
  uint8_t bytes[2];
  uint32_t n = 0;
  if (size == 2) bytes[n++] = 0x66;
  bytes[n++] = uint8_t(size == 1 ? op : op + 1);
  as.ClearRegCache();
  bool listing = as.Streams().listingOn;
  as.Streams().listingOn = false;
  as.EmitDataBlock({}, n, bytes);
  as.Streams().listingOn = listing;
  static const char *const kWords[] = {"", " BYTE PTR", " WORD PTR", "", " DWORD PTR"};
  if (listing) as.ListLine(std::string(11, ' ') + MnemonicName(mn) + kWords[size]);
  return int(n);
}

// ---- reading a block ------------------------------------------------------------------------

namespace {

AsmProcedureHooks &HooksOf(AsmBlockContext &ctx) {
  static AsmProcedureHooks defaults;
  return ctx.hooks ? *ctx.hooks : defaults;
}

class BlockHost : public AsmParserHost {
 public:
  BlockHost(Emitter &as, AsmProcedureHooks &hooks) : as_(as), hooks_(hooks) {}
  int32_t NewLabelNumber() override { return hooks_.NewLabelNumber(as_); }
  void BeginProc(std::string_view label) override {
    hooks_.BeginCodeSegment(as_);
    hooks_.BeginProcLabel(as_, label);
  }
  void EndProc() override { hooks_.EndProc(as_); }

 private:
  Emitter &as_;
  AsmProcedureHooks &hooks_;
};

// Everything one block is read with.
struct AsmReader {
  AsmErrors errors;
  AsmLexer lex;
  AsmNames names;
  BlockHost host;
  AsmParser parser;

  AsmReader(AsmBlockContext &ctx, const AsmRawBlock &block, bool fileMode)
      : errors(ctx.diag, ctx.file),
        lex(std::string_view(block.Text, block.Length), AsmPosition{block.FirstLine, block.FirstColumn}, errors),
        names(AsmScope{ctx.symbols, ctx.module, ctx.routine}),
        host(ctx.as, HooksOf(ctx)),
        parser(lex, names, errors, host, fileMode,
               ctx.routine ? NameText(ctx.routine->Name) : std::string_view()) {}
};

// The block goes out as written, the register cache bypassed; the code
// that follows assumes nothing about the registers it changed.
void EmitItems(AsmBlockContext &ctx, const std::vector<AsmItem> &items) {
  AsmCacheBypass bypass(ctx.as);
  AsmProcedureHooks &hooks = HooksOf(ctx);
  for (const AsmItem &item : items) EmitAsmItem(ctx.as, hooks, ctx.diag, item);
}

}  // namespace

std::vector<AsmItem> ParseAsmStatement(AsmBlockContext &ctx, const AsmRawBlock &block) {
  AsmReader reader(ctx, block, false);
  std::vector<AsmItem> items;
  while (reader.parser.Line(items)) {
  }
  return items;
}

void EmitAsmStatement(AsmBlockContext &ctx, const AsmRawBlock &block) { EmitItems(ctx, ParseAsmStatement(ctx, block)); }

// An ASSEMBLER routine's body is one ASM block; its frame (prologue and
// epilogue without the handling of locals) is the procedure generator's.
void EmitAssemblerBody(AsmBlockContext &ctx, const AsmRawBlock &block) { EmitAsmStatement(ctx, block); }

void EmitAsmSection(AsmBlockContext &ctx, const AsmRawBlock &block) {
  AsmReader reader(ctx, block, true);
  std::vector<AsmItem> items;
  for (;;) {
    items.clear();
    bool more = reader.parser.Line(items);
    EmitItems(ctx, items);
    if (!more) return;
  }
}

}  // namespace tv
