// Win32 programs and libraries linked from hand-built modules and written
// as PE files (checked by the reader, pedump and objdump, and run under
// Wine), and -D programs in both formats with the debug blocks of their
// own records and of their units' records read back from the unit files.
#include "link_fixture.h"

#include "formats/debug/debug_locate.h"
#include "formats/debug/debug_reader.h"
#include "formats/pe/pe_reader.h"
#include "formats/pe/tests/pe_wine.h"
#include "link/link_debug.h"
#include "link/pe_output.h"

namespace tv::test {
namespace {

using pe::test::RunCapture;

// Writes the pstring behind local label `text` to standard output; the
// entries are stdcall (the callee removes the arguments).
void EmitWin32Write(Emitter &as, int32_t text, uint32_t length) {
  as.EmitR(mnPUSH, rEBX);
  as.EmitR(mnPUSH, rESI);
  as.EmitI(mnPUSH, -11, 4);
  as.EmitCallDllByName("KERNEL32", "GetStdHandle");
  as.EmitRR(mnMOV, rESI, rEAX);
  as.EmitRI(mnSUB, rESP, 4);
  as.EmitRR(mnMOV, rEBX, rESP);
  as.EmitI(mnPUSH, 0, 4);
  as.EmitR(mnPUSH, rEBX);
  as.EmitI(mnPUSH, int32_t(length), 4);
  as.EmitRLabelOffset(rECX, text);
  as.EmitRI(mnADD, rECX, 1);
  as.EmitR(mnPUSH, rECX);
  as.EmitR(mnPUSH, rESI);
  as.EmitCallDllByName("KERNEL32", "WriteFile");
  as.EmitRI(mnADD, rESP, 4);
  as.EmitR(mnPOP, rESI);
  as.EmitR(mnPOP, rEBX);
}

LabelRecord *Win32Printing(ModuleFixture &m, const std::string &proc, const std::string &marker) {
  return m.Proc(proc, [&] {
    int32_t text = m.as.NewLocalLabel();
    EmitWin32Write(m.as, text, uint32_t(marker.size()));
    m.as.EmitS(mnRETN32);
    m.as.DefineLocalLabel(text);
    m.as.EmitDBString(marker);
  });
}

void EmitExitProcess(Emitter &as) { as.EmitCallDllByName("KERNEL32", "ExitProcess"); }

pe::PeFile ReadPe(const std::string &path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  pe::test::ExpectObjdumpParses(bytes, std::filesystem::path(path).filename().string() + ".objdump");
  int status = 0;
  std::string out = RunCapture(std::string(TV_PEDUMP) + " '" + path + "'", status);
  EXPECT_EQ(status, 0) << out;
  return pe::ReadPeFile(bytes);
}

uint32_t Dword(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool Relocated(const pe::PeFile &file, uint32_t codeOffset) {
  uint32_t rva = pe::kCodeRva + codeOffset;
  for (const pe::PeRelocBlock &b : file.relocations)
    for (uint16_t e : b.entries)
      if (e >> 12 == 3 && b.pageRva + (e & 0xFFF) == rva) return true;
  return false;
}

// The fatal error a link ended with, as a test failure.
template <class F>
auto Reporting(F &&f) {
  try {
    return f();
  } catch (const FatalErrorException &e) {
    ADD_FAILURE() << "fatal error " << e.number << ": " << e.message;
    throw;
  }
}

class LinkPe : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (pe::test::HaveWine()) prefixLog_ = pe::test::PrepareWinePrefix();
  }

  // Runs the program under Wine and checks its exit code and output.
  void ExpectRun(const std::string &exe, int exitCode, const std::string &output) {
    ASSERT_TRUE(prefixLog_.empty()) << prefixLog_;
    std::string out;
    EXPECT_EQ(pe::test::RunUnderWine(exe, out), exitCode);
    EXPECT_EQ(out, output);
  }

  static std::string prefixLog_;
};

std::string LinkPe::prefixLog_;

// A program calling KERNEL32 by name through the thunks: the entries get
// one slot each, every thunk and every address of the code a relocation;
// without -D there is no debug section.
TEST_F(LinkPe, ProgramCallsKernel32ByName) {
  std::string dir = TempDir("pe_hello");
  MapUnitSource none;
  ModuleFixture p(none, "WHELLO", ModuleFixture::kProgram, dir, Target::Win32);
  Win32Printing(p, "HELLO", "Hello from the linker\r\n");
  uint32_t entry = p.as.CodeOffset();
  p.Proc("!MAIN!", [&] {
    p.as.EmitCallLabel("WHELLO.HELLO");
    p.as.EmitI(mnPUSH, 7, 4);
    EmitExitProcess(p.as);
  });
  std::string path = p.WriteExecutable(entry);
  EXPECT_EQ(std::filesystem::path(path).filename(), "WHELLO.EXE");
  pe::PeFile file = ReadPe(path);
  ASSERT_EQ(file.imports.size(), 1u);
  std::vector<std::string> names;
  for (const pe::PeImportEntry &e : file.imports[0].entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"GetStdHandle", "WriteFile", "ExitProcess"}));
  EXPECT_TRUE(file.debug.empty());
  const uint8_t *code = p.as.Streams().code.Data();
  for (const FixupRecord *f = p.as.Symbols().fixupFirst; f; f = f->next) {
    if (f->Kind != fxImportCall) continue;
    EXPECT_EQ(code[f->Offset - 2], 0xFF);
    EXPECT_TRUE(Relocated(file, f->Offset)) << f->Offset;
  }
  if (!pe::test::HaveWine()) GTEST_SKIP() << "wine is not installed";
  ExpectRun(path, 7, "Hello from the linker\r\n");
}

// A library with two exports (one printing through its own KERNEL32
// imports, so the library relocates) and a program calling one by name
// and the other through its address in a data word; that address, like
// the same entry's in a MOV, is the address of a relocated thunk.
TEST_F(LinkPe, ProgramCallsTheExportsOfALibrary) {
  std::string dir = TempDir("pe_dll");
  MapUnitSource none;
  ModuleFixture lib(none, "WLIB", ModuleFixture::kLibrary, dir, Target::Win32);
  Win32Printing(lib, "GREET", "Greetings from the library\r\n");
  lib.Proc("SEVEN", [&] {
    lib.as.EmitRI(mnMOV, rEAX, 7);
    lib.as.EmitS(mnRETN32);
  });
  uint32_t libEntry = lib.as.CodeOffset();
  lib.Proc("!MAIN!", [&] {  // the entry takes three arguments and returns TRUE
    lib.as.EmitR(mnPOP, rECX);
    lib.as.EmitRI(mnADD, rESP, 12);
    lib.as.EmitRI(mnMOV, rEAX, 1);
    lib.as.EmitR(mnPUSH, rECX);
    lib.as.EmitS(mnRETN32);
  });
  std::string libPath = Reporting(
      [&] { return lib.WriteExecutable(libEntry, {{"WLIB.GREET", "Greet", 1, 1}, {"WLIB.SEVEN", "Seven", 2, 1}}); });
  EXPECT_EQ(std::filesystem::path(libPath).filename(), "WLIB.DLL");
  pe::PeFile libFile = ReadPe(libPath);
  ASSERT_TRUE(libFile.exports.has_value());
  EXPECT_EQ(libFile.exports->addresses.size(), 2u);
  EXPECT_FALSE(libFile.relocations.empty());

  ModuleFixture p(none, "WUSE", ModuleFixture::kProgram, dir, Target::Win32);
  uint32_t entry = p.as.CodeOffset(), movField = 0, wordField = 0;
  p.Proc("!MAIN!", [&] {
    int32_t word = p.as.NewLocalLabel();
    p.as.EmitCallDllByName("WLIB", "Greet");
    p.as.EmitRLabelOffset(rEBX, word);
    MemOperand at;
    at.Size = 4;
    at.Reg = rEBX;
    p.as.EmitM(mnCALLN32, at);  // through the data word below
    p.as.EmitR(mnPUSH, rEAX);
    EmitExitProcess(p.as);
    p.as.EmitRDllOffset(rECX, "WLIB", 2);  // never run: the same entry in a MOV
    movField = p.as.CodeOffset() - 4;
    p.as.DefineLocalLabel(word);
    wordField = p.as.CodeOffset();
    p.as.EmitDDDllEntry("WLIB", 2);
  });
  std::string path = Reporting([&] { return p.WriteExecutable(entry); });
  pe::PeFile file = ReadPe(path);
  const uint8_t *code = p.as.Streams().code.Data();
  // Both fields hold the address of one thunk, relocated.
  EXPECT_EQ(Dword(code + movField), Dword(code + wordField));
  uint32_t thunk = Dword(code + wordField) - pe::kImageBase - pe::kCodeRva;
  ASSERT_LT(thunk + 6, p.as.CodeOffset() + 1);
  EXPECT_EQ(code[thunk], 0xFF);
  EXPECT_EQ(code[thunk + 1], 0x25);
  EXPECT_TRUE(Relocated(file, movField));
  EXPECT_TRUE(Relocated(file, wordField));
  EXPECT_TRUE(Relocated(file, thunk + 2));
  ASSERT_EQ(file.imports.size(), 2u);
  ASSERT_EQ(file.imports[0].entries.size(), 2u);
  EXPECT_EQ(file.imports[0].entries[1].value, pe::kImportByOrdinal + 2);
  EXPECT_EQ(Dword(code + thunk + 2), pe::kImageBase + file.imports[0].entries[1].slotRva);

  if (!pe::test::HaveWine()) GTEST_SKIP() << "wine is not installed";
  ExpectRun(path, 7, "Greetings from the library\r\n");
}

// A file that cannot be written is fatal error "File write error" with
// the path, and nothing is left there.
TEST(LinkPeErrors, FailedWriteIsAFatalErrorAndLeavesNoFile) {
  std::string dir = TempDir("pe_fail") + "/missing";
  MapUnitSource none;
  ModuleFixture p(none, "WFAIL", ModuleFixture::kProgram, dir, Target::Win32);
  uint32_t entry = p.as.CodeOffset();
  p.Proc("!MAIN!", [&] {
    p.as.EmitI(mnPUSH, 0, 4);
    EmitExitProcess(p.as);
  });
  try {
    p.WriteExecutable(entry);
    FAIL() << "no error";
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, pe::kPeErrFileWrite);
    EXPECT_NE(e.message.find("WFAIL.EXE"), std::string::npos) << e.message;
  }
  EXPECT_FALSE(std::filesystem::exists(dir + "/WFAIL.EXE"));
}

// ---- debug information ------------------------------------------------------

debug::DebugProc DebugProcOf(const std::string &label, const std::string &display,
                             std::vector<debug::DebugLine> lines) {
  debug::DebugProc p;
  p.label = label;
  p.displayName = display;
  p.lines = std::move(lines);
  return p;
}

struct DebugLink {
  std::string path;
  uint32_t unitStart = 0, unitEnd = 0, usedAt = 0;
};

// Units DU (-D: USED is kept, DROPPED is not) and DN (without -D), and a
// program DP using both with a procedure, its main body and a global.
DebugLink LinkDebugProgram(Target target, const std::string &dir) {
  MapUnitSource units;
  bool win32 = target == Target::Win32;
  DebugLink result;
  {
    ModuleFixture du(units, "DU", ModuleFixture::kUnit, dir, target);
    debug::DebugModuleRecords records;
    du.Proc("USED", [&] {
      du.as.EmitRI(mnMOV, rEAX, 1);
      records.procs.push_back(DebugProcOf("DU.USED", "Used", {{0, 10}, {du.as.CodeOffset(), 11}}));
      du.as.EmitS(mnRETN32);
    });
    uint32_t dropped = du.as.CodeOffset();
    du.Proc("DROPPED", [&] { du.as.EmitS(mnRETN32); });
    records.procs.push_back(DebugProcOf("DU.DROPPED", "Dropped", {{dropped, 20}}));
    std::vector<uint8_t> part = link::UnitDebugPart(records);
    du.WriteUnit({}, &part);
  }
  {
    ModuleFixture dn(units, "DN", ModuleFixture::kUnit, dir, target);
    dn.Proc("P", [&] { dn.as.EmitS(mnRETN32); });
    dn.WriteUnit();
  }
  ModuleFixture p(units, "DP", ModuleFixture::kProgram, dir, target);
  p.Link("DU");
  p.Link("DN");
  p.variables = [&](uint32_t &) { p.as.Symbols().DefineUninitVar("DP.COUNT", 4); };
  debug::DebugModuleRecords records;
  records.globals.push_back({"Count", 0x89});
  uint32_t entry = p.as.CodeOffset();
  p.Proc("!MAIN!", [&] {
    p.as.EmitCallLabel("DU.USED");
    uint32_t second = p.as.CodeOffset();
    p.as.EmitCallLabel("DN.P");
    p.as.EmitI(mnPUSH, 0, 4);
    if (win32) {
      EmitExitProcess(p.as);
    } else {
      p.as.EmitI(mnPUSH, 1, 4);
      p.as.EmitCallDll("DOSCALLS", 234);
    }
    records.procs.push_back(DebugProcOf("DP.!MAIN!", "", {{0, 5}, {second, 6}}));
  });
  result.path = p.WriteExecutable(entry, {}, &records);
  result.unitStart = p.linker->UnitCodeStart()[1];
  result.unitEnd = p.linker->UnitCodeStart()[2];
  result.usedAt = uint32_t(p.as.Symbols().FindLabel("DU.USED")->Offset);
  return result;
}

std::string Dump(const std::string &path, bool check, int &status) {
  return RunCapture(std::string(TV_DBGDUMP) + (check ? " --check '" : " '") + path + "'", status);
}

TEST(LinkDebug, LxProgramCarriesTheNb04BlockOfItsModules) {
  DebugLink link = Reporting([] { return LinkDebugProgram(Target::OS2, TempDir("dbg_lx")); });
  ExpectStrictLx(link.path);
  std::vector<uint8_t> bytes = ReadBytes(link.path);
  debug::DebugBlockPlace place = debug::FindDebugBlock(bytes.data(), bytes.size());
  ASSERT_EQ(place.kind, debug::DebugBlockKind::Nb04);
  debug::Nb04Contents c = debug::ReadNb04Block(bytes.data() + place.offset, place.size);
  ASSERT_EQ(c.modules.size(), 3u);
  EXPECT_EQ(c.modules[0].name, "DP.PAS");
  EXPECT_EQ(c.modules[1].name, "DU.PAS");
  EXPECT_EQ(c.modules[2].name, "DN.PAS");
  EXPECT_EQ(c.modules[1].codeOffset, link.unitStart);
  EXPECT_EQ(c.modules[1].codeSize, link.unitEnd - link.unitStart);
  // The program's main body and its global; the unit's kept procedure only.
  ASSERT_EQ(c.modules[0].publics.size(), 2u);
  EXPECT_EQ(c.modules[0].publics[1].name, "DP.Count");
  EXPECT_EQ(c.modules[0].publics[1].object, 2);
  ASSERT_EQ(c.modules[1].procs.size(), 1u);
  EXPECT_EQ(c.modules[1].procs[0].name, "Used");
  ASSERT_EQ(c.modules[0].lines.size(), 2u);
  EXPECT_EQ(c.modules[0].lines[1].line, 6);
  ASSERT_EQ(c.modules[1].lines.size(), 2u);
  EXPECT_EQ(c.modules[1].lines[0].line, 10);
  EXPECT_TRUE(c.modules[2].publics.empty());
  EXPECT_TRUE(c.modules[2].lines.empty());
  int status = 0;
  std::string out = Dump(link.path, true, status);
  EXPECT_EQ(status, 0) << out;
  out = Dump(link.path, false, status);
  EXPECT_NE(out.find("Used"), std::string::npos) << out;
  EXPECT_EQ(out.find("Dropped"), std::string::npos) << out;
  EXPECT_EQ(RunOs2(link.path, out), 0) << out;  // the block does not disturb the loader
}

TEST_F(LinkPe, DebugProgramCarriesTheFb09BlockOfItsModules) {
  DebugLink link = Reporting([] { return LinkDebugProgram(Target::Win32, TempDir("dbg_pe")); });
  pe::PeFile file = ReadPe(link.path);
  EXPECT_EQ(file.debug.size(), 1u);
  std::vector<uint8_t> bytes = ReadBytes(link.path);
  debug::DebugBlockPlace place = debug::FindDebugBlock(bytes.data(), bytes.size());
  ASSERT_EQ(place.kind, debug::DebugBlockKind::Fb09);
  debug::Fb09Contents c = debug::ReadFb09Block(bytes.data() + place.offset, place.size);
  ASSERT_EQ(c.modules.size(), 3u);
  EXPECT_EQ(c.names, (std::vector<std::string>{"DP.PAS", "DU.PAS", "DN.PAS"}));
  // Line tables for the program and the unit with debug information, at
  // linked addresses.
  ASSERT_EQ(c.lineTables.size(), 2u);
  EXPECT_EQ(c.lineTables[1].lines, (std::vector<uint16_t>{10, 11, 0}));
  ASSERT_EQ(c.lineTables[1].addresses.size(), 3u);
  EXPECT_EQ(c.lineTables[1].addresses[0], link.usedAt);
  int status = 0;
  std::string out = Dump(link.path, true, status);
  EXPECT_EQ(status, 0) << out;
  if (!pe::test::HaveWine()) GTEST_SKIP() << "wine is not installed";
  ExpectRun(link.path, 0, "");  // the units' code linked in, the ".debug" section loaded
}

// A global the data symbol tables do not know ends the link with error 256.
TEST(LinkDebug, UnknownGlobalIsError256) {
  MapUnitSource none;
  ModuleFixture p(none, "DG", ModuleFixture::kProgram, TempDir("dbg_err"));
  p.MainCalling("", 0);
  std::vector<link::LinkExport> exports;
  p.linker->Run(exports, p);
  debug::DebugModuleRecords records;
  records.globals.push_back({"Missing", 0x89});
  try {
    link::LinkDebugInfo(p.as.Symbols(), *p.linker, "DG", records, p.diag);
    FAIL() << "no error";
  } catch (const FatalErrorException &e) {
    EXPECT_EQ(e.number, 256);
  }
}

}  // namespace
}  // namespace tv::test
