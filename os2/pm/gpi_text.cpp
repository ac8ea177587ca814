// PMGPI fonts and text: the enumeration, logical fonts, character strings,
// text boxes and width tables over the bitmap fonts (gpi_font.h).
//
// Character box, angle and mode are kept and reported but, as with every
// bitmap font, do not change the characters.  The rectangle of
// GpiCharStringPos excludes its right and top edges.
#include <strings.h>

#include <cstring>

#include "pm/gpi_entry.h"
#include "pm/gpi_paint.h"

namespace os2 {

using namespace gpi;

namespace {

// Font and text calls all enter through OnPs, which takes the lock, finds the space and runs a
// body on it, or returns the caller's failure value when the handle is refused. Fonts are stored
// in the space by id with GpiCreateLogFont and must exist there before GpiSetCharSet can select
// them; FontOfPs then supplies the font for metrics and widths. The string calls copy their text
// in first and meet in CharsAtPosition, which draws from the space's current position and normally
// advances it.
template <class F> int32_t OnPs(uint32_t hps, int32_t failure, F body) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  return ps ? body(*ps) : failure;
}

// Copies exactly n bytes, so the text needs no terminator and may contain zero bytes. On failure
// out is left as it was.
bool ReadText(const char *p, int32_t n, std::string &out) {
  std::vector<char> chars;
  if (!ReadArray(p, n, chars)) return false;
  out.assign(chars.begin(), chars.end());
  return true;
}

// Keeps only the bits in the mask; other selection bits of the logical font do not reach
// MetricsOf.
uint16_t MetricsSelection(uint16_t fattrSelection) {
  return fattrSelection & (FATTR_SEL_ITALIC | FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT | FATTR_SEL_BOLD | 8);
}

}  // namespace

OS2API int32_t GpiCreateLogFont(uint32_t hps, const char *name, int32_t lcid, const FATTRS *attrs) {
  return OnPs(hps, GPI_ERROR, [&](PresentationSpace &ps) {
    FATTRS a;
    if (!ReadIn(attrs, a, PMERR_INV_FONT_ATTRS)) return GPI_ERROR;
    // The range keeps LCID_DEFAULT and LCID_ALL out of the font map, so these two values stay free
    // for their special meanings in GpiSetCharSet and GpiDeleteSetId.
    if (lcid < 1 || lcid > 254) {
      ReportError(PMERR_INV_SETID);
      return GPI_ERROR;
    }
    if (a.usRecordLength != sizeof(FATTRS)) {
      ReportError(PMERR_INV_FONT_ATTRS);
      return GPI_ERROR;
    }
    const FontFace *face = MatchFont(a);
    // The id is defined even without a match: it then gets the default face with no selection
    // bits, and FONT_DEFAULT tells the caller so. An id already in use is replaced, and if it is
    // the selected one, the new font takes effect at once.
    ps.fonts[lcid] = LogicalFont{face ? face : &DefaultFace(), face ? uint16_t(a.fsSelection) : uint16_t(0)};
    return int32_t(face ? FONT_MATCH : FONT_DEFAULT);
  });
}

OS2API uint32_t GpiSetCharSet(uint32_t hps, int32_t lcid) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    // The comma expression reports the error and then yields 0 as the result, a form used
    // throughout these bodies.
    if (ps.area.open) return ReportError(PMERR_INV_IN_AREA), 0;
    // The default set is accepted without a map entry, since it never has one.
    if (lcid != LCID_DEFAULT && !ps.fonts.count(lcid)) return ReportError(PMERR_INV_CHAR_SET_ATTR), 0;
    ps.attrs.charSet = lcid;
    return 1;
  }));
}

OS2API int32_t GpiQueryCharSet(uint32_t hps) {
  return OnPs(hps, -1, [](PresentationSpace &ps) { return ps.attrs.charSet; });
}

OS2API uint32_t GpiDeleteSetId(uint32_t hps, int32_t lcid) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    if (lcid == LCID_ALL) {
      bool inUse = ps.attrs.charSet != LCID_DEFAULT;
      // The selected font is skipped, because attrs.charSet must keep naming an entry. With fonts
      // 1, 2 and 3 and set 2 selected, 1 and 3 are erased, 2 stays, and the call still returns 0
      // with PMERR_SETID_IN_USE.
      for (auto it = ps.fonts.begin(); it != ps.fonts.end();)
        it = it->first == ps.attrs.charSet ? std::next(it) : ps.fonts.erase(it);
      if (inUse) return ReportError(PMERR_SETID_IN_USE), 0;
      return 1;
    }
    if (!ps.fonts.count(lcid)) return ReportError(PMERR_SETID_NOT_FOUND), 0;
    if (ps.attrs.charSet == lcid) return ReportError(PMERR_SETID_IN_USE), 0;
    ps.fonts.erase(lcid);
    return 1;
  }));
}

OS2API uint32_t GpiQueryFontMetrics(uint32_t hps, int32_t length, FONTMETRICS *out) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    if (length < 0) return ReportError(PMERR_INV_LENGTH_OR_COUNT), 0;
    CurrentFont f = FontOfPs(ps);
    FONTMETRICS m = MetricsOf(*f.face, MetricsSelection(f.selection));
    // A caller with a shorter structure gets only its leading bytes; a longer length never reads
    // past m.
    size_t n = std::min<size_t>(size_t(length), sizeof m);
    return WriteArray(reinterpret_cast<uint8_t *>(out), reinterpret_cast<const uint8_t *>(&m), n) ? 1 : 0;
  }));
}

OS2API int32_t GpiQueryFonts(uint32_t hps, uint32_t options, const char *face, int32_t *requested, int32_t length,
                             FONTMETRICS *out) {
  // Failure needs a value other than 0 here, because 0 is a good result: no matching fonts were
  // left over.
  return OnPs(hps, GPI_ALTERROR, [&](PresentationSpace &) {
    int32_t wanted;
    std::string name;
    if (!ReadIn(requested, wanted)) return GPI_ALTERROR;
    // A null face name is allowed and matches every face; otherwise names are compared without
    // regard to case.
    if (face && guest::ReadString(face, 255, name) != guest::StrResult::Ok) {
      ReportError(PMERR_INVALID_PARM);
      return GPI_ALTERROR;
    }
    if (wanted < 0 || length < 0) {
      ReportError(PMERR_INV_LENGTH_OR_COUNT);
      return GPI_ALTERROR;
    }
    std::vector<const FontFace *> found;
    if (options & QF_PUBLIC)
      for (const FontFace &f : FontFaces())
        if (!face || strcasecmp(f.face.c_str(), name.c_str()) == 0) found.push_back(&f);
    // Asking for 0 fonts writes no records and so serves to count the matches through the result.
    int32_t n = std::min<int32_t>(wanted, int32_t(found.size()));
    size_t size = std::min<size_t>(size_t(length), sizeof(FONTMETRICS));
    for (int32_t i = 0; i < n; ++i) {
      FONTMETRICS m = MetricsOf(*found[i], 0);
      // Records lie length bytes apart, the caller's own record size, while at most
      // sizeof(FONTMETRICS) bytes of each are written.
      if (!WriteArray(reinterpret_cast<uint8_t *>(out) + size_t(i) * length, reinterpret_cast<const uint8_t *>(&m),
                      size))
        return GPI_ALTERROR;
    }
    // The count is both input and output. With 5 matches and 2 wanted, 2 is written back and 3 is
    // returned as the remainder.
    if (!WriteOut(requested, n)) return GPI_ALTERROR;
    return int32_t(found.size()) - n;
  });
}

OS2API uint32_t GpiQueryWidthTable(uint32_t hps, int32_t first, int32_t count, int32_t *out) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    if (first < 0 || count < 0 || first + count > 256) return ReportError(PMERR_INV_LENGTH_OR_COUNT), 0;
    const BitmapFont &font = *FontOfPs(ps).font;
    std::vector<int32_t> widths;
    // One advance per code point in order: first 65 and count 3 give the widths of 65, 66 and 67.
    for (int32_t c = first; c < first + count; ++c) widths.push_back(font.Of(uint8_t(c)).advance);
    return WriteArray(out, widths.data(), widths.size()) ? 1 : 0;
  }));
}

namespace {

// Draws at the current position (in an area or path: refused, these are
// bitmap fonts).
int32_t CharsAtPosition(PresentationSpace &ps, const std::string &text, const int32_t *advances, const Rect *clip,
                        uint16_t lines, bool leavePosition) {
  // Refused before anything is drawn, so neither the position nor the pending first pel changes.
  if (ps.area.open || ps.path.open) {
    ReportError(0x202D);  // PMERR_FONT_AND_MODE_MISMATCH
    return GPI_ERROR;
  }
  POINTL end = DrawChars(ps, ps.position, text.data(), text.size(), advances, clip, lines);
  if (!leavePosition) ps.position = end;
  // Set even when the position is kept, so a line drawn next starts with its first pel.
  ps.startPelPending = true;
  return GPI_OK;
}

}  // namespace

OS2API int32_t GpiCharString(uint32_t hps, int32_t count, const char *chars) {
  return OnPs(hps, GPI_ERROR, [&](PresentationSpace &ps) {
    std::string text;
    if (!ReadText(chars, count, text)) return GPI_ERROR;
    return CharsAtPosition(ps, text, nullptr, nullptr, 0, false);
  });
}

OS2API int32_t GpiCharStringAt(uint32_t hps, const POINTL *start, int32_t count, const char *chars) {
  return OnPs(hps, GPI_ERROR, [&](PresentationSpace &ps) {
    std::string text;
    POINTL p;
    // Both reads come before the position is set, so an unreadable argument leaves it where it
    // was.
    if (!ReadIn(start, p, PMERR_INV_COORDINATE) || !ReadText(chars, count, text)) return GPI_ERROR;
    ps.position = p;
    return CharsAtPosition(ps, text, nullptr, nullptr, 0, false);
  });
}

namespace {

int32_t CharStringPos(PresentationSpace &ps, const RECTL *rect, uint32_t options, int32_t count, const char *chars,
                      const int32_t *increments) {
  // Any bit outside the known options refuses the call before the caller's other arguments are
  // read.
  if (options & ~uint32_t(CHS_OPAQUE | CHS_VECTOR | CHS_LEAVEPOS | CHS_CLIP | CHS_UNDERSCORE | CHS_STRIKEOUT)) {
    ReportError(PMERR_INV_CHAR_POS_OPTIONS);
    return GPI_ERROR;
  }
  std::string text;
  if (!ReadText(chars, count, text)) return GPI_ERROR;
  std::vector<int32_t> adx;
  // One increment per character is read, and only with CHS_VECTOR; without it the pointer is not
  // touched.
  if ((options & CHS_VECTOR) && !ReadArray(increments, count, adx)) return GPI_ERROR;
  Rect box;
  // The rectangle is likewise read only when it is filled or clips, so other calls may pass null.
  if (options & (CHS_OPAQUE | CHS_CLIP)) {
    RECTL r;
    if (!ReadIn(rect, r, PMERR_INV_RECT)) return GPI_ERROR;
    box = Rect::From(r);
  }
  // The background must be filled before the characters are drawn, or it would cover them.
  if (options & CHS_OPAQUE) FillRect(ps, box, ResolveColor(ps, ps.attrs.backColor, true));
  uint16_t lines = (options & CHS_UNDERSCORE ? FATTR_SEL_UNDERSCORE : 0) | (options & CHS_STRIKEOUT ? FATTR_SEL_STRIKEOUT : 0);
  return CharsAtPosition(ps, text, (options & CHS_VECTOR) ? adx.data() : nullptr, (options & CHS_CLIP) ? &box : nullptr,
                         lines, options & CHS_LEAVEPOS);
}

}  // namespace

OS2API int32_t GpiCharStringPos(uint32_t hps, const RECTL *rect, uint32_t options, int32_t count, const char *chars,
                                const int32_t *increments) {
  return OnPs(hps, GPI_ERROR, [&](PresentationSpace &ps) {
    return CharStringPos(ps, rect, options, count, chars, increments);
  });
}

OS2API int32_t GpiCharStringPosAt(uint32_t hps, const POINTL *start, const RECTL *rect, uint32_t options, int32_t count,
                                  const char *chars, const int32_t *increments) {
  return OnPs(hps, GPI_ERROR, [&](PresentationSpace &ps) {
    POINTL p;
    if (!ReadIn(start, p, PMERR_INV_COORDINATE)) return GPI_ERROR;
    // Stored before the options and text are checked, so the new position remains even if
    // CharStringPos then fails.
    ps.position = p;
    return CharStringPos(ps, rect, options, count, chars, increments);
  });
}

OS2API uint32_t GpiQueryTextBox(uint32_t hps, int32_t count, const char *chars, int32_t points, POINTL *out) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    std::string text;
    if (!ReadText(chars, count, text)) return 0;
    if (points < 0 || points > TXTBOX_COUNT) return ReportError(PMERR_INV_LENGTH_OR_COUNT), 0;
    TextExtent e = MeasureChars(ps, text.data(), text.size());
    // Corners relative to a start at (0, 0): top left, bottom left, top right, bottom right, then
    // the point where following text would continue. Width 40, ascender 12 and descender 3 give
    // (0,12), (0,-3), (40,12), (40,-3), (40,0). A smaller points value takes the first ones only.
    POINTL box[TXTBOX_COUNT] = {{0, e.ascender}, {0, -e.descender}, {e.width, e.ascender}, {e.width, -e.descender},
                                {e.width, 0}};
    return WriteArray(out, box, size_t(points)) ? 1 : 0;
  }));
}

OS2API uint32_t GpiSetCharBox(uint32_t hps, const SIZEF *box) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    SIZEF b;
    if (!ReadIn(box, b)) return 0;
    ps.attrs.charBox = b;
    return 1;
  }));
}

OS2API uint32_t GpiQueryCharBox(uint32_t hps, SIZEF *box) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    SIZEF b = ps.attrs.charBox;
    // A box of zero in both directions stands for "not set", so the current font's em size is
    // reported instead. The values are 16.16 fixed point: an em of 8 pels gives 0x80000.
    if (b.cx == 0 && b.cy == 0) {
      CurrentFont f = FontOfPs(ps);
      FONTMETRICS m = MetricsOf(*f.face, 0);
      b = {m.lEmInc << 16, m.lEmHeight << 16};
    }
    return WriteOut(box, b) ? 1 : 0;
  }));
}

OS2API uint32_t GpiSetCharAngle(uint32_t hps, const GRADIENTL *angle) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    GRADIENTL g;
    if (!ReadIn(angle, g)) return 0;
    ps.attrs.charAngle = g;
    return 1;
  }));
}

OS2API uint32_t GpiQueryCharAngle(uint32_t hps, GRADIENTL *angle) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) { return WriteOut(angle, ps.attrs.charAngle) ? 1 : 0; }));
}

OS2API uint32_t GpiSetCharMode(uint32_t hps, int32_t mode) {
  return uint32_t(OnPs(hps, 0, [&](PresentationSpace &ps) {
    // Mode 0, the initial value, is accepted as well, so a caller can return to it.
    if (mode < 0 || mode > 3) return ReportError(PMERR_INVALID_PARM), 0;
    ps.attrs.charMode = mode;
    return 1;
  }));
}

OS2API int32_t GpiQueryCharMode(uint32_t hps) {
  return OnPs(hps, -1, [](PresentationSpace &ps) { return ps.attrs.charMode; });
}

namespace {

// Pairs each function with the number it is registered under; a new entry point has to be added
// here to be included in the registration.
const ApiEntry kEntries[] = {
    OS2_ENTRY(358, GpiCharString),
    OS2_ENTRY(359, GpiCharStringAt),
    OS2_ENTRY(368, GpiCreateLogFont),
    OS2_ENTRY(378, GpiDeleteSetId),
    OS2_ENTRY(429, GpiQueryCharAngle),
    OS2_ENTRY(430, GpiQueryCharBox),
    OS2_ENTRY(432, GpiQueryCharMode),
    OS2_ENTRY(433, GpiQueryCharSet),
    OS2_ENTRY(453, GpiQueryFontMetrics),
    OS2_ENTRY(489, GpiQueryTextBox),
    OS2_ENTRY(492, GpiQueryWidthTable),
    OS2_ENTRY(509, GpiSetCharAngle),
    OS2_ENTRY(510, GpiSetCharBox),
    OS2_ENTRY(512, GpiSetCharMode),
    OS2_ENTRY(513, GpiSetCharSet),
    OS2_ENTRY(580, GpiCharStringPos),
    OS2_ENTRY(581, GpiCharStringPosAt),
    OS2_ENTRY(586, GpiQueryFonts),
};
// Constructed during static initialisation. It must stay below kEntries, because objects in one
// file are initialised in the order they are defined.
const ApiRegistrar kRegistrar("PMGPI", kEntries);

}  // namespace
}  // namespace os2
