// Damaged unit files: truncated, mutated anywhere, and mutated inside the
// pools with a checksum that matches again.  Every one is either read or
// refused with a numbered error; refusals of the file name the file.
#include <random>

#include "unit_showcase.h"

using namespace tv;
using namespace tv::unit;
using namespace unittest;

namespace {

class UnitFuzz : public ::testing::Test {
 protected:
  ScratchDir dir;
  CompileLoopState loop;
  std::string original;
  std::string path;

  void SetUp() override {
    UnitState state;
    path = WriteShowcaseUnit(dir.path(), state, loop);
    original = dir.Read("Showcase.TVU");
  }

  // Loads the file as a using module would; returns the fatal error.
  FatalErrorException Load(const std::string &image, const std::string &file = "Showcase.TVU",
                           const std::string &unit = "SHOWCASE") {
    dir.Write(file, image);
    UnitState state;
    CompileContext ctx;
    ctx.libDir = dir.path();
    FileEnv f(ctx);
    UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
    return FatalOf([&] {
      units.CheckUnitFile(unit);
      units.AddUsedUnit(unit);
    });
  }

  void ExpectOrderly(const FatalErrorException &e, const std::string &what, const std::string &file = "Showcase.TVU") {
    if (e.number == 0) return;
    EXPECT_TRUE(e.number == 6 || e.number == 38 || e.number == 39) << what << ": " << e.number << " " << e.message;
    if (e.number == 6) EXPECT_NE(e.message.find(".TVU"), std::string::npos) << what << ": " << e.message;
  }

  void FixChecksum(std::string &image) {
    UnitHeaderRecord h = HeaderFromBytes(reinterpret_cast<const uint8_t *>(image.data()));
    h.Checksum = UnitFileChecksum({reinterpret_cast<const uint8_t *>(image.data()), image.size()});
    std::memcpy(image.data(), &h, kHeaderSize);
  }
};

}  // namespace

TEST_F(UnitFuzz, TheIntactFileLoads) { EXPECT_EQ(Load(original).number, 0) << Load(original).message; }

TEST_F(UnitFuzz, EveryTruncationIsRefused) {
  for (size_t n = 0; n < original.size(); n += (n < 300 ? 1 : 7)) {
    FatalErrorException e = Load(original.substr(0, n));
    EXPECT_EQ(e.number, 6) << "length " << n << ": " << e.message;
    EXPECT_NE(e.message.find("Showcase.TVU"), std::string::npos) << e.message;
  }
}

TEST_F(UnitFuzz, RandomMutationsAnywhere) {
  std::mt19937 rng(12345);
  for (int i = 0; i < 1500; ++i) {
    std::string image = original;
    int flips = 1 + int(rng() % 4);
    for (int k = 0; k < flips; ++k) image[rng() % image.size()] = char(rng());
    ExpectOrderly(Load(image), "mutation " + std::to_string(i));
  }
}

// Every bit of the header is checked: the fields only the linker reads
// (data sizes, symbol and fixup counts, the thread-variable size) as much
// as those the front end reads.
TEST_F(UnitFuzz, EveryHeaderBitIsRefused) {
  for (size_t at = 0; at < kHeaderSize; ++at)
    for (int bit = 0; bit < 8; ++bit) {
      std::string image = original;
      image[at] = char(image[at] ^ (1 << bit));
      FatalErrorException e = Load(image);
      EXPECT_NE(e.number, 0) << "byte " << at << " bit " << bit;
      ExpectOrderly(e, "header byte " + std::to_string(at));
    }
}

TEST_F(UnitFuzz, PoolMutationsWithMatchingChecksum) {
  UnitHeaderRecord h = HeaderFromBytes(reinterpret_cast<const uint8_t *>(original.data()));
  size_t from = kHeaderSize, size = h.NamePoolSize + h.TypePoolSize + h.DeclPoolSize;
  std::mt19937 rng(777);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string image = original;
    int flips = 1 + int(rng() % 3);
    for (int k = 0; k < flips; ++k) {
      size_t at = from + rng() % size;
      image[at] = rng() % 3 == 0 ? char(rng() % 64) : char(rng());
    }
    FixChecksum(image);
    FatalErrorException e = Load(image);
    refused += e.number != 0;
    ExpectOrderly(e, "pool mutation " + std::to_string(i));
  }
  EXPECT_GT(refused, 100);  // the mutations reach the pool reader's checks
}

// A unit whose types refer into a used unit's type pool: the used-unit
// list and the read-ahead of the other pool meet damaged data too.
TEST_F(UnitFuzz, DamagedUserOfAnotherUnit) {
  {
    UnitState state;
    CompileContext ctx;
    ctx.outDir = ctx.libDir = dir.path();
    FileEnv f(ctx);
    UnitLoaderCore units(ctx, loop, state, f.symbols, f.std);
    units.CheckUnitFile("SHOWCASE");
    units.AddUsedUnit("SHOWCASE");
    Builder b{f};
    b.Var("HOME", f.Find("TPOINT"));
    b.Var("OBJ", f.Find("TCHILD"));
    b.TypeIdent("TMYCOLOR", "TMyColor", f.Find("TCOLOR")->Type);
    units.WriteUnitFile({"USER", "User", f.ModuleTable(), {}, nullptr});
  }
  std::string user = dir.Read("User.TVU");
  ASSERT_EQ(Load(user, "User.TVU", "USER").number, 0);
  UnitHeaderRecord h = HeaderFromBytes(reinterpret_cast<const uint8_t *>(user.data()));
  size_t pools = kHeaderSize + 2 + 8 + kHeaderSize;  // one used unit: SHOWCASE
  std::mt19937 rng(4242);
  for (int i = 0; i < 1500; ++i) {
    std::string image = user;
    bool inPools = i % 2 == 0;
    size_t span = inPools ? h.NamePoolSize + h.TypePoolSize + h.DeclPoolSize : pools;
    size_t at = (inPools ? pools : 0) + rng() % span;
    image[at] = char(rng());
    if (inPools) FixChecksum(image);
    ExpectOrderly(Load(image, "User.TVU", "USER"), "user mutation " + std::to_string(i));
  }
}
