// The smart linker on hand-built units: reachability, the 4 KB page rule,
// patching, data placement and the written executables.
#include "link_fixture.h"

#include "support/context.h"

namespace tv::test {
namespace {

struct SmartLink : ::testing::Test {
  std::string dir = TempDir("smart");
  MapUnitSource source;

  void WriteUnitU() {
    ModuleFixture u(source, "U", ModuleFixture::kUnit, dir);
    Printing(u, "HELPER", "MARK-HELPER\n");
    Printing(u, "ONE", "MARK-ONE\n");
    Printing(u, "TWO", "MARK-TWO\n", {"U.HELPER"});
    Printing(u, "THREE", "MARK-THREE\n");
    u.WriteUnit();
  }
};

TEST_F(SmartLink, OnlyTheReachedProcedureIsInTheProgram) {
  WriteUnitU();
  ModuleFixture p(source, "PROG", ModuleFixture::kProgram, dir);
  uint32_t entry = p.MainCalling("U.TWO", 7);
  p.Link("U");
  std::string exe = p.WriteExecutable(entry);
  std::vector<uint8_t> bytes = ReadBytes(exe);
  EXPECT_EQ(CountOf(bytes, "MARK-TWO"), 1u);
  EXPECT_EQ(CountOf(bytes, "MARK-HELPER"), 1u);
  EXPECT_EQ(CountOf(bytes, "MARK-ONE"), 0u);
  EXPECT_EQ(CountOf(bytes, "MARK-THREE"), 0u);
  ExpectStrictLx(exe);
  std::string out;
  EXPECT_EQ(RunOs2(exe, out), 7);
  EXPECT_EQ(out, "MARK-HELPER\nMARK-TWO\n");
}

// A hidden label ("?X") is placed with no code in a program; a library
// keeps it, and keeps the callees of what it exports.
TEST_F(SmartLink, HiddenLabelsAndLibraryRoots) {
  {
    ModuleFixture u(source, "H", ModuleFixture::kUnit, dir);
    Printing(u, "CALLEE", "MARK-CALLEE\n");
    Printing(u, "ENTRY", "MARK-ENTRY\n", {"H.CALLEE", "?H.SECRET"});
    u.Proc("UNUSED", [&] { u.Marker("MARK-UNUSED"); });
    u.as.OpenProcedure(u.as.Symbols().DefineLabel("?H.SECRET", int32_t(u.as.CodeOffset())));
    u.Marker("MARK-SECRET");
    u.as.CloseProcedure();
    u.WriteUnit();
  }
  for (bool library : {false, true}) {
    SCOPED_TRACE(library);
    ModuleFixture p(source, library ? "HLIB" : "HPROG", library ? ModuleFixture::kLibrary : ModuleFixture::kProgram,
                    dir);
    uint32_t entry = 0;
    p.Proc("!MAIN!", [&] {
      entry = p.as.CodeOffset();
      if (!library) p.as.EmitCallLabel("H.ENTRY");
      p.as.EmitRI(mnMOV, rEAX, 1);
      p.as.EmitI(mnRETN32, 8, 2);
    });
    p.Link("H");
    std::vector<link::LinkExport> exports;
    if (library) exports.push_back({"H.ENTRY", "ENTRY", 1, 1});
    std::vector<uint8_t> bytes = ReadBytes(p.WriteExecutable(entry, exports));
    EXPECT_EQ(CountOf(bytes, "MARK-ENTRY"), 1u);
    EXPECT_EQ(CountOf(bytes, "MARK-CALLEE"), 1u);
    EXPECT_EQ(CountOf(bytes, "MARK-UNUSED"), 0u);
    EXPECT_EQ(CountOf(bytes, "MARK-SECRET"), library ? 1u : 0u);
  }
}

// Ten units, each procedure read from its unit file; rewriting one unit
// file changes what the next link of the program holds.
TEST_F(SmartLink, TenUnitsAndARelink) {
  auto writeUnits = [&](const std::string &changed) {
    for (int i = 0; i < 10; ++i) {
      std::string name = "UNIT" + std::to_string(i);
      ModuleFixture u(source, name, ModuleFixture::kUnit, dir);
      std::vector<std::string> uses, calls;
      if (i > 0) {
        uses.push_back("UNIT" + std::to_string(i - 1));
        calls.push_back(uses.back() + ".SAY");
      }
      Printing(u, "SAY", (name == changed ? "NEW" : "OLD") + std::to_string(i) + "\n", calls);
      u.WriteUnit(uses);
    }
  };
  auto linkProgram = [&] {
    ModuleFixture p(source, "TEN", ModuleFixture::kProgram, dir);
    uint32_t entry = p.MainCalling("UNIT9.SAY", 0);
    p.Link("UNIT9");
    EXPECT_EQ(p.linker->UnitCount(), 10u);
    EXPECT_EQ(p.linker->Units()[1].Name, "UNIT0");  // used units first
    std::string exe = p.WriteExecutable(entry);
    ExpectStrictLx(exe);
    std::string out;
    EXPECT_EQ(RunOs2(exe, out), 0);
    return out;
  };
  writeUnits("");
  EXPECT_EQ(linkProgram(), "OLD0\nOLD1\nOLD2\nOLD3\nOLD4\nOLD5\nOLD6\nOLD7\nOLD8\nOLD9\n");
  writeUnits("UNIT4");
  EXPECT_EQ(linkProgram(), "OLD0\nOLD1\nOLD2\nOLD3\nNEW4\nOLD5\nOLD6\nOLD7\nOLD8\nOLD9\n");
}

// A unit linked after units whose files linked it (without referencing
// it, as in a cycle of implementation parts) goes before the first of
// them: the units behind move up by one, and every procedure is still
// placed and called.
TEST_F(SmartLink, UnitLinkedLateGoesBeforeItsFirstUser) {
  auto write = [&](const char *name, const std::vector<std::string> &uses) {
    ModuleFixture u(source, name, ModuleFixture::kUnit, dir);
    Printing(u, "SAY", std::string(name) + "\n");
    u.WriteUnit(uses);
    // The information names no used units: nothing links them first.
    source.units[name].usedNames.clear();
  };
  write("BASE", {});
  write("EXTRA", {});
  write("LEFT", {"BASE"});
  write("RIGHT", {"BASE", "EXTRA"});
  write("OTHER", {});
  ModuleFixture p(source, "LATE", ModuleFixture::kProgram, dir);
  uint32_t entry = p.as.CodeOffset();
  const std::vector<std::string> linked = {"OTHER", "LEFT", "RIGHT", "BASE", "EXTRA"};
  p.Proc("!MAIN!", [&] {
    for (const std::string &unit : linked) p.as.EmitCallLabel(unit + ".SAY");
    EmitExit(p.as, 0);
  });
  for (const std::string &unit : linked) p.Link(unit);
  std::vector<std::string> order;
  for (size_t i = 1; i <= p.linker->UnitCount(); ++i) order.push_back(p.linker->Units()[i].Name);
  EXPECT_EQ(order, (std::vector<std::string>{"OTHER", "BASE", "LEFT", "EXTRA", "RIGHT"}));
  std::string exe = p.WriteExecutable(entry);
  ExpectStrictLx(exe);
  std::string out;
  EXPECT_EQ(RunOs2(exe, out), 0);
  EXPECT_EQ(out, "OTHER\nLEFT\nRIGHT\nBASE\nEXTRA\n");
}

// A source that keeps the sections it read, as the compiler does for the
// files of one call.
struct KeepingSource : MapUnitSource {
  std::map<std::string, std::shared_ptr<const link::ParsedLinkSection>> kept;
  std::shared_ptr<const link::ParsedLinkSection> KeptSection(const std::string &path) override {
    auto it = kept.find(path);
    return it == kept.end() ? nullptr : it->second;
  }
  void KeepSection(const std::string &path, std::shared_ptr<const link::ParsedLinkSection> section) override {
    kept[path] = std::move(section);
  }
};

// A later program links a section the first one read, after meeting the
// unit names in another order: the section's units are still found by
// name, and its external labels resolve to the unit that defines them.
TEST_F(SmartLink, KeptSectionsServeALaterLinkInAnotherOrder) {
  KeepingSource keeping;
  auto write = [&](const char *name, const std::vector<std::string> &uses, const std::vector<std::string> &calls) {
    ModuleFixture u(keeping, name, ModuleFixture::kUnit, dir);
    Printing(u, "SAY", std::string(name) + "\n", calls);
    u.WriteUnit(uses);
  };
  write("BASE", {}, {});
  write("MID", {"BASE"}, {"BASE.SAY"});
  write("OTHER", {}, {});
  auto program = [&](const char *name, const std::vector<std::string> &linked) {
    ModuleFixture p(keeping, name, ModuleFixture::kProgram, dir);
    uint32_t entry = p.as.CodeOffset();
    p.Proc("!MAIN!", [&] {
      for (const std::string &unit : linked) p.as.EmitCallLabel(unit + ".SAY");
      EmitExit(p.as, 0);
    });
    for (const std::string &unit : linked) p.Link(unit);
    std::string out;
    EXPECT_EQ(RunOs2(p.WriteExecutable(entry), out), 0);
    return out;
  };
  EXPECT_EQ(program("FIRST", {"MID"}), "BASE\nMID\n");
  EXPECT_FALSE(keeping.kept.empty());
  EXPECT_EQ(program("SECOND", {"OTHER", "MID"}), "OTHER\nBASE\nMID\n");
}

TEST_F(SmartLink, OrderlyErrors) {
  WriteUnitU();
  struct Case {
    const char *what;
    std::function<void(ModuleFixture &)> action;
    const char *message;
  } cases[] = {
      {"unknown unit", [](ModuleFixture &p) { p.Link("NOSUCH"); }, "Linker Unit not found:NOSUCH"},
      {"missing unit file",
       [&](ModuleFixture &p) {
         source.units["GONE"] = link::LinkUnitInfo{"GONE", dir + "/GONE.TVU", {}};
         p.Link("GONE");
       },
       "Import Unit not found !"},
      {"exported procedure not found",
       [](ModuleFixture &p) {
         std::vector<link::LinkExport> e{{"U.NONE", "NONE", 1, 1}};
         p.linker->Run(e, p);
       },
       "exported procedure not found"},
      {"break while units are placed",
       [](ModuleFixture &p) {
         p.Link("U");
         g_breakFlag.store(1);
         std::vector<link::LinkExport> none;
         p.linker->Run(none, p);
       },
       "User break"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ModuleFixture p(source, "ERR", ModuleFixture::kProgram, dir);
    p.MainCalling("", 0);
    std::string fatal = FatalOf([&] { c.action(p); });
    g_breakFlag.store(0);
    EXPECT_NE(fatal.find(c.message), std::string::npos) << fatal;
  }
}

// Link numbers are a byte: the 251st unit is an orderly error.
TEST_F(SmartLink, TooManyLinkedUnits) {
  for (int i = 0; i <= 250; ++i) {
    ModuleFixture u(source, "M" + std::to_string(i), ModuleFixture::kUnit, dir);
    u.Proc("P", [&] { u.as.EmitS(mnRETN32); });
    u.WriteUnit();
  }
  ModuleFixture p(source, "MANY", ModuleFixture::kProgram, dir);
  std::string fatal = FatalOf([&] {
    for (int i = 0; i <= 250; ++i) p.Link("M" + std::to_string(i));
  });
  EXPECT_NE(fatal.find("Syntax error (Too many linked units: at most 250 (M250))"), std::string::npos) << fatal;
  EXPECT_EQ(p.linker->UnitCount(), 250u);
}

// A unit file gone between its link section and the copying of its code
// is the linker's own failure row, reported as an internal error.
TEST_F(SmartLink, UnitFileGoneBeforeCopyIsFatalLinkerError2) {
  WriteUnitU();
  ModuleFixture p(source, "GONE", ModuleFixture::kProgram, dir);
  uint32_t entry = p.MainCalling("U.TWO", 7);
  p.Link("U");
  std::remove((dir + "/U.TVU").c_str());
  std::string fatal = FatalOf([&] { p.WriteExecutable(entry); });
  EXPECT_NE(fatal.find("Internal error (Fatal linker error 2)"), std::string::npos) << fatal;
}

// A damaged link section is error 6 naming the file, never a crash.
TEST_F(SmartLink, DamagedUnitFileIsError6) {
  std::string path = dir + "/U.TVU";
  WriteUnitU();
  std::vector<uint8_t> good = ReadBytes(path);
  unit::UnitHeaderRecord h = unit::HeaderFromBytes(good.data());
  for (uint32_t at = h.LinkPos; at < h.CodeImagePos; at += 3) {
    std::vector<uint8_t> bad = good;
    bad[at] ^= 0x5A;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bad.data()), std::streamsize(bad.size()));
    ModuleFixture p(source, "BAD", ModuleFixture::kProgram, dir);
    try {
      p.Link("U");
    } catch (const FatalErrorException &e) {
      EXPECT_TRUE(e.number == 6 || e.number >= 1000) << e.number << " " << e.message;
    }
  }
}

// ---- the 4 KB page rule ----------------------------------------------------

struct PageCase {
  const char *what;
  uint32_t start;
  std::vector<std::pair<uint8_t, uint32_t>> refs;  // kind, offset
  int64_t placed;  // -1: the link fails
};

TEST(AvoidPageEnd, Cases) {
  std::vector<std::pair<uint8_t, uint32_t>> everyFourth;
  for (uint32_t o = 0; o < 4096; o += 4) everyFourth.push_back({prDataAddress, o});
  std::vector<std::pair<uint8_t, uint32_t>> fieldsTo88;  // a conflict for each of the 22 tries
  for (uint32_t o = 0; o <= 88; o += 4) fieldsTo88.push_back({prLabelAddress, o});
  const PageCase cases[] = {
      {"field at 4089 stays", 4089, {{prLabelAddress, 0}}, 4089},
      {"field at 4090 moves past the page end", 4090, {{prLabelAddress, 0}}, 4098},
      {"field inside the procedure at 4090", 4080, {{prDataAddress, 10}}, 4088},
      {"relative call at 4095 never moves", 4095, {{prCall, 0}}, 4095},
      {"DLL call field", 8186, {{prDllCall, 0}}, 8194},
      {"jump to the next page after 21 moves", 4002, fieldsTo88, 4096},
      {"no place at all", 100, everyFourth, -1},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.what);
    MapUnitSource none;
    ModuleFixture m(none, "P", ModuleFixture::kProgram, "/tmp");
    LabelRecord label{};
    label.Name = "P.X";
    for (auto it = c.refs.rbegin(); it != c.refs.rend(); ++it)
      label.Refs = new ProcRefRecord{it->first, it->second, 0, 0, label.Refs};
    std::string fatal = FatalOf([&] {
      uint32_t placed = m.linker->AvoidPageEnd(label, c.start);
      EXPECT_EQ(int64_t(placed), c.placed);
    });
    if (c.placed < 0) EXPECT_NE(fatal.find("Could not remove 4K disp"), std::string::npos) << fatal;
    else EXPECT_EQ(fatal, "");
    while (label.Refs) {
      ProcRefRecord *next = label.Refs->next;
      delete label.Refs;
      label.Refs = next;
    }
  }
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Placed procedures keep their address fields off the page end: a filler
// of growing size sweeps the next procedure across the end of the first
// page; each program still prints through the moved procedure.
TEST(PageRule, PlacedProceduresKeepFieldsOffThePageEnd) {
  std::string dir = TempDir("pages");
  int ran = 0, moved = 0;
  for (uint32_t fill = 4030; fill < 4080; fill += 3) {
    MapUnitSource source;
    ModuleFixture u(source, "PG", ModuleFixture::kUnit, dir);
    u.Proc("FILL", [&] {
      u.as.EmitS(mnRETN32);
      for (uint32_t i = 1; i < fill; ++i) u.as.EmitDB(0x90);
    });
    Printing(u, "SAY", "MOVED\n");
    u.WriteUnit();
    ModuleFixture p(source, "PAGES", ModuleFixture::kProgram, dir);
    uint32_t entry = 0;
    p.Proc("!MAIN!", [&] {
      entry = p.as.CodeOffset();
      p.as.EmitCallLabel("PG.FILL");
      p.as.EmitCallLabel("PG.SAY");
      EmitExit(p.as, 0);
    });
    p.Link("PG");
    std::string exe = p.WriteExecutable(entry);
    const LabelRecord *say = p.as.Symbols().FindLabel("PG.SAY");
    const LabelRecord *filler = p.as.Symbols().FindLabel("PG.FILL");
    moved += uint32_t(say->Offset) != uint32_t(filler->Offset) + fill;    for (const ProcRefRecord *r = say->Refs; r; r = r->next)
      if (r->Kind != prCall) EXPECT_LT((uint32_t(say->Offset) + r->Offset) % 4096, 4090u) << fill;
    ExpectStrictLx(exe);
    if (fill % 9 == 0 || fill + 3 >= 4080) {
      std::string out;
      EXPECT_EQ(RunOs2(exe, out), 0);
      EXPECT_EQ(out, "MOVED\n") << fill;
      ++ran;
    }
  }
  EXPECT_GT(ran, 0);
  EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace tv::test
