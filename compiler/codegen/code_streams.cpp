// Per-file code and listing streams, the .ASM listing and the assembler
// layer's error path.
#include <algorithm>

#include "codegen/assembler.h"
#include "support/hostpath.h"

namespace tv {

namespace {

// Indexed by the error code given to AsmError, 0 to 16, so entries must keep their places; that is
// why "Internal error" appears twice.
constexpr const char *kAsmErrorTexts[] = {
    "Internal error",           "File write error",     "File read error",
    "Internal error",           "Operand sizes does not match",
    "Illegal instruction",      "Loop out of range",    "Illegal operand size",
    "Illegal ENDP",             "Illegal PROC",         "Duplicate procedure",
    "Illegal SEGMENT statement", "Illegal ENDS statement", "Illegal statement",
    "Duplicate identifier",     "Undefined identifier", "PROC expected",
};

// Assembler errors travel as fatal errors with numbers of their own.
constexpr int kAsmErrorNumberBase = 1000;

// Turns "/out//" into "/out", but stops at one character so that the root "/" survives.
void DropTrailingSeparator(std::string &path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

}  // namespace

Assembler::Assembler(Diagnostics &diag, const Settings &settings, Arena &heap)
    : diag_(diag), settings_(settings), heap_(heap), regs_(diag) {}

// A code outside the table gets the internal error text instead of reading past its end.
const char *Assembler::AsmErrorText(int code) {
  if (code < 0 || code >= int(std::size(kAsmErrorTexts))) return "Internal error";
  return kAsmErrorTexts[code];
}

// outDir and unitDirs are filled in for the caller when empty: the source's directory, and the
// current directory followed by the source's. Trimming works on the end of the whole unitDirs
// list, not on each entry.
void Assembler::InitCodeStreams(std::string_view sourcePath, std::string &outDir, std::string &unitDirs) {
  std::string source = hostpath::UpperFileName(hostpath::Normalize(sourcePath));
  std::string sourceDir = hostpath::DirOf(source);
  if (outDir.empty()) outDir = sourceDir;
  if (unitDirs.empty()) unitDirs = hostpath::CurrentDir() + ";" + sourceDir;
  DropTrailingSeparator(outDir);
  DropTrailingSeparator(unitDirs);

  // This also clears the module flags and the current procedure, so SetModule has to come
  // afterwards.
  streams_ = CodeStreams{};
  streams_.code = MemoryPool(MemoryPool::kCodeSize, MemoryPool::kCodeSize, &diag_);
  streams_.listingOn = settings_.listing;
  if (streams_.listingOn) {
    // The name part keeps the spelling of the given path.
    std::string base = hostpath::Split(hostpath::Normalize(sourcePath)).name;
    streams_.listingPath = hostpath::Join(outDir, base + ".ASM");
    streams_.listing = MemoryPool(MemoryPool::kCodeSize, MemoryPool::kCodeSize, &diag_);
  }
  symbols_ = SymbolTables{};
}

// Forgets register use, cached register contents, local label numbers and a half-built
// instruction. The code already written and its offset stay.
void Assembler::ResetCodeGen() {
  regs_.ResetRegisters();
  streams_.localLabelCounter = 0;
  cache_.Clear();
  buf_.len = 0;
}

// Does nothing without a listing pool; a longer text is cut at kListingLineMax, and the line end
// is added after the cut.
void Assembler::ListLine(std::string_view text) {
  if (!streams_.listing.Valid()) return;
  size_t n = std::min<size_t>(text.size(), kListingLineMax);
  streams_.listing.Write(text.data(), uint32_t(n));
  streams_.listing.Write("\r\n", 2);
}

// Frees the code pool even when there is no listing, so the code must have been used by then.
void Assembler::WriteListing() {
  streams_.code.Free();
  if (!streams_.listing.Valid()) return;
  MemoryPool listing = std::move(streams_.listing);
  if (streams_.listingOn && !streams_.listingPath.empty())
    hostpath::WriteFileAtomic(streams_.listingPath, listing.Data(), listing.Position());
  listing.Free();
}

int Assembler::CurrentLine() const {
  if (lineOverride_ > 0) return lineOverride_;
  const PositionSource *pos = diag_.Position();
  return pos ? pos->CurrentLine() : 0;
}

// The text is copied first, as WriteListing frees the pools a view might point into. The listing
// is written before the error is raised, so what led up to it can be read. Code 5 is reported as
// number 1005.
void Assembler::AsmError(int code, std::string_view text) {
  std::string detail(text.substr(0, 255));
  WriteListing();
  std::string message = std::string(AsmErrorText(code)) + " (" + detail + ")";
  int line = CurrentLine();
  // With no callback the message must carry file and line itself; otherwise the line goes along as
  // a separate argument.
  if (!diag_.HasCallback()) {
    const PositionSource *pos = diag_.Position();
    std::string file = pos ? pos->MessageFileName(false) : diag_.CurrentFile();
    message = "\nAssembler Error: " + message + " in " + hostpath::NameExtOf(file) + " " + std::to_string(line);
  }
  diag_.FatalErrorText(kAsmErrorNumberBase + code, std::move(message), line);
}

// The unit flag is tested first, so a unit for Win32 still gets Unit mode.
AddressMode Assembler::Mode() const {
  if (streams_.unitMode) return AddressMode::Unit;
  if (streams_.library || streams_.target == Target::Win32) return AddressMode::Relocatable;
  return AddressMode::FixedProgram;
}

void Assembler::SetModule(bool unit, bool library, Target target) {
  streams_.unitMode = unit;
  streams_.library = library;
  streams_.target = target;
}

void Assembler::OpenProcedure(LabelRecord *label) {
  streams_.currentProc = label;
  streams_.procStart = streams_.codeOffset;
}

// The size is the code written since OpenProcedure. One start is remembered, so procedures cannot
// be nested.
void Assembler::CloseProcedure() {
  if (streams_.currentProc) streams_.currentProc->Size = streams_.codeOffset - streams_.procStart;
  streams_.currentProc = nullptr;
}

// Counted from the procedure's start in a unit and from the start of the code otherwise: with code
// offset 5000 and start 1000, a unit gives 4000 and a program 904.
uint32_t Assembler::PageOffset() const {
  uint32_t base = streams_.unitMode ? streams_.procStart : 0;
  return (streams_.codeOffset - base) % 4096;
}

void Assembler::PagePad() {
  uint32_t offset = PageOffset();
  // Padding happens with 15 bytes or fewer left in the page, so n always fits kNops. Offset 4090
  // gets 6 NOPs and the next instruction starts on the boundary.
  if (offset <= 4080) return;
  uint32_t n = 4096 - offset;
  static const uint8_t kNops[16] = {0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90,
                                    0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90};
  streams_.code.Write(kNops, n);
  streams_.codeOffset += n;
}

}  // namespace tv
