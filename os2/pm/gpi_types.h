// Records and values of the PM graphics interface (PMGPI) as programs see
// them: 32-bit layouts with their documented offsets, and the constants the
// drawing layer reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os2::gpi {

// Coordinates are signed, so values below zero are valid. Programs lay out arrays of this record
// back to back, so its size must stay at 8 bytes.
struct POINTL {
  int32_t x, y;
};
// The bottom edge comes before the top one: {10, 20, 110, 70} is 100 wide and 50 high. Filling it
// as left, top, right, bottom would turn the rectangle upside down.
struct RECTL {
  int32_t xLeft, yBottom, xRight, yTop;
};
struct SIZEL {
  int32_t cx, cy;
};
struct ARCPARAMS {
  int32_t lP, lQ, lR, lS;
};
// The vertices are held as a 32-bit number and not as a host pointer, which keeps the record at 8
// bytes even where host pointers are wider.
struct POLYGON {
  uint32_t ulPoints;
  uint32_t aPointl;  // guest address of the vertices
};
struct GRADIENTL {
  int32_t x, y;
};
// A field holds the value times 65536, so a width of 1.5 is stored as 0x18000.
struct SIZEF {
  int32_t cx, cy;  // 16.16 fixed point
};

#pragma pack(push, 1)
// Both header forms begin with a 32-bit cbFix, so a reader can fetch those four bytes first and
// then choose the layout. After that the offsets part: cPlanes is at 8 here and at 12 in the long
// form.
struct BITMAPINFOHEADER {  // the 12-byte form
  uint32_t cbFix;
  uint16_t cx, cy, cPlanes, cBitCount;
};
// A field counts if it lies wholly below cbFix. With cbFix = 16 the caller has supplied everything
// up to cBitCount, and ulCompression at offset 16 is already outside, so it needs a default
// instead of a read.
struct BITMAPINFOHEADER2 {  // the long form; only the first cbFix bytes count
  uint32_t cbFix;
  uint32_t cx, cy;
  uint16_t cPlanes, cBitCount;
  uint32_t ulCompression, cbImage, cxResolution, cyResolution, cclrUsed, cclrImportant;
  uint16_t usUnits, usReserved, usRecording, usRendering;
  uint32_t cSize1, cSize2, ulColorEncoding, ulIdentifier;
};
#pragma pack(pop)

// The fields fall on their natural boundaries without padding: 8 bytes, the 32-byte name, two
// 16-bit values to reach 44, then the two sizes. Inserting a single 16-bit field would shift what
// follows and add hidden bytes.
struct FATTRS {
  uint16_t usRecordLength, fsSelection;
  int32_t lMatch;
  char szFacename[32];
  uint16_t idRegistry, usCodePage;
  int32_t lMaxBaselineExt, lAveCharWidth;
  uint16_t fsType, fsFontUse;
};

// Eighteen 16-bit fields lie between offsets 116 and 152. That even number keeps the 32-bit sizes
// after them aligned without padding, so a field added or dropped there moves the rest of the
// record.
struct FONTMETRICS {
  char szFamilyname[32];
  char szFacename[32];
  uint16_t idRegistry, usCodePage;
  int32_t lEmHeight, lXHeight, lMaxAscender, lMaxDescender, lLowerCaseAscent, lLowerCaseDescent;
  int32_t lInternalLeading, lExternalLeading, lAveCharWidth, lMaxCharInc, lEmInc, lMaxBaselineExt;
  int16_t sCharSlope, sInlineDir, sCharRot;
  uint16_t usWeightClass, usWidthClass;
  int16_t sXDeviceRes, sYDeviceRes, sFirstChar, sLastChar, sDefaultChar, sBreakChar;
  int16_t sNominalPointSize, sMinimumPointSize, sMaximumPointSize;
  uint16_t fsType, fsDefn, fsSelection, fsCapabilities;
  int32_t lSubscriptXSize, lSubscriptYSize, lSubscriptXOffset, lSubscriptYOffset;
  int32_t lSuperscriptXSize, lSuperscriptYSize, lSuperscriptXOffset, lSuperscriptYOffset;
  int32_t lUnderscoreSize, lUnderscorePosition, lStrikeoutSize, lStrikeoutPosition;
  int16_t sKerningPairs, sFamilyClass;
  int32_t lMatch, FamilyNameAtom, FaceNameAtom;
  uint8_t panose[12];
};

// These checks stop the build when an edit changes a checked size or offset. Programs have the
// layouts compiled in, so such a change would otherwise show up as misread fields.
static_assert(sizeof(POINTL) == 8 && sizeof(RECTL) == 16 && sizeof(ARCPARAMS) == 16 && sizeof(POLYGON) == 8);
static_assert(sizeof(BITMAPINFOHEADER) == 12 && sizeof(BITMAPINFOHEADER2) == 64);
static_assert(sizeof(FATTRS) == 56 && offsetof(FATTRS, szFacename) == 8 && offsetof(FATTRS, lMaxBaselineExt) == 44);
static_assert(sizeof(FONTMETRICS) == 228 && offsetof(FONTMETRICS, lEmHeight) == 68 &&
              offsetof(FONTMETRICS, sCharSlope) == 116 && offsetof(FONTMETRICS, sNominalPointSize) == 138 &&
              offsetof(FONTMETRICS, fsType) == 144 && offsetof(FONTMETRICS, lSubscriptXSize) == 152 &&
              offsetof(FONTMETRICS, sKerningPairs) == 200 && offsetof(FONTMETRICS, lMatch) == 204 &&
              offsetof(FONTMETRICS, panose) == 216);

// Results.
constexpr int32_t GPI_ERROR = 0, GPI_OK = 1, GPI_ALTERROR = -1;
// Both values lie below SYSCLR_FIRST, so a call that returns a colour index can return them
// without clashing with a system colour or one of the CLR_ entries.
constexpr int32_t CLR_NOINDEX = -254, CLR_ERROR = -255;

// Colours: the logical colour table's fixed entries.
enum : int32_t {
  // The special colours (-5 to -1) and the system colours (-50 to -10) are separate negative
  // ranges, and a colour must be tested against them before it is used as a table index. Counted
  // from SYSCLR_FIRST, SYSCLR_WINDOW is entry -20 + 50 = 30.
  CLR_FALSE = -5, CLR_TRUE = -4, CLR_DEFAULT = -3, CLR_WHITE = -2, CLR_BLACK = -1,
  CLR_BACKGROUND = 0, CLR_NEUTRAL = 7, CLR_PALEGRAY = 15,
  SYSCLR_FIRST = -50, SYSCLR_LAST = -10,
  SYSCLR_WINDOWTEXT = -17, SYSCLR_WINDOW = -20,
};
// The LCOL_ values are bits that may be combined, while the LCOLF_ values are plain choices: 3 is
// LCOLF_RGB and not the sum of the two formats before it.
enum : uint32_t { LCOL_RESET = 1, LCOL_REALIZABLE = 2, LCOL_PURECOLOR = 4 };
enum : int32_t { LCOLF_DEFAULT = 0, LCOLF_INDRGB = 1, LCOLF_CONSECRGB = 2, LCOLF_RGB = 3 };

// Foreground mixes (and the background mixes, which share the numbers).
enum : int32_t {
  // The numbering skips 3, so a table indexed directly by mix needs 18 slots with a hole at that
  // place.
  FM_DEFAULT = 0, FM_OR = 1, FM_OVERPAINT = 2, FM_XOR = 4, FM_LEAVEALONE = 5, FM_AND = 6, FM_SUBTRACT = 7,
  FM_MASKSRCNOT = 8, FM_ZERO = 9, FM_NOTMERGESRC = 10, FM_NOTXORSRC = 11, FM_INVERT = 12, FM_MERGESRCNOT = 13,
  FM_NOTCOPYSRC = 14, FM_MERGENOTSRC = 15, FM_NOTMASKSRC = 16, FM_ONE = 17,
};
enum : int32_t { BM_DEFAULT = 0, BM_OR = 1, BM_OVERPAINT = 2, BM_XOR = 4, BM_LEAVEALONE = 5 };

enum : int32_t { PATSYM_DEFAULT = 0, PATSYM_SOLID = 16, PATSYM_HALFTONE = 17, PATSYM_DIAGHATCH = 19, PATSYM_BLANK = 64 };
enum : int32_t { LINETYPE_DEFAULT = 0, LINETYPE_SOLID = 7, LINETYPE_INVISIBLE = 8, LINETYPE_ALTERNATE = 9 };
// This is 1.0 in 16.16 fixed point, so a line of double width is 0x20000.
constexpr int32_t LINEWIDTH_NORMAL = 0x10000;
enum : int32_t { LINEEND_DEFAULT = 0, LINEEND_FLAT = 1, LINEEND_SQUARE = 2, LINEEND_ROUND = 3 };
enum : int32_t { LINEJOIN_DEFAULT = 0, LINEJOIN_BEVEL = 1, LINEJOIN_ROUND = 2, LINEJOIN_MITRE = 3 };

// Primitives.
enum : int32_t { DRO_FILL = 1, DRO_OUTLINE = 2, DRO_OUTLINEFILL = 3 };
// Winding and inclusive are the same bits for polygons, areas and paths (2 and 8). The boundary
// bit exists for the first two alone; FPATH_ALTERNATE is the absence of the winding bit.
enum : uint32_t { POLYGON_BOUNDARY = 1, POLYGON_WINDING = 2, POLYGON_INCL = 8 };
enum : uint32_t { BA_BOUNDARY = 1, BA_WINDING = 2, BA_INCL = 8 };
enum : int32_t { FPATH_ALTERNATE = 0, FPATH_WINDING = 2, FPATH_INCL = 8 };

// Regions.
enum : int32_t { CRGN_OR = 1, CRGN_COPY = 2, CRGN_XOR = 4, CRGN_AND = 6, CRGN_DIFF = 7 };
// An empty region is the successful result RGN_NULL, so failure has to be tested against 0 and not
// against "nothing in it".
enum : int32_t { RGN_ERROR = 0, RGN_NULL = 1, RGN_RECT = 2, RGN_COMPLEX = 3 };
enum : int32_t { PRGN_ERROR = 0, PRGN_OUTSIDE = 1, PRGN_INSIDE = 2 };
// The numbers differ from the point test above: 2 means inside for PRGN_ but partly inside for
// RRGN_, so the two results must not be mixed.
enum : int32_t { RRGN_ERROR = 0, RRGN_OUTSIDE = 1, RRGN_PARTIAL = 2, RRGN_INSIDE = 3 };

// Bitmaps and blits.
enum : uint32_t { BBO_OR = 0, BBO_AND = 1, BBO_IGNORE = 2 };
enum : uint32_t { CBM_INIT = 4 };
// Failure is all ones here, unlike the zero error results above, so testing the handle for zero
// does not catch it.
constexpr uint32_t HBM_ERROR = 0xFFFFFFFF;
enum : int32_t {
  // A code is the truth table of the operation, found by applying it to pattern 0xF0, source 0xCC
  // and destination 0xAA. Source AND destination gives 0xCC & 0xAA = 0x88, which is ROP_SRCAND.
  ROP_SRCCOPY = 0xCC, ROP_SRCPAINT = 0xEE, ROP_SRCAND = 0x88, ROP_SRCINVERT = 0x66, ROP_SRCERASE = 0x44,
  ROP_NOTSRCCOPY = 0x33, ROP_NOTSRCERASE = 0x11, ROP_MERGECOPY = 0xC0, ROP_MERGEPAINT = 0xBB, ROP_PATCOPY = 0xF0,
  ROP_PATPAINT = 0xFB, ROP_PATINVERT = 0x5A, ROP_DSTINVERT = 0x55, ROP_ZERO = 0x00, ROP_ONE = 0xFF,
};

// Devices and presentation spaces.
enum : int32_t { OD_QUEUED = 2, OD_DIRECT = 5, OD_INFO = 6, OD_METAFILE = 7, OD_MEMORY = 8, OD_METAFILE_NOQUERY = 9 };
constexpr uint32_t DEV_ERROR = 0, DEV_OK = 1;
enum : uint32_t {
  // PS_UNITS is a mask and not a unit: options of 0x5008 & 0xFC leave 0x8, which is PU_PELS.
  PU_PELS = 0x8, PS_UNITS = 0xFC, GPIT_MICRO = 0x1000, GPIA_ASSOC = 0x4000,
};
enum : int32_t {
  CAPS_FAMILY = 0, CAPS_TECHNOLOGY = 2, CAPS_WIDTH = 4, CAPS_HEIGHT = 5, CAPS_WIDTH_IN_CHARS = 6,
  CAPS_HEIGHT_IN_CHARS = 7, CAPS_HORIZONTAL_RESOLUTION = 8, CAPS_VERTICAL_RESOLUTION = 9, CAPS_CHAR_WIDTH = 10,
  CAPS_CHAR_HEIGHT = 11, CAPS_COLORS = 14, CAPS_COLOR_PLANES = 15, CAPS_COLOR_BITCOUNT = 16,
  CAPS_COLOR_TABLE_SUPPORT = 17, CAPS_MOUSE_BUTTONS = 18, CAPS_FOREGROUND_MIX_SUPPORT = 19,
  CAPS_BACKGROUND_MIX_SUPPORT = 20, CAPS_BITMAP_FORMATS = 23, CAPS_RASTER_CAPS = 24, CAPS_PHYS_COLORS = 33,
  CAPS_COLOR_INDEX = 34, CAPS_HORIZONTAL_FONT_RES = 37, CAPS_VERTICAL_FONT_RES = 38, CAPS_ITEM_COUNT = 42,
};
enum : int32_t { CVTC_WORLD = 1, CVTC_DEVICE = 5 };

// Fonts and text.
enum : uint16_t {
  // The italic, underscore, strikeout and bold bits match the FM_SEL_ ones below.
  // FATTR_FONTUSE_OUTLINE belongs to fsFontUse and means nothing in fsSelection.
  FATTR_SEL_ITALIC = 1, FATTR_SEL_UNDERSCORE = 2, FATTR_SEL_OUTLINE = 8, FATTR_SEL_STRIKEOUT = 0x10,
  FATTR_SEL_BOLD = 0x20, FATTR_FONTUSE_OUTLINE = 4,
};
enum : uint16_t {
  // Three of these names equal 1 but apply to different FONTMETRICS fields: fsType, fsDefn and
  // fsSelection. The FM_ prefix is also shared with the foreground mixes.
  FM_TYPE_FIXED = 1, FM_DEFN_OUTLINE = 1, FM_SEL_ITALIC = 1, FM_SEL_UNDERSCORE = 2, FM_SEL_STRIKEOUT = 0x10,
  FM_SEL_BOLD = 0x20,
};
enum : int32_t { LCID_ALL = -1, LCID_DEFAULT = 0, FONT_DEFAULT = 1, FONT_MATCH = 2 };
enum : uint32_t { QF_PUBLIC = 1, QF_PRIVATE = 2 };
enum : uint32_t { CHS_OPAQUE = 1, CHS_VECTOR = 2, CHS_LEAVEPOS = 8, CHS_CLIP = 0x10, CHS_UNDERSCORE = 0x200,
                  CHS_STRIKEOUT = 0x400 };
// These are indexes into an array of points. The corners do not run around the box: joining them
// in index order draws a crossed figure, so an outline has to visit 0, 1, 3, 2.
enum : int32_t { TXTBOX_TOPLEFT = 0, TXTBOX_BOTTOMLEFT = 1, TXTBOX_TOPRIGHT = 2, TXTBOX_BOTTOMRIGHT = 3,
                 TXTBOX_CONCAT = 4, TXTBOX_COUNT = 5 };

// Error codes the drawing layer reports (WinGetLastError).
enum : uint32_t {
  // The list is not strictly sorted (0x208F stands before 0x2085), so nothing should search it by
  // order.
  PMERR_INVALID_PARM = 0x1303,
  PMERR_BITMAP_IN_USE = 0x2008, PMERR_BITMAP_IS_SELECTED = 0x2009, PMERR_DC_IS_ASSOCIATED = 0x2017,
  PMERR_HBITMAP_BUSY = 0x2032, PMERR_INCOMPATIBLE_BITMAP = 0x203A, PMERR_INSUFFICIENT_MEMORY = 0x203E,
  PMERR_INV_ANGLE_PARM = 0x203F,
  PMERR_INV_ARC_CONTROL = 0x2040, PMERR_INV_BACKGROUND_COL_ATTR = 0x2044, PMERR_INV_BACKGROUND_MIX_ATTR = 0x2045,
  PMERR_INV_BITMAP_DIMENSION = 0x2048, PMERR_INV_BOX_CONTROL = 0x2049, PMERR_INV_CHAR_POS_OPTIONS = 0x204E,
  PMERR_INV_CHAR_SET_ATTR = 0x204F, PMERR_INV_COLOR_ATTR = 0x2053, PMERR_INV_COLOR_DATA = 0x2054,
  PMERR_INV_COLOR_FORMAT = 0x2055, PMERR_INV_COLOR_OPTIONS = 0x2057, PMERR_INV_COLOR_START_INDEX = 0x2058,
  PMERR_INV_COORD_SPACE = 0x205A, PMERR_INV_COORDINATE = 0x205B, PMERR_INV_DC_TYPE = 0x2060,
  PMERR_INV_FILL_PATH_OPTIONS = 0x2070, PMERR_INV_FONT_ATTRS = 0x2072, PMERR_INV_HBITMAP = 0x207B,
  PMERR_INV_HDC = 0x207C, PMERR_INV_HPS = 0x207F, PMERR_INV_HRGN = 0x2080, PMERR_INV_INFO_TABLE = 0x208F,
  PMERR_INV_IN_AREA = 0x2085, PMERR_INV_IN_PATH = 0x208B, PMERR_INV_LENGTH_OR_COUNT = 0x2092,
  PMERR_INV_LINE_TYPE_ATTR = 0x2095, PMERR_INV_LINE_WIDTH_ATTR = 0x2096, PMERR_INV_MIX_ATTR = 0x20A3,
  PMERR_INV_MULTIPLIER = 0x20A7, PMERR_INV_OR_INCOMPAT_OPTIONS = 0x20A9, PMERR_INV_PATH_ID = 0x20AE,
  PMERR_INV_PATTERN_ATTR = 0x20B0, PMERR_INV_QUERY_ELEMENT_NO = 0x20BC, PMERR_INV_RECT = 0x20BD,
  PMERR_INV_REGION_CONTROL = 0x20BE, PMERR_INV_SCAN_START = 0x20C4, PMERR_INV_SETID = 0x20CA,
  PMERR_NOT_CREATED_BY_DEVOPENDC = 0x20DC, PMERR_NOT_IN_AREA = 0x20DD, PMERR_NOT_IN_PATH = 0x20E1,
  PMERR_NO_BITMAP_SELECTED = 0x20E4, PMERR_PATH_UNKNOWN = 0x20EE, PMERR_PEL_IS_CLIPPED = 0x20EF,
  PMERR_PS_IS_ASSOCIATED = 0x20F5, PMERR_REGION_IS_CLIP_REGION = 0x20F8, PMERR_SETID_IN_USE = 0x2102,
  PMERR_SETID_NOT_FOUND = 0x2103, PMERR_INV_HPAL = 0x2111, PMERR_PALETTE_SELECTED = 0x210F,
};

}  // namespace os2::gpi
