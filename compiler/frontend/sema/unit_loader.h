// How the module parser finds and loads used units (units/ implements it
// with unit files and the unit cache).
#pragma once

#include <string>

#include "support/diag.h"

namespace tv {

// Finds and loads used units.  The default loader knows only SYSTEM,
// whose predefined identifiers are always present.
class UnitLoader {
 public:
  virtual ~UnitLoader() = default;
  // Locates and checks the unit (may start a compilation under -M/-B);
  // without unit files every unit but SYSTEM is error 38.
  virtual void CheckUnitFile(Diagnostics &diag, const std::string &name);
  // Enters the unit identifier and its interface.
  virtual void AddUsedUnit(Diagnostics &diag, const std::string &name) {}
  // A unit being compiled leaves the unit cache and its information.
  virtual void DropUnit(const std::string &name) {}
};

}  // namespace tv
