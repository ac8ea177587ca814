// Bitmap fonts: the PM faces mapped onto the X bitmap fonts of Debian's
// font packages (xfonts-100dpi, xfonts-base), read from their PCF files.
//
//   "System Proportional"  Helvetica bold             10, 12 points
//   "Helv"                 Helvetica                  8, 10, 12, 14, 18, 24
//   "Tms Rmn"              Times                      8, 10, 12, 14, 18, 24
//   "Courier"              Courier                    8, 10, 12, 14, 18, 24
//   "System VIO"           the fixed cells 5x7 ... 12x24
//
// Every face and size is one font of the enumeration (GpiQueryFonts); bold
// and italic selections (FATTR_SEL_*) realise the bold and oblique/italic
// files of the same face and size, underscore and strikeout are drawn.
// Text is code page 850, mapped onto the fonts' ISO 8859-1 glyphs; a
// character the font lacks shows its default character.  The device has
// 100 dots per inch, the resolution of the fonts, so the metrics are the
// files' own: the same on every machine with these packages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pm/gpi_types.h"

namespace os2::gpi {

constexpr int32_t kFontResolution = 100;  // dots per inch

struct Glyph {
  int16_t left = 0, right = 0;       // ink columns left .. right - 1 from the reference point
  int16_t advance = 0;               // width to the next character
  int16_t ascent = 0, descent = 0;   // ink rows above and below the base line
  std::vector<uint8_t> bits;         // rows from the top, (right - left + 7) / 8 bytes each, high bit left
  bool Ink(int32_t col, int32_t row) const;
};

struct BitmapFont {
  Glyph glyphs[256];     // by code page 850 code
  int32_t ascent = 0, descent = 0;  // largest over the glyphs (the text box)
  int32_t underlinePosition = 1, underlineThickness = 1;
  int32_t xHeight = 0;
  bool loaded = false;
  const Glyph &Of(uint8_t c) const { return glyphs[c]; }
};

// One face at one size: an entry of the enumeration.
struct FontFace {
  std::string face, family;
  int32_t pointSize10 = 0;  // nominal size in decipoints
  bool fixed = false;
  int32_t match = 0;        // the lMatch of its metrics
  std::string files[4];     // regular, bold, italic, bold italic (full paths)
};

// The faces in enumeration order.
const std::vector<FontFace> &FontFaces();
// A realised variant (bold, italic) of a face; never null: a file that
// cannot be read gives a font without glyphs, noted once on stderr.
const BitmapFont &FontOf(const FontFace &face, bool bold, bool italic);
// The metrics of a face as GpiQueryFonts and GpiQueryFontMetrics report
// them, with the selection flags given.
FONTMETRICS MetricsOf(const FontFace &face, uint16_t selection);
// The default font of a presentation space ("System Proportional", 10).
const FontFace &DefaultFace();
// Finds a face by name (any case) and size: pointSize10 0 takes its first
// size; nullptr when there is none.
const FontFace *FindFace(const std::string &name, int32_t pointSize10);
// The font that a logical font's attributes ask for, or nullptr (the
// caller then takes the default font).
const FontFace *MatchFont(const FATTRS &attrs);

// Width of a string (code page 850 bytes).
int32_t TextWidth(const BitmapFont &font, const char *text, size_t n);

// Reads a PCF font file (gzip-compressed or plain) into `out`; false with a
// reason for a file that is missing or malformed.
bool ReadPcf(const std::string &path, BitmapFont &out, std::string &why);

}  // namespace os2::gpi
