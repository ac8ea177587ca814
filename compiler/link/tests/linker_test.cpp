// The smart linker on hand-built units: reachability, the 4 KB page rule,
// patching, data placement and the written executables.
#include "link_fixture.h"

#include "formats/lx/lx_reader.h"

namespace tv::test {
namespace {

// Writes the pstring behind local label `text` to standard output through
// DosWrite (an APIENTRY call: the caller removes the arguments).
void EmitWrite(Emitter &as, int32_t text, uint32_t length) {
  as.EmitRI(mnSUB, rESP, 4);
  as.EmitRR(mnMOV, rEAX, rESP);
  as.EmitR(mnPUSH, rEAX);
  as.EmitI(mnPUSH, int32_t(length), 4);
  as.EmitRLabelOffset(rEAX, text);
  as.EmitRI(mnADD, rEAX, 1);
  as.EmitR(mnPUSH, rEAX);
  as.EmitI(mnPUSH, 1, 4);
  as.EmitCallDll("DOSCALLS", 282);
  as.EmitRI(mnADD, rESP, 20);
}

// A procedure that prints its marker line and returns.
LabelRecord *Printing(ModuleFixture &m, const std::string &proc, const std::string &marker,
                      const std::vector<std::string> &calls = {}) {
  return m.Proc(proc, [&] {
    int32_t text = m.as.NewLocalLabel();
    for (const std::string &c : calls) m.as.EmitCallLabel(c);
    EmitWrite(m.as, text, uint32_t(marker.size()));
    m.as.EmitS(mnRETN32);
    m.as.DefineLocalLabel(text);
    m.as.EmitDBString(marker);
  });
}

void EmitExit(Emitter &as, int code) {
  as.EmitI(mnPUSH, code, 4);
  as.EmitI(mnPUSH, 1, 4);
  as.EmitCallDll("DOSCALLS", 234);
}

void ExpectStrictLx(const std::string &path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  lx::LxReadOptions options;
  options.strict = true;
  lx::LxFileView view;
  std::string error;
  EXPECT_TRUE(lx::ReadLxFile(bytes.data(), bytes.size(), options, view, error)) << path << ": " << error;
}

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
  uint32_t entry = 0;
  p.Proc("!MAIN!", [&] {
    entry = p.as.CodeOffset();
    p.as.EmitCallLabel("U.TWO");
    EmitExit(p.as, 7);
  });
  p.Link("U");
  std::string exe = p.WriteExecutable(entry);
  std::vector<uint8_t> bytes = ReadBytes(exe);
  EXPECT_EQ(CountOf(bytes, "MARK-TWO"), 1u);
  EXPECT_EQ(CountOf(bytes, "MARK-HELPER"), 1u);
  EXPECT_EQ(CountOf(bytes, "MARK-ONE"), 0u);
  EXPECT_EQ(CountOf(bytes, "MARK-THREE"), 0u);
  ExpectStrictLx(exe);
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
