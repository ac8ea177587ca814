// The .ASM listing of a small hand-built procedure: the expected text, the
// agreement of every line with the bytes, and the listing file itself.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "disasm_check.h"
#include "fixture.h"
#include "support/hostpath.h"

namespace tv::test {
namespace {

// DEMO.ADD3: a frame, loads and stores, a forward and a backward jump, a
// call to a later procedure, x87, pushes, a DLL call, label addresses and
// a string literal behind the code.
void BuildDemo(Emitter &a) {
  a.SetSegment(SegmentState::Code);
  // Closes the procedure the fixture has opened, so that DEMO.ADD3 starts with its own set of
  // numbered labels.
  a.CloseProcedure();
  a.OpenProcedure(a.Symbols().DefineLabel("DEMO.ADD3", int32_t(a.CodeOffset())));
  a.ListComment("Locals:");
  a.EmitR(mnPUSH, rEBP);
  a.EmitRR(mnMOV, rEBP, rESP);
  a.EmitRI(mnSUB, rESP, 16);
  a.EmitRM(mnMOV, rEAX, Mem(rEBP, 8));
  a.EmitRM(mnADD, rEAX, Mem(rEBP, 12));
  a.EmitRI(mnCMP, rEAX, 100);
  // Forward jump over the next move, which limits the sum to 100: arguments 70 and 50 give 120,
  // then 100, and the shift makes it 400.
  a.EmitJMP(mnJLE, 1);
  a.EmitRI(mnMOV, rEAX, 100);
  a.DefineLocalLabel(1);
  a.EmitRI(mnSHL, rEAX, 2);
  a.EmitMR(mnMOV, Mem(rEBP, -4), rEAX);
  a.EmitRI(mnMOV, rECX, 3);
  a.DefineLocalLabel(2);
  a.EmitM(mnINC, Mem(rEBP, -4));
  a.EmitJMP(mnLOOP, 2);
  OperandRecord real;
  real.ValueKind = okFloatMemory;
  real.ValueSize = 8;
  real.Location = Mem(rEBP, -16, 8);
  a.EmitCoproM(mnFLD, real);
  a.EmitCoproSTST(mnFADDP, 1, 0);
  // Refers ahead to the ten bytes at label 3 (4 + 4 + 2), the size of an x87 extended value.
  a.EmitCoproLabel(mnFLD, 3);
  // The same value is pushed with sizes 1 and 4, so that the listing and the bytes are compared
  // for both operand sizes.
  a.EmitI(mnPUSH, 5, 1);
  a.EmitI(mnPUSH, 5, 4);
  // DEMO.HELPER has no address yet; it is defined only after this procedure is closed.
  a.EmitCallLabel("DEMO.HELPER");
  a.EmitCallDll("DOSCALLS", 354);
  a.EmitRLabelOffset(rEDX, 1);
  a.EmitRM(mnMOVZX, rEAX, Mem(rEBX, 4, 1));
  a.EmitRM(mnMOV, rECX, Scaled(rECX, 4, rEBX, 0));
  a.EmitMI(mnMOV, Mem(rEBP, -8), 0);
  a.EmitS(mnLEAVE);
  // Drops the 8 bytes of the two arguments read at EBP+8 and EBP+12.
  a.EmitI(mnRETN32, 8, 2);
  // The constants lie behind the return, so execution never runs into them.
  a.DefineLocalLabel(3);
  a.EmitDD(0);
  a.EmitDD(0x40000000);
  a.EmitDW(0x4000);
  a.DefineLocalLabel(4);
  a.EmitDBString("Hi\r\n");
  a.CloseProcedure();
  a.OpenProcedure(a.Symbols().DefineLabel("DEMO.HELPER", int32_t(a.CodeOffset())));
  a.EmitS(mnRETN32);
  a.CloseProcedure();
  // Comes last because a numbered label still undefined at this point is a fatal error.
  a.Make_Undefs();
}

// The fixtures lie beside this file.
std::string FixtureDir() {
  // Relies on __FILE__ holding a path with '/' separators.
  std::string file = __FILE__;
  return file.substr(0, file.find_last_of('/'));
}

// Binary mode keeps the CR LF pairs the listings are compared with. A file that cannot be opened
// reads as empty text, so the comparison fails instead of the read.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Numbers are unique only within a procedure, hence one map per procedure.
std::map<int, uint32_t> Labels(const LabelRecord *proc) {
  std::map<int, uint32_t> labels;
  for (const LocalLabelRecord *l = proc->LocalLabels; l; l = l->next) labels.emplace(l->Number, uint32_t(l->Offset));
  return labels;
}

TEST(Listing, MatchesExpectedFile) {
  AsmFixture f(true, true);
  BuildDemo(f.as);
  // The pool's length is its write position; the text is not taken to end in a zero.
  std::string text(reinterpret_cast<const char *>(f.as.Streams().listing.Data()), f.as.Streams().listing.Position());
  std::string expected = ReadFile(FixtureDir() + "/listing_demo.asm");
  EXPECT_EQ(text, expected);
}

TEST(Listing, EveryLineAgreesWithTheBytes) {
  AsmFixture f(true, true);
  BuildDemo(f.as);
  // The labels of DEMO.ADD3 are enough, as DEMO.HELPER defines none.
  ListingChecker checker(f.Code(), f.CodeSize(), Labels(f.as.Symbols().FindLabel("DEMO.ADD3")));
  std::vector<std::string> faults = checker.Check(f.ListingLines());
  // The message is evaluated only when the check fails, so front() is not reached with an empty
  // list.
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
}

TEST(Listing, LinesEndInCrLfAndAreBounded) {
  AsmFixture f(false, true);
  f.as.ListComment(std::string(400, 'x'));
  const MemoryPool &pool = f.as.Streams().listing;
  // Of the 400 characters 253 are kept, which with CR LF makes a line of 255 bytes.
  ASSERT_EQ(pool.Position(), 253u + 2);
  EXPECT_EQ(pool.Data()[253], '\r');
  EXPECT_EQ(pool.Data()[254], '\n');
}

TEST(Listing, OffMeansNoTextAndNoFile) {
  std::string dir = "/tmp/tv_listing_off";
  std::string unused = "/tmp";
  // A listing left by an earlier run would otherwise be found below.
  std::remove((dir + "/QUIET.ASM").c_str());
  mkdir(dir.c_str(), 0755);
  Diagnostics diag;
  Settings settings = DefaultSettings();
  Arena heap(1u << 20);
  Emitter a(diag, settings, heap);
  a.InitCodeStreams(dir + "/Quiet.pas", dir, unused);
  a.SetSegment(SegmentState::Code);
  a.OpenProcedure(a.Symbols().DefineLabel("Q.P", 0));
  a.EmitS(mnNOP);
  EXPECT_FALSE(a.Streams().listing.Valid());
  // Called although no listing was kept: it must return without creating a file.
  a.WriteListing();
  EXPECT_FALSE(hostpath::FindFile(dir + "/Quiet.ASM").has_value());
  rmdir(dir.c_str());
}

TEST(Listing, FileNamedAfterTheSourceAndWrittenOnAsmError) {
  std::string dir = "/tmp/tv_listing_on";
  mkdir(dir.c_str(), 0755);
  std::remove((dir + "/Demo.ASM").c_str());
  Diagnostics diag;
  Settings settings = DefaultSettings();
  // Set before InitCodeStreams, which prepares the streams for the listing.
  settings.listing = true;
  Arena heap(1u << 20);
  Emitter a(diag, settings, heap);
  std::string out, units;
  // Both paths are passed in empty and filled by the call: the output goes to the source's
  // directory, and units are searched in the current directory first, then there.
  a.InitCodeStreams(dir + "/Demo.pas", out, units);
  EXPECT_EQ(out, dir);
  EXPECT_EQ(units, hostpath::CurrentDir() + ";" + dir);
  a.SetSegment(SegmentState::Code);
  a.OpenProcedure(a.Symbols().DefineLabel("DEMO.P", 0));
  a.EmitS(mnCDQ);
  // Label 1 is never defined, so Make_Undefs ends with a fatal error. The test does not call
  // WriteListing itself; the file checked below has to be written on the way out of that error,
  // with the lines listed so far.
  std::string fatal = FatalOf([&] { a.EmitJMP(mnJMP, 1), a.Make_Undefs(); });
  EXPECT_NE(fatal.find("Undefined Label1 in Make_Undefs"), std::string::npos);
  EXPECT_EQ(ReadFile(dir + "/Demo.ASM"), "           CDQ\r\n           JMP !1\r\n");
  std::remove((dir + "/Demo.ASM").c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace tv::test
