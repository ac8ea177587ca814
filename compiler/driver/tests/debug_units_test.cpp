// A program of several units compiled with -D -L -A: the debug block of
// the executable is read back and checked against the listings the same
// compilations wrote.  Every line record must point at the first
// instruction the listing shows behind that line's "Debug line" comment
// (the code is disassembled at the record's address), every local's frame
// offset must be the one the listing's "Locals" comment names, and the
// globals' types must decode back to their declarations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "formats/debug/debug_error.h"
#include "formats/debug/debug_locate.h"
#include "formats/debug/debug_reader.h"
#include "formats/pe/pe_reader.h"
#include "system_unit.h"
#include "tvdll20.h"

namespace {

namespace fs = std::filesystem;
using tv::debug::Nb04Module;

// Messages are discarded here; a failed compilation shows in the status that Compile returns or in
// a missing executable.
void Ignore(const char *, const char *, int32_t, int32_t, int32_t) {}

// The interface declares one type of each form the type checks look at, and a variable of each so
// that it appears among the public symbols. Area and Move supply parameters by value and by
// address, plain locals, a branch and a loop for the line checks.
const char *kShapes =
    "unit Shapes;\n"
    "interface\n"
    "type\n"
    "  TColor = (Red, Green, Blue);\n"
    "  TPoint = record\n"
    "    X, Y: LongInt;\n"
    "    Color: TColor;\n"
    "  end;\n"
    "  PPoint = ^TPoint;\n"
    "  TRow = array[1..4] of Word;\n"
    "  TColors = set of TColor;\n"
    "  TShape = class\n"
    "    Origin: TPoint;\n"
    "  end;\n"
    "  TCircle = class(TShape)\n"
    "    Radius: LongInt;\n"
    "  end;\n"
    "  TCounter = object\n"
    "    Count: Word;\n"
    "  end;\n"
    "  TVisit = procedure(N: LongInt);\n"
    "var\n"
    "  Origin: TPoint;\n"
    "  Cursor: PPoint;\n"
    "  Row: TRow;\n"
    "  Used: TColors;\n"
    "  Last: TColor;\n"
    "  Circle: TCircle;\n"
    "  Counter: TCounter;\n"
    "  Visit: TVisit;\n"
    "  Caption: String;\n"
    "  Total: LongInt;\n"
    "function Area(const P: TPoint; Scale: LongInt): LongInt;\n"
    "procedure Move(var P: TPoint; DX: LongInt);\n"
    "implementation\n"
    "function Area(const P: TPoint; Scale: LongInt): LongInt;\n"
    "var\n"
    "  W: LongInt;\n"
    "begin\n"
    "  W := P.X * Scale;\n"
    "  if W < 0 then W := -W;\n"
    "  Result := W * P.Y;\n"
    "end;\n"
    "procedure Move(var P: TPoint; DX: LongInt);\n"
    "var\n"
    "  I: LongInt;\n"
    "  C: TColor;\n"
    "begin\n"
    "  for I := 1 to DX do\n"
    "    P.X := P.X + 1;\n"
    "  C := Green;\n"
    "  P.Color := C;\n"
    "end;\n"
    "begin\n"
    "  Total := 0;\n"
    "end.\n";

// Tally reads and writes a variable of another unit and has a loop, and it depends on Shapes being
// compiled before it.
const char *kTally =
    "unit Tally;\n"
    "interface\n"
    "uses Shapes;\n"
    "procedure Add(N: LongInt);\n"
    "implementation\n"
    "procedure Add(N: LongInt);\n"
    "var\n"
    "  Before: LongInt;\n"
    "begin\n"
    "  Before := Total;\n"
    "  Total := Before + N;\n"
    "  while Total > 1000 do\n"
    "    Total := Total - 1000;\n"
    "end;\n"
    "end.\n";

// The program calls into both units, so the executable holds code of three modules with line
// records, besides System.
const char *kProgram =
    "program Geo;\n"
    "uses Shapes, Tally;\n"
    "var\n"
    "  Spot: TPoint;\n"
    "procedure Report(Steps: LongInt);\n"
    "var\n"
    "  K: LongInt;\n"
    "begin\n"
    "  K := Area(Spot, Steps);\n"
    "  Add(K);\n"
    "  WriteLn(Total);\n"
    "end;\n"
    "begin\n"
    "  Spot.X := 2;\n"
    "  Spot.Y := 3;\n"
    "  Move(Spot, 4);\n"
    "  Report(5);\n"
    "end.\n";

// A file that cannot be opened gives an empty string; the listing read from it then has no lines,
// and the first line record compared with it fails.
std::string ReadText(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

uint32_t U32(const std::vector<uint8_t> &b, size_t at) {
  // The bytes are little-endian, and at() throws when the position lies outside the file, so a
  // truncated executable ends the test instead of reading past the buffer.
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

// What a listing says about one procedure: the instruction that follows
// each "Debug line" comment, and each local's frame offset.
struct ListedLine {
  int line;
  std::string mnemonic;  // of the first instruction behind the comment
};
struct Listing {
  // The order matters: ExpectLinesAgree walks this list forward only, and one source line may
  // occur in it more than once.
  std::vector<ListedLine> lines;                        // in listing order
  std::map<std::string, std::map<std::string, int>> locals;  // procedure label -> name -> offset
};

// Each row is tried against the patterns in turn, and the last PROC row decides which procedure
// the following locals belong to. A row "  //X at [EBP+8]" below "A.B PROC NEAR32" gives
// locals["A.B"]["X"] = 8, as stoi accepts the plus sign.
Listing ReadListing(const std::string &text) {
  Listing out;
  std::istringstream in(text);
  std::string row, proc;
  // Several comments can precede one instruction, and then each of those lines gets that
  // instruction. Lines still waiting at the end of the text made no code and are dropped.
  std::vector<int> waiting;  // lines whose first instruction has not come yet
  static const std::regex procRe(R"(^(\S+) PROC NEAR32)");
  static const std::regex lineRe(R"(^\s+//Debug line:(\d+))");
  static const std::regex localRe(R"(^\s+//(\w+) at \[EBP([+-]\d+)\])");
  static const std::regex instrRe(R"(^\s+([A-Z][A-Z0-9]*)\b)");
  std::smatch m;
  while (std::getline(in, row)) {
    if (std::regex_search(row, m, procRe)) {
      proc = m[1];
    } else if (std::regex_search(row, m, lineRe)) {
      waiting.push_back(std::stoi(m[1]));
    } else if (std::regex_search(row, m, localRe)) {
      std::string name = m[1];
      // Names are stored in upper case because the test looks them up in upper case, whatever
      // spelling the listing or the debug block uses.
      for (char &ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      out.locals[proc][name] = std::stoi(m[2]);
    } else if (std::regex_search(row, m, instrRe)) {
      std::string mn = m[1];
      // Data rows look like instructions to the pattern but are none; the waiting lines stay
      // waiting for the first real instruction.
      if (mn == "DB" || mn == "DW" || mn == "DD") continue;
      for (int line : waiting) out.lines.push_back({line, mn});
      waiting.clear();
    }
  }
  return out;
}

// The listing's mnemonic in the disassembler's spelling.
std::string Spelled(std::string mn) {
  for (char &c : mn) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The longer suffix has to come first: "calln32" becomes "call", whereas stripping "32" first
  // would leave "calln", which no longer ends in "n32". Names of three characters or fewer are
  // left whole.
  for (const char *suffix : {"n32", "32"})
    if (mn.size() > 3 && mn.ends_with(suffix)) mn.resize(mn.size() - std::strlen(suffix));
  // The result is compared as a prefix, so "push" matches both "push" and "pushl" in the
  // disassembly.
  if (mn == "pushl") mn = "push";
  return mn;
}

// SetUp only writes the three sources; each test compiles them with its own options, Shapes before
// Tally before the program, because a compilation reads the unit files of the units it uses. The
// directory is named by process alone, which is enough as the tests of one process run one after
// another and each starts by emptying it.
class DebugUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tvdbgunits-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(testunits::BuildSystemUnit(dir / "rtl", Ignore));
    std::ofstream(dir / "shapes.pas", std::ios::binary) << kShapes;
    std::ofstream(dir / "tally.pas", std::ios::binary) << kTally;
    std::ofstream(dir / "geo.pas", std::ios::binary) << kProgram;
  }
  void TearDown() override { fs::remove_all(dir); }

  int32_t Compile(const std::string &file, const char *options) {
    InvokeParamRecord p{};
    snprintf(p.SourceFile, sizeof p.SourceFile, "%s", (dir / file).c_str());
    snprintf(p.Options, sizeof p.Options, "%s", options);
    snprintf(p.OutDir, sizeof p.OutDir, "%s", dir.c_str());
    // The output directory is searched first for the units compiled before, then rtl for System.
    snprintf(p.LibDir, sizeof p.LibDir, "%s;%s", dir.c_str(), (dir / "rtl").c_str());
    p.Mode = TV_MODE_EXTENDED;
    p.Callback = Ignore;
    InvokeResultRecord r{};
    InvokeTVC(&p, &r);
    TvFreeNames(r.Names);
    return r.Status;
  }
  std::vector<uint8_t> Exe() {
    // A missing executable gives an empty vector, which the tests check for or which makes the
    // search for the debug block fail.
    std::ifstream in(dir / "GEO.EXE", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Mnemonics by address of the code object (LX) or the CODE section (PE),
  // as the disassembler reads them.
  std::map<uint32_t, std::string> Disassemble(const std::vector<uint8_t> &exe, bool pe = false) {
    // The code bytes are cut out into a raw file, so the disassembler counts addresses from 0 at
    // the start of the code, as the line records do once made relative to the object. Without a
    // CODE section the size stays 0 and the map comes back empty.
    size_t from = 0, size = 0;
    if (pe) {
      for (const tv::pe::PeSection &s : tv::pe::ReadPeFile(exe).sections)
        if (s.name == "CODE") from = s.header.pointerToRawData, size = s.header.sizeOfRawData;
    } else {
      // The dword at 0x3C gives the position of the LX header, and the dword 0x80 bytes into that
      // header gives the file position where the code starts. Everything to the end of the file is
      // disassembled, so the map also holds rows for what follows the code; only the addresses of
      // line records are looked up.
      from = U32(exe, U32(exe, 0x3C) + 0x80);
      size = exe.size() - from;
    }
    fs::path code = dir / "code.bin";
    // The temporary stream is closed at the end of this statement, before objdump opens the file.
    std::ofstream(code, std::ios::binary).write(reinterpret_cast<const char *>(exe.data() + from), std::streamsize(size));
    std::map<uint32_t, std::string> out;
    // A missing objdump does not make popen fail, since the shell itself starts; the output is
    // then empty, and the tests report the empty map.
    std::string cmd = "objdump -D -b binary -m i386 '" + code.string() + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    // A row needs an address, the bytes and a mnemonic, separated by tabs. When a long instruction
    // continues on a second row, that row has no mnemonic and is skipped, so the keys are
    // instruction starts only.
    static const std::regex rowRe(R"(^\s*([0-9a-f]+):\t[0-9a-f ]+\t(\S+))");
    char buf[512];
    while (fgets(buf, sizeof buf, p)) {
      std::string row(buf);
      std::smatch m;
      if (std::regex_search(row, m, rowRe)) out[uint32_t(std::stoul(m[1], nullptr, 16))] = m[2];
    }
    pclose(p);
    return out;
  }
  fs::path dir;
};

// The name must match exactly, upper-case extension included. The pointer refers into the block's
// modules, so the block must outlive it; null means there is no such module.
const Nb04Module *ModuleNamed(const tv::debug::Nb04Contents &block, const std::string &name) {
  for (const Nb04Module &m : block.modules)
    if (m.name == name) return &m;
  return nullptr;
}

// Every line record of `m` lies at an instruction start, and that
// instruction is the one the listing shows behind a comment of that line
// (records in order; a comment without a record is a line that made no
// code or was suppressed).
void ExpectLinesAgree(const Nb04Module &m, const Listing &listing, const std::map<uint32_t, std::string> &code,
                      bool relative) {
  // Fatal assertions leave only this helper, not the calling test, which goes on with its next
  // module.
  ASSERT_FALSE(m.lines.empty()) << m.name;
  // The position carries over from record to record and never moves back, so the records must come
  // in listing order. One record without a match runs to the end of the listing and makes the
  // later ones fail as well.
  size_t next = 0;
  for (const tv::debug::LineNumber &rec : m.lines) {
    // A unit's records count from the start of its own code: address 9 in a module at 0x100 means
    // 0x109 in the disassembly. The program's records are used as they are.
    uint32_t address = rec.address + (relative ? m.codeOffset : 0);
    auto at = code.find(address);
    ASSERT_NE(at, code.end()) << m.name << " line " << rec.line << " at " << address << " is no instruction start";
    bool found = false;
    // The step runs once more after a match, so the next record starts behind the listing entry
    // just used. The mnemonic is compared as a prefix because the disassembler may add a size
    // letter, as in "movl" for MOV.
    for (; next < listing.lines.size() && !found; ++next)
      found = listing.lines[next].line == rec.line && at->second.starts_with(Spelled(listing.lines[next].mnemonic));
    EXPECT_TRUE(found) << m.name << " line " << rec.line << ": " << at->second << " at " << address;
  }
}

TEST_F(DebugUnitsTest, LinesLocalsAndTypesAgreeWithTheListings) {
  // The option -A makes each compilation write the listing that is compared below.
  ASSERT_EQ(Compile("shapes.pas", "-D -L -A"), 0);
  ASSERT_EQ(Compile("tally.pas", "-D -L -A"), 0);
  ASSERT_EQ(Compile("geo.pas", "-D -L -A -T2"), 0);
  std::vector<uint8_t> exe = Exe();
  ASSERT_FALSE(exe.empty());
  tv::debug::DebugBlockPlace place = tv::debug::FindDebugBlock(exe.data(), exe.size());
  ASSERT_EQ(place.kind, tv::debug::DebugBlockKind::Nb04);
  tv::debug::Nb04Contents block = tv::debug::ReadNb04Block(exe.data() + place.offset, size_t(place.size));
  std::map<uint32_t, std::string> code = Disassemble(exe);
  ASSERT_FALSE(code.empty()) << "objdump gave nothing";

  struct Case {
    const char *module, *listing;
    bool relative;
  };
  for (const Case &c : {Case{"GEO.PAS", "GEO.ASM", false}, Case{"SHAPES.PAS", "SHAPES.ASM", true},
                        Case{"TALLY.PAS", "TALLY.ASM", true}}) {
    // The helper's failures do not say which caller they came from; the trace adds the module
    // name.
    SCOPED_TRACE(c.module);
    const Nb04Module *m = ModuleNamed(block, c.module);
    ASSERT_NE(m, nullptr);
    Listing listing = ReadListing(ReadText(dir / c.listing));
    ExpectLinesAgree(*m, listing, code, c.relative);
    // Each local's frame offset is the one the listing names.
    for (const tv::debug::ProcSymbol &p : m->procs) {
      for (const tv::debug::LocalSymbol &l : p.locals) {
        bool seen = false;
        // The dot ties the match to a whole name: ".ADD" fits a label ending in ".ADD" but not one
        // ending in ".READD".
        std::string upperLocal = l.name, upperProc = "." + p.name;
        for (char &ch : upperLocal) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        for (char &ch : upperProc) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        for (const auto &[proc, names] : listing.locals) {
          auto it = names.find(upperLocal);
          if (it == names.end() || !proc.ends_with(upperProc)) continue;
          EXPECT_EQ(l.frameOffset, it->second) << p.name << "." << l.name;
          // Without this flag a local the listing does not name would pass unnoticed, because the
          // loop would compare nothing.
          seen = true;
        }
        EXPECT_TRUE(seen) << p.name << "." << l.name << " is not in the listing";
      }
    }
  }

  const Nb04Module *shapes = ModuleNamed(block, "SHAPES.PAS");
  ASSERT_NE(shapes, nullptr);
  std::map<std::string, std::string> typeOf;
  // Only the symbols in object 2 are kept, which is where the unit's variables are expected; each
  // one's type is written out as text.
  for (const tv::debug::PublicSymbol &p : shapes->publics)
    if (p.object == 2) typeOf[p.name] = tv::debug::DescribeType(shapes->types, p.typeIndex);
  // The record's size follows from its fields: X at 0 and Y at 4 take four bytes each, and Color
  // at 8 is an enumeration of four bytes, 12 in all. A type nested in another shows only as # and
  // its number.
  std::map<std::string, std::string> want = {
      {"Shapes.Origin", "record size 12 {X: LongInt @0; Y: LongInt @4; Color: #515 @8}"},
      {"Shapes.Last", "enum size 4 {Red=0; Green=1; Blue=2}"},
      {"Shapes.Total", "LongInt"},
      {"Shapes.Caption", "ShortString"},
  };
  // A variable missing from the block yields an empty string here, so it fails the comparison.
  for (const auto &[name, text] : want) EXPECT_EQ(typeOf[name], text) << name;
  // The other forms: pointer, array, set, class with its ancestor's
  // fields, object, procedural type.
  EXPECT_EQ(typeOf["Shapes.Cursor"].rfind("pointer to #", 0), 0u) << typeOf["Shapes.Cursor"];
  // Four elements of two bytes each make the size of 8.
  EXPECT_EQ(typeOf["Shapes.Row"], "array [1..4] of Word size 8");
  // Calling rfind with position 0 tests for a prefix, which leaves the type number behind the #
  // open.
  EXPECT_EQ(typeOf["Shapes.Used"].rfind("set of #", 0), 0u) << typeOf["Shapes.Used"];
  // Circle must show its own field Radius and, below, Origin, which only its ancestor TShape
  // declares.
  EXPECT_NE(typeOf["Shapes.Circle"].find("Radius: LongInt"), std::string::npos) << typeOf["Shapes.Circle"];
  EXPECT_NE(typeOf["Shapes.Circle"].find("Origin: #"), std::string::npos) << typeOf["Shapes.Circle"];
  EXPECT_EQ(typeOf["Shapes.Circle"].rfind("class size ", 0), 0u) << typeOf["Shapes.Circle"];
  EXPECT_EQ(typeOf["Shapes.Counter"].rfind("object size ", 0), 0u) << typeOf["Shapes.Counter"];
  EXPECT_NE(typeOf["Shapes.Counter"].find("Count: Word"), std::string::npos) << typeOf["Shapes.Counter"];
  EXPECT_EQ(shapes->publics.empty(), false);
  for (const tv::debug::PublicSymbol &p : shapes->publics)
    if (p.name == "Shapes.Visit") EXPECT_EQ(p.typeIndex, 149);

  // Parameters and locals: kinds and type indexes.
  std::map<std::string, const tv::debug::LocalSymbol *> area;
  for (const tv::debug::ProcSymbol &p : shapes->procs)
    if (p.name == "Area")
      for (const tv::debug::LocalSymbol &l : p.locals) area[l.name] = &l;
  // The count is checked before the lookups, since indexing the map with an unknown name would
  // give a null pointer.
  ASSERT_EQ(area.size(), 4u);  // P, Scale, W and the result
  EXPECT_EQ(area["P"]->kind, 5);  // a CONST record travels by address
  // Kind 4 means the slot holds the value itself, in contrast to kind 5, where it holds an
  // address.
  EXPECT_EQ(area["Scale"]->kind, 4);
  EXPECT_EQ(area["Scale"]->typeIndex, 130);
  EXPECT_EQ(area["W"]->kind, 4);
  // P is recorded with the record type itself, not with a pointer type; only its kind tells that
  // it is passed by address.
  EXPECT_EQ(tv::debug::DescribeType(shapes->types, area["P"]->typeIndex).rfind("record size 12", 0), 0u);
}

// Win32: the FB09 block's line tables of the program and of each unit
// with debug information hold the same addresses, checked against the
// listings in the same way.
TEST_F(DebugUnitsTest, Win32LineTablesAgreeWithTheListings) {
  // SetUp built System without -W32, so it is built again into the same directory before anything
  // that uses it is compiled for Win32.
  ASSERT_TRUE(testunits::BuildSystemUnit(dir / "rtl", Ignore, "-W32"));
  ASSERT_EQ(Compile("shapes.pas", "-W32 -D -L -A"), 0);
  ASSERT_EQ(Compile("tally.pas", "-W32 -D -L -A"), 0);
  ASSERT_EQ(Compile("geo.pas", "-W32 -D -L -A -T2"), 0);
  std::vector<uint8_t> exe = Exe();
  ASSERT_FALSE(exe.empty());
  tv::debug::DebugBlockPlace place = tv::debug::FindDebugBlock(exe.data(), exe.size());
  ASSERT_EQ(place.kind, tv::debug::DebugBlockKind::Fb09);
  tv::debug::Fb09Contents block = tv::debug::ReadFb09Block(exe.data() + place.offset, size_t(place.size));
  std::map<uint32_t, std::string> code = Disassemble(exe, true);
  ASSERT_FALSE(code.empty()) << "objdump gave nothing";
  ASSERT_EQ(block.names.size(), 4u);  // GEO, SYSTEM, SHAPES, TALLY in link order
  // The loop would also pass with no tables at all, so they are counted: three of the four modules
  // have one, System being built without debug information.
  size_t checked = 0;
  for (const tv::debug::Fb09LineTable &table : block.lineTables) {
    // Module numbers start at 1, and the range is checked before the number indexes the names.
    ASSERT_GE(table.module, 1);
    ASSERT_LE(size_t(table.module), block.names.size());
    std::string name = block.names[table.module - 1];
    SCOPED_TRACE(name);
    Nb04Module m;
    m.name = name;
    // The last address gets no record, so five addresses give four. Writing i + 1 on the left
    // keeps an empty table from wrapping around, as size() - 1 would.
    for (size_t i = 0; i + 1 < table.addresses.size(); ++i) m.lines.push_back({table.lines[i], table.addresses[i]});
    // The four characters of the extension are replaced: SHAPES.PAS leads to SHAPES.ASM.
    std::string listing = name.substr(0, name.size() - 4) + ".ASM";
    // These addresses already count from the start of the CODE section, so no module offset is
    // added.
    ExpectLinesAgree(m, ReadListing(ReadText(dir / listing)), code, false);
    ++checked;
  }
  EXPECT_EQ(checked, 3u);
}

// The compiled block, with records of every type form, cut at every
// length and mutated byte by byte: the reader either reads it or names
// what is wrong, and never reads outside it.
TEST_F(DebugUnitsTest, TheReaderRejectsCutAndMutatedBlocksOfTheFixture) {
  ASSERT_EQ(Compile("shapes.pas", "-D -L"), 0);
  ASSERT_EQ(Compile("tally.pas", "-D -L"), 0);
  ASSERT_EQ(Compile("geo.pas", "-D -L -T2"), 0);
  std::vector<uint8_t> exe = Exe();
  tv::debug::DebugBlockPlace place = tv::debug::FindDebugBlock(exe.data(), exe.size());
  ASSERT_EQ(place.kind, tv::debug::DebugBlockKind::Nb04);
  std::vector<uint8_t> block(exe.begin() + std::ptrdiff_t(place.offset),
                             exe.begin() + std::ptrdiff_t(place.offset + place.size));
  // Every proper prefix, the empty one included, has to be refused; the full length is not tried
  // here. Each cut is a buffer of its own, so the bytes behind it are not there to be read.
  for (size_t n = 0; n < block.size(); ++n) {
    std::vector<uint8_t> cut(block.begin(), block.begin() + std::ptrdiff_t(n));
    EXPECT_THROW(tv::debug::ReadNb04Block(cut.data(), cut.size()), tv::debug::DebugFormatError) << n;
  }
  // The fixed seed makes every run produce the same 3000 variants, so a failure can be repeated.
  uint32_t seed = 2026;
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> m = block;
    // Between one and four bytes change per variant: i = 0 changes one, i = 3 four.
    for (int k = 0; k < 1 + i % 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      // Position and value come from the higher bits of the seed, because the lowest bits of such
      // a generator repeat after a few steps. A write may hit the same place twice or leave the
      // byte as it was.
      m[(seed >> 8) % m.size()] = uint8_t(seed >> 20);
    }
    // A variant that still reads is accepted. Only DebugFormatError is caught, so any other
    // exception leaves the test and fails it.
    try {
      tv::debug::ReadNb04Block(m.data(), m.size());
    } catch (const tv::debug::DebugFormatError &e) {
      EXPECT_NE(std::string(e.what()), "");
    }
  }
}

TEST_F(DebugUnitsTest, UnitsWithoutDebugInformationBringOnlyTheirModule) {
  ASSERT_EQ(Compile("shapes.pas", ""), 0);
  // Tally is the counterpart to Shapes: it shows that the option given to the unit's own
  // compilation decides, not the one given to the program. The option -D alone is enough for
  // procedures and lines.
  ASSERT_EQ(Compile("tally.pas", "-D"), 0);
  ASSERT_EQ(Compile("geo.pas", "-D -T2"), 0);
  std::vector<uint8_t> exe = Exe();
  tv::debug::DebugBlockPlace place = tv::debug::FindDebugBlock(exe.data(), exe.size());
  ASSERT_EQ(place.kind, tv::debug::DebugBlockKind::Nb04);
  tv::debug::Nb04Contents block = tv::debug::ReadNb04Block(exe.data() + place.offset, size_t(place.size));
  const Nb04Module *shapes = ModuleNamed(block, "SHAPES.PAS");
  const Nb04Module *tally = ModuleNamed(block, "TALLY.PAS");
  // Both modules must be in the block, even the one without debug information, before the pointers
  // are used.
  ASSERT_TRUE(shapes && tally);
  EXPECT_TRUE(shapes->procs.empty());
  EXPECT_TRUE(shapes->lines.empty());
  EXPECT_FALSE(tally->procs.empty());
  EXPECT_FALSE(tally->lines.empty());
}

}  // namespace
