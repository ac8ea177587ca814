// Geometry of the primitives: arcs and splines as point lists, the scan
// conversion of closed figures into spans of pels, the outline of a wide
// (geometric) line, and the pels of a thin line.
//
// Coordinates are those of a presentation space (pels, y up); a pel (x, y)
// is the point with those integer coordinates.  An inclusive fill takes
// every pel inside the figure or on its boundary; an exclusive one takes
// the pels x0 <= x < x1 of each row y0 <= y < y1, as rectangles do.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/gpi_region.h"
#include "pm/gpi_types.h"

namespace os2::gpi {

struct PointD {
  double x = 0, y = 0;
  bool operator==(const PointD &o) const = default;
};

struct Figure {
  std::vector<PointD> points;
  bool closed = false;
};

// The points of an arc of the ellipse that the arc parameters make of the
// unit circle, scaled by `multiplier`, around `centre`; angles in degrees
// counter-clockwise from the x axis.  The first point is the start of the
// arc, the last its end; consecutive points lie about a pel apart.
std::vector<PointD> ArcPoints(PointD centre, const ARCPARAMS &params, double multiplier, double startDeg,
                              double sweepDeg);
// The closed outline of a full ellipse around an integer centre, its
// vertices rounded about the centre (so the outline is symmetric).
std::vector<PointD> EllipseOutline(PointD centre, const ARCPARAMS &params, double multiplier);
// The pels inside or on the exact ellipse.
Region EllipseInterior(PointD centre, const ARCPARAMS &params, double multiplier);
// The pels of a figure's outline drawn as one-pel lines.
Region OutlinePels(const Figure &figure);
// True when the arc parameters run counter-clockwise (p * q > r * s).
bool ArcCounterClockwise(const ARCPARAMS &params);
// The arc from `from` through `via` to `to` on the ellipse of the arc
// parameters; a straight line when the three points lie on one.
std::vector<PointD> ArcThrough(PointD from, PointD via, PointD to, const ARCPARAMS &params);
// A cubic Bezier from p0 with control points p1, p2 to p3 (p0 excluded).
void AppendBezier(std::vector<PointD> &out, PointD p0, PointD p1, PointD p2, PointD p3);

// Fills closed figures (open ones are closed by a straight line) and gives
// the region of pels they cover: alternate (even-odd) or winding rule,
// inclusive or exclusive of the top and right boundary.
Region FillFigures(const std::vector<Figure> &figures, bool winding, bool inclusive);
// The union of the inclusive fills of each figure by itself (for outlines,
// whose pieces overlap in either direction).
Region FillEach(const std::vector<Figure> &figures);

// The outline of a path stroked with a geometric width: one polygon per
// segment, line end and join (fill them with FillEach).
std::vector<Figure> StrokeFigures(const std::vector<Figure> &figures, double width, int32_t lineEnd,
                                  int32_t lineJoin);

// The pels of the line from (x0, y0) to (x1, y1), in order, both ends
// included.
template <class F> void LinePels(int32_t x0, int32_t y0, int32_t x1, int32_t y1, F &&pel) {
  int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t err = dx - dy;
  for (;;) {
    pel(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    int32_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x0 += sx;
    }
    if (e2 < dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Rounds to the nearest pel, halves away from zero.
int32_t RoundPel(double v);

}  // namespace os2::gpi
