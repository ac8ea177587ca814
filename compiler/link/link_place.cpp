// Placing the reached procedures of the linked units: marking, the 4 KB
// page rule, copying from the unit files and patching every reference.
#include <cstdio>
#include <memory>

#include "link/link_errors.h"
#include "link/linker.h"

namespace tv::link {

namespace {

// Places linked procedures in two passes, so that references can point forward as well as back.
// PlaceUnits first spreads from the labels already in use to all they reach, then gives each
// reached procedure an offset, and only then copies and patches the bytes. A label's Offset
// carries the state between the steps: unmarked, marked, then its code offset. The size in
// s_.codeOffset runs ahead of the pool during placing, and copying brings the two level again. For
// a unit only the code starts are recorded.
constexpr int32_t kUnmarked = -1;
// Both states are negative, so a test for Offset < 0 finds every label without a place.
constexpr int32_t kMarked = -2;
constexpr uint32_t kLastFieldStart = 4090;  // no address field starts at or beyond
constexpr int kPageMoves = 21;              // 4-byte moves before the jump to the next page

// This is a range test, so the address kinds must stay together in the enumeration, between these
// two.
bool IsAddressField(uint8_t kind) { return kind >= prDataAddress && kind <= prDllAddressByName; }

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

}  // namespace

AddressMode Linker::Mode() const {
  // Unit mode is tested first, so a unit built for Win32 is still in Unit mode.
  if (s_.unitMode) return AddressMode::Unit;
  return s_.library || s_.target == Target::Win32 ? AddressMode::Relocatable : AddressMode::FixedProgram;
}

LabelRecord *Linker::RefLabel(const LinkedUnitRecord &u, uint32_t serial) {
  // Serials start at 1. Zero, a serial past the table and an absent entry all fail here, so
  // callers need no null test.
  if (serial == 0 || serial >= u.Labels.size() || !u.Labels[serial]) LinkFail(errors_, LinkError::kBadReference);
  return u.Labels[serial];
}

// The references of a label are numbered in the file that stored it.
void Linker::MarkReached(LabelRecord *root) {
  std::vector<LabelRecord *> stack{root};
  while (!stack.empty()) {
    LabelRecord *label = stack.back();
    stack.pop_back();
    // A label can be pushed more than once, and procedures can call each other in a circle; only
    // the first visit goes on. Labels that already have a code offset stop here too.
    if (label->Offset != kUnmarked) continue;
    label->Used = 1;
    label->Offset = kMarked;
    const LinkedUnitRecord &u = units1_[label->CodeUnitNo];
    for (const ProcRefRecord *r = label->Refs; r; r = r->next)
      if (r->Kind == prCall || r->Kind == prLabelAddress) stack.push_back(RefLabel(u, r->Target));
  }
}

// A procedure at 4000 with an address field at offset 92 would put the field at 4092, so it moves
// to 4004, where the field falls on 4096. Every move tests all fields again. After 21 moves (84
// bytes) the start of the page following the original position is the last attempt.
uint32_t Linker::AvoidPageEnd(const LabelRecord &label, uint32_t start) {
  uint32_t candidate = start;
  for (int tries = 0;; ++tries) {
    bool conflict = false;
    for (const ProcRefRecord *r = label.Refs; r && !conflict; r = r->next)
      conflict = IsAddressField(r->Kind) && (candidate + r->Offset) % 4096 >= kLastFieldStart;
    if (!conflict) return candidate;
    if (tries < kPageMoves) candidate += 4;
    else if (tries == kPageMoves) candidate = start - start % 4096 + 4096;
    else LinkFail(errors_, LinkError::kRemove4KDisp);
  }
}

// Hidden labels ("?...", the property name tables) are left out of
// programs; their address is 0, not the code placed behind them.
bool Linker::LeftOut(const LabelRecord &label) const {
  return !s_.library && label.Name && label.Name[0] == '?';
}

void Linker::PlaceUnitProcedures(int unit) {
  const LinkedUnitRecord &u = units1_[size_t(unit)];
  for (size_t serial = 1; serial < u.Labels.size(); ++serial) {
    LabelRecord *label = u.Labels[serial];
    // A label can stand in the tables of several units; only the unit holding its code places it,
    // and the kMarked test keeps it from being placed twice.
    if (!label || !label->Used || label->CodeUnitNo != unit || label->Offset != kMarked) continue;
    s_.codeOffset = AvoidPageEnd(*label, s_.codeOffset);
    label->Offset = int32_t(s_.codeOffset);
    // With size 0 the label takes no room and no bytes are copied for it.
    if (LeftOut(*label)) label->Size = 0;
    s_.codeOffset += label->Size;
  }
}

const std::string &Linker::UnitPathForCopy(const LinkedUnitRecord &u) {
  const LinkUnitInfo *info = units_.FindUnit(u.Name);
  if (!info) LinkFail(errors_, LinkError::kNoUnitInfo);
  return info->unitPath;
}

// Walks the labels in the same order as PlaceUnitProcedures. The pool is only appended to, so
// offsets must rise; the gaps AvoidPageEnd left are filled with zeros.
void Linker::CopyUnitProcedures(int unit) {
  const LinkedUnitRecord &u = units1_[size_t(unit)];
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(UnitPathForCopy(u).c_str(), "rb"));
  if (!file) LinkFail(errors_, LinkError::kUnitFileGone);
  MemoryPool &code = s_.code;
  std::vector<uint8_t> bytes;
  for (size_t serial = 1; serial < u.Labels.size(); ++serial) {
    LabelRecord *label = u.Labels[serial];
    if (!label || !label->Used || label->CodeUnitNo != unit || label->Offset < 0) continue;
    bytes.resize(label->Size);
    if (label->Size > 0) {
      if (std::fseek(file.get(), long(u.codeImagePos + label->FilePos), SEEK_SET) != 0 ||
          std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        // The file is closed before the error is reported, as the report does not return to this
        // loop.
        file.reset();
        errors_.AsmError(kAsmFileRead, u.Name);
      }
      PatchProcedure(bytes, label);
    }
    while (code.Position() < uint32_t(label->Offset)) code.WriteByte(0);
    if (!bytes.empty()) code.Write(bytes.data(), uint32_t(bytes.size()));
    // Keeps a label from being copied again if it is met a second time.
    label->Used = 0;
  }
}

namespace {

void Put32(std::vector<uint8_t> &bytes, uint32_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

void Linker::PatchDllReference(const LinkedUnitRecord &u, const ProcRefRecord &r, uint32_t at) {
  if (r.Flag == 0 || r.Flag >= u.DllNames.size()) LinkFail(errors_, LinkError::kBadReference);
  // The unit numbers its DLLs in its own table; the name leads to the number in the tables of the
  // module being linked.
  uint16_t module = uint16_t(t_.GetDllIndex(u.DllNames[r.Flag]));
  if (r.Kind == prDllCall) {
    t_.AddFixup(r.Target, at, module, fxImportCall, "");
  } else if (r.Kind == prDllAddress) {
    t_.AddFixup(r.Target, at, module, fxImportAddress, "");
  } else {
    // The first import number gives index 1. A smaller target wraps around here, but the next line
    // rejects it before the index is used.
    uint32_t index = r.Target - (kFirstImportNumber - 1);
    if (r.Target < kFirstImportNumber || index >= u.ImportNames.size()) LinkFail(errors_, LinkError::kBadReference);
    t_.AddFixup(kImportByName, at, module, r.Kind == prDllAddressByName ? fxImportAddress : fxImportCall,
                u.ImportNames[index]);
  }
}

void Linker::PatchProcedure(std::vector<uint8_t> &bytes, LabelRecord *label) {
  const LinkedUnitRecord &u = units1_[label->CodeUnitNo];
  for (const ProcRefRecord *r = label->Refs; r; r = r->next) {
    // The reference of a call points at its opcode byte, and the displacement starts one byte
    // later.
    uint32_t field = r->Offset + (r->Kind == prCall ? 1 : 0);
    // The sum is made in 64 bits, so an offset near the top of the 32-bit range cannot wrap and
    // pass.
    if (uint64_t(field) + 4 > bytes.size()) LinkFail(errors_, LinkError::kBadReference);
    uint32_t at = uint32_t(label->Offset) + r->Offset;  // final code offset of the field (or CALL)
    switch (r->Kind) {
      case prCall: {
        LabelRecord *target = RefLabel(u, r->Target);
        if (target->Offset < 0) LinkFail(errors_, LinkError::kBadReference);
        // The distance counts from the end of the 5-byte CALL: from 0x200 to 0x100 it is -0x105,
        // stored as 0xFFFFFEFB.
        Put32(bytes, field, uint32_t(target->Offset) - at - 5);
        break;
      }
      case prDataAddress: {
        // Completed by Make_Undefs once the data is placed; the addend in
        // the field stays.
        const std::vector<DataSymbolRecord *> &table = r->Flag == 1 ? u.InitSymbols : u.UninitSymbols;
        if (r->Target == 0 || r->Target >= table.size() || !table[r->Target]) LinkFail(errors_, LinkError::kBadReference);
        t_.AddUndefRef(urDataSymbol, at, 0, label)->TargetName = table[r->Target]->Name;
        break;
      }
      case prLocalAddress:
      case prLabelAddress: {
        if (r->Kind == prLabelAddress && LeftOut(*RefLabel(u, r->Target))) {
          Put32(bytes, field, 0);
          break;
        }
        int64_t address = r->Kind == prLocalAddress ? int64_t(label->Offset) + r->Target : RefLabel(u, r->Target)->Offset;
        if (address < 0) LinkFail(errors_, LinkError::kBadReference);
        if (Mode() == AddressMode::Relocatable) {
          t_.AddFixup(uint32_t(address), at, 1, fxInternal, "");
          // The fixup holds the whole address. The Win32 relocation adds the field's content to
          // it, so anything but 0 would shift the result.
          Put32(bytes, field, 0);
        } else {
          Put32(bytes, field, uint32_t(address) + kCodeBase);
        }
        break;
      }
      case prDllCall:
      case prDllByName:
      case prDllAddress:
      case prDllAddressByName:
        PatchDllReference(u, *r, at);
        break;
      default:
        LinkFail(errors_, LinkError::kBadReference);
    }
  }
}

void Linker::PlaceUnits() {
  LinkStreams &s = s_;
  // Copying pads by pool position up to offsets counted from codeOffset, so the two must agree at
  // the start.
  if (s.code.Position() != s.codeOffset) LinkFail(errors_, LinkError::kPhaseLost);
  size_t n = UnitCount();
  if (!s.unitMode) {
    for (size_t i = n; i >= 1; --i)
      for (size_t serial = 1; serial < units1_[i].Labels.size(); ++serial) {
        LabelRecord *label = units1_[i].Labels[serial];
        if (label && label->Used && label->Offset == kUnmarked) MarkReached(label);
      }
  }
  // Every address is assigned before any code is copied, so that a
  // reference may name a unit placed later.
  unitCodeStart_.assign(n + 2, 0);
  for (size_t i = 1; i <= n; ++i) {
    CheckBreak();
    units1_[i].CodeStart = unitCodeStart_[i] = s.codeOffset;
    if (!s.unitMode) PlaceUnitProcedures(int(i));
  }
  // The extra entry closes the last unit: the code of unit i runs from entry i up to entry i + 1.
  unitCodeStart_[n + 1] = s.codeOffset;
  if (s.unitMode) return;
  for (size_t i = 1; i <= n; ++i) {
    CheckBreak();
    CopyUnitProcedures(int(i));
  }
  while (s.code.Position() < s.codeOffset) s.code.WriteByte(0);
}

}  // namespace tv::link
