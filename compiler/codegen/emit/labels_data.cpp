// Numbered and named labels, addresses of labels, data symbols and DLL
// entries, calls, and initialised and uninitialised data.
#include <algorithm>
#include <utility>
#include <vector>

#include "codegen/emit/emitter.h"
#include "x86/listing_text.h"

namespace tv {

namespace {

std::string OffText(int32_t off) { return listing::Disp(off); }

std::string Indented(std::string_view rest) { return std::string(listing::kIndent) + std::string(rest); }

}  // namespace

// ---- helpers ---------------------------------------------------------------

UndefRefRecord *Emitter::Refer(uint8_t kind, uint32_t offset) {
  // The record comes back without its target. Each caller sets TargetLabel, TargetName or
  // TargetNumber on it at once, to suit the kind it passed.
  return symbols_.AddUndefRef(kind, offset, CurrentLine(), streams_.currentProc);
}

// A fixed program is given its final address here, kCodeBase included. In the other modes the
// value stays a plain code offset, and RecordCodeAddress notes what is needed to complete it.
uint32_t Emitter::CodeAddressValue(uint32_t labelOffset) const {
  return Mode() == AddressMode::FixedProgram ? labelOffset + kCodeBase : labelOffset;
}

// The fixup or procedure reference that completes an absolute code address.
void Emitter::RecordCodeAddress(uint32_t fieldOffset, uint32_t labelOffset) {
  // Expects the field to be emitted already with the result of CodeAddressValue, so the two must
  // treat the modes alike.
  switch (Mode()) {
    case AddressMode::Relocatable:
      symbols_.AddFixup(labelOffset, fieldOffset, 1, fxInternal, "");
      break;
    // Both offsets are stored relative to the start of the procedure. With procStart 0x200, a
    // field at 0x215 and a label at 0x240 are recorded as 0x15 and 0x40.
    case AddressMode::Unit:
      symbols_.AddProcRef(streams_.currentProc, prLocalAddress, fieldOffset - streams_.procStart,
                 labelOffset - streams_.procStart, 0);
      break;
    // Nothing to record: CodeAddressValue has already put the base into the field.
    case AddressMode::FixedProgram:
      break;
  }
}

LabelRecord *Emitter::UseLabel(std::string_view name) {
  // The -1 says that this use gives the label no position. EmitCall relies on that sign: it takes
  // an Offset of zero or more as a label already placed.
  LabelRecord *label = symbols_.DefineLabel(name, -1);
  label->Used = 1;
  return label;
}

void Emitter::RecordNamedLabelField(LabelRecord *label, uint32_t fieldOffset) {
  // Recorded even when the label already has an offset, because the callers emit the field as zero
  // and leave the address to this reference.
  Refer(urLabelAddress, fieldOffset)->TargetLabel = label;
  // A unit also needs the reference among the procedure's own, with the field counted from
  // procStart and the label given by its Serial.
  if (streams_.unitMode)
    symbols_.AddProcRef(streams_.currentProc, prLabelAddress, fieldOffset - streams_.procStart, label->Serial, 0);
}

void Emitter::PadAbove(uint32_t threshold) {
  // An offset equal to the threshold is left alone. With 4088, a one-byte opcode at 4088 still has
  // its four-byte field at 4089 to 4092. Call this before emitting, since padding can move the
  // place where the instruction starts.
  if (PageOffset() > threshold) PagePad();
}

void Emitter::PatchPoolDword(uint32_t poolOffset, uint32_t value) { streams_.code.PatchDword(poolOffset, value); }

int Emitter::ModuleNumber(std::string_view module) { return symbols_.GetDllIndex(module); }

// A dword that receives an address, in code or initialised data: the
// offset of the field in the code pool, where it is completed.
uint32_t Emitter::AppendAddressField(uint32_t value) {
  // Uninitialised data is a mere byte count with no place in the pool, so there would be no field
  // to complete later.
  if (streams_.segment == SegmentState::UninitData) AsmError(kAsmIllegalStatement, "DD");
  // Taken before the append, so it is the field's first byte. The pool position is used rather
  // than codeOffset because AppendData does not advance codeOffset for initialised data.
  uint32_t at = streams_.code.Position();
  // Low byte first, as x86 stores a dword: 0x00401000 becomes 00 10 40 00.
  uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  AppendData(b, 4, "DD");
  return at;
}

// ---- numbered labels -------------------------------------------------------

void Emitter::DefineLocalLabel(int32_t n) {
  // A jump may reach the label with other register contents than the code above it leaves, so
  // nothing cached may be carried across.
  if (CacheActive()) cache_.Clear();
  if (!streams_.currentProc) AsmError(kAsmBadOperands, "Illegal label");
  // The new record goes to the head of the procedure's list, linked to the previous head, and
  // takes the current codeOffset as the label's position.
  LocalLabelRecord *rec = heap_.New<LocalLabelRecord>();
  *rec = LocalLabelRecord{n, int32_t(streams_.codeOffset), streams_.currentProc->LocalLabels};
  streams_.currentProc->LocalLabels = rec;
  if (Listing()) ListLine("!" + std::to_string(n) + ":");
}

void Emitter::DefineLocalLabelFree(int32_t n) {
  // For a join point where register owners must not survive: after the label is placed, every
  // owned register is detached from its operand. A register with a second operand parked in it
  // stays reserved.
  DefineLocalLabel(n);
  regs_.ReleaseOwnedRegs();
}

int Emitter::EmitRLabelOffset(RegNo reg, int32_t n) {
  RequireProcedure();
  if (RegSize(reg) != 4) AsmError(kAsmBadOperands, "Illegal EmitRLabelOffset");
  // The register is about to be overwritten. Invalidate also drops its overlapping views and the
  // cached operands addressed through it.
  if (CacheActive()) cache_.Invalidate(reg);
  PadAbove(4088);
  int32_t l = 0;
  // A label already defined gives its offset at once. One further down is not in the list yet, so
  // the field is emitted as zero and a reference carries the label number.
  bool found = symbols_.FindLocalLabel(streams_.currentProc, n, l);
  int bytes = PutRIWide(mnMOV, reg, found ? int32_t(CodeAddressValue(uint32_t(l))) : 0);
  // codeOffset now stands behind the instruction, whose last four bytes are the address. Nothing
  // may be emitted between the instruction and this line.
  uint32_t field = streams_.codeOffset - 4;
  if (found) RecordCodeAddress(field, uint32_t(l));
  else Refer(urLocalAddress, field)->TargetNumber = n;
  if (Listing()) ListLine(Indented(std::string("MOV ") + RegName(reg) + ",*" + std::to_string(n)));
  return bytes;
}

int Emitter::EmitILabelOffset(MnemonicId mn, int32_t n) {
  RequireProcedure();
  PadAbove(4088);
  int32_t l = 0;
  bool found = symbols_.FindLocalLabel(streams_.currentProc, n, l);
  // The listing is off while EmitI runs, so that its own line with the bare number is not printed.
  // The saved state is put back before the line with the label is written.
  bool listing = std::exchange(streams_.listingOn, false);
  // The size 4 matters even for a small value: the field is located below as the last four bytes
  // emitted.
  int bytes = EmitI(mn, found ? int32_t(CodeAddressValue(uint32_t(l))) : 0, 4);
  streams_.listingOn = listing;
  uint32_t field = streams_.codeOffset - 4;
  if (found) RecordCodeAddress(field, uint32_t(l));
  else Refer(urLocalAddress, field)->TargetNumber = n;
  if (Listing()) ListLine(listing::Instr(mn, " *!" + std::to_string(n)));
  return bytes;
}

int Emitter::EmitDDLocalLabel(int32_t n) {
  int32_t l = 0;
  bool found = symbols_.FindLocalLabel(streams_.currentProc, n, l);
  // The field offset comes from the append itself and not from codeOffset - 4, which would be
  // wrong in initialised data.
  uint32_t field = AppendAddressField(found ? CodeAddressValue(uint32_t(l)) : 0);
  if (found) RecordCodeAddress(field, uint32_t(l));
  else Refer(urLocalAddress, field)->TargetNumber = n;
  if (Listing()) ListLine(Indented("DD *!" + std::to_string(n)));
  return 4;
}

// ---- named code labels -----------------------------------------------------

int Emitter::EmitRNamedLabel(RegNo reg, std::string_view name) {
  RequireProcedure();
  if (RegSize(reg) != 4) AsmError(kAsmBadOperands, "Illegal EmitRLabelOffset");
  if (CacheActive()) cache_.Invalidate(reg);
  LabelRecord *label = UseLabel(name);
  PadAbove(4088);
  // Unlike a numbered label, a named one is not looked up for its offset here: the field is zero
  // in every case and the label reference completes it.
  int bytes = PutRIWide(mnMOV, reg, 0);
  RecordNamedLabelField(label, streams_.codeOffset - 4);
  if (Listing()) ListLine(Indented(std::string("MOV ") + RegName(reg) + ",@" + std::string(name)));
  return bytes;
}

int Emitter::EmitOpNamedLabel(MnemonicId mn, std::string_view name) {
  RequireProcedure();
  LabelRecord *label = UseLabel(name);
  PadAbove(4088);
  bool listing = std::exchange(streams_.listingOn, false);
  int bytes = EmitI(mn, 0, 4);
  streams_.listingOn = listing;
  RecordNamedLabelField(label, streams_.codeOffset - 4);
  if (Listing()) ListLine(listing::Instr(mn, " @" + std::string(name)));
  return bytes;
}

// BOUND reg,[label] or mn reg,label with the address as a four-byte field.
int Emitter::EmitRRNamedLabel(MnemonicId mn, RegNo reg, std::string_view name) {
  RequireProcedure();
  LabelRecord *label = UseLabel(name);
  PadAbove(4088);
  bool listing = std::exchange(streams_.listingOn, false);
  int bytes;
  // BOUND takes its bounds from memory, so the label becomes the displacement of an absolute
  // operand instead of an immediate. Either way the address is the last four bytes, which the line
  // that records the field depends on.
  if (mn == mnBOUND) {
    MemOperand absolute;
    bytes = EmitRM(mnBOUND, reg, absolute);
  } else {
    bytes = PutRIWide(mn, reg, 0);
  }
  streams_.listingOn = listing;
  RecordNamedLabelField(label, streams_.codeOffset - 4);
  if (Listing()) ListLine(listing::Instr(mn, std::string(" ") + RegName(reg) + ",@" + std::string(name)));
  return bytes;
}

int Emitter::EmitDDNamedLabel(std::string_view name) {
  LabelRecord *label = UseLabel(name);
  RecordNamedLabelField(label, AppendAddressField(0));
  if (Listing()) ListLine(Indented("DD @" + std::string(name)));
  return 4;
}

// ---- data symbols ----------------------------------------------------------

int Emitter::EmitRDataOffset(MnemonicId mn, RegNo reg, std::string_view name, int32_t off) {
  RequireProcedure();
  if (RegSize(reg) != 4) AsmError(kAsmBadOperands, "Illegal EmitRDataOffset");
  if (CacheActive()) cache_.Invalidate(reg);
  PadAbove(4088);
  // The field starts out holding the offset within the symbol, while the symbol itself is named
  // only by the reference. Both parts are needed for the address.
  int bytes = PutRIWide(mn, reg, off);
  // The reference outlives this call, so it gets a copy of the name held by symbols_ and not the
  // caller's view.
  Refer(urDataSymbol, streams_.codeOffset - 4)->TargetName = symbols_.CopyName(name);
  if (Listing())
    ListLine(listing::Instr(mn, std::string(" ") + RegName(reg) + ",OFFSET(" + std::string(name) + OffText(off) + ")"));
  return bytes;
}

int Emitter::EmitMDataOffset(MnemonicId mn, std::string_view name, int32_t off) {
  RequireProcedure();
  PadAbove(4088);
  bool listing = std::exchange(streams_.listingOn, false);
  int bytes = EmitI(mn, off, 4);
  streams_.listingOn = listing;
  Refer(urDataSymbol, streams_.codeOffset - 4)->TargetName = symbols_.CopyName(name);
  if (Listing()) ListLine(listing::Instr(mn, " DWORD PTR OFFSET(" + std::string(name) + OffText(off) + ")"));
  return bytes;
}

int Emitter::EmitDDOffset(std::string_view name) {
  // A separate reference kind from the instruction forms above, and with no offset: the field is
  // zero.
  Refer(urDataOffset, AppendAddressField(0))->TargetName = symbols_.CopyName(name);
  if (Listing()) ListLine(Indented("DD OFFSET(" + std::string(name) + ")"));
  return 4;
}

// ---- calls -----------------------------------------------------------------

int Emitter::EmitCall(std::string_view name) {
  LabelRecord *label = UseLabel(name);
  // Kept before encoding, because Commit moves codeOffset past the call.
  uint32_t p = streams_.codeOffset;
  int32_t rel = 0;
  // The displacement counts from the end of the five-byte call. A call at 100 to a label at 40
  // gets 40 - 100 - 5 = -65. For a label not placed yet, the reference holds the position of the
  // opcode byte, not that of the field.
  if (label->Offset >= 0) rel = label->Offset - int32_t(p) - 5;
  else Refer(urCallProc, p)->TargetLabel = label;
  // Made for backward calls too, although their displacement is already filled in.
  if (streams_.unitMode) symbols_.AddProcRef(streams_.currentProc, prCall, p - streams_.procStart, label->Serial, 0);
  encoder_.CallRel32(rel);
  Commit();
  if (Listing()) ListLine(Indented("CALLN32 " + std::string(name)));
  return 5;
}

int Emitter::EmitCallLabel(std::string_view name) {
  // The called code may change registers and memory, so all cached contents are forgotten before
  // the call.
  if (CacheActive()) cache_.Clear();
  return EmitCall(name);
}

int Emitter::EmitCallLabelKeep(std::string_view name) {
  // Does not clear the whole cache as EmitCallLabel does: CacheKeptCall gets the name and handles
  // the cache for this call.
  if (CacheActive()) CacheKeptCall(name);
  return EmitCall(name);
}

uint32_t Emitter::EmitDllCallSite(std::string_view module, int &number) {
  if (CacheActive()) cache_.Clear();
  RequireProcedure();
  number = ModuleNumber(module);
  // The four-byte field follows the opcode byte: it must start below
  // page offset 4090 too.
  PadAbove(4088);
  encoder_.CallRel32(0);
  // Must be worked out before Commit, while codeOffset still points at the opcode byte: a call at
  // 0x120 has its field at 0x121. Both DLL call forms attach their fixup to this offset.
  uint32_t field = streams_.codeOffset + 1;
  Commit();
  return field;
}

int Emitter::EmitCallDll(std::string_view module, uint32_t ordinal) {
  int number = 0;
  uint32_t field = EmitDllCallSite(module, number);
  symbols_.AddFixup(ordinal, field, uint16_t(number), fxImportCall, "");
  if (streams_.unitMode)
    symbols_.AddProcRef(streams_.currentProc, prDllCall, field - streams_.procStart, ordinal, uint8_t(number));
  if (Listing()) ListLine(Indented("CALLDLL " + std::string(module) + "," + std::to_string(ordinal)));
  return 5;
}

int Emitter::EmitCallDllByName(std::string_view module, std::string_view entry) {
  int number = 0;
  uint32_t field = EmitDllCallSite(module, number);
  // kImportByName takes the place of the ordinal and the entry name goes along. The import number
  // that comes back is what the unit's procedure reference carries instead of an ordinal.
  uint32_t importNumber = symbols_.AddFixup(kImportByName, field, uint16_t(number), fxImportCall, entry);
  if (streams_.unitMode)
    symbols_.AddProcRef(streams_.currentProc, prDllByName, field - streams_.procStart, importNumber, uint8_t(number));
  if (Listing()) ListLine(Indented("CALLDLL " + std::string(module) + ",'" + std::string(entry) + "'"));
  return 5;
}

// The address of a DLL entry in a dword: an absolute import fixup.
int Emitter::EmitDDDllEntry(std::string_view module, uint32_t ordinal) {
  RequireProcedure();
  int number = ModuleNumber(module);
  // One more than the limit for a call, as no opcode byte comes first. The highest field start is
  // the same in both cases, 4089.
  PadAbove(4089);
  uint32_t field = AppendAddressField(0);
  symbols_.AddFixup(ordinal, field, uint16_t(number), fxImportAddress, "");
  if (streams_.unitMode)
    symbols_.AddProcRef(streams_.currentProc, prDllAddress, field - streams_.procStart, ordinal, uint8_t(number));
  if (Listing()) ListLine(Indented("DD @" + std::string(module) + "," + std::to_string(ordinal)));
  return 4;
}

int Emitter::EmitRDllOffset(RegNo reg, std::string_view module, uint32_t ordinal) {
  RequireProcedure();
  if (RegSize(reg) != 4) AsmError(kAsmBadOperands, "Illegal EmitRDllOffset");
  int number = ModuleNumber(module);
  if (CacheActive()) cache_.Invalidate(reg);
  PagePad();
  int bytes = PutRIWide(mnMOV, reg, 0);
  uint32_t field = streams_.codeOffset - 4;
  symbols_.AddFixup(ordinal, field, uint16_t(number), fxImportAddress, "");
  if (streams_.unitMode)
    symbols_.AddProcRef(streams_.currentProc, prDllAddress, field - streams_.procStart, ordinal, uint8_t(number));
  if (Listing())
    ListLine(Indented(std::string("MOV ") + RegName(reg) + ",DLLOFFSET(" + std::string(module) + "," +
                      std::to_string(ordinal) + ")"));
  return bytes;
}

int Emitter::EmitRDllOffsetByName(RegNo reg, std::string_view module, std::string_view entry) {
  RequireProcedure();
  if (RegSize(reg) != 4) AsmError(kAsmBadOperands, "Illegal EmitRDllOffset");
  int number = ModuleNumber(module);
  if (CacheActive()) cache_.Invalidate(reg);
  PagePad();
  int bytes = PutRIWide(mnMOV, reg, 0);
  uint32_t field = streams_.codeOffset - 4;
  // Works as in EmitCallDllByName, but the fixup asks for the entry's absolute address instead of
  // a call displacement.
  uint32_t importNumber = symbols_.AddFixup(kImportByName, field, uint16_t(number), fxImportAddress, entry);
  if (streams_.unitMode)
    symbols_.AddProcRef(streams_.currentProc, prDllAddressByName, field - streams_.procStart, importNumber,
                        uint8_t(number));
  if (Listing())
    ListLine(Indented(std::string("MOV ") + RegName(reg) + ",DLLOFFSET(" + std::string(module) + ",'" +
                      std::string(entry) + "')"));
  return bytes;
}

// ---- data ------------------------------------------------------------------

void Emitter::AppendData(const uint8_t *bytes, uint32_t n, const char *what) {
  // Code and initialised data share one pool, but codeOffset advances for code alone.
  switch (streams_.segment) {
    case SegmentState::Code:
      streams_.code.Write(bytes, n);
      streams_.codeOffset += n;
      break;
    case SegmentState::InitData:
      streams_.code.Write(bytes, n);
      break;
    case SegmentState::UninitData:
      // The byte values are dropped and just their number counts, so a DB 5 here reserves one
      // byte.
      symbols_.uninitSize += n;
      break;
    case SegmentState::None:
      AsmError(kAsmIllegalStatement, what);
  }
}

void Emitter::ReserveData(uint32_t n, const char *what) {
  // Tested first so that a size of zero is refused as well; the loop below would not reach the
  // check in AppendData.
  if (streams_.segment == SegmentState::None) AsmError(kAsmIllegalStatement, what);
  if (streams_.segment == SegmentState::UninitData) {
    symbols_.uninitSize += n;
    return;
  }
  static const uint8_t kZeros[256] = {};
  // Zeros are written in pieces of at most 256 bytes: 600 bytes go out as 256, 256 and 88.
  for (uint32_t done = 0; done < n;) {
    uint32_t part = std::min<uint32_t>(n - done, sizeof kZeros);
    AppendData(kZeros, part, what);
    done += part;
  }
}

void Emitter::EmitDB(uint8_t value) {
  AppendData(&value, 1, "DB");
  if (Listing()) ListLine(Indented("DB " + std::to_string(value)));
}

void Emitter::EmitDW(uint16_t value) {
  uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  AppendData(b, 2, "DW");
  if (Listing()) ListLine(Indented("DW " + std::to_string(value)));
}

void Emitter::EmitDD(int32_t value) {
  // Unsigned, so that the shifts are plain bit moves for negative values: -2 is stored as FE FF FF
  // FF, while the listing shows -2.
  uint32_t v = uint32_t(value);
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  AppendData(b, 4, "DD");
  if (Listing()) ListLine(Indented("DD " + std::to_string(value)));
}

void Emitter::EmitDBString(std::string_view text) {
  // Every byte travels as it is (255 included); a longer text would wrap
  // its length byte.
  if (text.size() > 255) AsmError(kAsmOperandSize, "String constant longer than 255 characters");
  if (streams_.segment == SegmentState::None) AsmError(kAsmIllegalStatement, "DB");
  // The text is stored with its length in front: "abc" gives 3 and then the three characters. An
  // empty text is the single byte 0.
  uint8_t length = uint8_t(text.size());
  AppendData(&length, 1, "DB");
  AppendData(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), "DB");
  if (!Listing()) return;
  std::string line = "DB " + std::to_string(text.size()) + ",";
  bool quoted = false;
  // Characters above 31 are gathered in quotes and the others written as numbers. The text Hi, a
  // line feed and x is listed as DB 4,'Hi',10,'x'. Reading through unsigned char keeps bytes from
  // 128 up from turning negative and being taken for control characters.
  for (unsigned char c : text) {
    if (c > 31) {
      if (!quoted && line.back() == ',') {
        line += '\'';
        quoted = true;
      }
      line += char(c);
    } else {
      if (quoted) line += "',";
      quoted = false;
      line += std::to_string(c) + ",";
    }
  }
  if (quoted) line += '\'';
  ListLine(Indented(line));
}

void Emitter::ListDataValues(std::string_view name, const char *word, const int64_t *values, uint32_t count) {
  const std::string first = name.empty() ? std::string(listing::kIndent) : std::string(name);
  const std::string further = name.empty() ? std::string(listing::kIndent) : std::string("   ");
  // Sixteen values to a line, so 20 values make lines of 16 and 4. The test for zero lets an empty
  // list still print one line with the name and the word.
  for (uint32_t at = 0; at < count || at == 0; at += 16) {
    std::string line = (at == 0 ? first : further) + " " + word + " ";
    for (uint32_t i = at; i < std::min(count, at + 16); ++i) {
      if (i > at) line += ",";
      line += std::to_string(values[i]);
    }
    ListLine(line);
    if (count == 0) break;
  }
}

void Emitter::EmitDataBlock(std::string_view name, uint32_t size, const uint8_t *bytes) {
  switch (streams_.segment) {
    case SegmentState::InitData:
      if (!bytes) {
        // A variable without initial value goes to the uninitialised data.
        symbols_.DefineUninitVar(name, size);
        break;
      }
      // The symbol is defined while the pool still stands at the variable's first byte, before the
      // data moves it on.
      symbols_.DefineInitVar(name, size);
      AppendData(bytes, size, "DB");
      break;
    case SegmentState::Code:
    // In these segments no symbol is defined, and the name appears in the listing alone.
    case SegmentState::UninitData:
      if (bytes) AppendData(bytes, size, "DB");
      else ReserveData(size, "DB");
      break;
    case SegmentState::None:
      AsmError(kAsmIllegalStatement, "DB");
  }
  if (!Listing()) return;
  if (!bytes) {
    ListLine(std::string(name) + " DS " + std::to_string(size) + ",?");
    return;
  }
  // Widened to 64 bits so that one listing routine serves bytes, unsigned words and signed dwords
  // alike.
  std::vector<int64_t> values(bytes, bytes + size);
  ListDataValues(name, "DB", values.data(), size);
}

void Emitter::EmitDWArray(std::string_view name, uint32_t count, const uint16_t *words) {
  // Checked here so that the error names DW; EmitDataBlock would report the same state as DB.
  if (streams_.segment == SegmentState::None) AsmError(kAsmIllegalStatement, "DW");
  std::vector<uint8_t> raw;
  if (words) {
    raw.reserve(2 * count);
    for (uint32_t i = 0; i < count; ++i) {
      raw.push_back(uint8_t(words[i]));
      raw.push_back(uint8_t(words[i] >> 8));
    }
  }
  bool listing = std::exchange(streams_.listingOn, false);
  // The null pointer is passed on because it decides whether a variable of the initialised segment
  // goes to the uninitialised data. The listing is off so that the words are not shown as single
  // bytes.
  EmitDataBlock(name, 2 * count, words ? raw.data() : nullptr);
  streams_.listingOn = listing;
  if (!Listing()) return;
  if (!words) {
    ListLine(std::string(name) + " DS " + std::to_string(2 * count) + ",?");
    return;
  }
  std::vector<int64_t> values(words, words + count);
  ListDataValues(name, "DW", values.data(), count);
}

DataSymbolRecord *Emitter::EmitDDArray(std::string_view name, uint32_t count, const int32_t *dwords) {
  if (streams_.segment == SegmentState::None) AsmError(kAsmIllegalStatement, "DD");
  std::vector<uint8_t> raw;
  if (dwords) {
    raw.reserve(4 * count);
    for (uint32_t i = 0; i < count; ++i)
      for (int k = 0; k < 4; ++k) raw.push_back(uint8_t(uint32_t(dwords[i]) >> (8 * k)));
  }
  bool listing = std::exchange(streams_.listingOn, false);
  EmitDataBlock(name, 4 * count, dwords ? raw.data() : nullptr);
  streams_.listingOn = listing;
  DataSymbolRecord *sym = nullptr;
  // Follows the choice EmitDataBlock made: a variable without values was defined among the
  // uninitialised ones. In the other segments there is no symbol to find, and the caller gets
  // null.
  if (streams_.segment == SegmentState::InitData)
    sym = dwords ? symbols_.FindInitVar(name) : symbols_.FindUninitVar(name);
  if (!Listing()) return sym;
  if (!dwords) {
    ListLine(std::string(name) + " DS " + std::to_string(4 * count) + ",?");
    return sym;
  }
  std::vector<int64_t> values(dwords, dwords + count);
  ListDataValues(name, "DD", values.data(), count);
  return sym;
}

void Emitter::ListDSValues(std::string_view name, const uint8_t *bytes, uint32_t count) {
  ListLine(name.empty() ? std::string(listing::kIndent) : std::string(name));
  // The count rounded down to whole lines: for 40 it is 32, so the lines at 0 and 16 get the short
  // prefix and the last one, with 8 values, the longer.
  uint32_t full = count / 16 * 16;
  for (uint32_t at = 0; at < count; at += 16) {
    std::string line = at < full ? " DB " : std::string(name.empty() ? listing::kIndent : "   ") + " DB ";
    for (uint32_t i = at; i < std::min(count, at + 16); ++i) {
      if (i > at) line += ",";
      line += std::to_string(bytes[i]);
    }
    ListLine(line);
  }
}

void Emitter::EmitDS(std::string_view name, uint32_t size, uint8_t fill, const uint8_t *bytes) {
  if (streams_.segment == SegmentState::None) AsmError(kAsmIllegalStatement, "DS");
  // Declared outside the branch because data may point into it until AppendData has run.
  std::vector<uint8_t> filled;
  const uint8_t *data = bytes;
  if (!bytes) {
    filled.assign(size, fill);
    data = filled.data();
  }
  // Unlike EmitDataBlock, a missing bytes pointer does not send the variable to the uninitialised
  // data: size copies of fill are stored. The symbol is needed to reach the data, so an empty name
  // is refused here.
  if (streams_.segment == SegmentState::InitData) {
    if (name.empty()) AsmError(kAsmBadOperands, "Illegal initialized data");
    symbols_.DefineInitVar(name, size);
  }
  // In the uninitialised segment this counts the size, and the fill value appears in the listing
  // alone.
  AppendData(data, size, "DS");
  if (!Listing()) return;
  if (bytes) {
    ListDSValues(name, bytes, size);
    return;
  }
  std::string line = name.empty() ? std::string() : std::string(name) + " ";
  ListLine(line + "DS " + std::to_string(size) + "," + std::to_string(fill));
}

void Emitter::ListComment(std::string_view text) {
  // Touches the listing alone: no byte is emitted and no offset moves.
  if (Listing()) ListLine(Indented("//" + std::string(text)));
}

}  // namespace tv
