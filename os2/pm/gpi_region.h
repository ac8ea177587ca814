// Regions: sets of pels kept as horizontal bands, each band a sorted list
// of disjoint x intervals.  Rectangles are left and bottom inclusive, right
// and top exclusive, as PM's regions are.  A band never touches an equal
// neighbour (they are merged), so equal sets have equal representations and
// the rectangle list is canonical: bottom to top, left to right.
//
// The window system keeps its update and visible regions in the same type,
// so both halves of the stand-in hand regions to each other as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pm/gpi_types.h"

namespace os2::gpi {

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
  enum class Op { Or, And, Xor, Diff };

  Region() = default;
  explicit Region(const Rect &r);
  static Region FromRects(const std::vector<Rect> &rects);

  bool Empty() const { return bands_.empty(); }
  // Rectangles in canonical order (one per interval of each band).
  std::vector<Rect> Rects() const;
  size_t RectCount() const;
  Rect Bounds() const;
  bool Contains(int32_t x, int32_t y) const;
  // 0: outside, 1: partly inside, 2: wholly inside.
  int Covers(const Rect &r) const;
  int64_t Area() const;
  // RGN_NULL, RGN_RECT or RGN_COMPLEX.
  int32_t Complexity() const;
  bool operator==(const Region &o) const;

  void Clear() { bands_.clear(); }
  void Offset(int32_t dx, int32_t dy);
  void Add(const Rect &r) { Combine(Region(r), Op::Or); }
  void Add(const Region &r) { Combine(r, Op::Or); }
  void Subtract(const Rect &r) { Combine(Region(r), Op::Diff); }
  void Subtract(const Region &r) { Combine(r, Op::Diff); }
  void IntersectWith(const Rect &r) { Combine(Region(r), Op::And); }
  void IntersectWith(const Region &r) { Combine(r, Op::And); }
  void Combine(const Region &other, Op op);

  // Builds a region from horizontal spans of pels (y, x0..x1 inclusive),
  // in any order.
  struct Span {
    int32_t y, x0, x1;
  };
  static Region FromSpans(std::vector<Span> spans);

  struct Band {
    int32_t bottom, top;
    std::vector<int32_t> xs;  // pairs: [x0, x1) [x2, x3) ...
  };
  const std::vector<Band> &Bands() const { return bands_; }

 private:
  void AppendBand(int32_t bottom, int32_t top, std::vector<int32_t> &&xs);
  std::vector<Band> bands_;
};

}  // namespace os2::gpi
