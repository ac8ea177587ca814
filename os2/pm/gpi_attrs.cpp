// PMGPI attributes of a presentation space: colours, mixes, pattern, line
// type, widths, ends and joins, arc parameters and the current position.
// One colour serves every primitive type (lines, areas, characters,
// images), as GpiSetColor sets them all.
#include "pm/gpi_entry.h"

namespace os2 {

using namespace gpi;

namespace {

// The value 3 lies inside the range but is refused on its own, so a plain range check would accept
// one mix too many.
bool ValidMix(int32_t m) { return m >= FM_DEFAULT && m <= FM_ONE && m != 3; }
// PATSYM_BLANK is tested apart from the run 0 to 19, so widening that run doesn't affect it.
bool ValidPattern(int32_t p) { return (p >= 0 && p <= 19) || p == PATSYM_BLANK; }

// Runs `set` on the space when `valid`, else reports `error`.
template <class F> uint32_t Setter(uint32_t hps, bool valid, uint32_t error, F set) {
  // The lock is held until return, so the pointer from FindPs stays under it while `set` runs.
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  // The handle is checked before the value: with a bad handle and a bad value, `error` is not
  // reported.
  if (!ps) return 0;
  if (!valid) {
    ReportError(error);
    return 0;
  }
  set(*ps);
  return 1;
}

// `failure` comes back only when the space isn't found. Callers pass a value their setter would
// refuse, such as -1 for a line width, so the two outcomes can be told apart.
template <class F> int32_t Query(uint32_t hps, int32_t failure, F get) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  return ps ? get(*ps) : failure;
}

// Attributes that cannot change inside an area or path bracket.
bool OutsideBrackets(const PresentationSpace &ps) {
  // The comma drops ReportError's result and yields false. With both brackets open, the area error
  // is the one reported.
  if (ps.area.open) return ReportError(PMERR_INV_IN_AREA), false;
  if (ps.path.open) return ReportError(PMERR_INV_IN_PATH), false;
  return true;
}

}  // namespace

OS2API uint32_t GpiSetColor(uint32_t hps, int32_t color) {
  return Setter(hps, ValidColor(color), PMERR_INV_COLOR_ATTR, [&](PresentationSpace &ps) { ps.attrs.color = color; });
}
OS2API int32_t GpiQueryColor(uint32_t hps) {
  return Query(hps, CLR_ERROR, [](PresentationSpace &ps) { return ps.attrs.color; });
}

// Background colours follow the same ValidColor rule as GpiSetColor; only the error code differs.
OS2API uint32_t GpiSetBackColor(uint32_t hps, int32_t color) {
  return Setter(hps, ValidColor(color), PMERR_INV_BACKGROUND_COL_ATTR,
                [&](PresentationSpace &ps) { ps.attrs.backColor = color; });
}
OS2API int32_t GpiQueryBackColor(uint32_t hps) {
  return Query(hps, CLR_ERROR, [](PresentationSpace &ps) { return ps.attrs.backColor; });
}

OS2API uint32_t GpiSetMix(uint32_t hps, int32_t mix) {
  return Setter(hps, ValidMix(mix), PMERR_INV_MIX_ATTR, [&](PresentationSpace &ps) { ps.attrs.mix = mix; });
}
OS2API int32_t GpiQueryMix(uint32_t hps) {
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.mix; });
}

// The background mix accepts exactly the values GpiSetMix does, including the refusal of 3.
OS2API uint32_t GpiSetBackMix(uint32_t hps, int32_t mix) {
  return Setter(hps, ValidMix(mix), PMERR_INV_BACKGROUND_MIX_ATTR,
                [&](PresentationSpace &ps) { ps.attrs.backMix = mix; });
}
OS2API int32_t GpiQueryBackMix(uint32_t hps) {
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.backMix; });
}

// Written out rather than passed to Setter, because the bracket test has to come between the
// lookup and the value test. A bad symbol inside an open area therefore reports PMERR_INV_IN_AREA,
// not PMERR_INV_PATTERN_ATTR.
OS2API uint32_t GpiSetPattern(uint32_t hps, int32_t symbol) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps || !OutsideBrackets(*ps)) return 0;
  if (!ValidPattern(symbol)) {
    ReportError(PMERR_INV_PATTERN_ATTR);
    return 0;
  }
  ps->attrs.pattern = symbol;
  return 1;
}
OS2API int32_t GpiQueryPattern(uint32_t hps) {
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.pattern; });
}

OS2API uint32_t GpiSetLineType(uint32_t hps, int32_t type) {
  // One range test covers the whole set, so a new line type has to lie between these two constants
  // or the test must change.
  return Setter(hps, type >= LINETYPE_DEFAULT && type <= LINETYPE_ALTERNATE, PMERR_INV_LINE_TYPE_ATTR,
                [&](PresentationSpace &ps) { ps.attrs.lineType = type; });
}
OS2API int32_t GpiQueryLineType(uint32_t hps) {
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.lineType; });
}

OS2API uint32_t GpiSetLineWidth(uint32_t hps, int32_t width) {
  // Zero is accepted and stored as it is; GpiQueryLineWidth translates it when asked.
  return Setter(hps, width >= 0, PMERR_INV_LINE_WIDTH_ATTR, [&](PresentationSpace &ps) { ps.attrs.lineWidth = width; });
}
OS2API int32_t GpiQueryLineWidth(uint32_t hps) {
  // A stored 0 is reported as LINEWIDTH_NORMAL, so setting 0 and querying doesn't give 0 back.
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.lineWidth ? ps.attrs.lineWidth : LINEWIDTH_NORMAL; });
}

// The geometric width is refused inside an area or path bracket, while GpiSetLineWidth has no such
// test.
OS2API uint32_t GpiSetLineWidthGeom(uint32_t hps, int32_t width) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps || !OutsideBrackets(*ps)) return 0;
  if (width < 0) {
    ReportError(PMERR_INV_LINE_WIDTH_ATTR);
    return 0;
  }
  ps->attrs.lineWidthGeom = width;
  return 1;
}
OS2API int32_t GpiQueryLineWidthGeom(uint32_t hps) {
  // Returned as stored: a width of 0 comes back as 0, unlike in GpiQueryLineWidth.
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.lineWidthGeom; });
}

OS2API uint32_t GpiSetLineEnd(uint32_t hps, int32_t end) {
  return Setter(hps, end >= LINEEND_DEFAULT && end <= LINEEND_ROUND, PMERR_INVALID_PARM,
                [&](PresentationSpace &ps) { ps.attrs.lineEnd = end; });
}
OS2API int32_t GpiQueryLineEnd(uint32_t hps) {
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.lineEnd; });
}

OS2API uint32_t GpiSetLineJoin(uint32_t hps, int32_t join) {
  return Setter(hps, join >= LINEJOIN_DEFAULT && join <= LINEJOIN_MITRE, PMERR_INVALID_PARM,
                [&](PresentationSpace &ps) { ps.attrs.lineJoin = join; });
}
OS2API int32_t GpiQueryLineJoin(uint32_t hps) {
  return Query(hps, -1, [](PresentationSpace &ps) { return ps.attrs.lineJoin; });
}

OS2API uint32_t GpiSetArcParams(uint32_t hps, const ARCPARAMS *params) {
  // The parameters go through this local copy, so a failed read leaves the space's own values
  // untouched.
  ARCPARAMS p;
  Lock hold;
  if (!FindPs(hps) || !ReadIn(params, p)) return 0;
  // Setter takes Lock again while `hold` is still alive, so Lock must allow nested use by one
  // thread. The error code 0 is never reported, since `valid` is true.
  return Setter(hps, true, 0, [&](PresentationSpace &ps) { ps.attrs.arc = p; });
}
OS2API uint32_t GpiQueryArcParams(uint32_t hps, ARCPARAMS *params) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  // The lookup is tested first, so a missing space is never dereferenced; a failed write also
  // gives 0.
  return ps && WriteOut(params, ps->attrs.arc) ? 1 : 0;
}

// GpiSetCurrentPosition moves without starting a figure.
OS2API uint32_t GpiSetCurrentPosition(uint32_t hps, const POINTL *point) {
  POINTL p;
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  // The point is read completely before the position changes, so a failure here leaves both fields
  // below as they were.
  if (!ps || !ReadIn(point, p, PMERR_INV_COORDINATE)) return 0;
  ps->position = p;
  // Set on every successful move, even one to the point that is already current.
  ps->startPelPending = true;
  return 1;
}
OS2API uint32_t GpiQueryCurrentPosition(uint32_t hps, POINTL *point) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  return ps && WriteOut(point, ps->position) ? 1 : 0;
}

namespace {

// Each entry pairs a number with a function defined above. A new function needs its own line here
// to be registered with the others.
const ApiEntry kEntries[] = {
    OS2_ENTRY(422, GpiQueryArcParams),
    OS2_ENTRY(424, GpiQueryBackColor),
    OS2_ENTRY(425, GpiQueryBackMix),
    OS2_ENTRY(437, GpiQueryColor),
    OS2_ENTRY(441, GpiQueryCurrentPosition),
    OS2_ENTRY(457, GpiQueryLineEnd),
    OS2_ENTRY(458, GpiQueryLineJoin),
    OS2_ENTRY(459, GpiQueryLineType),
    OS2_ENTRY(460, GpiQueryLineWidth),
    OS2_ENTRY(461, GpiQueryLineWidthGeom),
    OS2_ENTRY(467, GpiQueryMix),
    OS2_ENTRY(473, GpiQueryPattern),
    OS2_ENTRY(502, GpiSetArcParams),
    OS2_ENTRY(504, GpiSetBackColor),
    OS2_ENTRY(505, GpiSetBackMix),
    OS2_ENTRY(517, GpiSetColor),
    OS2_ENTRY(519, GpiSetCurrentPosition),
    OS2_ENTRY(528, GpiSetLineEnd),
    OS2_ENTRY(529, GpiSetLineJoin),
    OS2_ENTRY(530, GpiSetLineType),
    OS2_ENTRY(531, GpiSetLineWidth),
    OS2_ENTRY(532, GpiSetLineWidthGeom),
    OS2_ENTRY(537, GpiSetMix),
    OS2_ENTRY(541, GpiSetPattern),
};
// This object's constructor receives the table during start-up, so no call in this file is needed.
// It must stay below kEntries, which it takes as an argument.
const ApiRegistrar kRegistrar("PMGPI", kEntries);

}  // namespace
}  // namespace os2
