// The EXPORTS list: ascending ordinals, the first free ordinal, error 31.
#include <gtest/gtest.h>

#include "link/exports.h"
#include "support/diag.h"

namespace tv {
namespace {

// Keeps the list's own order, so comparing the result with a literal vector checks the sorting as
// well as the numbers.
std::vector<uint16_t> Ordinals(const ExportList &list) {
  std::vector<uint16_t> out;
  for (const ExportRecord &e : list.Entries()) out.push_back(e.ordinal);
  return out;
}

TEST(Exports, EntriesWithoutOrdinalTakeTheFirstFreeOne) {
  Diagnostics diag;
  ExportList list;
  list.AddExport(diag, "FIVE", "Five", 5, ExportObject::kProcedure);
  // Ordinal 0 asks for a free one: only 5 is taken here, so NONE gets 1 and moves ahead of FIVE.
  // Adding TWO at 2 then leaves 3 as the next gap.
  list.AddExport(diag, "NONE", "None", 0, ExportObject::kVariable);
  list.AddExport(diag, "TWO", "Two", 2, ExportObject::kProcedure);
  EXPECT_EQ(Ordinals(list), (std::vector<uint16_t>{1, 2, 5}));
  EXPECT_EQ(list.Entries()[0].internalName, "NONE");
  EXPECT_EQ(list.Entries()[0].exportedName, "None");
  EXPECT_EQ(list.Entries()[0].object, uint8_t(ExportObject::kVariable));
  EXPECT_EQ(list.Entries()[0].label, nullptr);
  EXPECT_EQ(list.NextFreeOrdinal(), 3);
}

TEST(Exports, NextFreeOrdinalWalksTheGaps) {
  struct Case {
    std::vector<uint16_t> used;
    uint16_t next;
  };
  // The answer is the lowest unused ordinal from 1 up, not the highest plus one: {1, 7} gives 2,
  // and only a gapless {1, 2, 3} gives 4.
  for (const Case &c : std::vector<Case>{{{}, 1}, {{2, 3}, 1}, {{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{1, 7}, 2}}) {
    Diagnostics diag;
    ExportList list;
    for (uint16_t o : c.used) list.AddExport(diag, "P" + std::to_string(o), "P", o, ExportObject::kProcedure);
    EXPECT_EQ(list.NextFreeOrdinal(), c.next) << c.used.size();
  }
}

TEST(Exports, ADuplicateOrdinalIsError31) {
  Diagnostics diag;
  ExportList list;
  list.AddExport(diag, "A", "A", 3, ExportObject::kProcedure);
  list.AddExport(diag, "B", "B", 0, ExportObject::kProcedure);
  // 3 was given explicitly and 1 was assigned to B, so both kinds of ordinal must block reuse.
  for (uint16_t ordinal : {3, 1}) {
    try {
      list.AddExport(diag, "C", "C", ordinal, ExportObject::kProcedure);
      ADD_FAILURE() << "accepted " << ordinal;
    } catch (const FatalErrorException &e) {
      EXPECT_EQ(e.number, 31);
      EXPECT_NE(e.message.find("Duplicate EXPORT index"), std::string::npos);
    }
  }
  // Neither refused C may leave an entry behind.
  EXPECT_EQ(list.Entries().size(), 2u);
}

}  // namespace
}  // namespace tv
