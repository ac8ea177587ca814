// Region arithmetic over bands: a combination walks the y boundaries of
// both operands, combines the x intervals of each slice and merges slices
// that come out equal.
#include "pm/gpi_region.h"

#include <algorithm>

namespace os2::gpi {

Rect Rect::Intersect(const Rect &o) const {
  Rect r{std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right), std::min(top, o.top)};
  // Disjoint rectangles would give inverted edges, such as left 20 and right 10; returning the
  // zero rectangle makes all empty results compare equal.
  return r.Empty() ? Rect{} : r;
}

// An empty or inverted rectangle adds no band, so the region stays empty.
Region::Region(const Rect &r) {
  if (!r.Empty()) bands_.push_back({r.bottom, r.top, {r.left, r.right}});
}

Region Region::FromRects(const std::vector<Rect> &rects) {
  Region out;
  // Each rectangle is united with the rest, so they may overlap and come in any order.
  for (const Rect &r : rects) out.Add(r);
  return out;
}

std::vector<Rect> Region::Rects() const {
  std::vector<Rect> out;
  for (const Band &b : bands_)
    for (size_t i = 0; i < b.xs.size(); i += 2) out.push_back({b.xs[i], b.bottom, b.xs[i + 1], b.top});
  return out;
}

size_t Region::RectCount() const {
  size_t n = 0;
  for (const Band &b : bands_) n += b.xs.size() / 2;
  return n;
}

Rect Region::Bounds() const {
  if (bands_.empty()) return {};
  // Bands are sorted upwards, so the first and last give bottom and top; only left and right need
  // the scan.
  Rect r{bands_.front().xs.front(), bands_.front().bottom, bands_.front().xs.back(), bands_.back().top};
  for (const Band &b : bands_) {
    r.left = std::min(r.left, b.xs.front());
    r.right = std::max(r.right, b.xs.back());
  }
  return r;
}

bool Region::Contains(int32_t x, int32_t y) const {
  for (const Band &b : bands_) {
    // Every later band lies higher still, so a y below this one falls in a gap.
    if (y < b.bottom) return false;
    if (y >= b.top) continue;
    for (size_t i = 0; i < b.xs.size(); i += 2)
      if (x >= b.xs[i] && x < b.xs[i + 1]) return true;
    return false;
  }
  return false;
}

int Region::Covers(const Rect &r) const {
  // An empty rectangle counts as outside, even within the region.
  if (r.Empty()) return 0;
  Region part = *this;
  part.IntersectWith(r);
  if (part.Empty()) return 0;
  // The cut-down region equals the rectangle only if nothing of it was missing; comparing works
  // because equal sets have equal bands.
  return part == Region(r) ? 2 : 1;
}

int64_t Region::Area() const {
  int64_t a = 0;
  for (const Band &b : bands_)
    for (size_t i = 0; i < b.xs.size(); i += 2) a += int64_t(b.xs[i + 1] - b.xs[i]) * (b.top - b.bottom);
  return a;
}

int32_t Region::Complexity() const {
  if (Empty()) return RGN_NULL;
  return RectCount() == 1 ? RGN_RECT : RGN_COMPLEX;
}

bool Region::operator==(const Region &o) const {
  if (bands_.size() != o.bands_.size()) return false;
  for (size_t i = 0; i < bands_.size(); ++i) {
    const Band &a = bands_[i], &b = o.bands_[i];
    if (a.bottom != b.bottom || a.top != b.top || a.xs != b.xs) return false;
  }
  return true;
}

// Moving every edge by the same amount keeps the order and the merging intact, so no rebuild is
// needed.
void Region::Offset(int32_t dx, int32_t dy) {
  for (Band &b : bands_) {
    b.bottom += dy;
    b.top += dy;
    for (int32_t &x : b.xs) x += dx;
  }
}

// Bands must arrive from bottom to top. Empty ones are dropped and one that continues its
// neighbour is merged: [0, 5) then [5, 8), both with {0, 10}, become [0, 8). This is what keeps
// the representation unique.
void Region::AppendBand(int32_t bottom, int32_t top, std::vector<int32_t> &&xs) {
  if (xs.empty() || bottom >= top) return;
  if (!bands_.empty() && bands_.back().top == bottom && bands_.back().xs == xs) {
    bands_.back().top = top;
    return;
  }
  bands_.push_back({bottom, top, std::move(xs)});
}

namespace {

// No operation yields true when both inputs are false, so nothing appears outside the two
// operands.
bool Apply(Region::Op op, bool a, bool b) {
  switch (op) {
    case Region::Op::Or: return a || b;
    case Region::Op::And: return a && b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
  }
  return false;
}

// Combines two sorted interval lists ([x0, x1) pairs).
std::vector<int32_t> CombineIntervals(const std::vector<int32_t> &a, const std::vector<int32_t> &b, Region::Op op) {
  // Sweeps the edges from left to right; an odd number of edges passed means inside. And of {0,
  // 10} and {5, 15} turns true at 5 and false at 10, giving {5, 10}.
  std::vector<int32_t> out;
  size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  while (i < a.size() || j < b.size()) {
    // INT32_MAX stands in for a list that has run out, so the other list's edges are taken.
    int32_t x = std::min(i < a.size() ? a[i] : INT32_MAX, j < b.size() ? b[j] : INT32_MAX);
    while (i < a.size() && a[i] == x) inA = (++i) % 2 == 1;
    while (j < b.size() && b[j] == x) inB = (++j) % 2 == 1;
    // Tested only after both lists have passed their edges at x. Or of {0, 5} and {5, 9} therefore
    // stays true at 5 and gives {0, 9}.
    bool now = Apply(op, inA, inB);
    if (now != inOut) {
      if (!out.empty() && out.back() == x) out.pop_back();  // two intervals that touch become one
      else out.push_back(x);
      inOut = now;
    }
  }
  return out;
}

// The intervals of a band list in the slice starting at y (the index moves
// forward as the slices do).
const std::vector<int32_t> &SliceOf(const std::vector<Region::Band> &bands, size_t &k, int32_t y) {
  // The result is a reference, so the empty list has to outlive the call.
  static const std::vector<int32_t> kNone;
  while (k < bands.size() && bands[k].top <= y) ++k;
  // Combine cuts at every band edge, so a band that contains y spans the whole slice.
  if (k < bands.size() && bands[k].bottom <= y) return bands[k].xs;
  return kNone;
}

}  // namespace

void Region::Combine(const Region &other, Op op) {
  // Bands [0, 10) and [5, 15) give the edges 0, 5, 10, 15 and so three slices, in each of which
  // neither operand changes.
  std::vector<int32_t> ys;
  for (const Band &b : bands_) ys.insert(ys.end(), {b.bottom, b.top});
  for (const Band &b : other.bands_) ys.insert(ys.end(), {b.bottom, b.top});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // The old bands are moved aside because AppendBand rebuilds bands_ from empty. The other region
  // must be a different object, as its bands are still read in the loop.
  std::vector<Band> mine = std::move(bands_);
  bands_.clear();
  size_t ka = 0, kb = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const std::vector<int32_t> &a = SliceOf(mine, ka, ys[i]);
    const std::vector<int32_t> &b = SliceOf(other.bands_, kb, ys[i]);
    AppendBand(ys[i], ys[i + 1], CombineIntervals(a, b, op));
  }
}

Region Region::FromSpans(std::vector<Span> spans) {
  std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  Region out;
  size_t i = 0;
  while (i < spans.size()) {
    int32_t y = spans[i].y;
    std::vector<int32_t> xs;
    for (; i < spans.size() && spans[i].y == y; ++i) {
      // Spans include their last pel, intervals do not, hence the + 1; a reversed span comes out
      // empty and is skipped.
      int32_t x0 = spans[i].x0, x1 = spans[i].x1 + 1;
      if (x1 <= x0) continue;
      // Sorting by x0 means only the last interval can meet the new span. Spans 0..4 and 5..9 give
      // {0, 5}, then 5 <= 5 extends it to {0, 10}.
      if (!xs.empty() && x0 <= xs.back()) xs.back() = std::max(xs.back(), x1);
      else xs.insert(xs.end(), {x0, x1});
    }
    out.AppendBand(y, y + 1, std::move(xs));
  }
  return out;
}

}  // namespace os2::gpi
