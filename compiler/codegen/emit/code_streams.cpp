// Per-file code and listing streams, the .ASM listing and the assembler
// layer's error path.
#include <algorithm>

#include "codegen/emit/emitter.h"
#include "link/make_undefs.h"
#include "support/hostpath.h"

namespace tv {

namespace {


// The size check keeps a lone root separator: "out//" becomes "out", but "/" stays "/".
void DropTrailingSeparator(std::string &path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
}

}  // namespace

Emitter::Emitter(Diagnostics &diag, const Settings &settings, Arena &heap)
    : diag_(diag), settings_(settings), heap_(heap), symbols_(heap, *this), regs_(diag), encoder_(diag, *this) {}

const char *Emitter::AsmErrorText(int code) { return tv::AsmErrorText(code); }

// Both directory strings are in-out: an empty one is filled in from the source path or current
// directory and handed back, a given one only loses its trailing separators. In a unitDirs list
// that touches the last entry alone, because the string is trimmed as a whole.
void Emitter::InitCodeStreams(std::string_view sourcePath, std::string &outDir, std::string &unitDirs) {
  std::string source = hostpath::UpperFileName(hostpath::Normalize(sourcePath));
  std::string sourceDir = hostpath::DirOf(source);
  if (outDir.empty()) outDir = sourceDir;
  if (unitDirs.empty()) unitDirs = hostpath::CurrentDir() + ";" + sourceDir;
  DropTrailingSeparator(outDir);
  DropTrailingSeparator(unitDirs);

  // Assigning a fresh struct also resets the offsets, the segment, the open procedure and the
  // module flags, so SetModule has to run after this call or its settings are lost.
  streams_ = CodeStreams{};
  streams_.code = MemoryPool(MemoryPool::kCodeSize, MemoryPool::kCodeSize, &diag_);
  streams_.listingOn = settings_.listing;
  if (streams_.listingOn) {
    // The name part keeps the spelling of the given path.
    std::string base = hostpath::Split(hostpath::Normalize(sourcePath)).name;
    streams_.listingPath = hostpath::Join(outDir, base + ".ASM");
    streams_.listing = MemoryPool(MemoryPool::kCodeSize, MemoryPool::kCodeSize, &diag_);
  }
  symbols_.Reset();
  encoder_.SetInProcedure(false);
}

// The label counter restarts at 0, so the next NewLocalLabel returns 1. Clearing the encoder
// buffer keeps the bytes of an instruction that was never committed out of the next one.
void Emitter::ResetCodeGen() {
  regs_.ResetRegisters();
  streams_.localLabelCounter = 0;
  cache_.Clear();
  encoder_.Buffer().Clear();
}

// Text beyond 253 characters is dropped, so a line with its CR LF takes at most 255 bytes; a
// 300-character line loses its last 47.
void Emitter::ListLine(std::string_view text) {
  if (!streams_.listing.Valid()) return;
  size_t n = std::min<size_t>(text.size(), kListingLineMax);
  streams_.listing.Write(text.data(), uint32_t(n));
  streams_.listing.Write("\r\n", 2);
}

// The code pool goes first, even without a listing, so whoever needs the code bytes must take them
// before this call. The listing is moved into a local and freed there, and the result of the file
// write is not looked at.
void Emitter::WriteListing() {
  streams_.code.Free();
  if (!streams_.listing.Valid()) return;
  MemoryPool listing = std::move(streams_.listing);
  if (streams_.listingOn && !streams_.listingPath.empty())
    hostpath::WriteFileAtomic(streams_.listingPath, listing.Data(), listing.Position());
  listing.Free();
}

// A line set through SetSourceLine wins over the scanner's position; with neither, the result is
// 0.
int Emitter::CurrentLine() const {
  if (sourceLine_ > 0) return sourceLine_;
  const PositionSource *pos = diag_.Position();
  return pos ? pos->CurrentLine() : 0;
}

// The listing has to be written before the error is reported, because FatalErrorText throws and
// nothing after it runs. Without a callback the message itself must carry the file name and line;
// with one it holds only the error text and the detail, and the line travels as an argument.
void Emitter::Raise(int code, std::string_view text, int line) {
  std::string detail(text.substr(0, 255));
  WriteListing();
  std::string message = std::string(AsmErrorText(code)) + " (" + detail + ")";
  if (line <= 0) line = CurrentLine();
  if (!diag_.HasCallback()) {
    const PositionSource *pos = diag_.Position();
    std::string file = pos ? pos->MessageFileName(false) : diag_.CurrentFile();
    message = "\nAssembler Error: " + message + " in " + hostpath::NameExtOf(file) + " " + std::to_string(line);
  }
  diag_.FatalErrorText(kAsmErrorNumberBase + code, std::move(message), line);
}

// The order of the tests matters: a unit is Unit whatever its library flag or target, and a Win32
// program is relocatable even when it is not a library.
AddressMode Emitter::Mode() const {
  if (streams_.unitMode) return AddressMode::Unit;
  if (streams_.library || streams_.target == Target::Win32) return AddressMode::Relocatable;
  return AddressMode::FixedProgram;
}

void Emitter::SetModule(bool unit, bool library, Target target) {
  streams_.unitMode = unit;
  streams_.library = library;
  streams_.target = target;
}

// procStart is the base for the size that CloseProcedure stores and, in a unit, for PageOffset. A
// null label leaves the encoder outside any procedure.
void Emitter::OpenProcedure(LabelRecord *label) {
  streams_.currentProc = label;
  streams_.procStart = streams_.codeOffset;
  encoder_.SetInProcedure(label != nullptr);
}

void Emitter::CloseProcedure() {
  // Code from offset 0x120 to 0x150 gives a Size of 0x30. procStart keeps its value after the
  // close, so a unit's page offset goes on counting from the last procedure.
  if (streams_.currentProc) streams_.currentProc->Size = streams_.codeOffset - streams_.procStart;
  streams_.currentProc = nullptr;
  encoder_.SetInProcedure(false);
}

// With procStart 5000 and codeOffset 9090, a unit gets 4090 and a program 9090 % 4096 = 898.
uint32_t Emitter::PageOffset() const {
  uint32_t base = streams_.unitMode ? streams_.procStart : 0;
  return (streams_.codeOffset - base) % 4096;
}

void Emitter::PagePad() {
  uint32_t offset = PageOffset();
  // Offsets 4081 to 4095 need 15 down to 1 NOPs, so the 16-byte table is always long enough.
  // Raising n above 16 by lowering this limit would read past it.
  if (offset <= 4080) return;
  uint32_t n = 4096 - offset;
  static const uint8_t kNops[16] = {0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90,
                                    0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90};
  streams_.code.Write(kNops, n);
  // The pool and codeOffset must advance together, since later references are computed from
  // codeOffset.
  streams_.codeOffset += n;
}

void Emitter::Make_Undefs() {
  ::tv::Make_Undefs(symbols_, CodeImage{streams_.code, Mode(), streams_.unitMode, streams_.dataBase}, *this);
}

void Emitter::DefineEqu(std::string_view name, int32_t frameOffset) {
  if (name.empty() || name[0] != '$') AsmError(kAsmBadOperands, "Illegal EQU");
  symbols_.AddEqu(name)->Value = frameOffset;
  // to_string supplies the minus sign but no plus: 8 is listed as [EBP+8] and -4 as [EBP-4].
  if (Listing())
    ListLine(std::string(name) + " EQU [EBP" + (frameOffset >= 0 ? "+" : "") + std::to_string(frameOffset) + "]");
}

void Emitter::DefineEquText(std::string_view name, std::string_view text) {
  if (name.empty() || name[0] != '$') AsmError(kAsmBadOperands, "Illegal EQU");
  // The record outlives this call while the characters behind the view may not, hence the copy in
  // the arena.
  symbols_.AddEqu(name)->Text = heap_.CopyText(text);
  if (Listing()) ListLine(std::string(name) + " EQU " + std::string(text));
}

}  // namespace tv
