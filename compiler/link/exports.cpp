/*
 * Keeps the exports sorted by ascending ordinal. Thanks to that order the search for a free
 * ordinal can stop at the first gap, and one walk finds both a duplicate and the place for a new
 * entry.
 */
#include "link/exports.h"

#include "support/diag.h"
#include "support/errors.h"

namespace tv {

uint16_t ExportList::NextFreeOrdinal() const {
  uint32_t candidate = 1;
  for (const ExportRecord &e : entries_) {
    // With ordinals 1, 2 and 5, `candidate` has reached 3 when 5 ends the search.
    if (e.ordinal > candidate) break;
    candidate = uint32_t(e.ordinal) + 1;
  }
  return uint16_t(candidate);
}

void ExportList::AddExport(Diagnostics &diag, const std::string &name, const std::string &exportedName,
                           uint16_t ordinal, ExportObject object) {
  // Every ordinal taken: the next free one wraps to 0, a duplicate too.
  if (ordinal == 0 && (ordinal = NextFreeOrdinal()) == 0) diag.FatalError(kErrDuplicateExport);
  auto at = entries_.begin();
  for (; at != entries_.end() && at->ordinal <= ordinal; ++at)
    if (at->ordinal == ordinal) diag.FatalError(kErrDuplicateExport);
  ExportRecord record;
  record.internalName = name;
  record.exportedName = exportedName;
  record.ordinal = ordinal;
  record.object = uint8_t(object);
  entries_.insert(at, std::move(record));
}

}  // namespace tv
