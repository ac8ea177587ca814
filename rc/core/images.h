// ICON, POINTER and BITMAP statements: image files bound by number (as
// platform resources) or by name (into the named lists of the file).
// Win32 icons become one RT_ICON resource per image of the .ICO file and
// an RT_GROUP_ICON directory under the statement's id.
#pragma once

#include <vector>

#include "blob.h"
#include "context.h"

namespace tv::rc {

constexpr size_t kBitmapFileHeader = 14;

void ParseIcon(CompileContext &ctx);
void ParseBitmap(CompileContext &ctx);
// Numbered bitmaps in list order (file data re-read now).
std::vector<ResourceBlob> BitmapResources(const CompileContext &ctx);
// OS/2: one pointer resource per icon.  Win32: the RT_ICON images of
// every icon (ids from 1 in list order), then the group directories.
std::vector<ResourceBlob> IconResources(const CompileContext &ctx);

}  // namespace tv::rc
