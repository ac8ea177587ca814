// Arcs, splines, scan conversion and wide-line outlines.
#include "pm/gpi_geometry.h"

#include <algorithm>
#include <cmath>

namespace os2::gpi {
namespace {

// Turns arcs, splines and wide lines into point lists, and closed figures into regions of pels.
// Curves become vertices about a pel apart, so the filling code deals with straight edges alone. A
// wide line goes through StrokeFigures, which gives overlapping polygons, and then FillEach, which
// fills them one by one; FillFigures fills a set together under one rule. Both collect their spans
// through FillSpans and leave the merging to Region::FromSpans. The functions share no state
// between calls.
constexpr double kPi = 3.14159265358979323846;
// Absorbs rounding error in coordinates meant to be integers: ceil(3.00000001) is 4, but
// ceil(3.00000001 - kEps) is 3. It is also the size below which a determinant counts as zero.
constexpr double kEps = 1e-7;

// Maps (1, 0) to (lP, lS) and (0, 1) to (lR, lQ); centre and multiplier are left to the callers.
PointD Transform(const ARCPARAMS &m, double ux, double uy) {
  return {m.lP * ux + m.lR * uy, m.lS * ux + m.lQ * uy};
}

}  // namespace

// Negative values are rounded as their mirror image, so 2.5 gives 3 and -2.5 gives -3, where
// floor(v + 0.5) alone would give -2. EllipseOutline needs this for its symmetry.
int32_t RoundPel(double v) { return int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// Tests the sign of the determinant, in double so that large parameters do not overflow; a
// degenerate set gives false.
bool ArcCounterClockwise(const ARCPARAMS &p) { return double(p.lP) * p.lQ > double(p.lR) * p.lS; }

std::vector<PointD> ArcPoints(PointD centre, const ARCPARAMS &params, double multiplier, double startDeg,
                              double sweepDeg) {
  // An upper bound on how fast x or y changes per radian, so with a step of at most 1 / radius
  // neither coordinate moves more than a pel.
  double radius = multiplier * std::max(std::abs(double(params.lP)) + std::abs(double(params.lR)),
                                        std::abs(double(params.lS)) + std::abs(double(params.lQ)));
  // A negative sweep runs the other way round; only its size sets the step count. A full circle of
  // radius 10 needs ceil(62.8) = 63 steps, which becomes 64.
  double sweep = sweepDeg * kPi / 180, start = startDeg * kPi / 180;
  // A multiple of four steps puts the quarter points on vertices.
  int steps = (std::max(4, int(std::ceil(std::abs(sweep) * radius))) + 3) / 4 * 4;
  std::vector<PointD> out;
  out.reserve(steps + 1);
  // Both ends are produced, so a sweep of 360 degrees repeats its first point at the end;
  // EllipseOutline and Disc remove it.
  for (int i = 0; i <= steps; ++i) {
    double t = start + sweep * i / steps;
    PointD p = Transform(params, std::cos(t), std::sin(t));
    out.push_back({centre.x + multiplier * p.x, centre.y + multiplier * p.y});
  }
  return out;
}

std::vector<PointD> EllipseOutline(PointD centre, const ARCPARAMS &params, double multiplier) {
  // Built around the origin so that opposite vertices round to opposite offsets; the centre is
  // added after rounding.
  std::vector<PointD> pts = ArcPoints({0, 0}, params, multiplier, 0, 360);
  pts.pop_back();
  std::vector<PointD> out;
  for (const PointD &p : pts) {
    PointD q{centre.x + RoundPel(p.x), centre.y + RoundPel(p.y)};
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  }
  // Rounding can put the last vertex onto the first. The closing edge is implied, so the repeat
  // goes, but a tiny ellipse keeps its one point.
  if (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

Region EllipseInterior(PointD c, const ARCPARAMS &m, double mult) {
  double det = double(m.lP) * m.lQ - double(m.lR) * m.lS;
  // With a zero determinant the ellipse collapses to a line and has no inverse mapping, so the
  // region is empty.
  if (std::abs(det) < kEps || mult <= 0) return {};
  // u = A d maps a point's offset d onto the unit circle; inside: |A d| <= 1.
  double a11 = m.lQ / det / mult, a12 = -m.lR / det / mult, a21 = -m.lS / det / mult, a22 = m.lP / det / mult;
  // The symmetric matrix of |A d|^2 = g11 dx^2 + 2 g12 dx dy + g22 dy^2, which leaves a quadratic
  // in dx for a given row.
  double g11 = a11 * a11 + a21 * a21, g12 = a11 * a12 + a21 * a22, g22 = a12 * a12 + a22 * a22;
  // The greatest y offset on the ellipse, since lS cos t + lQ sin t peaks at hypot(lS, lQ).
  double reach = mult * std::hypot(double(m.lS), double(m.lQ));
  std::vector<Region::Span> spans;
  for (int32_t y = int32_t(std::ceil(c.y - reach - kEps)); y <= int32_t(std::floor(c.y + reach + kEps)); ++y) {
    double dy = y - c.y;
    // A quarter of the quadratic's discriminant. For a circle of radius 5 at dy = 3 it is 16/625,
    // its root 4/25, and dividing by g11 = 1/25 gives dx from -4 to 4.
    double disc = g12 * dy * g12 * dy - g11 * (g22 * dy * dy - 1);
    // A row that just touches the ellipse may come out slightly negative through rounding; it is
    // kept and clamped to zero below.
    if (disc < -1e-9) continue;
    double root = std::sqrt(std::max(disc, 0.0));
    int32_t x0 = int32_t(std::ceil(c.x + (-g12 * dy - root) / g11 - 1e-6));
    int32_t x1 = int32_t(std::floor(c.x + (-g12 * dy + root) / g11 + 1e-6));
    if (x0 <= x1) spans.push_back({y, x0, x1});
  }
  return Region::FromSpans(std::move(spans));
}

Region OutlinePels(const Figure &f) {
  std::vector<Region::Span> spans;
  size_t n = f.points.size();
  for (size_t i = 0; i < n; ++i) {
    // An open figure has no closing segment. A single point passes this test and is drawn as a
    // line to itself, one pel.
    if (i + 1 == n && !f.closed && n > 1) break;
    const PointD &a = f.points[i], &b = f.points[(i + 1) % n];
    LinePels(RoundPel(a.x), RoundPel(a.y), RoundPel(b.x), RoundPel(b.y),
             [&](int32_t x, int32_t y) { spans.push_back({y, x, x}); });
  }
  return Region::FromSpans(std::move(spans));
}

// Undoes the arc parameters, finds the circle through the three mapped points, walks it from p0
// past p1 to p2 and maps the steps back. The result leaves out p0.
std::vector<PointD> ArcThrough(PointD p0, PointD p1, PointD p2, const ARCPARAMS &m) {
  double det = double(m.lP) * m.lQ - double(m.lR) * m.lS;
  auto straight = std::vector<PointD>{p1, p2};
  if (std::abs(det) < kEps) return straight;
  // Into the space where the arc parameters' ellipse is a circle.
  auto inverse = [&](PointD p) {
    return PointD{(m.lQ * p.x - m.lR * p.y) / det, (-m.lS * p.x + m.lP * p.y) / det};
  };
  PointD a = inverse(p0), b = inverse(p1), c = inverse(p2);
  // Four times the signed area of the triangle; near zero when the points are collinear or two
  // coincide, and then no circle exists.
  double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::abs(d) < kEps) return straight;
  double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  PointD o{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
           (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
  double r = std::hypot(a.x - o.x, a.y - o.y);
  auto angle = [&](PointD p) { return std::atan2(p.y - o.y, p.x - o.x); };
  // Angle from one direction to another, counter-clockwise, in 0 to 2 pi; fmod keeps the sign of
  // its operand, hence the correction.
  auto ccwFrom = [](double from, double to) {
    double s = std::fmod(to - from, 2 * kPi);
    return s < 0 ? s + 2 * kPi : s;
  };
  double t0 = angle(a), toVia = ccwFrom(t0, angle(b)), toEnd = ccwFrom(t0, angle(c));
  // If p1 comes before p2 counter-clockwise, that way is right; otherwise the arc goes clockwise.
  // With p0 at 0, p1 at 270 and p2 at 180 degrees the sweep is 180 - 360 = -180, which passes 270.
  double sweep = toVia < toEnd ? toEnd : toEnd - 2 * kPi;
  PointD scale = Transform(m, 1, 1);
  double size = r * std::max(std::abs(scale.x), std::abs(scale.y)) + 1;
  int steps = std::max(4, int(std::ceil(std::abs(sweep) * size)));
  std::vector<PointD> out;
  for (int i = 1; i <= steps; ++i) {
    double t = t0 + sweep * i / steps;
    out.push_back(Transform(m, o.x + r * std::cos(t), o.y + r * std::sin(t)));
  }
  // Replaces the computed end by the exact one, so that rounding leaves no gap before whatever is
  // joined on.
  out.back() = p2;
  return out;
}

void AppendBezier(std::vector<PointD> &out, PointD p0, PointD p1, PointD p2, PointD p3) {
  // The control polygon is never shorter than the curve, so the steps average at most a pel.
  double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                  std::hypot(p3.x - p2.x, p3.y - p2.y);
  int steps = std::max(2, int(std::ceil(length)));
  for (int i = 1; i <= steps; ++i) {
    double t = double(i) / steps, u = 1 - t;
    // The Bernstein weights; at t = 1 only e is left, so the last point is exactly p3.
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
    out.push_back({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
  }
}

namespace {

// Where an edge meets a row; dir is 1 for an edge going up and -1 for one going down, summed by
// the winding rule.
struct Crossing {
  double x;
  int dir;
};

struct Edge {
  PointD a, b;
};

// The modulo closes a figure whatever its closed flag says. A single point becomes an edge of no
// length, which AddBoundary can still turn into a pel.
std::vector<Edge> EdgesOf(const std::vector<Figure> &figures) {
  std::vector<Edge> edges;
  for (const Figure &f : figures) {
    size_t n = f.points.size();
    if (n == 0) continue;
    for (size_t i = 0; i < n; ++i) edges.push_back({f.points[i], f.points[(i + 1) % n]});
  }
  return edges;
}

// Rows of crossings: for each edge, the rows y with ymin <= y < ymax (so a
// vertex between two edges counts once).
void AddCrossings(const Edge &e, int32_t yLow, std::vector<std::vector<Crossing>> &rows) {
  if (e.a.y == e.b.y) return;
  const PointD &lo = e.a.y < e.b.y ? e.a : e.b, &hi = e.a.y < e.b.y ? e.b : e.a;
  int dir = e.b.y > e.a.y ? 1 : -1;
  // An edge from y = 2 to 5 gives rows 2, 3 and 4, and the next one up from 5 starts with row 5.
  int32_t y0 = int32_t(std::ceil(lo.y - kEps)), y1 = int32_t(std::ceil(hi.y - kEps)) - 1;
  for (int32_t y = y0; y <= y1; ++y) {
    double x = lo.x + (y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
    rows[y - yLow].push_back({x, dir});
  }
}

// The pels of an edge that lie exactly on integer coordinates (inclusive
// fills take the boundary).
void AddBoundary(const Edge &e, std::vector<Region::Span> &spans) {
  // The half-open rows of AddCrossings leave out a figure's top edge; this case brings it back for
  // inclusive fills.
  if (std::abs(e.a.y - e.b.y) < kEps) {
    double y = e.a.y;
    if (std::abs(y - std::round(y)) > kEps) return;
    int32_t x0 = int32_t(std::ceil(std::min(e.a.x, e.b.x) - kEps)),
            x1 = int32_t(std::floor(std::max(e.a.x, e.b.x) + kEps));
    if (x0 <= x1) spans.push_back({int32_t(std::round(y)), x0, x1});
    return;
  }
  const PointD &lo = e.a.y < e.b.y ? e.a : e.b, &hi = e.a.y < e.b.y ? e.b : e.a;
  int32_t y0 = int32_t(std::ceil(lo.y - kEps)), y1 = int32_t(std::floor(hi.y + kEps));
  for (int32_t y = y0; y <= y1; ++y) {
    double x = lo.x + (y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
    if (std::abs(x - std::round(x)) < kEps) spans.push_back({y, int32_t(std::round(x)), int32_t(std::round(x))});
  }
}

}  // namespace

namespace {

// Appends to `spans` without clearing it, which lets FillEach gather several figures in one list.
void FillSpans(const std::vector<Figure> &figures, bool winding, bool inclusive, std::vector<Region::Span> &spans) {
  std::vector<Edge> edges = EdgesOf(figures);
  if (edges.empty()) return;
  double yMin = edges[0].a.y, yMax = yMin;
  for (const Edge &e : edges) {
    yMin = std::min({yMin, e.a.y, e.b.y});
    yMax = std::max({yMax, e.a.y, e.b.y});
  }
  int32_t yLow = int32_t(std::floor(yMin)), yHigh = int32_t(std::ceil(yMax));
  std::vector<std::vector<Crossing>> rows(size_t(yHigh - yLow + 1));
  for (const Edge &e : edges) AddCrossings(e, yLow, rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    auto &row = rows[i];
    std::sort(row.begin(), row.end(), [](const Crossing &a, const Crossing &b) { return a.x < b.x; });
    int wind = 0;
    for (size_t k = 0; k + 1 < row.size(); ++k) {
      // Take two nested squares drawn in the same direction: within the inner one the even-odd
      // count is 2, a hole, while the winding sum is 2 or -2 and fills it.
      wind += winding ? row[k].dir : 1;
      bool inside = winding ? wind != 0 : (wind & 1);
      if (!inside) continue;
      double xl = row[k].x, xr = row[k + 1].x;
      int32_t x0 = int32_t(std::ceil(xl - kEps));
      // Crossings at 0 and 4 give pels 0 to 4 inclusive, or 0 to 3 exclusive.
      int32_t x1 = inclusive ? int32_t(std::floor(xr + kEps)) : int32_t(std::ceil(xr - kEps)) - 1;
      if (x0 <= x1) spans.push_back({yLow + int32_t(i), x0, x1});
    }
  }
  if (inclusive)
    for (const Edge &e : edges) AddBoundary(e, spans);
}

}  // namespace

Region FillFigures(const std::vector<Figure> &figures, bool winding, bool inclusive) {
  std::vector<Region::Span> spans;
  FillSpans(figures, winding, inclusive, spans);
  return Region::FromSpans(std::move(spans));
}

Region FillEach(const std::vector<Figure> &figures) {
  std::vector<Region::Span> spans;
  // Filled alone, overlapping pieces cannot cancel each other, as they could under one shared
  // even-odd count.
  for (const Figure &f : figures) FillSpans({f}, false, true, spans);
  return Region::FromSpans(std::move(spans));
}

namespace {

// The perpendicular to the left of a to b, `half` long. The points must differ, or the length
// divides by zero; StrokeFigures drops repeats first.
PointD Normal(PointD a, PointD b, double half) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  return {-dy / len * half, dx / len * half};
}

Figure Polygon(std::initializer_list<PointD> pts) {
  Figure f;
  f.points = pts;
  f.closed = true;
  return f;
}

Figure Disc(PointD c, double r) {
  ARCPARAMS unit{1, 1, 0, 0};
  Figure f;
  f.points = ArcPoints(c, unit, r, 0, 360);
  f.points.pop_back();
  f.closed = true;
  return f;
}

// Adds pieces on both sides of the corner. Only the outer side has a gap, but the inner piece
// overlaps the segments, so the turn's direction need not be known.
void AddJoin(std::vector<Figure> &out, PointD p, PointD n1, PointD n2, double half, int32_t join) {
  if (join == LINEJOIN_ROUND) {
    out.push_back(Disc(p, half));
    return;
  }
  if (join == LINEJOIN_MITRE) {
    // The two outer edges meet at p + (n1 + n2) / |..| * half / cos(theta / 2).
    PointD m{n1.x + n2.x, n1.y + n2.y};
    double ml = std::hypot(m.x, m.y);
    double cosHalf = ml / (2 * half);
    // Limits the mitre to ten times `half`; sharper corners fall through to the bevel, which also
    // avoids dividing by nearly zero when a line doubles back.
    if (cosHalf > 0.1) {
      // For a right angle with half = 2, ml is 2.83 and cosHalf 0.707, so k is 1 and the tip lies
      // at p + n1 + n2.
      double k = half / cosHalf / ml;
      PointD tip{p.x + m.x * k, p.y + m.y * k}, tipNeg{p.x - m.x * k, p.y - m.y * k};
      out.push_back(Polygon({p, {p.x + n1.x, p.y + n1.y}, tip, {p.x + n2.x, p.y + n2.y}}));
      out.push_back(Polygon({p, {p.x - n1.x, p.y - n1.y}, tipNeg, {p.x - n2.x, p.y - n2.y}}));
      return;
    }
  }
  // Bevel (the default): the triangles between the two segment ends.
  out.push_back(Polygon({p, {p.x + n1.x, p.y + n1.y}, {p.x + n2.x, p.y + n2.y}}));
  out.push_back(Polygon({p, {p.x - n1.x, p.y - n1.y}, {p.x - n2.x, p.y - n2.y}}));
}

}  // namespace

std::vector<Figure> StrokeFigures(const std::vector<Figure> &figures, double width, int32_t lineEnd,
                                  int32_t lineJoin) {
  std::vector<Figure> out;
  double half = width / 2;
  for (const Figure &f : figures) {
    std::vector<PointD> pts;
    for (const PointD &p : f.points)
      if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    if (f.closed && pts.size() > 2 && pts.front() == pts.back()) pts.pop_back();
    if (pts.size() == 1) {
      if (lineEnd == LINEEND_ROUND) out.push_back(Disc(pts[0], half));
      if (lineEnd == LINEEND_SQUARE)
        out.push_back(Polygon({{pts[0].x - half, pts[0].y - half}, {pts[0].x + half, pts[0].y - half},
                               {pts[0].x + half, pts[0].y + half}, {pts[0].x - half, pts[0].y + half}}));
      continue;
    }
    // A closed figure with only two distinct points is stroked as an open line, line ends
    // included.
    bool closed = f.closed && pts.size() > 2;
    size_t segments = closed ? pts.size() : pts.size() - 1;
    std::vector<PointD> normals;
    for (size_t i = 0; i < segments; ++i) {
      PointD a = pts[i], b = pts[(i + 1) % pts.size()];
      PointD n = Normal(a, b, half);
      normals.push_back(n);
      if (!closed && lineEnd == LINEEND_SQUARE) {
        double len = std::hypot(b.x - a.x, b.y - a.y);
        PointD d{(b.x - a.x) / len * half, (b.y - a.y) / len * half};
        // Square ends lengthen just the first and last segments by half the width; the stored
        // normals do not change.
        if (i == 0) a = {a.x - d.x, a.y - d.y};
        if (i + 1 == segments) b = {b.x + d.x, b.y + d.y};
      }
      out.push_back(Polygon({{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y},
                             {a.x - n.x, a.y - n.y}}));
    }
    for (size_t i = 0; i + 1 < segments; ++i) AddJoin(out, pts[i + 1], normals[i], normals[i + 1], half, lineJoin);
    // The loop above joins the inner vertices; a closed figure has one more corner where it meets
    // its start.
    if (closed) AddJoin(out, pts[0], normals.back(), normals.front(), half, lineJoin);
    if (!closed && lineEnd == LINEEND_ROUND) {
      out.push_back(Disc(pts.front(), half));
      out.push_back(Disc(pts.back(), half));
    }
  }
  return out;
}

}  // namespace os2::gpi
