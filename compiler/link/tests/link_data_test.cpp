// Data of linked units: placement, thread variables, data references
// patched in copied procedures, and a library with exports loaded by a
// program under os2run.
#include "link_fixture.h"

namespace tv::test {
namespace {

// DosWrite of `length` bytes at the data symbol `name`.
void EmitWriteData(Emitter &as, const std::string &name, uint32_t length) {
  as.EmitRI(mnSUB, rESP, 4);
  as.EmitRR(mnMOV, rEAX, rESP);
  as.EmitR(mnPUSH, rEAX);
  as.EmitI(mnPUSH, int32_t(length), 4);
  as.EmitRDataOffset(mnMOV, rEAX, name, 0);
  as.EmitR(mnPUSH, rEAX);
  as.EmitI(mnPUSH, 1, 4);
  as.EmitCallDll("DOSCALLS", 282);
  as.EmitRI(mnADD, rESP, 20);
}

// A thread variable's 8-byte slot: offset in the block (set by the link)
// and size.
void ThreadVar(ModuleFixture &m, const std::string &name, uint32_t size, uint32_t &tls) {
  uint8_t slot[8] = {0, 0, 0, 0, uint8_t(size), 0, 0, 0};
  m.as.EmitDataBlock(name, 8, slot);
  m.as.Symbols().FindInitVar(name)->Flags |= 1;
  tls += size;
}

uint32_t DataDword(ModuleFixture &p, const std::string &name) {
  const DataSymbolRecord *s = p.as.Symbols().FindInitVar(name);
  return p.as.Streams().code.ReadDword(p.as.Streams().codeOffset + uint32_t(s->Offset));
}

TEST(LinkData, PlacementThreadVariablesAndReferences) {
  std::string dir = TempDir("data");
  MapUnitSource source;
  {
    ModuleFixture d(source, "D", ModuleFixture::kUnit, dir);
    d.variables = [&](uint32_t &tls) {
      d.as.EmitDataBlock("D.GREETING", 6, reinterpret_cast<const uint8_t *>("Hello\n"));
      d.as.EmitDataBlock("D.COUNT", 4, nullptr);
      ThreadVar(d, "D.TV", 8, tls);
    };
    d.Proc("SAY", [&] {
      EmitWriteData(d.as, "D.GREETING", 6);
      d.as.EmitRDataOffset(mnMOV, rECX, "D.COUNT", 0);
      d.as.EmitM(mnINC, Mem(rECX, 0));
      d.as.EmitS(mnRETN32);
    });
    d.WriteUnit();
  }
  {
    ModuleFixture e(source, "E", ModuleFixture::kUnit, dir);
    e.variables = [&](uint32_t &tls) { ThreadVar(e, "E.TV", 4, tls); };
    e.Proc("TWICE", [&] {
      e.as.EmitCallLabel("D.SAY");
      e.as.EmitCallLabel("D.SAY");
      e.as.EmitS(mnRETN32);
    });
    e.WriteUnit({"D"});
  }
  ModuleFixture p(source, "DATA", ModuleFixture::kProgram, dir);
  p.variables = [&](uint32_t &) { p.as.EmitDataBlock("DATA.OWN", 4, reinterpret_cast<const uint8_t *>("OWN!")); };
  uint32_t entry = 0;
  p.Proc("!MAIN!", [&] {
    entry = p.as.CodeOffset();
    p.as.EmitCallLabel("E.TWICE");
    p.as.EmitRDataOffset(mnMOV, rECX, "D.COUNT", 0);
    p.as.EmitRM(mnMOV, rEAX, Mem(rECX, 0));
    p.as.EmitR(mnPUSH, rEAX);
    p.as.EmitI(mnPUSH, 1, 4);
    p.as.EmitCallDll("DOSCALLS", 234);
  });
  p.Link("E");
  std::string exe = p.WriteExecutable(entry);
  const SymbolTables &t = p.as.Symbols();
  EXPECT_EQ(t.FindInitVar("DATA.OWN")->Offset, 0);
  EXPECT_EQ(t.FindInitVar("D.GREETING")->Offset, 4);  // units' data behind the module's, in link order
  EXPECT_EQ(t.FindInitVar("D.TV")->Offset, 10);
  EXPECT_EQ(t.FindInitVar("E.TV")->Offset, 18);
  EXPECT_EQ(DataDword(p, "D.TV"), 0u);  // thread-local offsets in link order
  EXPECT_EQ(DataDword(p, "E.TV"), 8u);
  EXPECT_EQ(p.linker->TlsSize(), 12u);
  ExpectStrictLx(exe);
  std::string out;
  EXPECT_EQ(RunOs2(exe, out), 2);
  EXPECT_EQ(out, "Hello\nHello\n");
}

// A library exporting by ordinal only and by name; the program imports
// one each way.  The library's addresses travel as fixups.
TEST(LinkData, LibraryExportsLoadUnderOs2run) {
  std::string dir = TempDir("dll");
  MapUnitSource source;
  ModuleFixture lib(source, "TLIB", ModuleFixture::kLibrary, dir);
  lib.variables = [&](uint32_t &) {
    uint8_t two[4] = {2, 0, 0, 0};
    lib.as.EmitDataBlock("TLIB.VALUE", 4, two);
  };
  uint32_t init = 0;
  lib.Proc("!MAIN!", [&] {
    init = lib.as.CodeOffset();
    lib.as.EmitRI(mnMOV, rEAX, 1);
    lib.as.EmitI(mnRETN32, 8, 2);
  });
  lib.Proc("GETONE", [&] {
    lib.as.EmitRI(mnMOV, rEAX, 40);
    lib.as.EmitS(mnRETN32);
  });
  lib.Proc("GETTWO", [&] {
    lib.as.EmitRDataOffset(mnMOV, rECX, "TLIB.VALUE", 0);
    lib.as.EmitRM(mnMOV, rEAX, Mem(rECX, 0));
    lib.as.EmitS(mnRETN32);
  });
  std::string dll = lib.WriteExecutable(init, {{"TLIB.GETONE", "", 1, 1}, {"TLIB.GETTWO", "GETTWO", 2, 1}});
  EXPECT_EQ(dll, dir + "/TLIB.DLL");
  ExpectStrictLx(dll);

  std::string progDir = TempDir("dllprog");
  ModuleFixture p(source, "USELIB", ModuleFixture::kProgram, progDir);
  uint32_t entry = 0;
  p.Proc("!MAIN!", [&] {
    entry = p.as.CodeOffset();
    p.as.EmitCallDll("TLIB", 1);
    p.as.EmitRR(mnMOV, rEBX, rEAX);
    p.as.EmitCallDllByName("TLIB", "GETTWO");
    p.as.EmitRR(mnADD, rEAX, rEBX);
    p.as.EmitR(mnPUSH, rEAX);
    p.as.EmitI(mnPUSH, 1, 4);
    p.as.EmitCallDll("DOSCALLS", 234);
  });
  std::string exe = p.WriteExecutable(entry);
  ExpectStrictLx(exe);
  std::string out;
  EXPECT_EQ(RunOs2(exe, out, dir), 42);
}

// A failed write leaves neither the executable nor a temporary file.
TEST(LinkData, FailedWriteLeavesNoFile) {
  std::string dir = TempDir("nowrite");
  MapUnitSource source;
  ModuleFixture p(source, "NOPE", ModuleFixture::kProgram, dir);
  p.MainCalling("", 0);
  std::filesystem::create_directory(dir + "/NOPE.EXE");  // the name is taken by a directory
  std::string fatal = FatalOf([&] { p.WriteExecutable(0); });
  EXPECT_NE(fatal, "");
  for (const auto &entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "NOPE.EXE") << entry.path();
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/NOPE.EXE"));
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

uint32_t Rel32(const uint8_t *code, uint32_t field) {
  return uint32_t(code[field]) | uint32_t(code[field + 1]) << 8 | uint32_t(code[field + 2]) << 16 |
         uint32_t(code[field + 3]) << 24;
}

// Win32: two calls from one page to an entry imported by ordinal share a
// record and its thunk; two calls to an entry imported by name get two
// records, two thunks and two import address slots.
TEST(LinkWin32, ImportThunksAndSlots) {
  MapUnitSource none;
  ModuleFixture p(none, "W", ModuleFixture::kProgram, "/tmp", Target::Win32);
  uint32_t calls[4];
  p.Proc("!MAIN!", [&] {
    calls[0] = p.as.CodeOffset();
    p.as.EmitCallDll("KERNEL32", 7);
    calls[1] = p.as.CodeOffset();
    p.as.EmitCallDll("KERNEL32", 7);
    calls[2] = p.as.CodeOffset();
    p.as.EmitCallDllByName("KERNEL32", "ExitProcess");
    calls[3] = p.as.CodeOffset();
    p.as.EmitCallDllByName("KERNEL32", "ExitProcess");
  });
  uint32_t codeEnd = p.as.CodeOffset();
  std::vector<link::LinkExport> exports;
  p.linker->Run(exports, p);
  const uint8_t *code = p.as.Streams().code.Data();
  std::vector<uint32_t> thunks;
  for (uint32_t at : calls) thunks.push_back(at + 5 + Rel32(code, at + 1));
  EXPECT_EQ(thunks[0], codeEnd);
  EXPECT_EQ(thunks[1], codeEnd);       // shared
  EXPECT_EQ(thunks[2], codeEnd + 6);
  EXPECT_EQ(thunks[3], codeEnd + 12);  // one each
  EXPECT_EQ(p.as.CodeOffset(), codeEnd + 18);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(code[codeEnd + 6 * t], 0xFF);
    EXPECT_EQ(code[codeEnd + 6 * t + 1], 0x25);
  }
  // Slots behind the import directory (one module: two 20-byte entries),
  // in record order; every thunk's address field gets a relocation.
  uint32_t data = 0x20000, imports = data + 0x10000;
  uint32_t slot = 0x400000 + imports + 40;
  EXPECT_EQ(Rel32(code, codeEnd + 2), slot);
  EXPECT_EQ(Rel32(code, codeEnd + 8), slot + 4);
  EXPECT_EQ(Rel32(code, codeEnd + 14), slot + 8);
  int relocations = 0;
  for (const FixupRecord *f = p.as.Symbols().fixupFirst; f; f = f->next) relocations += f->Kind == fxInternal;
  EXPECT_EQ(relocations, 3);
}

}  // namespace
}  // namespace tv::test
