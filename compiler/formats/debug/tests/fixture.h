// A small linked program for the block tests: the program with two
// procedures, a unit with debug information and one without.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/debug/debug_error.h"
#include "formats/debug/debug_link.h"
#include "formats/debug/debug_recorder.h"

namespace tv::debug::test {

inline DebugType Primitive(DebugPrimitive p) {
  DebugType t;
  t.form = DebugTypeForm::Primitive;
  t.primitive = p;
  return t;
}

struct Fixture {
  DebugType longInt = Primitive(DebugPrimitive::LongInt);
  DebugType chr = Primitive(DebugPrimitive::Char);
  DebugType point;  // record X, Y: LongInt
  DebugInfo info;

  Fixture() {
    point.form = DebugTypeForm::Record;
    point.size = 8;
    point.fields = {{"X", &longInt, 0}, {"Y", &longInt, 4}};
    info.modules.push_back(Program());
    info.modules.push_back(UnitWithDebug());
    LinkedModule plain;
    plain.name = "Plain";
    plain.codeStart = 0x300;
    plain.codeSize = 0x40;
    info.modules.push_back(plain);
  }

  LinkedModule Program() {
    DebugRecorder r;
    bool skip = false;
    r.NewDbgProc("PROG$ADD", "Add");
    r.NewDbgLineInfo(5, 0x10, skip);
    r.NewDbgLineInfo(6, 0x18, skip);
    r.NewDbgLocal({"A", DebugStorage::ValueParameter, 8, &longInt});
    r.NewDbgLocal({"P", DebugStorage::VarParameter, 12, &point});
    r.NewDbgProc("PROG$MAIN", "");
    r.NewDbgLineInfo(10, 0x40, skip);
    r.NewDbgLineInfo(11, 0x45, skip);
    r.NewDbgLineInfo(12, 0x50, skip);
    r.AddDbgGlobal("Count", &longInt);
    r.AddDbgGlobal("Where", &point);
    DebugModuleRecords records = r.Finish();
    return LinkDebugModule("Prog", records, 0, 0x100, true, Lookup(0));
  }

  LinkedModule UnitWithDebug() {
    DebugRecorder r;
    bool skip = false;
    r.NewDbgProc("UTIL$TWICE", "Twice");
    r.NewDbgLineInfo(20, 0x0, skip);
    r.NewDbgLineInfo(21, 0x6, skip);
    r.NewDbgLocal({"C", DebugStorage::LocalVariable, -4, &chr});
    r.NewDbgProc("UTIL$DROPPED", "Dropped");
    r.NewDbgLineInfo(30, 0x20, skip);
    r.AddDbgGlobal("Flag", &chr);
    DebugModuleRecords records = r.Finish();
    return LinkDebugModule("Util", records, 0x100, 0x200, false, Lookup(0x100));
  }

  // Procedures lie at their recorded first line plus the module's start;
  // the smart linker dropped every label with "DROPPED".
  static DebugSymbolLookup Lookup(uint32_t start) {
    DebugSymbolLookup l;
    l.placedProc = [start](const std::string &label) -> std::optional<PlacedCode> {
      if (label.find("DROPPED") != std::string::npos) return std::nullopt;
      if (label == "PROG$ADD") return PlacedCode{0x10, 0x20};
      if (label == "PROG$MAIN") return PlacedCode{0x40, 0x20};
      return PlacedCode{start, 0x10};
    };
    l.dataOffset = [](const std::string &name) -> std::optional<uint32_t> {
      return uint32_t(name.size() * 4);
    };
    return l;
  }
};

// Reads `rounds` copies of `block` with one to four random bytes changed;
// the reader must either accept a copy or throw DebugFormatError (anything
// else fails the test).  Returns the number rejected.
template <typename Read>
int MutationsRejected(const std::vector<uint8_t> &block, unsigned seed, int rounds, Read read) {
  std::mt19937 random(seed);
  int rejected = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<uint8_t> m = block;
    int changes = 1 + int(random() % 4);
    for (int k = 0; k < changes; ++k) m[random() % m.size()] = uint8_t(random());
    try {
      read(m);
    } catch (const DebugFormatError &) {
      ++rejected;
    }
  }
  return rejected;
}

}  // namespace tv::debug::test
