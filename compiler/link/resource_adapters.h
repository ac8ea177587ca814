// The bound resource files and the EXPORTS list as the executable writers
// take them.
#pragma once

#include <functional>
#include <vector>

#include "formats/lx/lx_image.h"
#include "formats/pe/pe_image.h"
#include "link/exports.h"
#include "link/resources.h"

namespace tv {

// One LX resource object per file, its directory entries as read (the
// writer numbers the objects).
std::vector<lx::LxResourceFile> ToLxResourceFiles(const ModuleResources &res);

// The merged Win32 tree and each file's data, as the PE writer places
// them in ".rsrc" (the first record holds the tree).
std::vector<pe::PeResourceFile> ToPeResourceFiles(const ModuleResources &res);

// Where the link placed an export's procedure or variable.
struct ExportPlace {
  uint32_t offset = 0;         // label offset, or the variable's symbol offset
  bool uninitialised = false;  // a variable of the uninitialised data
};
using ExportPlacer = std::function<ExportPlace(const ExportRecord &)>;

// The list in its ascending ordinal order; `place` is the link driver's
// look-up of each entry's label or data symbol.
std::vector<lx::LxExport> ToLxExports(const ExportList &list, const ExportPlacer &place);
std::vector<pe::PeExport> ToPeExports(const ExportList &list, const ExportPlacer &place);

}  // namespace tv
