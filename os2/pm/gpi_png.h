// Pictures of surfaces: PNG files (8-bit RGB) of the desktop framebuffer,
// of a window's rectangle or of a bitmap, written with libpng.
#pragma once

#include <string>

#include "pm/gpi_surface.h"

namespace os2::gpi {

// Writes the part `area` of the surface (surface coordinates, cut to it) to
// a PNG file, top row first; false with a reason when it cannot.
bool WritePng(const std::string &path, const Surface &s, const Rect &area, std::string &why);

}  // namespace os2::gpi
