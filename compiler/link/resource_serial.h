// The resource part of a unit's link section: the named lists, the bound
// resource files, the form data, the EXPORTS list and the exported
// components, written and read back whole.  The reader is bounded: a
// damaged section throws tv::BytesError naming the field, which the unit
// file reader turns into its own error.
#pragma once

#include <vector>

#include "link/exports.h"
#include "link/resources.h"
#include "support/bytes.h"

namespace tv {

struct ResourceLinkPart {
  ModuleResources resources;
  ExportList exports;
  std::vector<ExportedComponent> components;
};

void WriteResourceLinkPart(ByteWriter &w, const ResourceLinkPart &part);
ResourceLinkPart ReadResourceLinkPart(ByteReader &r);

}  // namespace tv
