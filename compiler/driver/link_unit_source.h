// The unit information of one library call as the linker sees it: a unit
// can be linked when its unit file was found and its header checked.
#pragma once

#include <string>

#include "link/linker.h"
#include "units/unit_search.h"

namespace tv {

class UnitInfoLinkSource : public link::LinkUnitSource {
 public:
  explicit UnitInfoLinkSource(unit::UnitInfoList &infos) : infos_(infos) {}
  const link::LinkUnitInfo *FindUnit(const std::string &name) override;
  bool HasUnit(const std::string &name) override;
  std::shared_ptr<const link::ParsedLinkSection> KeptSection(const std::string &unitPath) override;
  void KeepSection(const std::string &unitPath, std::shared_ptr<const link::ParsedLinkSection> section) override;
  // Shared by every file of the call, as the kept sections are.
  uint32_t UnitNameId(const std::string &name) override;

 private:
  unit::UnitInfoList &infos_;
};

// The link sections read during one library call, by unit file: every
// file of the call that links a unit takes the section read first.
// Emptied at the start and the end of each call, with the unit name
// numbers the kept sections hold and the unit information handed out.
void ForgetLinkSections();

}  // namespace tv
