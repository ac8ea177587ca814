// Unit information for the linker.
#include "driver/link_unit_source.h"

namespace tv {

const link::LinkUnitInfo *UnitInfoLinkSource::FindUnit(const std::string &name) {
  unit::UnitInfoRecord *info = infos_.Find(name);
  if (!info || info->unitPath.empty() || !info->headerCopy) return nullptr;
  link::LinkUnitInfo &entry = seen_[name];
  entry = link::LinkUnitInfo{info->name, info->unitPath, info->usedNames};
  return &entry;
}

}  // namespace tv
