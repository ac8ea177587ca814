// WinUpper, WinUpperChar, WinCompareStrings, WinQueryVersion and the
// rectangle helpers (WinSetRect ... WinPtInRect).
#include <algorithm>
#include <cctype>
#include <string>

#include "guest/api.h"
#include "pm/pm_state.h"

namespace os2::pm {
namespace {

// Upper case of code page 850 for the letters of the Latin alphabets.
uint8_t Upper850(uint8_t c) {
  // The parameter is unsigned, so toupper is never given a negative value.
  if (c < 0x80) return uint8_t(toupper(c));
  static const uint8_t kPairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7},
                                      {0x86, 0x8F}, {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4},
                                      {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2},
                                      {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA}, {0x97, 0xEB}, {0x98, 0x59},
                                      {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
                                      {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8},
                                      {0xEC, 0xED}};
  // The first byte of a pair is replaced by the second; a byte that begins no pair is returned as
  // it is.
  for (auto &p : kPairs)
    if (p[0] == c) return p[1];
  return c;
}

// Copies the program's rectangle into a local one. The functions below calculate on such copies,
// so source and destination may be the same rectangle.
bool ReadRect(const RECTL *p, RECTL *r) { return GuestRead(uint32_t(uintptr_t(p)), *r); }
bool WriteRect(RECTL *p, const RECTL &r) { return GuestWrite(uint32_t(uintptr_t(p)), r); }
// Right and top are exclusive: {5, 0, 5, 10} has no width and is empty, and so is a rectangle
// whose sides are swapped.
bool Empty(const RECTL &r) { return r.xRight <= r.xLeft || r.yTop <= r.yBottom; }

}  // namespace

// Each byte maps to one byte, so the text keeps its length and is written back in place. The
// terminator isn't rewritten. An empty string returns 0, the same value as a failure.
OS2API uint32_t WinUpper(uint32_t hab, uint32_t idcp, uint32_t idcc, char *psz) {
  PmLock lock;
  std::string s;
  if (!GuestString(uint32_t(uintptr_t(psz)), s)) {
    SetError(PMERR_INVALID_STRING_PARM);
    return 0;
  }
  for (char &c : s) c = char(Upper850(uint8_t(c)));
  return guest::Write(psz, s.data(), s.size()) ? uint32_t(s.size()) : 0;
}

// Values from 256 up are outside the code page and come back unchanged.
OS2API uint32_t WinUpperChar(uint32_t hab, uint32_t idcp, uint32_t idcc, uint32_t c) {
  return c < 256 ? Upper850(uint8_t(c)) : c;
}

// Letters compare without regard to case first, then by case.
int CollateStrings(const std::string &x, const std::string &y) {
  // "a" sorts before "B" because the keys are "A" and "B", although the byte of "a" is the larger
  // one.
  auto key = [](const std::string &s) {
    std::string k;
    for (char c : s) k += char(Upper850(uint8_t(c)));
    return k;
  };
  int c = key(x).compare(key(y));
  // Only for equal keys: "a" against "A" is decided by the bytes 0x61 and 0x41 and gives 1, so
  // that 0 is left for identical strings.
  if (c == 0) c = x.compare(y);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// WCS_EQ 1, WCS_LT 2, WCS_GT 3.
OS2API uint32_t WinCompareStrings(uint32_t hab, uint32_t idcp, uint32_t idcc, const char *a, const char *b,
                                  uint32_t reserved) {
  PmLock lock;
  std::string x, y;
  // An unreadable string gives 0, which is none of the three comparison results.
  if (!GuestString(uint32_t(uintptr_t(a)), x) || !GuestString(uint32_t(uintptr_t(b)), y)) return 0;
  int c = CollateStrings(x, y);
  return c == 0 ? 1 : c < 0 ? 2 : 3;
}

// Version 20.40 (major in the low byte, minor in the next).
OS2API uint32_t WinQueryVersion(uint32_t hab) { return 20 | (40 << 8); }

OS2API uint32_t WinSetRect(uint32_t hab, RECTL *r, int32_t l, int32_t b, int32_t rt, int32_t t) {
  PmLock lock;
  return WriteRect(r, RECTL{l, b, rt, t}) ? 1 : 0;
}

OS2API uint32_t WinSetRectEmpty(uint32_t hab, RECTL *r) {
  PmLock lock;
  return WriteRect(r, RECTL{0, 0, 0, 0}) ? 1 : 0;
}

OS2API uint32_t WinCopyRect(uint32_t hab, RECTL *dst, const RECTL *src) {
  PmLock lock;
  RECTL r;
  return ReadRect(src, &r) && WriteRect(dst, r) ? 1 : 0;
}

// A rectangle that can't be read counts as empty.
OS2API uint32_t WinIsRectEmpty(uint32_t hab, const RECTL *p) {
  PmLock lock;
  RECTL r;
  return !ReadRect(p, &r) || Empty(r) ? 1 : 0;
}

// Compares the coordinates, so two empty rectangles at different places aren't equal.
OS2API uint32_t WinEqualRect(uint32_t hab, const RECTL *a, const RECTL *b) {
  PmLock lock;
  RECTL x, y;
  if (!ReadRect(a, &x) || !ReadRect(b, &y)) return 0;
  return x.xLeft == y.xLeft && x.yBottom == y.yBottom && x.xRight == y.xRight && x.yTop == y.yTop ? 1 : 0;
}

OS2API uint32_t WinIntersectRect(uint32_t hab, RECTL *dst, const RECTL *a, const RECTL *b) {
  PmLock lock;
  RECTL x, y;
  if (!ReadRect(a, &x) || !ReadRect(b, &y)) return 0;
  // {0, 0, 10, 10} and {5, 5, 20, 20} give {5, 5, 10, 10}. Rectangles that only touch, such as {0,
  // 0, 10, 10} and {10, 0, 20, 10}, give no width and are reset to zeros below.
  RECTL r{std::max(x.xLeft, y.xLeft), std::max(x.yBottom, y.yBottom), std::min(x.xRight, y.xRight),
          std::min(x.yTop, y.yTop)};
  if (Empty(r)) r = RECTL{0, 0, 0, 0};
  WriteRect(dst, r);
  return Empty(r) ? 0 : 1;
}

OS2API uint32_t WinUnionRect(uint32_t hab, RECTL *dst, const RECTL *a, const RECTL *b) {
  PmLock lock;
  RECTL x, y;
  if (!ReadRect(a, &x) || !ReadRect(b, &y)) return 0;
  RECTL r;
  // An empty operand is left out, since its coordinates would stretch the result: {0, 0, 0, 0}
  // with {5, 5, 8, 8} gives {5, 5, 8, 8}. If both are empty, b's coordinates are stored and the
  // result is 0.
  if (Empty(x))
    r = y;
  else if (Empty(y))
    r = x;
  else
    r = RECTL{std::min(x.xLeft, y.xLeft), std::min(x.yBottom, y.yBottom), std::max(x.xRight, y.xRight),
              std::max(x.yTop, y.yTop)};
  WriteRect(dst, r);
  return Empty(r) ? 0 : 1;
}

// The part of a that b leaves, when it is a rectangle; else a itself.
OS2API uint32_t WinSubtractRect(uint32_t hab, RECTL *dst, const RECTL *a, const RECTL *b) {
  PmLock lock;
  RECTL x, y;
  if (!ReadRect(a, &x) || !ReadRect(b, &y)) return 0;
  RECTL r = x;
  // b spans a's full height, so it can cut off the left or right side: {0, 0, 10, 10} less {0, 0,
  // 4, 10} leaves {4, 0, 10, 10}. With {3, 0, 6, 10} neither test holds and a stays whole.
  if (y.yBottom <= x.yBottom && y.yTop >= x.yTop) {
    if (y.xLeft <= x.xLeft && y.xRight > x.xLeft) r.xLeft = std::min(y.xRight, x.xRight);
    if (y.xRight >= x.xRight && y.xLeft < x.xRight) r.xRight = std::max(y.xLeft, x.xLeft);
  }
  // The same for top and bottom when b spans a's full width. If b covers a completely, the sides
  // end up swapped and the empty test turns the result into zeros.
  if (y.xLeft <= x.xLeft && y.xRight >= x.xRight) {
    if (y.yBottom <= x.yBottom && y.yTop > x.yBottom) r.yBottom = std::min(y.yTop, x.yTop);
    if (y.yTop >= x.yTop && y.yBottom < x.yTop) r.yTop = std::max(y.yBottom, x.yBottom);
  }
  if (Empty(r)) r = RECTL{0, 0, 0, 0};
  WriteRect(dst, r);
  return Empty(r) ? 0 : 1;
}

OS2API uint32_t WinOffsetRect(uint32_t hab, RECTL *p, int32_t cx, int32_t cy) {
  PmLock lock;
  RECTL r;
  if (!ReadRect(p, &r)) return 0;
  r.xLeft += cx, r.xRight += cx, r.yBottom += cy, r.yTop += cy;
  return WriteRect(p, r) ? 1 : 0;
}

// Negative values shrink. {0, 0, 10, 10} by -6 gets left 6 and right 4, is stored like that and
// counts as empty.
OS2API uint32_t WinInflateRect(uint32_t hab, RECTL *p, int32_t cx, int32_t cy) {
  PmLock lock;
  RECTL r;
  if (!ReadRect(p, &r)) return 0;
  r.xLeft -= cx, r.xRight += cx, r.yBottom -= cy, r.yTop += cy;
  return WriteRect(p, r) ? 1 : 0;
}

OS2API uint32_t WinPtInRect(uint32_t hab, const RECTL *p, const POINTL *pt) {
  PmLock lock;
  RECTL r;
  POINTL q;
  if (!ReadRect(p, &r) || !GuestRead(uint32_t(uintptr_t(pt)), q)) return 0;
  // Left and bottom belong to the rectangle, right and top don't, so a point on the edge shared by
  // two neighbours lies in only one. In {0, 0, 10, 10}, (0, 0) is inside and (10, 5) is outside.
  return q.x >= r.xLeft && q.x < r.xRight && q.y >= r.yBottom && q.y < r.yTop ? 1 : 0;
}

// The 16-bit point and rectangle forms are the 32-bit ones here.
OS2API uint32_t WinMakeRect(uint32_t hab, void *p) { return 1; }
OS2API uint32_t WinMakePoints(uint32_t hab, void *p, uint32_t count) { return 1; }

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(893, WinUpper),        OS2_ENTRY(894, WinUpperChar),    OS2_ENTRY(708, WinCompareStrings),
    OS2_ENTRY(833, WinQueryVersion), OS2_ENTRY(868, WinSetRect),      OS2_ENTRY(869, WinSetRectEmpty),
    OS2_ENTRY(710, WinCopyRect),     OS2_ENTRY(770, WinIsRectEmpty),  OS2_ENTRY(741, WinEqualRect),
    OS2_ENTRY(764, WinIntersectRect), OS2_ENTRY(891, WinUnionRect),   OS2_ENTRY(887, WinSubtractRect),
    OS2_ENTRY(792, WinOffsetRect),   OS2_ENTRY(762, WinInflateRect),  OS2_ENTRY(797, WinPtInRect),
    OS2_ENTRY(786, WinMakeRect),     OS2_ENTRY(785, WinMakePoints),
};
// Defined after kEntries, since statics of one source file are initialized in order.
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
