// Regions: sets of pels kept as disjoint rectangles (left and bottom
// inclusive, right and top exclusive).  Update regions and visible regions
// of windows are regions; a framebuffer clips its drawing by them.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/pm_types.h"

namespace os2::pm {

struct Rect {
  int32_t left = 0, bottom = 0, right = 0, top = 0;
  bool Empty() const { return right <= left || top <= bottom; }
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= bottom && y < top; }
  Rect Offset(int32_t dx, int32_t dy) const { return {left + dx, bottom + dy, right + dx, top + dy}; }
  Rect Intersect(const Rect &o) const;
  bool operator==(const Rect &o) const = default;
  RECTL ToRectl() const { return {left, bottom, right, top}; }
  static Rect From(const RECTL &r) { return {r.xLeft, r.yBottom, r.xRight, r.yTop}; }
};

class Region {
 public:
  Region() = default;
  explicit Region(const Rect &r) { Add(r); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect> &Rects() const { return rects_; }
  void Clear() { rects_.clear(); }
  void Add(const Rect &r);
  void Add(const Region &r);
  void Subtract(const Rect &r);
  void Subtract(const Region &r);
  void IntersectWith(const Rect &r);
  void IntersectWith(const Region &r);
  void Offset(int32_t dx, int32_t dy);
  Rect Bounds() const;
  bool Contains(int32_t x, int32_t y) const;
  // Number of pels; equal regions have equal areas and bounds.
  int64_t Area() const;

 private:
  std::vector<Rect> rects_;
};

}  // namespace os2::pm
