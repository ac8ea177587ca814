// Reading the fixture's debug block and the lookups over its lists.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "fixture_session.h"

namespace tvdbg::test {
namespace {

// Works on the lists that the base class's SetUp builds anew before each test, so a test may alter
// records without harming the next one.
class DebugInfoTest : public FixtureSession {
 protected:
  static const SourceModuleRecord *Program() { return E().info.modules; }
  // SearchLine answers through its out parameters. line starts at 0, so a miss comes back as the
  // text "0", which the tests compare against.
  static std::string Line(uint32_t addr, bool nearest, std::string *module = nullptr) {
    std::string name;
    uint16_t line = 0;
    SourceModuleRecord *rec = nullptr;
    SearchLine(E().info, E().loaded, addr, nearest, &name, &line, &rec);
    if (module) *module = name;
    return std::to_string(line);
  }
};

TEST_F(DebugInfoTest, ModulesAndTheirRecords) {
  EXPECT_TRUE(reports.empty());
  const SourceModuleRecord *m = Program();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FromShort(m->Name), "VALUES.PAS");
  EXPECT_EQ(m->ModuleIndex, 1u);
  EXPECT_EQ(m->CodeStart, kCodeBase);
  EXPECT_EQ(m->Loaded, E().loaded);
  EXPECT_EQ(E().loaded->FirstSource, m);
  ASSERT_NE(m->Next, nullptr);
  EXPECT_EQ(FromShort(m->Next->Name), "SYSTEM.PAS");
  EXPECT_GE(Public("Values.Count"), kDataBase);  // a global of the data object
  const SymbolRecord *bump = Proc("Bump");
  ASSERT_NE(bump, nullptr);
  ASSERT_NE(bump->Locals, nullptr);
  EXPECT_EQ(FromShort(bump->Locals->Name), "Old");
  EXPECT_EQ(bump->Locals->Address, -4);
  ASSERT_NE(m->Types, nullptr);
  EXPECT_EQ(E().info.TypesOf(m)->types.size(), 23u);
  EXPECT_EQ(E().info.TypesOf(m)->offsets.size(), 23u);
  EXPECT_FALSE(E().info.hasBlock);  // the block is dropped once the lists exist
}

TEST_F(DebugInfoTest, LineLookups) {
  const SourceModuleRecord *m = Program();
  const LineNumberRecord *first = m->Lines, *second = first->Next;
  EXPECT_EQ(Line(first->Address, false), std::to_string(first->Line));
  // Inside a line's code: no line unless the nearest may be taken.
  EXPECT_EQ(Line(first->Address + 1, false), "0");
  EXPECT_EQ(Line(first->Address + 1, true), std::to_string(first->Line));
  EXPECT_LT(first->Address + 1, second->Address);
  // A module's code range includes its end; an address without a line is
  // named by the loaded module holding it.
  const SourceModuleRecord *last = m;
  while (last->Next) last = last->Next;
  std::string module;
  uint16_t line = 0;
  SourceModuleRecord *rec = nullptr;
  SearchLine(E().info, E().loaded, last->CodeStart + last->CodeSize, false, &module, &line, &rec);
  EXPECT_EQ(rec, last);
  EXPECT_EQ(module, "C:\\TEST\\VALUES.EXE");
  // One past the inclusive end. rec still holds last from the call before, so a null here also
  // shows that a miss clears it.
  SearchLine(E().info, E().loaded, last->CodeStart + last->CodeSize + 1, false, &module, &line, &rec);
  EXPECT_EQ(rec, nullptr);
  uint32_t addr = 0;
  // AddressOfLine ignores the directory part, but compares the file name with its case, so
  // values.pas is not found below.
  ASSERT_TRUE(AddressOfLine(E().info, "C:\\any\\where\\VALUES.PAS", static_cast<uint16_t>(first->Line), &addr));
  EXPECT_EQ(addr, first->Address);
  EXPECT_FALSE(AddressOfLine(E().info, "values.pas", static_cast<uint16_t>(first->Line), &addr));
  EXPECT_TRUE(LineAvailable(E().info, "VALUES.PAS", static_cast<uint16_t>(first->Line)));
  // Unlike AddressOfLine, this lookup does not strip a directory, so one in front of the name
  // makes it fail.
  EXPECT_FALSE(LineAvailable(E().info, "X\\VALUES.PAS", static_cast<uint16_t>(first->Line)));
}

// The nearest line is taken only less than 64 KB below the address.
TEST_F(DebugInfoTest, NearestLineHasADistanceLimit) {
  SourceModuleRecord *m = E().info.modules;
  LineNumberRecord *first = m->Lines, *second = first->Next;
  uint32_t saved = second->Address;
  // Widens the module so that both probed addresses stay inside its code range; otherwise the "0"
  // below could come from the range check instead of the distance limit.
  m->CodeSize = 0x30000;
  second->Address = first->Address + 0x20000;
  // 0xFFFF (65535) bytes past the line is still accepted and 0x10000 (65536) is not. second now
  // starts above both addresses, so it cannot be chosen.
  EXPECT_EQ(Line(first->Address + 0xFFFF, true), std::to_string(first->Line));
  EXPECT_EQ(Line(first->Address + 0x10000, true), "0");
  second->Address = saved;
}

TEST_F(DebugInfoTest, NamesAndProcedures) {
  EXPECT_EQ(AddressOfName(E().info, "", "bump"), Public("Bump"));
  EXPECT_EQ(AddressOfName(E().info, "Values", "VALUES.COUNT"), Public("Values.Count"));
  // The symbol is sought only in the named module, so asking System for a name that Values holds
  // gives 0. Case does not matter, as VALUES.COUNT finds Values.Count above.
  EXPECT_EQ(AddressOfName(E().info, "System", "VALUES.COUNT"), 0u);
  EXPECT_EQ(NearestProc(E().info, Public("Bump") + 3), "Bump");
  EXPECT_EQ(NearestProc(E().info, kCodeBase + 0xF000), "");
  EXPECT_EQ(GetNameFromAddr(Public("Bump"), 0, 0), "Bump (" + HexAddr(Public("Bump")).substr(1) + ")");
  EXPECT_EQ(GetNameFromAddr(0, 1, static_cast<int32_t>(Public("Values.Count"))),
            "VALUES.COUNT (" + HexAddr(Public("Values.Count")).substr(1) + ")");
  // Kind 2 takes the third argument as an EBP offset, and this code address picks the procedure
  // whose locals and parameters are searched.
  uint32_t inBump = Public("Bump") + 1;
  EXPECT_EQ(GetNameFromAddr(inBump, 2, -4), "Old ([EBP-04])");
  // An offset inside a variable is named by its start plus the distance: -2 is -4 + 2, so Old+02.
  EXPECT_EQ(GetNameFromAddr(inBump, 2, -2), "Old+02 ([EBP-02])");
  EXPECT_EQ(GetNameFromAddr(inBump, 2, 12), "V ([EBP+0C])");
  EXPECT_EQ(GetNameFromAddr(inBump, 2, 16), "");
}

TEST_F(DebugInfoTest, LocalsAtEip) {
  StopIn("Bump", 0x30000);
  uint8_t name[256] = {};
  // Writes the procedure's name into the caller's buffer, whose 256 bytes hold a length byte and
  // up to 255 characters. The caller frees the returned list with FreeLocalVars.
  LocalNameNode *list = GetLocalVars(name);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FromShort(name), "Bump");
  std::vector<std::string> names;
  for (LocalNameNode *n = list; n; n = n->Next) names.push_back(FromShort(n->Name));
  EXPECT_EQ(names, (std::vector<std::string>{"Old", "Step", "V"}));
  FreeLocalVars(list);
  // Moves from one to three bytes past Bump's start, still inside the same procedure.
  fake.regs.EIP += 2;
  EXPECT_EQ(GetLocalVars(name), nullptr);  // the host has this procedure's list
  StopIn("TShape.Move", 0x30000);
  list = GetLocalVars(name);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FromShort(name), "TShape.Move");
  FreeLocalVars(list);
}

TEST_F(DebugInfoTest, MissingObjectIsReported) {
  // SetUp has already used up the block, so the lists are freed and the file is loaded again to
  // give FillSymbolList a block to read.
  FreeSourceModules(E().info);
  ASSERT_TRUE(LoadDebugInfo(FixturePath("VALUES.EXE"), E().info));
  LoadedModuleRecord *dataOnly = Module(E().exeName, {{2, kDataBase, 0x1000}});
  reports.clear();
  FillSymbolList(E().info, dataOnly, E().exeName, [this](const std::string &t) { reports.push_back(t); });
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], "Object 1in module C:\\TEST\\VALUES.EXE not found (FillSymbolList)");
  // Source records point to their loaded module, so they go first. dataOnly was never put in the
  // engine's list and is freed by hand, with its single object record.
  FreeSourceModules(E().info);
  free(dataOnly->Objects);
  free(dataOnly);
}

TEST(LoadDebugInfo, FilesWithoutOrWithABadBlock) {
  DebugInfo info;
  // A missing debug block is not a load failure: the result is true with hasBlock false, whereas a
  // file that does not exist gives false.
  EXPECT_TRUE(LoadDebugInfo(FixturePath("nodebug/VALUES.EXE"), info));
  EXPECT_FALSE(info.hasBlock);
  std::vector<std::string> reports;
  FillSymbolList(info, nullptr, "X", [&](const std::string &t) { reports.push_back(t); });
  EXPECT_EQ(reports, std::vector<std::string>{"No debug data present"});
  EXPECT_FALSE(LoadDebugInfo(FixturePath("NO SUCH FILE.EXE"), info));
  // A trailer whose size reaches before the file's start.
  std::ifstream in(FixturePath("VALUES.EXE"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint32_t huge = static_cast<uint32_t>(bytes.size() + 10);
  memcpy(bytes.data() + bytes.size() - 4, &huge, 4);
  std::string path = ::testing::TempDir() + "/bad_trailer.exe";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_FALSE(LoadDebugInfo(path, info));
  remove(path.c_str());
}

}  // namespace
}  // namespace tvdbg::test
