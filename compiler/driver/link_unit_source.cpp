// Unit information for the linker.
#include "driver/link_unit_source.h"

#include <unordered_map>

namespace tv {

namespace {

std::unordered_map<std::string, std::shared_ptr<const link::ParsedLinkSection>> &KeptSections() {
  static std::unordered_map<std::string, std::shared_ptr<const link::ParsedLinkSection>> sections;
  return sections;
}

// The unit information as last handed to a linker, by unit name.  The
// map's entries stay where they are while others are added.
std::unordered_map<std::string, link::LinkUnitInfo> &SeenUnits() {
  static std::unordered_map<std::string, link::LinkUnitInfo> seen;
  return seen;
}

std::unordered_map<std::string, uint32_t> &UnitNameIds() {
  static std::unordered_map<std::string, uint32_t> ids;
  return ids;
}

}  // namespace

void ForgetLinkSections() {
  std::unordered_map<std::string, std::shared_ptr<const link::ParsedLinkSection>>().swap(KeptSections());
  std::unordered_map<std::string, uint32_t>().swap(UnitNameIds());
  std::unordered_map<std::string, link::LinkUnitInfo>().swap(SeenUnits());
}

uint32_t UnitInfoLinkSource::UnitNameId(const std::string &name) {
  auto &ids = UnitNameIds();
  return ids.try_emplace(name, uint32_t(ids.size() + 1)).first->second;
}

std::shared_ptr<const link::ParsedLinkSection> UnitInfoLinkSource::KeptSection(const std::string &unitPath) {
  auto it = KeptSections().find(unitPath);
  return it == KeptSections().end() ? nullptr : it->second;
}

void UnitInfoLinkSource::KeepSection(const std::string &unitPath, std::shared_ptr<const link::ParsedLinkSection> section) {
  KeptSections()[unitPath] = std::move(section);
}

namespace {

bool Linkable(const unit::UnitInfoRecord *info) { return info && !info->unitPath.empty() && info->headerCopy; }

}  // namespace

bool UnitInfoLinkSource::HasUnit(const std::string &name) { return Linkable(infos_.Find(name)); }

const link::LinkUnitInfo *UnitInfoLinkSource::FindUnit(const std::string &name) {
  unit::UnitInfoRecord *info = infos_.Find(name);
  if (!Linkable(info)) return nullptr;
  // The linker asks for a unit again at every unit that uses it, in every
  // file of the call: the entry is copied only when the information changed.
  link::LinkUnitInfo &entry = SeenUnits()[name];
  if (entry.name != info->name || entry.unitPath != info->unitPath || entry.usedNames != info->usedNames ||
      entry.header != info->headerCopy)
    entry = link::LinkUnitInfo{info->name, info->unitPath, info->usedNames, info->headerCopy};
  return &entry;
}

}  // namespace tv
