// A Pascal source compiled through the real module parser, with a code
// generator stand-in that hands every ASM statement, ASSEMBLER body and
// module-level section to the inline assembler and records, per source
// line of the assembler text, the code bytes it produced.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asm/asm_block.h"
#include "driver/options.h"
#include "frontend/trees/codegen_handover.h"
#include "frontend/parse/module_parser.h"
#include "frontend/scan/tokens.h"

namespace asmtest {

inline void Collect(const char *, const char *, int32_t, int32_t, int32_t) {}

// The bytes of one source line and the listing lines written for it.
struct LineCode {
  uint32_t offset = 0;
  std::vector<uint8_t> bytes;
  std::vector<std::string> listing;
};

// Label numbers of the front end stay below this, so that the block's
// own numbers cannot meet them.
constexpr int32_t kFirstAsmLabel = 10000;

struct HarnessHooks : tv::AsmProcedureHooks {
  int32_t next = kFirstAsmLabel;
  int32_t NewLabelNumber(tv::Emitter &) override { return next++; }
};

class Harness : public tv::CodeGenHandover {
 public:
  explicit Harness(const std::string &options = "-A");
  // Compiles `text` as the program file "T.PAS"; false when it ended in a
  // fatal error (kept in `fatal`).
  bool Compile(const std::string &text);

  // ---- results ----
  bool stopped = false;
  tv::FatalErrorException fatal{};
  std::map<int, LineCode> lines;                // by source line
  std::map<std::string, uint32_t> procedures;   // label -> code offset
  std::map<std::string, bool> usedAtPrologue;   // variables of the last routine, marked used?
  std::vector<uint8_t> Code() const;
  std::vector<std::string> Listing() const;
  std::string Describe() const;                 // "95 text at L:C"
  tv::Emitter &As() { return *as_; }
  std::vector<uint8_t> LineBytes(int line) const;
  // Completes the recorded references (forward jumps, label addresses)
  // and reads each line's bytes again.
  void Resolve();

  // ---- the code generator's side ----
  void OpenCodeSegment() override;
  void BeginProc(tv::IdentRecord *routine) override;
  void GenPrologue(tv::IdentRecord *routine) override;
  void GenProgramStartup(bool) override;
  void GenStatements(const tv::RoutineTrees &trees) override;
  void GenEpilogue(tv::IdentRecord *routine) override;
  void EndProcBody() override;
  void AsmBlock(const tv::AsmRawBlock &block) override;

 private:
  tv::AsmBlockContext Context();
  void OpenProc(const std::string &label);
  void CloseProc();
  void EmitBlock(const tv::AsmRawBlock &block);

  tv::CompileContext ctx_;
  std::string source_;
  MemFileRecord mem_{};
  tv::UnitLoader units_;
  tv::Arena heap_{8u << 20};
  std::unique_ptr<tv::Emitter> as_;
  std::unique_ptr<tv::ModuleCompilation> mc_;
  HarnessHooks hooks_;
  tv::IdentRecord *routine_ = nullptr;
};

// Hex text of bytes: "8B 45 F8".
inline std::string HexOf(const std::vector<uint8_t> &bytes) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(b, sizeof b, "%02X", bytes[i]);
    s += (i ? " " : "") + std::string(b);
  }
  return s;
}

inline Harness::Harness(const std::string &options) {
  ctx_.diag.Configure(Collect, TV_MODE_EXTENDED, tv::MessageTable());
  ctx_.settings = options.empty() ? tv::DefaultSettings() : tv::ParseOptions(options);
  ctx_.fileSettings = ctx_.settings;
  as_ = std::make_unique<tv::Emitter>(ctx_.diag, ctx_.settings, heap_);
  std::string outDir = "/tmp", unitDirs = "/tmp";
  as_->InitCodeStreams("/tmp/T.PAS", outDir, unitDirs);
  as_->Streams().listingPath.clear();  // the listing stays in memory
  as_->ResetCodeGen();
}

inline bool Harness::Compile(const std::string &text) {
  source_ = text;
  std::snprintf(mem_.Name, sizeof mem_.Name, "%s", "T.PAS");
  mem_.Data = source_.data();
  mem_.Size = static_cast<uint32_t>(source_.size());
  ctx_.memFiles = &mem_;
  ctx_.mainDir = "/tmp";
  ctx_.currentFile = "T.PAS";
  tv::g_breakFlag.store(0);
  mc_ = std::make_unique<tv::ModuleCompilation>(ctx_, *this, units_);
  try {
    mc_->Run("T.PAS");
  } catch (const tv::FatalErrorException &e) {
    stopped = true;
    fatal = e;
  }
  return !stopped;
}

inline std::string Harness::Describe() const {
  if (!stopped) return "no fatal error";
  return std::to_string(fatal.number) + " " + fatal.message + " at " + std::to_string(fatal.line) + ":" +
         std::to_string(fatal.column);
}

inline std::vector<uint8_t> Harness::Code() const {
  const tv::MemoryPool &pool = as_->Streams().code;
  return std::vector<uint8_t>(pool.Data(), pool.Data() + pool.Position());
}

inline std::vector<uint8_t> Harness::LineBytes(int line) const {
  auto it = lines.find(line);
  return it == lines.end() ? std::vector<uint8_t>() : it->second.bytes;
}

inline void Harness::Resolve() {
  as_->Make_Undefs();
  const uint8_t *code = as_->Streams().code.Data();
  for (auto &[line, lc] : lines) std::copy(code + lc.offset, code + lc.offset + lc.bytes.size(), lc.bytes.begin());
}

// The listing lines written between two positions of the listing pool.
inline std::vector<std::string> ListingBetween(const tv::MemoryPool &pool, uint32_t from) {
  std::vector<std::string> out;
  if (!pool.Valid()) return out;
  std::string text(reinterpret_cast<const char *>(pool.Data()) + from, pool.Position() - from);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

inline std::vector<std::string> Harness::Listing() const { return ListingBetween(as_->Streams().listing, 0); }

inline tv::AsmBlockContext Harness::Context() {
  return tv::AsmBlockContext{*as_, mc_->Front().symbols, ctx_.diag, mc_->Parser().State().name, "T.PAS", routine_, &hooks_};
}

inline void Harness::OpenCodeSegment() { as_->SetSegment(tv::SegmentState::Code); }

inline void Harness::OpenProc(const std::string &label) {
  as_->OpenProcedure(as_->Symbols().DefineLabel(label, int32_t(as_->CodeOffset())));
  procedures[label] = as_->CodeOffset();
}

inline void Harness::CloseProc() { as_->CloseProcedure(); }

inline void Harness::BeginProc(tv::IdentRecord *routine) {
  routine_ = routine;
  OpenProc(mc_->Parser().State().name + "." + std::string(tv::NameText(routine->Name)));
}

// What the prologue's unused-variable warnings would see.
inline void Harness::GenPrologue(tv::IdentRecord *routine) {
  usedAtPrologue.clear();
  for (tv::IdentRecord *v = routine->Locals.table->FirstDecl(); v; v = v->NextDecl)
    if (v->Kind == tv::tkVariable) usedAtPrologue[std::string(tv::NameText(v->Name))] = v->Flags & tv::kIdentReferenced;
}

inline void Harness::GenProgramStartup(bool) {
  routine_ = nullptr;
  OpenProc(mc_->Parser().State().name + ".!MAIN!");
}

inline void Harness::GenEpilogue(tv::IdentRecord *) { CloseProc(); }
inline void Harness::EndProcBody() { CloseProc(); }

// Items are emitted one by one, so that each source line's bytes are known.
inline void Harness::EmitBlock(const tv::AsmRawBlock &block) {
  tv::AsmBlockContext c = Context();
  std::vector<tv::AsmItem> items = tv::ParseAsmStatement(c, block);
  const tv::MemoryPool &listing = as_->Streams().listing;
  for (const tv::AsmItem &item : items) {
    uint32_t from = as_->CodeOffset();
    uint32_t listFrom = listing.Valid() ? listing.Position() : 0;
    tv::EmitAsmItem(*as_, hooks_, ctx_.diag, item);
    LineCode &lc = lines[item.line];
    if (lc.bytes.empty()) lc.offset = from;
    const uint8_t *code = as_->Streams().code.Data();
    lc.bytes.insert(lc.bytes.end(), code + from, code + as_->CodeOffset());
    for (std::string &l : ListingBetween(listing, listFrom)) lc.listing.push_back(std::move(l));
  }
}

inline void Harness::GenStatements(const tv::RoutineTrees &trees) {
  for (tv::StatementBlock *b = trees.Head; b; b = b->Next)
    for (tv::CodeNode *n = b->Chain; n; n = n->Next)
      if (n->Code == tv::tkAsm && n->Left)
        EmitBlock(*reinterpret_cast<const tv::AsmRawBlock *>(n->Left->Info.raw));
}

inline void Harness::AsmBlock(const tv::AsmRawBlock &block) {
  tv::AsmBlockContext c = Context();
  tv::EmitAsmSection(c, block);
}

}  // namespace asmtest
