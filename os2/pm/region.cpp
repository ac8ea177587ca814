/*
 * Does set arithmetic on pels through one primitive, CutAway, which splits a rectangle around
 * another. Adding cuts the newcomer by what is held; subtracting cuts what is held. Neighbouring
 * pieces are not merged, so equal sets may be held as different lists.
 */
#include "pm/region.h"

#include <algorithm>

namespace os2::pm {

Rect Rect::Intersect(const Rect &o) const {
  // Rectangles that only touch give no overlap, and any empty result becomes all zeros.
  Rect r{std::max(left, o.left), std::max(bottom, o.bottom), std::min(right, o.right), std::min(top, o.top)};
  return r.Empty() ? Rect{} : r;
}

namespace {

// The parts of `a` outside `b`: at most four rectangles.
void CutAway(const Rect &a, const Rect &b, std::vector<Rect> &out) {
  Rect i = a.Intersect(b);
  if (i.Empty()) {
    out.push_back(a);
    return;
  }
  // The top and bottom strips take the full width and the side pieces only the height of the
  // overlap, so corners are not counted twice. Cutting {3,3,6,6} from {0,0,10,10} leaves areas 40,
  // 30, 9 and 12, which is 100 less 9.
  if (a.top > i.top) out.push_back({a.left, i.top, a.right, a.top});
  if (i.bottom > a.bottom) out.push_back({a.left, a.bottom, a.right, i.bottom});
  if (i.left > a.left) out.push_back({a.left, i.bottom, i.left, i.top});
  if (a.right > i.right) out.push_back({i.right, i.bottom, a.right, i.top});
}

}  // namespace

void Region::Add(const Rect &r) {
  if (r.Empty()) return;
  // Keep the rectangles disjoint: add only what no rectangle covers yet.
  std::vector<Rect> pieces{r};
  for (const Rect &have : rects_) {
    std::vector<Rect> next;
    for (const Rect &p : pieces) CutAway(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region &r) {
  for (const Rect &x : r.rects_) Add(x);
}

void Region::Subtract(const Rect &r) {
  if (r.Empty()) return;
  std::vector<Rect> next;
  for (const Rect &have : rects_) CutAway(have, r, next);
  rects_.swap(next);
}

void Region::Subtract(const Region &r) {
  for (const Rect &x : r.rects_) Subtract(x);
}

void Region::IntersectWith(const Rect &r) {
  std::vector<Rect> next;
  for (const Rect &have : rects_) {
    Rect i = have.Intersect(r);
    if (!i.Empty()) next.push_back(i);
  }
  rects_.swap(next);
}

void Region::IntersectWith(const Region &r) {
  Region result;
  for (const Rect &mine : rects_)
    for (const Rect &theirs : r.rects_) result.Add(mine.Intersect(theirs));
  *this = result;
}

void Region::Offset(int32_t dx, int32_t dy) {
  for (Rect &r : rects_) r = r.Offset(dx, dy);
}

Rect Region::Bounds() const {
  if (rects_.empty()) return {};
  // Starting from zeros would wrongly pull the origin into the bounds.
  Rect b = rects_[0];
  for (const Rect &r : rects_) {
    b.left = std::min(b.left, r.left);
    b.bottom = std::min(b.bottom, r.bottom);
    b.right = std::max(b.right, r.right);
    b.top = std::max(b.top, r.top);
  }
  return b;
}

bool Region::Contains(int32_t x, int32_t y) const {
  for (const Rect &r : rects_)
    if (r.Contains(x, y)) return true;
  return false;
}

int64_t Region::Area() const {
  int64_t a = 0;
  // Summing is right only because the rectangles are disjoint. The cast widens the product: 65536
  // by 65536 does not fit 32 bits.
  for (const Rect &r : rects_) a += int64_t(r.right - r.left) * (r.top - r.bottom);
  return a;
}

}  // namespace os2::pm
