// The window system on the drawing layer: spaces, regions, window device
// contexts, and the host hooks the drawing layer calls back through.
#include "pm/drawing.h"

#include <cctype>
#include <cstdlib>

#include "guest/api.h"
#include "pm/drag.h"
#include "pm/gpi_font.h"
#include "pm/gpi_paint.h"
#include "pm/gpi_state.h"
#include "pm/gpi_surface.h"
#include "pm/paint.h"
#include "pm/pm_state.h"
#include "pm/resources.h"
#include "pm/sysvalues.h"

// Ties the window system's drawing to the gpi layer. Static initialisation installs the host
// hooks. Spaces made here then draw through callbacks that fill in a gpi::Target (surface, visible
// region, generation), so position and clip are looked up and not stored in the space. The helpers
// ending in On find a space under gpi::Lock and do nothing, or fall back to a default, when the
// handle is unknown. FillScreen and ScrollScreen work on the framebuffer without a caller's space,
// and the rest passes regions, window device contexts and bitmap resources between the two layers.
OS2API uint32_t GpiDestroyPS(uint32_t hps);

namespace os2::pm {
namespace {

void ErrorToWindowSystem(uint32_t code) { SetError(code); }
uint32_t SystemColorOfWindowSystem(int32_t index) { return SysColor(index); }

// Every target the window system describes changes between two calls as
// far as the drawing layer knows, so its clip cache never goes stale.
uint64_t NextGeneration() {
  // Incremented before it is returned, so the first caller gets 2 and each later one a higher
  // number, which no clip cached earlier can match.
  static uint64_t generation = 1;
  return ++generation;
}

// The desktop shows its background colour under the windows from the
// first time anything draws on the screen (a program without windows
// never has the framebuffer made).
void PaintDesktopOnce() {
  // Set before the fill, so a nested call returns at once. A later change of SYSCLR_BACKGROUND
  // does not repaint through here.
  static bool painted = false;
  if (painted) return;
  painted = true;
  gpi::Desktop().Fill(SysColor(SYSCLR_BACKGROUND));
}

// The host's answer for window device contexts. It asks for the window's drawing area on each
// call, so a move or a new overlap counts the next time. When there is no such area, t stays as it
// was.
bool WindowDcTarget(uint32_t hwnd, gpi::Target &t) {
  PmLock lock;
  PaintDesktopOnce();
  Region clip;
  POINTL origin;
  if (!WindowDrawingArea(hwnd, &clip, &origin)) return false;
  t.surface = &gpi::Desktop();
  t.originX = origin.x;
  t.originY = origin.y;
  t.visible = clip;
  t.generation = NextGeneration();
  return true;
}

// Installed before any program runs: errors of the drawing layer and of
// drag and drop reach WinGetLastError, system colours follow
// WinSetSysColors.
const bool kJoined = [] {
  gpi::Host host;
  host.setError = ErrorToWindowSystem;
  host.sysColor = SystemColorOfWindowSystem;
  // Handing over the window system's own mutex leaves one lock for both layers, so no order
  // between two locks has to be kept.
  host.lock = &Mutex();
  host.windowTarget = WindowDcTarget;
  gpi::SetHost(host);
  drag::SetErrorHook(ErrorToWindowSystem);
  return true;
}();

// The window system's callers report their own errors.
gpi::PresentationSpace *Space(uint32_t hps) { return gpi::PeekPs(hps); }

// Searches the font table once and keeps the outcome, even a null. The loop runs to the end, so
// the last matching face wins.
const gpi::FontFace *CellFace() {
  static const gpi::FontFace *face = [] {
    const gpi::FontFace *found = nullptr;
    for (const gpi::FontFace &f : gpi::FontFaces())
      if (f.face == "System VIO" && f.files[0].find("/8x16.") != std::string::npos) found = &f;
    return found;
  }();
  return face;
}

// The logical font id the controls' spaces select the cell font as.
constexpr int32_t kCellLcid = 254;

}  // namespace

// The callback keeps the record's pointer, not a copy, so the origin and clip of the moment apply.
// The record must outlive the space: destroy the space before freeing it.
uint32_t CreateDrawingSpace(PresentationSpace *record) {
  gpi::Lock hold;
  PaintDesktopOnce();
  return gpi::CreateWindowPs([record](gpi::Target &t) {
    t.surface = &gpi::Desktop();
    t.originX = record->origin.x;
    t.originY = record->origin.y;
    t.visible = record->clip;
    t.generation = NextGeneration();
    return true;
  });
}

void DestroyDrawingSpace(uint32_t hps) {
  if (IsDrawingSpace(hps)) GpiDestroyPS(hps);
}

bool IsDrawingSpace(uint32_t hps) {
  gpi::Lock hold;
  return gpi::PeekPs(hps) != nullptr;
}

// Measured on a lone "x": the height is its ascender plus descender, the average width its
// advance. With hps 0 or an unknown handle the result is the 8 x 16 cell, 12 above the baseline
// and 4 below.
FontMetrics MetricsOn(uint32_t hps) {
  gpi::Lock hold;
  gpi::PresentationSpace *ps = hps ? Space(hps) : nullptr;
  if (!ps) return {};
  gpi::TextExtent e = gpi::MeasureChars(*ps, "x", 1);
  gpi::CurrentFont f = gpi::FontOfPs(*ps);
  FontMetrics m;
  m.ascender = e.ascender;
  m.descender = e.descender;
  m.height = e.ascender + e.descender;
  m.averageWidth = f.font->Of('x').advance;
  return m;
}

// Without a space each byte counts as one cell of 8 pels, so "Hello" is 40 wide.
int32_t TextWidthOn(uint32_t hps, const std::string &text) {
  gpi::Lock hold;
  gpi::PresentationSpace *ps = hps ? Space(hps) : nullptr;
  if (!ps) return int32_t(text.size()) * FontMetrics{}.averageWidth;
  return gpi::MeasureChars(*ps, text.data(), text.size()).width;
}

// "10.Helv.Bold" is read as 10 points, face "Helv" and the bold flag, and looked up as size 100,
// since faces are listed in tenths of a point. Text without a dot, with nothing before it or with
// a non-digit there changes nothing.
void UseFontNameSize(uint32_t hps, const std::string &text) {
  size_t dot = text.find('.');
  if (dot == 0 || dot == std::string::npos) return;
  int32_t points = 0;
  for (size_t i = 0; i < dot; ++i) {
    // The bound is tested before each multiplication, so points never passes 10009 and neither it
    // nor points * 10 can overflow.
    if (text[i] < '0' || text[i] > '9' || points > 1000) return;
    points = points * 10 + (text[i] - '0');
  }
  std::string face = text.substr(dot + 1);
  uint16_t selection = 0;
  static const struct {
    const char *word;
    uint16_t flag;
  } kSuffixes[] = {{"BOLD", gpi::FATTR_SEL_BOLD}, {"ITALIC", gpi::FATTR_SEL_ITALIC},
                   {"UNDERSCORE", gpi::FATTR_SEL_UNDERSCORE}, {"STRIKEOUT", gpi::FATTR_SEL_STRIKEOUT},
                   {"OUTLINE", gpi::FATTR_SEL_OUTLINE}};
  // Takes known style words off the end until the last word is not one, so "Helv.Bold.Italic"
  // loses Italic, then Bold. An unknown last word stays part of the face name.
  for (bool cut = true; cut;) {
    cut = false;
    size_t at = face.rfind('.');
    if (at == std::string::npos) break;
    std::string word = face.substr(at + 1);
    for (char &c : word) c = char(toupper(uint8_t(c)));
    for (const auto &s : kSuffixes)
      if (word == s.word) {
        selection |= s.flag;
        face.resize(at);
        cut = true;
      }
  }
  const gpi::FontFace *found = gpi::FindFace(face, points * 10);
  // No exact size: each face that the name resolves to at its own size competes on distance. For
  // 11 points with 10 and 12 on offer both are 10 tenths away, and the strict comparison keeps the
  // earlier entry.
  if (!found)
    for (const gpi::FontFace &f : gpi::FontFaces())
      if (gpi::FindFace(face, f.pointSize10) == &f &&
          (!found || std::abs(f.pointSize10 - points * 10) < std::abs(found->pointSize10 - points * 10)))
        found = &f;
  if (!found) return;
  gpi::Lock hold;
  if (gpi::PresentationSpace *ps = Space(hps)) ps->defaultFont = gpi::LogicalFont{found, selection};
}

// Stores the cell font under kCellLcid, replacing what the space had there, and selects it as the
// current character set. Without the face the space keeps its font.
void UseCellFont(uint32_t hps) {
  gpi::Lock hold;
  gpi::PresentationSpace *ps = Space(hps);
  const gpi::FontFace *face = CellFace();
  if (!ps || !face) return;
  ps->fonts[kCellLcid] = gpi::LogicalFont{face, 0};
  ps->attrs.charSet = kCellLcid;
}

void FillOn(uint32_t hps, const Rect &r, uint32_t rgb) {
  gpi::Lock hold;
  if (gpi::PresentationSpace *ps = Space(hps); ps && !r.Empty()) gpi::FillRect(*ps, r, rgb);
}

void InvertOn(uint32_t hps, const Rect &r) {
  gpi::Lock hold;
  if (gpi::PresentationSpace *ps = Space(hps); ps && !r.Empty()) gpi::InvertRect(*ps, r);
}

void TextOn(uint32_t hps, int32_t x, int32_t baseline, const std::string &text, uint32_t rgb) {
  gpi::Lock hold;
  gpi::PresentationSpace *ps = Space(hps);
  if (!ps || text.empty()) return;
  // The text in one RGB colour over what is there, the space's own
  // attributes untouched.
  gpi::Attributes saved = ps->attrs;
  // The RGB mode and the position are held outside attrs, so they need saving and restoring of
  // their own.
  bool savedRgb = ps->rgbMode;
  gpi::POINTL savedPos = ps->position;
  ps->rgbMode = true;
  // The mask keeps the signed colour between 0 and 0xFFFFFF, so a set top byte cannot make it
  // negative.
  ps->attrs.color = int32_t(rgb & 0xFFFFFF);
  ps->attrs.mix = gpi::FM_OVERPAINT;
  ps->attrs.backMix = gpi::BM_LEAVEALONE;
  gpi::DrawChars(*ps, gpi::POINTL{x, baseline}, text.data(), text.size(), nullptr, nullptr);
  ps->attrs = saved;
  ps->rgbMode = savedRgb;
  ps->position = savedPos;
}

// Reads the font's underline under the lock, then lets FillOn look the space up again and draw.
// With baseline 4, position 2 and thickness 2 the rectangle runs from 1 up to 3, which is two
// rows.
void UnderlineOn(uint32_t hps, int32_t x, int32_t baseline, int32_t width, uint32_t rgb) {
  int32_t position = 1, thickness = 1;
  {
    gpi::Lock hold;
    gpi::PresentationSpace *ps = Space(hps);
    if (!ps || width <= 0) return;
    gpi::CurrentFont f = gpi::FontOfPs(*ps);
    position = f.font->underlinePosition;
    thickness = f.font->underlineThickness;
  }
  // The rows the font's own underscore takes.
  FillOn(hps, {x, baseline - position - thickness + 1, x + width, baseline - position + 1}, rgb);
}

uint32_t ColorOn(uint32_t hps, int32_t value, bool background) {
  gpi::Lock hold;
  if (gpi::PresentationSpace *ps = Space(hps)) return gpi::ResolveColor(*ps, value, background);
  return ResolveColor(nullptr, value);
}

void FillScreen(const Region &area, uint32_t rgb) {
  gpi::Lock hold;
  gpi::Surface &s = gpi::Desktop();
  gpi::Clip clip = gpi::Clip::Of(area, s.Bounds());
  gpi::AreaPaint paint;
  paint.fg = rgb;
  paint.mix = gpi::FM_OVERPAINT;
  for (const Rect &r : clip.rects) gpi::PaintRect(s, clip, r, paint);
}

// Blit needs a space, so a temporary one over the framebuffer carries the clip. Moving {0, 0, 100,
// 50} by (0, 10) writes to {0, 10, 100, 60}.
void ScrollScreen(const Rect &area, int32_t dx, int32_t dy, const Region &clip) {
  gpi::Lock hold;
  PresentationSpace record;
  record.clip = clip;
  uint32_t hps = gpi::CreateWindowPs([&record](gpi::Target &t) {
    t.surface = &gpi::Desktop();
    t.visible = record.clip;
    t.generation = NextGeneration();
    return true;
  });
  if (gpi::PresentationSpace *ps = gpi::FindPs(hps)) {
    gpi::BlitSource src{&gpi::Desktop(), 0, 0, area};
    gpi::Blit(*ps, area.Offset(dx, dy), &src, gpi::ROP_SRCCOPY, 0xFFFFFF, 0);
  }
  // Destroyed whether or not the lookup worked, and before record goes out of scope, because the
  // callback refers to it.
  GpiDestroyPS(hps);
}

// Copies the region under the lock, so the caller can keep using it after the handle's region
// changes. For a bad handle *out is left alone.
bool ReadRegionHandle(uint32_t hrgn, Region *out) {
  gpi::Lock hold;
  gpi::Region *r = gpi::FindRegion(hrgn);
  if (!r) return false;
  *out = *r;
  return true;
}

bool WriteRegionHandle(uint32_t hrgn, const Region &value) {
  gpi::Lock hold;
  gpi::Region *r = gpi::FindRegion(hrgn);
  if (!r) return false;
  *r = value;
  return true;
}

// Records only the window's handle; where the window lies is left to the windowTarget hook.
uint32_t NewWindowDc(uint32_t hwnd) {
  gpi::Lock hold;
  gpi::DeviceContext &dc = gpi::NewDc(gpi::DcKind::Window);
  dc.hwnd = hwnd;
  return dc.handle;
}

uint32_t WindowOfSpace(uint32_t hps) {
  gpi::Lock hold;
  gpi::PresentationSpace *ps = Space(hps);
  if (!ps || !ps->hdc) return 0;
  gpi::DeviceContext *dc = gpi::PeekDc(ps->hdc);
  return dc && dc->kind == gpi::DcKind::Window ? dc->hwnd : 0;
}

// GpiLoadBitmap: a bitmap resource of a module (0: the program), its own
// size, or stretched to cx x cy (a size of 0 keeps the resource's).
OS2API uint32_t GpiLoadBitmap(uint32_t hps, uint32_t hmod, uint32_t id, int32_t cx, int32_t cy) {
  PmLock lock;
  std::vector<uint8_t> data;
  // The space is only checked for existence here; nothing is drawn on it.
  if (!gpi::FindPs(hps)) return 0;
  if (!LoadResource(hmod, RT_BITMAP, id, &data)) {
    SetError(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  std::string why;
  // A negative width or height is raised to 0 and so keeps the resource's own size in that
  // direction.
  uint32_t hbm = gpi::BitmapFromFile(data.data(), data.size(), std::max(cx, 0), std::max(cy, 0), why);
  if (!hbm) SetError(gpi::PMERR_INV_INFO_TABLE);
  return hbm;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(399, GpiLoadBitmap),
};
const ApiRegistrar kRegistrar("PMGPI", kEntries);
}  // namespace

}  // namespace os2::pm
