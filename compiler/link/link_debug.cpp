// The linked debug modules of a program or library, and a unit's debug part.
#include "link/link_debug.h"

#include <cctype>
#include <cstring>

#include "formats/debug/debug_error.h"
#include "formats/debug/unit_debug.h"
#include "support/bytes.h"
#include "units/unit_file.h"

namespace tv::link {

std::vector<uint8_t> UnitDebugPart(const debug::DebugModuleRecords &records) {
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  debug::WriteUnitDebugInfo(w, records);
  return bytes;
}

namespace {

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 may
  // have.
  for (char &c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Labels as the linker placed them; globals by "<MODULE>.<VAR>", the
// uninitialised data counted behind the initialised.  A unit's line
// records count from the start of its code image, where the label stood
// (FilePos), so its procedures carry that offset.
debug::DebugSymbolLookup LookupFor(const SymbolTables &t, const std::string &moduleName, size_t unitNumber = 0) {
  debug::DebugSymbolLookup lookup;
  // The tables are captured by reference, so the look-up must not outlive them.
  lookup.placedProc = [&t, unitNumber](const std::string &label) -> std::optional<debug::PlacedCode> {
    const LabelRecord *l = t.FindLabel(label);
    // A negative offset means the label has no place in the linked code, being undefined (-1) or
    // merely marked (-2).
    if (!l || l->Offset < 0) return std::nullopt;
    debug::PlacedCode placed{uint32_t(l->Offset), l->Size};
    if (unitNumber && l->CodeUnitNo == unitNumber) placed.recordedStart = l->FilePos;
    return placed;
  };
  lookup.dataOffset = [&t, prefix = Upper(moduleName) + "."](const std::string &var) -> std::optional<uint32_t> {
    std::string name = prefix + Upper(var);
    if (const DataSymbolRecord *s = t.FindInitVar(name); s && s->Offset >= 0) return uint32_t(s->Offset);
    // With 0x100 bytes of initialised data, an uninitialised variable at offset 8 is given as
    // 0x108.
    if (const DataSymbolRecord *s = t.FindUninitVar(name); s && s->Offset >= 0) return t.initSize + uint32_t(s->Offset);
    return std::nullopt;
  };
  return lookup;
}

debug::LinkedModule LinkUnitModule(const SymbolTables &t, const LinkedUnitRecord &u, size_t number, uint32_t start,
                                   uint32_t end, Diagnostics &diag) {
  // A unit without debug records still gets a module with its name and code range, but with empty
  // lists.
  if (!u.hasDebugInfo) return debug::LinkedModule{u.Name, start, end - start, false, {}, {}, {}};
  debug::DebugModuleRecords records;
  try {
    ByteReader r(u.debugInfo.data(), u.debugInfo.size());
    // The reader is told whether a label is in the linked tables and belongs to this very unit; a
    // label of the same name from another unit does not count.
    records = debug::ReadUnitDebugInfo(r, [&](const std::string &label) {
      const LabelRecord *l = t.FindLabel(label);
      return l && l->UnitNo == number;
    });
  } catch (const debug::DebugFormatError &e) {
    unit::ReportBadUnitFile(diag, u.Name, e.what());
  } catch (const BytesError &e) {
    unit::ReportBadUnitFile(diag, u.Name, e.what());
  }
  // Globals are named "<Unit>.<Var>" as the unit heading wrote it.
  std::string mixed(u.Header.MixedName, strnlen(u.Header.MixedName, sizeof u.Header.MixedName));
  // The mixed-case name is for show and gives way to u.Name when empty. The look-up can take
  // u.Name in any case, since LookupFor turns it to upper case.
  return debug::LinkDebugModule(mixed.empty() ? u.Name : mixed, records, start, end - start, false,
                                LookupFor(t, u.Name, number));
}

}  // namespace

debug::DebugInfo LinkDebugInfo(const SymbolTables &t, const Linker &linker, const std::string &moduleName,
                               const debug::DebugModuleRecords &own, Diagnostics &diag) {
  debug::DebugInfo info;
  try {
    // The main module comes first, its code starting at 0, and the units follow in number order.
    info.modules.push_back(
        debug::LinkDebugModule(moduleName, own, 0, linker.OwnCodeSize(), true, LookupFor(t, moduleName)));
    const std::vector<uint32_t> &starts = linker.UnitCodeStart();
    for (size_t i = 1; i <= linker.UnitCount(); ++i) {
      uint32_t start = i < starts.size() ? starts[i] : 0;
      // A unit ends where the next one starts: starts of 0x400 and 0x900 give the first a size of
      // 0x500. Without a following entry the range is empty, so the last unit needs one behind it.
      uint32_t end = i + 1 < starts.size() ? starts[i + 1] : start;
      info.modules.push_back(LinkUnitModule(t, linker.Units()[i], i, start, end, diag));
    }
  } catch (const debug::DebugError &e) {
    // Unreadable unit records are reported in LinkUnitModule under the unit's name; errors from
    // LinkDebugModule arrive here, for the main module and units alike.
    diag.FatalError(e.number, e.what());
  }
  return info;
}

}  // namespace tv::link
