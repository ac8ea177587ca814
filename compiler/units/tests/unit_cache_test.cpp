// The unit cache between calls: reuse, the drop rules, the full table and
// recovery after a fatal error in the middle of a make chain.
#include <filesystem>

#include "unit_make_harness.h"

using namespace unittest;
using Names = std::vector<std::string>;

namespace {

CachedUnit Slot(const std::string &name, Names used = {}) {
  CachedUnit u;
  u.name = name;
  u.usedNames = std::move(used);
  u.typePool = {0, 0xFF, 0xFF, 0xFF, 0xFF};
  u.declPool = u.typePool;
  u.namePool = {0};
  return u;
}

Names CachedNames(const UnitCache &cache) {
  Names names;
  for (int i = 1; i <= cache.Count(); ++i) names.push_back(cache.Slot(i).name);
  return names;
}

}  // namespace

TEST(UnitCache, DroppingAUnitDropsEveryUnitBuiltOnIt) {
  Diagnostics diag;
  UnitCache cache;
  cache.Add(Slot("A"), diag);
  cache.Add(Slot("D"), diag);
  cache.Add(Slot("C", {"B"}), diag);  // C before B: dropped through B
  cache.Add(Slot("B", {"D", "A"}), diag);
  cache.Add(Slot("E", {"D"}), diag);
  cache.DropCachedUnit("A");
  EXPECT_EQ(CachedNames(cache), (Names{"D", "E"}));
  cache.DropCachedUnit("NOTCACHED");
  EXPECT_EQ(cache.Count(), 2);
  EXPECT_EQ(cache.Find("E"), 2);
}

TEST(UnitCache, FullTableGivesUpUnusedSlotsThenFailsOrderly) {
  Diagnostics diag;
  UnitCache cache;
  for (size_t i = 0; i < kMaxCachedUnits; ++i) cache.Add(Slot("U" + std::to_string(i)), diag);
  cache.ResetUnitCacheState();  // a new call: nothing in use
  cache.Add(Slot("NEW"), diag);
  EXPECT_EQ(cache.Count(), int(kMaxCachedUnits));
  EXPECT_EQ(cache.Find("U0"), 0);  // the oldest unused slot went
  for (int i = 1; i <= cache.Count(); ++i) cache.Slot(i).touched = true;
  FatalErrorException e = FatalOf([&] { cache.Add(Slot("MORE"), diag); });
  EXPECT_EQ(e.number, 24);  // a limit of the program, not an internal error
  EXPECT_NE(e.message.find("Too many units: at most 249 at once"), std::string::npos) << e.message;
  EXPECT_EQ(cache.Count(), int(kMaxCachedUnits));
}

TEST(UnitCache, LaterCallsTakeInterfacesFromTheCache) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A");
  p.Source("A.PAS", "UNIT A VALUE 3");
  ASSERT_EQ(p.Call("P.PAS", true).fatal, 0);
  // Damage the pools on disk, keep the header: only a reader of the file
  // would notice.
  std::string image = p.dir.Read("A.TVU");
  for (size_t i = kHeaderSize + 1; i < image.size(); ++i) image[i] = char(0xEE);
  p.dir.Write("A.TVU", image);
  std::filesystem::last_write_time(p.dir.File("A.PAS"), std::filesystem::last_write_time(p.UnitFile("A")));
  CallResult r = p.Call("P.PAS");
  ASSERT_EQ(r.fatal, 0) << r.message;
  EXPECT_EQ(r.seen["A"], 3u);
  EXPECT_EQ(CachedNames(p.state.cache), (Names{"A"}));
  // A process without the cache reads the file and refuses it.
  FakeProject fresh;
  std::filesystem::copy(p.dir.File("A.TVU"), fresh.dir.File("A.TVU"));
  fresh.Source("P.PAS", "PROGRAM P USES A");
  EXPECT_EQ(fresh.Call("P.PAS").fatal, 6);
}

TEST(UnitCache, CompilingAUnitAgainDropsItAndItsUsers) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES C D");
  p.Source("A.PAS", "UNIT A VALUE 1");
  p.Source("B.PAS", "UNIT B USES A");
  p.Source("C.PAS", "UNIT C USES B");
  p.Source("D.PAS", "UNIT D");
  ASSERT_EQ(p.Call("P.PAS", true).fatal, 0);
  EXPECT_EQ(CachedNames(p.state.cache), (Names{"A", "B", "C", "D"}));
  ASSERT_EQ(p.Call("A.PAS").fatal, 0);
  ASSERT_EQ(p.Call("A.PAS").fatal, 0);
  EXPECT_EQ(CachedNames(p.state.cache), (Names{"D", "A"}));  // one slot for A
}

TEST(UnitCache, FatalErrorInTheMiddleOfAMakeChainLeavesTheCacheUsable) {
  FakeProject p;
  p.Source("P.PAS", "PROGRAM P USES A B");
  p.Source("A.PAS", "UNIT A VALUE 1");
  p.Source("B.PAS", "UNIT B USES A FAIL");
  CallResult failed = p.Call("P.PAS", true);
  EXPECT_EQ(failed.fatal, 24);
  EXPECT_EQ(failed.completed, (Names{"A"}));
  ASSERT_EQ(CachedNames(p.state.cache), (Names{"A"}));
  EXPECT_EQ(p.state.cache.Slot(1).TypeState(), kPoolNotEntered);
  EXPECT_EQ(p.state.cache.Slot(1).DeclState(), kPoolNotEntered);
  EXPECT_EQ(p.state.infos.Count(), 0u);
  p.Source("B.PAS", "UNIT B USES A VALUE 2");
  CallResult r = p.Call("P.PAS", true);
  ASSERT_EQ(r.fatal, 0) << r.message;
  EXPECT_EQ(r.started, (Names{"P", "B", "P"}));  // A is current and cached
  EXPECT_EQ(r.seen["A"], 1u);
  EXPECT_EQ(r.seen["B"], 2u);
}
