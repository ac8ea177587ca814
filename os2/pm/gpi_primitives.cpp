// PMGPI primitives: lines, boxes, arcs, splines, polygons and pels, and
// the area and path brackets that collect them as figures.
//
// Outside a bracket a primitive draws at once: lines in the cosmetic line
// attributes, fills in the area attributes (inclusive of the outline).
// Inside GpiBeginArea/GpiEndArea or GpiBeginPath/GpiEndPath it adds to the
// current figure instead; GpiMove starts a new one, a box or a full arc is
// a closed figure of its own.
#include <cmath>

#include "pm/gpi_entry.h"
#include "pm/gpi_paint.h"

namespace os2 {

using namespace gpi;

namespace {

// Turns the caller's points into figures and either stores them in the open bracket or renders
// them as lines and regions. Most entries run inside Primitive, which takes the lock and finds the
// space. Open shapes go through LineThrough, boxes and full arcs through ClosedFigure, and both
// ask OpenBracket where the points belong. Position and brackets live in the space, so order
// matters: GpiEndArea paints its area, while a path must be begun and ended before a fill, stroke,
// outline or region call uses it up.
PointD D(POINTL p) { return {double(p.x), double(p.y)}; }

// The area is asked first, so while an area and a path are both open, new points go to the area.
Bracket *OpenBracket(PresentationSpace &ps) {
  if (ps.area.open) return &ps.area;
  if (ps.path.open) return &ps.path;
  return nullptr;
}

// Continues the current figure, or draws cosmetic lines, through points.
void LineThrough(PresentationSpace &ps, const std::vector<PointD> &points) {
  // Without points there is no last one to move to, so the position stays as it is.
  if (points.empty()) return;
  if (Bracket *b = OpenBracket(ps)) {
    for (const PointD &p : points) b->AddPoint(p);
  } else {
    std::vector<POINTL> pts;
    // Curve points are rounded to pels just for drawing; inside a bracket they keep their
    // fractions, so later filling and widening work on the finer shape.
    for (const PointD &p : points) pts.push_back({RoundPel(p.x), RoundPel(p.y)});
    DrawLines(ps, pts);
  }
  // The position moves in both cases, so the next primitive joins on whether or not a bracket is
  // open.
  ps.position = {RoundPel(points.back().x), RoundPel(points.back().y)};
}

// A closed figure (box, full arc): in a bracket it is a figure of its own;
// otherwise it is filled (with `fill`, else its own inclusive fill) and
// outlined as `control` (DRO_*) asks.
void ClosedFigure(PresentationSpace &ps, Figure figure, int32_t control, const Region *fill = nullptr) {
  figure.closed = true;
  if (Bracket *b = OpenBracket(ps)) {
    // A current figure that holds no more than its starting point has no line yet, so it is
    // dropped instead of being left in front of the closed one.
    if (!b->figures.empty() && b->figures.back().points.size() <= 1) b->figures.pop_back();
    b->figures.push_back(std::move(figure));
    // A fresh figure starts at the unchanged current position. Without it the next line would be
    // added to the closed box or arc.
    b->figures.emplace_back();
    b->figures.back().points.push_back(D(ps.position));
    return;
  }
  // The fill comes first so that the outline stays visible on top of it.
  if (control & DRO_FILL) PaintRegion(ps, fill ? *fill : FillFigures({figure}, false, true));
  if (control & DRO_OUTLINE) DrawOutlines(ps, {figure});
}

// The outline of a box from corner a to corner b, with its corners rounded
// by quarter ellipses of the full axes hRound and vRound.
Figure BoxFigure(POINTL a, POINTL b, int32_t hRound, int32_t vRound) {
  Figure f;
  double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // The full axes are halved to radii and limited to half the box: hRound 20 on a box 10 wide
  // gives min(10, 5) = 5, so opposite corners meet but never overlap.
  double rx = std::min(hRound / 2.0, (x1 - x0) / 2), ry = std::min(vRound / 2.0, (y1 - y0) / 2);
  // If either radius is zero the corners are square, and the points run from a round to the corner
  // above or below it.
  if (rx <= 0 || ry <= 0) {
    f.points = {D(a), {double(b.x), double(a.y)}, D(b), {double(a.x), double(b.y)}};
    return f;
  }
  // The corner's quarter of the ellipse with semi-axes rx, ry (in 1/64 pel).
  ARCPARAMS axes{int32_t(rx * 64), int32_t(ry * 64), 0, 0};
  // Scaling by 64 keeps fractions in the integer axes: a radius of 2.5 is stored as 160, and the
  // multiplier 1/64 turns it back into 2.5.
  auto corner = [&](double cx, double cy, double start) {
    for (PointD q : ArcPoints({cx, cy}, axes, 1.0 / 64, start, 90)) f.points.push_back(q);
  };
  // The quarters run counterclockwise from the lower right corner. The straight sides need no
  // points of their own, because the end of one arc joins the start of the next.
  corner(x1 - rx, y0 + ry, 270);
  corner(x1 - rx, y1 - ry, 0);
  corner(x0 + rx, y1 - ry, 90);
  corner(x0 + rx, y0 + ry, 180);
  return f;
}

// Converts 16.16 fixed point, signed: 0x00018000 is 98304, which gives 1.5.
double Fixed(int32_t f) { return f / 65536.0; }

// Runs an entry's body with the lock held until it returns, so nothing that takes the same lock
// can change the space between reading its state and drawing. The body is not called when the
// handle has no space.
template <class F> int32_t Primitive(uint32_t hps, F body) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return GPI_ERROR;
  return body(*ps);
}

}  // namespace

OS2API uint32_t GpiMove(uint32_t hps, const POINTL *point) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    POINTL p;
    if (!ReadIn(point, p, PMERR_INV_COORDINATE)) return GPI_ERROR;
    // A new figure starts here, so lines before and after the move are not joined within the
    // bracket.
    if (Bracket *b = OpenBracket(ps)) b->StartFigure(D(p));
    ps.position = p;
    // The next line starts a figure, so its first pel must be drawn, and its line type pattern
    // starts from the beginning.
    ps.startPelPending = true;
    ps.linePhase = 0;
    return GPI_OK;
  });
}

OS2API int32_t GpiLine(uint32_t hps, const POINTL *point) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    POINTL p;
    if (!ReadIn(point, p, PMERR_INV_COORDINATE)) return GPI_ERROR;
    LineThrough(ps, {D(p)});
    return GPI_OK;
  });
}

OS2API int32_t GpiPolyLine(uint32_t hps, int32_t count, const POINTL *points) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    std::vector<POINTL> pts;
    if (!ReadArray(points, count, pts, PMERR_INV_COORDINATE)) return GPI_ERROR;
    std::vector<PointD> d;
    for (const POINTL &p : pts) d.push_back(D(p));
    LineThrough(ps, d);
    return GPI_OK;
  });
}

OS2API int32_t GpiPolySpline(uint32_t hps, int32_t count, const POINTL *points) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    std::vector<POINTL> pts;
    if (!ReadArray(points, count, pts, PMERR_INV_COORDINATE)) return GPI_ERROR;
    // Each curve takes three points, two controls and an end. This check keeps pts[i + 2] inside
    // the array: 6 points give two curves, 7 are refused before anything is drawn.
    if (count % 3) {
      ReportError(PMERR_INV_LENGTH_OR_COUNT);
      return GPI_ERROR;
    }
    std::vector<PointD> curve;
    PointD from = D(ps.position);
    for (int32_t i = 0; i < count; i += 3) {
      AppendBezier(curve, from, D(pts[i]), D(pts[i + 1]), D(pts[i + 2]));
      // The end of one curve is the start of the next, so the curves form one unbroken line.
      from = D(pts[i + 2]);
    }
    LineThrough(ps, curve);
    return GPI_OK;
  });
}

OS2API int32_t GpiBox(uint32_t hps, int32_t control, const POINTL *corner, int32_t hRound, int32_t vRound) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    POINTL b;
    if (!ReadIn(corner, b, PMERR_INV_COORDINATE)) return GPI_ERROR;
    if (control < DRO_FILL || control > DRO_OUTLINEFILL) {
      ReportError(PMERR_INV_BOX_CONTROL);
      return GPI_ERROR;
    }
    if (hRound < 0 || vRound < 0) {
      ReportError(0x204A);  // PMERR_INV_BOX_ROUNDING_PARM
      return GPI_ERROR;
    }
    // A square-cornered box fills its rectangle, outline included.
    POINTL a = ps.position;
    // Rect excludes its right and top, so 1 is added to take in the far edge: position (10,10) and
    // corner (4,6) give 4 to 11 and 6 to 11. Taking the minimum and maximum lets the corner lie on
    // any side of the position.
    Region square(Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
    // One zero rounding is enough for square corners, the same rule BoxFigure applies. Rounded
    // boxes pass no region and get the inclusive fill of their figure.
    bool plain = hRound == 0 || vRound == 0;
    ClosedFigure(ps, BoxFigure(a, b, hRound, vRound), control, plain ? &square : nullptr);
    return GPI_OK;
  });
}

OS2API int32_t GpiFullArc(uint32_t hps, int32_t control, int32_t multiplier) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    if (control < DRO_FILL || control > DRO_OUTLINEFILL) {
      ReportError(PMERR_INV_ARC_CONTROL);
      return GPI_ERROR;
    }
    if (multiplier <= 0) {
      ReportError(PMERR_INV_MULTIPLIER);
      return GPI_ERROR;
    }
    // The fill is the exact ellipse with the pels of its outline.
    Figure f;
    f.points = EllipseOutline(D(ps.position), ps.attrs.arc, Fixed(multiplier));
    f.closed = true;
    Region fill;
    // The fill region is worked out only when it will be painted; in a bracket the figure alone is
    // stored.
    if (control & DRO_FILL && !OpenBracket(ps)) {
      fill = EllipseInterior(D(ps.position), ps.attrs.arc, Fixed(multiplier));
      // The outline's pels are added so that the fill reaches as far as the outline would. This
      // must happen before f is moved into ClosedFigure.
      fill.Add(OutlinePels(f));
    }
    ClosedFigure(ps, std::move(f), control, &fill);
    return GPI_OK;
  });
}

OS2API int32_t GpiPartialArc(uint32_t hps, const POINTL *centre, int32_t multiplier, int32_t start, int32_t sweep) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    POINTL c;
    if (!ReadIn(centre, c, PMERR_INV_COORDINATE)) return GPI_ERROR;
    // Zero is accepted here, unlike in GpiFullArc, which needs a multiplier above zero.
    if (multiplier < 0) {
      ReportError(PMERR_INV_MULTIPLIER);
      return GPI_ERROR;
    }
    if (start < 0 || sweep < 0) {
      ReportError(PMERR_INV_ANGLE_PARM);
      return GPI_ERROR;
    }
    // Since the arc goes through LineThrough, a straight line first joins the current position to
    // the start of the arc. The angles are degrees in 16.16: 90 degrees is 5898240. The position
    // ends at the end of the arc.
    LineThrough(ps, ArcPoints(D(c), ps.attrs.arc, Fixed(multiplier), Fixed(start), Fixed(sweep)));
    return GPI_OK;
  });
}

OS2API int32_t GpiPointArc(uint32_t hps, const POINTL *points) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    std::vector<POINTL> p;
    if (!ReadArray(points, 2, p, PMERR_INV_COORDINATE)) return GPI_ERROR;
    // The arc starts at the current position, passes through the first point and ends at the
    // second, which becomes the new position.
    LineThrough(ps, ArcThrough(D(ps.position), D(p[0]), D(p[1]), ps.attrs.arc));
    return GPI_OK;
  });
}

OS2API int32_t GpiPolygons(uint32_t hps, uint32_t count, const POLYGON *polygons, uint32_t options, uint32_t model) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    if (ps.area.open) {
      ReportError(PMERR_INV_IN_AREA);
      return GPI_ERROR;
    }
    std::vector<POLYGON> list;
    // The limit is tested before the cast, so a large unsigned count cannot turn into a negative
    // one. The point counts below are limited in the same way.
    if (count > 0xFFFF || !ReadArray(polygons, int32_t(count), list)) return GPI_ERROR;
    std::vector<Figure> figures;
    for (size_t i = 0; i < list.size(); ++i) {
      std::vector<POINTL> pts;
      if (list[i].ulPoints > 0xFFFFFF ||
          !ReadArray(reinterpret_cast<const void *>(uintptr_t(list[i].aPointl)), int32_t(list[i].ulPoints), pts,
                     PMERR_INV_COORDINATE))
        return GPI_ERROR;
      Figure f;
      f.closed = true;
      // The current position is a corner of the first polygon alone: from (0,0), the points (10,0)
      // and (10,10) make a triangle. Later polygons consist of just their own points.
      if (i == 0) f.points.push_back(D(ps.position));
      for (const POINTL &p : pts) f.points.push_back(D(p));
      if (!pts.empty()) ps.position = pts.back();
      figures.push_back(std::move(f));
    }
    // In a path the polygons become figures and nothing is painted, so options and model have no
    // effect. The new figure keeps following lines apart from the last polygon.
    if (ps.path.open) {
      for (Figure &f : figures) ps.path.figures.push_back(std::move(f));
      ps.path.StartFigure(D(ps.position));
      return GPI_OK;
    }
    // All polygons are filled in one call, so where they overlap the fill rule decides, which
    // separate fills could not do.
    PaintRegion(ps, FillFigures(figures, options & POLYGON_WINDING, model & POLYGON_INCL));
    if (options & POLYGON_BOUNDARY) DrawOutlines(ps, figures);
    return GPI_OK;
  });
}

OS2API int32_t GpiSetPel(uint32_t hps, const POINTL *point) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    POINTL p;
    if (!ReadIn(point, p, PMERR_INV_COORDINATE)) return GPI_ERROR;
    Target t;
    // Without a target the call still succeeds and draws nothing. The current position does not
    // move.
    if (TargetOf(ps, t)) {
      int32_t mix = ps.attrs.mix == FM_DEFAULT ? FM_OVERPAINT : ps.attrs.mix;
      PaintPel(*t.surface, ClipOf(ps, t), p.x + t.originX, p.y + t.originY, ResolveColor(ps, ps.attrs.color, false),
               mix);
    }
    return GPI_OK;
  });
}

OS2API int32_t GpiQueryPel(uint32_t hps, const POINTL *point) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  POINTL p;
  // Does not use Primitive because failures here return GPI_ALTERROR instead of GPI_ERROR.
  if (!ps || !ReadIn(point, p, PMERR_INV_COORDINATE)) return GPI_ALTERROR;
  Target t;
  if (!TargetOf(*ps, t)) {
    ReportError(0x20F0);  // PMERR_PEL_NOT_AVAILABLE
    return GPI_ALTERROR;
  }
  int32_t x = p.x + t.originX, y = p.y + t.originY;
  // The clip is tested in surface coordinates and before the pel is read.
  if (!ClipOf(*ps, t).Contains(x, y)) {
    ReportError(PMERR_PEL_IS_CLIPPED);
    return GPI_ALTERROR;
  }
  return ColorValueOf(*ps, t.surface->Pel(x, y));
}

// GpiFloodFill: from the current position, every pel connected to it that
// is not lColor (FF_BOUNDARY) or that is lColor (FF_SURFACE), in the area
// attributes.
OS2API int32_t GpiFloodFill(uint32_t hps, int32_t options, int32_t color) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    if (options != 0 && options != 1) {
      ReportError(PMERR_INVALID_PARM);
      return GPI_ERROR;
    }
    Target t;
    if (!TargetOf(ps, t)) return GPI_OK;
    const Clip &clip = ClipOf(ps, t);
    // The colour is brought to the form the surface stores, so that the comparison with its pels
    // can match exactly.
    uint32_t rgb = t.surface->Storable(ResolveColor(ps, color, false));
    bool surface = options == 1;
    auto fillable = [&](int32_t x, int32_t y) {
      // With FF_SURFACE a pel must equal the colour, with FF_BOUNDARY it must differ: comparing
      // the match with `surface` covers both.
      return clip.Contains(x, y) && ((t.surface->Pel(x, y) == rgb) == surface);
    };
    int32_t sx = ps.position.x + t.originX, sy = ps.position.y + t.originY;
    if (!fillable(sx, sy)) return GPI_OK;
    std::vector<Region::Span> spans;
    // One flag for each surface pel. It ends the search, since nothing is painted until the end
    // and the pels themselves would still look fillable.
    std::vector<bool> seen(size_t(t.surface->Width()) * t.surface->Height());
    std::vector<std::pair<int32_t, int32_t>> stack{{sx, sy}};
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      // The same pel may be pushed from above and from below, so duplicates are dropped here.
      if (seen[size_t(y) * t.surface->Width() + x] || !fillable(x, y)) continue;
      int32_t l = x, r = x;
      while (l > 0 && fillable(l - 1, y)) --l;
      while (r + 1 < t.surface->Width() && fillable(r + 1, y)) ++r;
      for (int32_t i = l; i <= r; ++i) {
        seen[size_t(y) * t.surface->Width() + i] = true;
        // The neighbours above and below each pel of the run are pushed within the surface's rows,
        // which keeps the index into seen in range. Diagonal neighbours are not, so the fill does
        // not leak through a diagonal line.
        if (y > 0) stack.push_back({i, y - 1});
        if (y + 1 < t.surface->Height()) stack.push_back({i, y + 1});
      }
      // The origin is taken off again because PaintRegion expects device coordinates. Both ends of
      // the span belong to it.
      spans.push_back({y - t.originY, l - t.originX, r - t.originX});
    }
    // Painting after the search keeps the new colours and patterns from changing what counts as
    // fillable.
    PaintRegion(ps, Region::FromSpans(std::move(spans)));
    return GPI_OK;
  });
}

// ---- areas ----
OS2API uint32_t GpiBeginArea(uint32_t hps, uint32_t options) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    if (ps.area.open) {
      ReportError(PMERR_INV_IN_AREA);
      return GPI_ERROR;
    }
    ps.area = Bracket{};
    ps.area.open = true;
    ps.area.options = options;
    // The area's first figure starts at the current position, so lines can follow without a
    // GpiMove.
    ps.area.StartFigure(D(ps.position));
    return GPI_OK;
  });
}

OS2API int32_t GpiEndArea(uint32_t hps) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    if (!ps.area.open) {
      ReportError(PMERR_NOT_IN_AREA);
      return GPI_ERROR;
    }
    Bracket area = std::move(ps.area);
    // The bracket is emptied before painting, so the space is out of the area and a new one can
    // begin.
    ps.area = Bracket{};
    // Open figures are closed here, which lets a caller leave out the last side.
    for (Figure &f : area.figures) f.closed = true;
    PaintRegion(ps, FillFigures(area.figures, area.options & BA_WINDING, area.options & BA_INCL));
    if (area.options & BA_BOUNDARY) DrawOutlines(ps, area.figures);
    return GPI_OK;
  });
}

// ---- paths ----
OS2API uint32_t GpiBeginPath(uint32_t hps, int32_t id) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    // Path 1 is the only one there is; TakePath applies the same rule.
    if (id != 1) {
      ReportError(PMERR_INV_PATH_ID);
      return GPI_ERROR;
    }
    if (ps.path.open) {
      ReportError(PMERR_INV_IN_PATH);
      return GPI_ERROR;
    }
    ps.path = Bracket{};
    ps.path.open = true;
    ps.path.StartFigure(D(ps.position));
    return GPI_OK;
  });
}

OS2API uint32_t GpiEndPath(uint32_t hps) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    if (!ps.path.open) {
      ReportError(PMERR_NOT_IN_PATH);
      return GPI_ERROR;
    }
    ps.path.open = false;
    // Ending paints nothing. The done mark is what lets TakePath hand over the figures, and
    // beginning another path discards them.
    ps.path.done = true;
    return GPI_OK;
  });
}

OS2API uint32_t GpiCloseFigure(uint32_t hps) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    Bracket *b = OpenBracket(ps);
    if (!b) {
      ReportError(PMERR_NOT_IN_PATH);
      return GPI_ERROR;
    }
    b->CloseFigure();
    return GPI_OK;
  });
}

namespace {

// Takes the ended path 1 of a space; false (with the error) when none.
bool TakePath(PresentationSpace &ps, int32_t id, std::vector<Figure> &figures) {
  if (id != 1) return ReportError(PMERR_INV_PATH_ID), false;
  if (ps.path.open) return ReportError(PMERR_INV_IN_PATH), false;
  if (!ps.path.done) return ReportError(PMERR_PATH_UNKNOWN), false;
  figures.clear();
  for (Figure &f : ps.path.figures)
    if (f.points.size() > 1) figures.push_back(std::move(f));
  // The path is used up: a second call on it fails with PMERR_PATH_UNKNOWN until another one is
  // begun and ended.
  ps.path = Bracket{};
  return true;
}

bool ValidFillOptions(int32_t options) {
  if (options & ~(FPATH_WINDING | FPATH_INCL)) return ReportError(PMERR_INV_FILL_PATH_OPTIONS), false;
  return true;
}

}  // namespace

OS2API int32_t GpiFillPath(uint32_t hps, int32_t id, int32_t options) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    std::vector<Figure> figures;
    // Options are checked before the path is taken, so a call refused for its options leaves the
    // path available.
    if (!ValidFillOptions(options) || !TakePath(ps, id, figures)) return GPI_ERROR;
    for (Figure &f : figures) f.closed = true;
    PaintRegion(ps, FillFigures(figures, options & FPATH_WINDING, true));
    return GPI_OK;
  });
}

OS2API int32_t GpiStrokePath(uint32_t hps, int32_t id, uint32_t options) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    std::vector<Figure> figures;
    if (!TakePath(ps, id, figures)) return GPI_ERROR;
    // The width is at least one pel, so a geometric width of zero still gives a visible stroke.
    double width = std::max(1, ps.attrs.lineWidthGeom);
    // Figures are not closed first, unlike for a fill: open ones get line ends. The widened shapes
    // are painted as one region, so overlaps meet the mix once.
    PaintRegion(ps, FillEach(StrokeFigures(figures, width, ps.attrs.lineEnd, ps.attrs.lineJoin)));
    return GPI_OK;
  });
}

OS2API int32_t GpiOutlinePath(uint32_t hps, int32_t id, int32_t options) {
  return Primitive(hps, [&](PresentationSpace &ps) {
    std::vector<Figure> figures;
    if (!TakePath(ps, id, figures)) return GPI_ERROR;
    for (Figure &f : figures) f.closed = true;
    DrawOutlines(ps, figures);
    return GPI_OK;
  });
}

OS2API uint32_t GpiPathToRegion(uint32_t hps, int32_t id, int32_t options) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  std::vector<Figure> figures;
  if (!ps || !ValidFillOptions(options) || !TakePath(*ps, id, figures)) return 0;
  for (Figure &f : figures) f.closed = true;
  // The figures are filled as in GpiFillPath, but the region goes to the caller as a handle and
  // nothing is painted. Failures return 0.
  return NewRegion(FillFigures(figures, options & FPATH_WINDING, true));
}

namespace {

// Pairs each entry defined above with its number; a new entry needs a row here as well. The rows
// are in ascending order.
const ApiEntry kEntries[] = {
    OS2_ENTRY(352, GpiBeginArea),
    OS2_ENTRY(354, GpiBeginPath),
    OS2_ENTRY(356, GpiBox),
    OS2_ENTRY(360, GpiCloseFigure),
    OS2_ENTRY(385, GpiEndArea),
    OS2_ENTRY(387, GpiEndPath),
    OS2_ENTRY(392, GpiFillPath),
    OS2_ENTRY(393, GpiFullArc),
    OS2_ENTRY(398, GpiLine),
    OS2_ENTRY(404, GpiMove),
    OS2_ENTRY(412, GpiPointArc),
    OS2_ENTRY(415, GpiPolyLine),
    OS2_ENTRY(417, GpiPolySpline),
    OS2_ENTRY(476, GpiQueryPel),
    OS2_ENTRY(544, GpiSetPel),
    OS2_ENTRY(554, GpiStrokePath),
    OS2_ENTRY(559, GpiPathToRegion),
    OS2_ENTRY(560, GpiFloodFill),
    OS2_ENTRY(563, GpiOutlinePath),
    OS2_ENTRY(612, GpiPartialArc),
    OS2_ENTRY(650, GpiPolygons),
};
// A namespace-scope object, so its constructor runs during static initialisation and receives the
// table without a call from this code.
const ApiRegistrar kRegistrar("PMGPI", kEntries);

}  // namespace
}  // namespace os2
