// The bound resource files as the executable writers take them.
#pragma once

#include <vector>

#include "formats/lx/lx_image.h"
#include "formats/pe/pe_image.h"
#include "link/resources.h"

namespace tv {

// One LX resource object per file, its directory entries as read (the
// writer numbers the objects).
std::vector<lx::LxResourceFile> ToLxResourceFiles(const ModuleResources &res);

// The merged Win32 tree and each file's data, as the PE writer places
// them in ".rsrc" (the first record holds the tree).
std::vector<pe::PeResourceFile> ToPeResourceFiles(const ModuleResources &res);

}  // namespace tv
