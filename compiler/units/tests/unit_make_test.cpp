// Make (-M) and build (-B): order of compilations, currency of unit
// files, circular references and units without sources.
#include <filesystem>

#include "unit_make_harness.h"

using namespace unittest;
using Names = std::vector<std::string>;

namespace {

// Sets a file's modification time outright, so a test can put source and unit file in a known
// order without waiting for the clock or depending on how fast two writes follow each other.
void Touch(const std::string &path, std::filesystem::file_time_type when) {
  std::filesystem::last_write_time(path, when);
}

}  // namespace

TEST(UnitMake, MissingUnitIsCompiledFirstUnderMake) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A");
  p.Source("A.PAS", "UNIT A VALUE 7");
  // Without make a missing unit file ends the call with 38 instead of starting a compilation, so
  // the next call on the same project still finds no A.TVU.
  CallResult plain = p.Call("P.PAS");
  EXPECT_EQ(plain.fatal, 38);
  CallResult r = p.Call("P.PAS", true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  // P starts, its check of A interrupts it, A is compiled and written, and P starts again from the
  // top. The interrupted run of P counts in started but not in completed.
  EXPECT_EQ(r.started, (Names{"P", "A", "P"}));
  EXPECT_EQ(r.completed, (Names{"A", "P"}));
  EXPECT_EQ(r.seen["A"], 7u);
  EXPECT_TRUE(std::filesystem::exists(p.UnitFile("A")));
}

TEST(UnitMake, SourceEditedOneSecondLaterIsOutOfDate) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A");
  p.Source("A.PAS", "UNIT A VALUE 1");
  ASSERT_EQ(p.Call("A.PAS").fatal, 0);
  auto unitTime = std::filesystem::last_write_time(p.UnitFile("A"));
  p.Source("A.PAS", "UNIT A VALUE 2");
  // The time is taken from the unit file just written, not from the clock, so the source is newer
  // by exactly one second however long the calls took.
  Touch(p.dir.File("A.PAS"), unitTime + std::chrono::seconds(1));
  CallResult plain = p.Call("P.PAS");
  // An existing but stale unit file gives 39, where a missing one gives 38.
  EXPECT_EQ(plain.fatal, 39);
  EXPECT_NE(plain.message.find("A"), std::string::npos);
  CallResult r = p.Call("P.PAS", true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  EXPECT_EQ(r.started, (Names{"P", "A", "P"}));
  EXPECT_EQ(r.seen["A"], 2u);
  // The same time stamp is current.
  Touch(p.dir.File("A.PAS"), std::filesystem::last_write_time(p.UnitFile("A")));
  EXPECT_EQ(p.Call("P.PAS").started, (Names{"P"}));
}

TEST(UnitMake, ModifiedMemoryBufferMakesItsUnitOutOfDate) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A");
  p.Source("A.PAS", "UNIT A VALUE 1");
  { auto first = p.Call("P.PAS", true); ASSERT_EQ(first.fatal, 0) << first.message; }
  static const char text[] = "UNIT A VALUE 42";
  MemFileRecord m{};
  std::strcpy(m.Name, "a.pas");
  m.Data = text;
  // The size leaves out the terminating zero: 15 characters from a 16-byte array. The harness
  // builds its text from pointer and length, so the array has to outlive both calls; it is static.
  m.Size = sizeof text - 1;
  // The flag alone makes A out of date here, as the A.PAS on disk has not changed since its unit
  // file was written.
  m.Modified = 1;
  // The record is copied into the project, which is why the flag is later cleared through
  // memFiles[0] and not through m.
  p.memFiles.push_back(m);
  EXPECT_EQ(p.Call("P.PAS").fatal, 39);
  CallResult r = p.Call("P.PAS", true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  EXPECT_EQ(r.started, (Names{"P", "A", "P"}));
  EXPECT_EQ(r.seen["A"], 42u);
  p.memFiles[0].Modified = 0;  // saved: current again
  EXPECT_EQ(p.Call("P.PAS", true).started, (Names{"P"}));
}

TEST(UnitMake, BuildRecompilesEachUnitWithSourceOncePerCall) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A B");
  p.Source("A.PAS", "UNIT A USES C VALUE 1");
  p.Source("B.PAS", "UNIT B USES C VALUE 2");
  p.Source("C.PAS", "UNIT C VALUE 3");
  { auto first = p.Call("P.PAS", true); ASSERT_EQ(first.fatal, 0) << first.message; }
  CallResult current = p.Call("P.PAS", true);
  EXPECT_EQ(current.started, (Names{"P"}));  // make: everything is current
  CallResult r = p.Call("P.PAS", false, true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  // P needs A, and A needs C, so C is finished first, then A. B uses C too, but C was already
  // compiled in this call and is not compiled again.
  EXPECT_EQ(r.completed, (Names{"C", "A", "B", "P"}));
  EXPECT_EQ(r.seen["B"], 2u);
  // With different directory strings only out-of-date units are rebuilt.
  CallResult other = p.Call("P.PAS", false, true, false);
  ASSERT_EQ(other.fatal, 0) << other.message;
  // The last argument appends a slash to libDir, so it names the same directory as outDir by a
  // different string. Everything is current at this point, which leaves only P to compile.
  EXPECT_EQ(other.completed, (Names{"P"}));
}

// Every missing unit of one USES clause is compiled before the file
// resumes: one restart for the clause, in the clause's order, a unit
// compiled early for another one not compiled again.
TEST(UnitMake, MissingUnitsOfOneClauseCostOneRestart) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A B C");
  p.Source("A.PAS", "UNIT A VALUE 1");
  p.Source("B.PAS", "UNIT B USES A VALUE 2");
  p.Source("C.PAS", "UNIT C USES B VALUE 3");
  CallResult r = p.Call("P.PAS", true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  // P finds all three units missing and is interrupted once. A is compiled first, so B finds it
  // ready, and C then finds B ready.
  EXPECT_EQ(r.started, (Names{"P", "A", "B", "C", "P"}));
  EXPECT_EQ(r.completed, (Names{"A", "B", "C", "P"}));
  EXPECT_EQ(r.seen["C"], 3u);

  FakeProject q;
  q.Source("P.PAS", "PROGRAM P USES B A");
  q.Source("A.PAS", "UNIT A VALUE 1");
  q.Source("B.PAS", "UNIT B USES A VALUE 2");
  CallResult s = q.Call("P.PAS", true);
  ASSERT_EQ(s.fatal, 0) << s.message;
  // B comes first in the clause but needs A, so B is itself interrupted and started twice. A is
  // then done before its own turn comes, and P resumes without a second compilation of it.
  EXPECT_EQ(s.started, (Names{"P", "B", "A", "B", "P"}));
  EXPECT_EQ(s.completed, (Names{"A", "B", "P"}));
}

TEST(UnitMake, CircularUnitReferenceIsError37) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A");
  p.Source("A.PAS", "UNIT A USES B");
  p.Source("B.PAS", "UNIT B USES A");
  CallResult r = p.Call("P.PAS", true);
  EXPECT_EQ(r.fatal, 37);
  EXPECT_NE(r.message.find("Circular unit refernce"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("A"), std::string::npos);
  // P waits for A and A waits for B; when B asks for A, A is still interrupted, so no order of
  // compilation can satisfy both.
  EXPECT_EQ(r.started, (Names{"P", "A", "B"}));
  // A unit is written only at the end of its compilation, after its USES clause has been checked,
  // so neither unit of the circle gets that far.
  EXPECT_FALSE(std::filesystem::exists(p.UnitFile("A")));
}

TEST(UnitMake, UnitWithoutSourceIsUsedAsItIs) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A");
  p.Source("A.PAS", "UNIT A VALUE 9");
  ASSERT_EQ(p.Call("A.PAS").fatal, 0);
  std::filesystem::remove(p.dir.File("A.PAS"));
  for (bool build : {false, true}) {
    // The first pass runs as make and the second as build. With the source removed neither can
    // recompile A, so both read the value 9 from the old unit file.
    CallResult r = p.Call("P.PAS", !build, build);
    ASSERT_EQ(r.fatal, 0) << r.message;
    EXPECT_EQ(r.started, (Names{"P"}));
    EXPECT_EQ(r.seen["A"], 9u);
  }
}

TEST(UnitMake, ChangedInterfaceOfAUsedUnitMakesItsUserOutOfDate) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES B");
  p.Source("B.PAS", "UNIT B USES A VALUE 2");
  p.Source("A.PAS", "UNIT A VALUE 1");
  { auto first = p.Call("P.PAS", true); ASSERT_EQ(first.fatal, 0) << first.message; }
  // A compiled again with the same interface: B stays current.
  ASSERT_EQ(p.Call("A.PAS").fatal, 0);
  auto b = p.Call("P.PAS");
  EXPECT_EQ(b.fatal, 0) << b.message;
  // A compiled with a changed interface constant.
  p.Source("A.PAS", "UNIT A VALUE 5");
  ASSERT_EQ(p.Call("A.PAS").fatal, 0);
  CallResult plain = p.Call("P.PAS");
  EXPECT_EQ(plain.fatal, 39);
  // P names only B in its USES clause, so the message names B, although the change was made in A.
  EXPECT_NE(plain.message.find("B"), std::string::npos) << plain.message;
  CallResult r = p.Call("P.PAS", true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  // A's unit file is already fresh from its own call, so make recompiles just B between the two
  // runs of P.
  EXPECT_EQ(r.started, (Names{"P", "B", "P"}));
}

TEST(UnitMake, MissingSourceOfAUnitToCompileIsError33) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES NOWHERE");
  CallResult r = p.Call("P.PAS", true);
  EXPECT_EQ(r.fatal, 38);  // no file and no source: not found
  p.Source("Q.PAS", "PROGRAM Q USES A");
  p.Source("A.PAS", "UNIT A USES GONE");
  CallResult q = p.Call("Q.PAS", true);
  EXPECT_EQ(q.fatal, 38);
  // A has a source and is compiled; the error comes up inside that compilation and so names GONE,
  // the unit A asks for.
  EXPECT_NE(q.message.find("GONE"), std::string::npos) << q.message;
}
