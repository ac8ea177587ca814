// The registry of service entries: lookups by module (in any case), by
// ordinal and by name over tables that several files register, and the
// refusal of an ordinal or name that two tables claim.
#include <gtest/gtest.h>

#include "guest/api.h"
#include "guest/exit_codes.h"

namespace {

using namespace os2;

// Registers small tables of dummy functions and looks them up again by ordinal and by name. The
// functions exist for their distinct addresses, which show which entry a lookup found.
// Registration lasts for the whole process, so each test uses a module name of its own, and the
// tests for duplicates run in a child process that is expected to exit.
OS2API uint32_t RegOne() { return 1; }
OS2API uint32_t RegTwo() { return 2; }
OS2API uint32_t RegByName() { return 3; }

TEST(ApiRegistry, FindsEntriesOfTablesFromSeveralFiles) {
  // The ordinals arrive as 20, 0 and then 10 from the second table, so a lookup that relied on the
  // order of registration would miss some.
  static const ApiEntry kFirst[] = {OS2_ENTRY(20, RegTwo), OS2_ENTRY(0, RegByName)};
  static const ApiEntry kSecond[] = {OS2_ENTRY(10, RegOne)};
  RegisterExports("REGTEST", kFirst, 2);
  RegisterExports("REGTEST", kSecond, 1);

  const ApiExport *one = FindExport("regtest", 10);
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ(one->name, "RegOne");
  EXPECT_EQ(one->entry, reinterpret_cast<void *>(&RegOne));
  EXPECT_STREQ(FindExport("RegTest", 20)->name, "RegTwo");
  // 15 lies between two registered ordinals; a search must not settle for a neighbour.
  EXPECT_EQ(FindExport("REGTEST", 15), nullptr);
  EXPECT_EQ(FindExport("REGTEST.DLL", 10), nullptr) << "the loader strips the extension itself";

  EXPECT_EQ(FindExportByName("REGTEST", "RegByName")->entry, reinterpret_cast<void *>(&RegByName));
  EXPECT_EQ(FindExportByName("REGTEST", "regbyname"), nullptr) << "entry names are exact";
  EXPECT_TRUE(IsBuiltinModule("regtest"));
  EXPECT_FALSE(IsBuiltinModule("NOSUCHMOD"));
}

TEST(ApiRegistryDeathTest, RefusesAnOrdinalClaimedTwice) {
  static const ApiEntry kA[] = {OS2_ENTRY(5, RegOne)};
  // Registered under the lower-case name, so the clash is found only if both spellings count as
  // one module.
  static const ApiEntry kB[] = {OS2_ENTRY(5, RegTwo)};
  EXPECT_EXIT(
      {
        RegisterExports("REGTWICE", kA, 1);
        RegisterExports("regtwice", kB, 1);
        FindExport("REGTWICE", 5);
      },
      ::testing::ExitedWithCode(kExitInternalError), "REGTWICE ordinal 5 is registered twice \\(RegOne and RegTwo\\)");
}

TEST(ApiRegistryDeathTest, RefusesANameClaimedTwice) {
  static const ApiEntry kA[] = {OS2_ENTRY(1, RegOne)};
  // Written out by hand because the entry needs a name other than its function's. The ordinals
  // differ, which leaves the name as the only clash.
  static const ApiEntry kB[] = {{2, "RegOne", reinterpret_cast<void *>(&RegTwo)}};
  EXPECT_EXIT(
      {
        RegisterExports("REGNAME", kA, 1);
        RegisterExports("REGNAME", kB, 1);
        IsBuiltinModule("REGNAME");
      },
      ::testing::ExitedWithCode(kExitInternalError), "REGNAME entry RegOne is registered twice \\(ordinals 1 and 2\\)");
}

}  // namespace
