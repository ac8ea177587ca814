// The table of run-time routines that generated code relies on.
#include <set>

#include "codegen/emit/runtime_contract.h"
#include "x86/registers.h"
#include <gtest/gtest.h>

namespace tv {
namespace {

// A duplicate makes insert() return false. The two conditions at the end keep the table
// consistent: a routine that is not kept names no result register, as nothing survives it anyway,
// and entries for variables or data are never marked as kept.
TEST(RuntimeContract, NamesAreUniqueAndQualified) {
  std::set<std::string> names;
  for (const RuntimeEntry &e : RuntimeContract()) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    std::string name = e.name;
    EXPECT_TRUE(name.rfind("SYSTEM.", 0) == 0 || name.rfind("FORMS.", 0) == 0) << name;
    if (!e.kept) EXPECT_EQ(e.result, rNone) << name;
    if (e.kind != rkRoutine) EXPECT_FALSE(e.kept) << name;
  }
}

// The cache uses these columns to decide what outlives a call. !COMPAREMEM changes neither a
// result register nor memory, !PCHARLENGTH changes EAX, and !STRCOPY writes memory.
TEST(RuntimeContract, KeptRoutinesNameWhatTheyChange) {
  struct {
    const char *name;
    bool kept;
    int result;
    bool writes;
  } cases[] = {
      {"SYSTEM.SAVEMOVE", true, rNone, true},       {"SYSTEM.!COMPAREMEM", true, rNone, false},
      {"SYSTEM.!GETTLSVAR", true, rEAX, false},     {"SYSTEM.ASSIGNED", true, rAL, false},
      {"SYSTEM.!PCHARLENGTH", true, rEAX, false},   {"SYSTEM.!STRCOPY", true, rNone, true},
      {"SYSTEM.!VMTCALL", false, rNone, true},      {"SYSTEM.GETMEM", false, rNone, true},
      {"SYSTEM.!FREEANSISTR", false, rNone, true},  {"SYSTEM.!GENRANGEDWORD", true, rEAX, false},
      {"FORMS.REGISTERAUTOMATICFORM", false, rNone, true},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    const RuntimeEntry *e = FindRuntimeEntry(c.name);
    // Stops the test here, since the checks below read through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kept, c.kept);
    EXPECT_EQ(e->result, c.result);
    EXPECT_EQ(e->writesMemory, c.writes);
  }
  // An unknown name gives a null pointer, not a default entry.
  EXPECT_EQ(FindRuntimeEntry("SYSTEM.NOSUCH"), nullptr);
  EXPECT_EQ(FindRuntimeEntry("SYSTEM.EXITPROC")->kind, rkVariable);
  EXPECT_EQ(FindRuntimeEntry("SYSTEM.!WORD_BOUNDS4")->kind, rkData);
}

}  // namespace
}  // namespace tv
