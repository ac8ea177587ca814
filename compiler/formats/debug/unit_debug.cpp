/*
 * Stores the debug records of one unit as a byte stream and rebuilds them from it. The stream
 * holds the types, then the globals, then the procedures with their lines and locals; it has no
 * counts, and each list runs up to an end mark. Globals and locals are written newest first and
 * turned round again on reading, so a round trip keeps the recorded order. The writing and reading
 * helpers come in pairs that must agree field by field, and a change to one needs the same change
 * in the other.
 */
#include "formats/debug/unit_debug.h"

#include <algorithm>

#include "formats/debug/debug_error.h"
#include "formats/debug/hll_bytes.h"

namespace tv::debug {

namespace {

constexpr uint16_t kEndOfLines = 0xFFFF;

// Names are terminated by an empty name, so an empty one cannot be stored.
void WriteListName(ByteWriter &w, const std::string &name, const char *field) {
  if (name.empty()) throw DebugError(std::string("Debug information: empty ") + field);
  WriteName(w, name, field);
}

void WriteTypes(ByteWriter &w, const std::vector<DebugTypeRecord> &types) {
  for (const DebugTypeRecord &t : types) {
    // A length of 0 ends the list, so a record must have at least one byte.
    w.U32(uint32_t(t.bytes.size()));
    w.Raw(t.bytes.data(), t.bytes.size());
    w.U16(t.number);
  }
  w.U32(0);
}

void WriteGlobals(ByteWriter &w, const std::vector<DebugGlobal> &globals) {
  for (auto g = globals.rbegin(); g != globals.rend(); ++g) {
    WriteListName(w, g->name, "global variable name");
    w.U16(g->typeIndex);
    // With the U32 below this makes five zero bytes after the type index, which ReadGlobals skips
    // without looking at them.
    w.U8(0);
    w.U32(0);
  }
  w.U8(0);
}

void WriteProc(ByteWriter &w, const DebugProc &p) {
  WriteListName(w, p.label, "procedure label");
  // May be empty, unlike the label: it has a fixed place after the label, so its zero length byte
  // cannot be taken for the end of a list.
  WriteName(w, p.displayName, "procedure name");
  for (const DebugLine &l : p.lines) {
    if (l.line >= kEndOfLines)
      throw DebugError("Debug information: line number " + std::to_string(l.line) + " of " +
                       p.label + " exceeds 65534");
    w.U16(uint16_t(l.line));
    w.U32(l.codeOffset);
  }
  w.U16(kEndOfLines);
  for (auto l = p.locals.rbegin(); l != p.locals.rend(); ++l) {
    WriteListName(w, l->name, "local name");
    w.U16(l->typeIndex);
    w.U8(l->kind);
    // A negative offset is stored as its 32-bit pattern, -4 as 0xFFFFFFFC, and ReadProc casts it
    // back.
    w.U32(uint32_t(l->frameOffset));
  }
  w.U8(0);
}

std::vector<DebugTypeRecord> ReadTypes(ByteReader &r) {
  std::vector<DebugTypeRecord> types;
  while (uint32_t count = r.U32()) {
    const uint8_t *bytes = r.Take(count);
    // Braces evaluate their parts from left to right, so the number is read after the record's
    // bytes. The global, line and local initialisers below depend on the same rule; parentheses
    // would not promise it.
    DebugTypeRecord t{std::vector<uint8_t>(bytes, bytes + count), r.U16()};
    // A type index is 512 plus the position of its record, so a number that differs from the
    // position would make indexes refer to the wrong type.
    if (t.number != types.size())
      throw DebugFormatError("unit debug part: type record number " + std::to_string(t.number) +
                             " out of order (expected " + std::to_string(types.size()) + ")");
    types.push_back(std::move(t));
  }
  return types;
}

std::vector<DebugGlobal> ReadGlobals(ByteReader &r) {
  std::vector<DebugGlobal> globals;
  while (r.Peek() != 0) {
    DebugGlobal g{r.PText(), r.U16()};
    r.Skip(5);
    globals.push_back(std::move(g));
  }
  r.Skip(1);
  std::reverse(globals.begin(), globals.end());
  return globals;
}

DebugProc ReadProc(ByteReader &r) {
  DebugProc p;
  p.label = r.PText();
  p.displayName = r.PText();
  // The offset follows the line number in the stream. The end mark stands alone, with no offset
  // after it.
  for (uint16_t line; (line = r.U16()) != kEndOfLines;) p.lines.push_back({r.U32(), line});
  while (r.Peek() != 0) {
    DebugLocal l{r.PText(), 0, 0, 0};
    l.typeIndex = r.U16();
    l.kind = r.U8();
    l.frameOffset = int32_t(r.U32());
    p.locals.push_back(std::move(l));
  }
  r.Skip(1);
  std::reverse(p.locals.begin(), p.locals.end());
  return p;
}

}  // namespace

// Procedures keep their recorded order, unlike globals and locals. The last zero stands where the
// next label's length byte would be and ends the list.
void WriteUnitDebugInfo(ByteWriter &w, const DebugModuleRecords &records) {
  WriteTypes(w, records.types);
  WriteGlobals(w, records.globals);
  for (const DebugProc &p : records.procs) WriteProc(w, p);
  w.U8(0);
}

DebugModuleRecords ReadUnitDebugInfo(ByteReader &r,
                                     const std::function<bool(const std::string &)> &labelDefined) {
  DebugModuleRecords records;
  // Running out of bytes at any point surfaces as a DebugFormatError, so callers need not know
  // about BytesError. A procedure whose label is not defined ends the read with a DebugError
  // instead, checked as soon as that procedure has been read.
  try {
    records.types = ReadTypes(r);
    records.globals = ReadGlobals(r);
    while (r.Peek() != 0) {
      records.procs.push_back(ReadProc(r));
      const std::string &label = records.procs.back().label;
      if (!labelDefined(label)) throw DebugError("Debug proc not found in TVU:" + label);
    }
    r.Skip(1);
  } catch (const BytesError &e) {
    throw DebugFormatError(std::string("unit debug part: ") + e.what());
  }
  return records;
}

}  // namespace tv::debug
