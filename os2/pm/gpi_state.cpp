// Handle tables, errors, colours and the clipping of presentation spaces.
#include "pm/gpi_state.h"

#include <algorithm>

namespace os2::gpi {
namespace {

// The host's hooks are optional: each is tested before use, with a built-in fallback or none.
Host gHost;
// Kept per thread, so one thread's failure does not replace the error another is about to collect.
thread_local uint32_t tLastError = 0;

// Recursive, so a thread that already holds the lock can enter another locked function. The local
// static is built on first use, which makes it usable during static initialisation too.
std::recursive_mutex &OwnMutex() {
  static std::recursive_mutex m;
  return m;
}

std::recursive_mutex &TheMutex() { return gHost.lock ? *gHost.lock : OwnMutex(); }

struct Tables {
  std::map<uint32_t, std::unique_ptr<PresentationSpace>> spaces;
  std::map<uint32_t, std::unique_ptr<DeviceContext>> contexts;
  std::map<uint32_t, std::unique_ptr<Bitmap>> bitmaps;
  std::map<uint32_t, Region> regions;
  std::map<uint32_t, std::unique_ptr<Palette>> palettes;
  uint32_t serial = 0;
  // The top byte holds the kind and the low 24 bits a serial number shared by all kinds: tag 5
  // with serial 1 gives 0x05000001. Lookup relies on this layout.
  uint32_t Next(uint32_t tag) { return tag << 24 | (++serial & 0xFFFFFF); }
};

Tables &T() {
  static Tables t;
  return t;
}

constexpr uint32_t kSeverityError = 8;

// Default RGB of SYSCLR_HELPHILITE (-10) down to SYSCLR_SHADOWHILITEBGND (-50).
const uint32_t kSystemColors[41] = {
    0x008080, 0x000080, 0xFFFFFF, 0xFFFFE0, 0xCCCCCC, 0xFFFF80, 0xFFFFFF, 0x000000, 0x000000, 0x808080,
    0xFFFFFF, 0xCCCCCC, 0xCCCCCC, 0x408080, 0xCCCCCC, 0xC0C0C0, 0x000080, 0x000000, 0xFFFFFF, 0x808080,
    0x408080, 0xCCCCCC, 0x808080, 0xFFFFFF, 0xCCCCCC, 0x000000, 0x808080, 0x808080, 0x000000, 0x808080,
    0xCCCCCC, 0xFFFFFF, 0xCCCCCC, 0xFFFFFF, 0xCCCCCC, 0x000000, 0x808080, 0xFFFFCC, 0x808080, 0xFFFFFF,
    0x808080,
};

}  // namespace

// Set the host while no Lock is held: locking and unlocking each ask TheMutex, and a change in
// between would unlock a different mutex from the one locked.
void SetHost(const Host &host) { gHost = host; }

void ReportError(uint32_t code) {
  // Severity goes in the high word and the code in the low one, so code 0x1234 is kept as
  // 0x00081234. The host's hook gets the bare code.
  tLastError = kSeverityError << 16 | code;
  if (gHost.setError) gHost.setError(code);
}

// Reading clears the error, so a second call returns 0 unless something failed in between.
uint32_t TakeLastError() {
  uint32_t e = tLastError;
  tLastError = 0;
  return e;
}

Lock::Lock() { TheMutex().lock(); }
Lock::~Lock() { TheMutex().unlock(); }
TryLock::TryLock() : held_(TheMutex().try_lock()) {}
TryLock::~TryLock() {
  // Unlocking a mutex that try_lock did not obtain would be undefined, hence the remembered
  // result.
  if (held_) TheMutex().unlock();
}

uint32_t SystemColor(int32_t index) {
  if (gHost.sysColor) return gHost.sysColor(index) & 0xFFFFFF;
  if (index > SYSCLR_LAST || index < SYSCLR_FIRST) return 0;
  // The table runs downwards from SYSCLR_LAST, so -10 reads element 0, -12 element 2 and -50
  // element 40; the range test above keeps the index inside it.
  return kSystemColors[SYSCLR_LAST - index];
}

// ---- brackets ----
void Bracket::StartFigure(PointD p) {
  // A figure with a single point is only a move with nothing drawn, so a further move reuses it
  // instead of leaving an empty figure behind.
  if (!figures.empty() && figures.back().points.size() <= 1) figures.back().points.clear();
  else figures.emplace_back();
  figures.back().points.push_back(p);
}

void Bracket::AddPoint(PointD p) {
  // A point added with no figure open starts one at that point.
  if (figures.empty()) figures.emplace_back();
  figures.back().points.push_back(p);
}

void Bracket::CloseFigure() {
  if (figures.empty()) return;
  figures.back().closed = true;
  // Copied by value, because emplace_back may reallocate the figures and invalidate a reference
  // into them.
  PointD start = figures.back().points.front();
  figures.emplace_back();
  // Drawing goes on from the closed figure's start. If a move comes next, StartFigure replaces
  // this lone point.
  figures.back().points.push_back(start);
}

// ---- handles ----
namespace {

// The tag is compared first, so a handle of another kind is refused without a search. Every miss
// reports the caller's error code and returns null, so callers need only return.
template <class M> auto *Lookup(M &map, uint32_t handle, uint32_t tag, uint32_t error) {
  auto it = handle >> 24 == tag ? map.find(handle) : map.end();
  if (it == map.end()) {
    ReportError(error);
    return static_cast<decltype(&*it->second)>(nullptr);
  }
  return &*it->second;
}

}  // namespace

PresentationSpace *FindPs(uint32_t h) { return Lookup(T().spaces, h, kTagPs, PMERR_INV_HPS); }
DeviceContext *FindDc(uint32_t h) { return Lookup(T().contexts, h, kTagDc, PMERR_INV_HDC); }

// Unlike FindPs, a miss here reports no error, for callers to whom an unknown handle is no
// failure.
PresentationSpace *PeekPs(uint32_t h) {
  auto it = T().spaces.find(h);
  return it == T().spaces.end() ? nullptr : it->second.get();
}
DeviceContext *PeekDc(uint32_t h) {
  auto it = T().contexts.find(h);
  return it == T().contexts.end() ? nullptr : it->second.get();
}
Bitmap *FindBitmap(uint32_t h) { return Lookup(T().bitmaps, h, kTagBitmap, PMERR_INV_HBITMAP); }
Palette *FindPalette(uint32_t h) { return Lookup(T().palettes, h, kTagPalette, PMERR_INV_HPAL); }

Region *FindRegion(uint32_t h) {
  auto it = h >> 24 == kTagRegion ? T().regions.find(h) : T().regions.end();
  if (it == T().regions.end()) {
    ReportError(PMERR_INV_HRGN);
    return nullptr;
  }
  // Regions are stored by value; a map does not move its elements, so the pointer holds until this
  // region is erased.
  return &it->second;
}

PresentationSpace &NewPs() {
  auto ps = std::make_unique<PresentationSpace>();
  ps->handle = T().Next(kTagPs);
  // Taken before ps is moved from. The object itself stays in place on the heap, so the reference
  // holds until DeletePs.
  PresentationSpace &ref = *ps;
  T().spaces[ref.handle] = std::move(ps);
  return ref;
}

DeviceContext &NewDc(DcKind kind) {
  auto dc = std::make_unique<DeviceContext>();
  dc->handle = T().Next(kTagDc);
  dc->kind = kind;
  DeviceContext &ref = *dc;
  T().contexts[ref.handle] = std::move(dc);
  return ref;
}

Bitmap &NewBitmap(int32_t cx, int32_t cy, int32_t bitCount) {
  auto bm = std::make_unique<Bitmap>();
  bm->handle = T().Next(kTagBitmap);
  bm->bitCount = bitCount;
  bm->surface = std::make_unique<Surface>(cx, cy, bitCount, 0);
  Bitmap &ref = *bm;
  T().bitmaps[ref.handle] = std::move(bm);
  return ref;
}

uint32_t NewRegion(Region r) {
  uint32_t h = T().Next(kTagRegion);
  T().regions[h] = std::move(r);
  return h;
}

Palette &NewPalette() {
  auto p = std::make_unique<Palette>();
  p->handle = T().Next(kTagPalette);
  Palette &ref = *p;
  T().palettes[ref.handle] = std::move(p);
  return ref;
}

// The delete functions only erase, and an unknown handle does nothing. Links, selections and
// counts must be settled by the caller beforehand, as GpiDestroyPS does.
void DeletePs(uint32_t h) { T().spaces.erase(h); }
void DeleteDc(uint32_t h) { T().contexts.erase(h); }
void DeleteBitmap(uint32_t h) { T().bitmaps.erase(h); }
void DeleteRegion(uint32_t h) { T().regions.erase(h); }
void DeletePalette(uint32_t h) { T().palettes.erase(h); }

bool RegionIsClip(uint32_t hrgn) {
  for (const auto &[h, ps] : T().spaces)
    if (ps->clipRegion == hrgn) return true;
  return false;
}

// ---- targets and clipping ----
bool TargetOf(PresentationSpace &ps, Target &t) {
  // A space with its own callback never looks at a device context. The lookups below use find
  // directly, so having no target is not reported as an error.
  if (ps.windowTarget) return ps.windowTarget(t) && t.surface;
  auto dc = T().contexts.find(ps.hdc);
  if (dc == T().contexts.end()) return false;
  if (dc->second->kind == DcKind::Window)
    return gHost.windowTarget && gHost.windowTarget(dc->second->hwnd, t) && t.surface;
  // An information context has no surface to draw on, and a memory context has one only while a
  // bitmap is selected.
  if (dc->second->kind != DcKind::Memory) return false;
  auto bm = T().bitmaps.find(dc->second->bitmap);
  if (bm == T().bitmaps.end()) return false;
  t.surface = bm->second->surface.get();
  t.originX = t.originY = 0;
  t.visible = Region(t.surface->Bounds());
  // The bitmap's handle serves as the generation, so choosing another bitmap renews the cached
  // clip even if its surface lies at the same address.
  t.generation = bm->first;
  return true;
}

namespace {

// Far enough to hold any device's area.
const Rect kEverything{-(1 << 27), -(1 << 27), 1 << 27, 1 << 27};

}  // namespace

const Clip &ClipOf(PresentationSpace &ps, const Target &t) {
  // The cached clip is valid for one surface, one target generation and one clip generation. Code
  // that changes the space's clip region must raise clipGeneration, or drawing goes on with the
  // old clip.
  uint64_t key[3] = {reinterpret_cast<uintptr_t>(t.surface), t.generation, ps.clipGeneration};
  if (std::equal(key, key + 3, ps.clipKey)) return ps.clip;
  Region area = t.visible;
  if (ps.clipRegion) {
    auto it = T().regions.find(ps.clipRegion);
    if (it != T().regions.end()) {
      Region clip = it->second;
      // The clip region is relative to the target's origin, while the visible area is in surface
      // pels. With the origin at (100, 50), x 0..10 becomes 100..110.
      clip.Offset(t.originX, t.originY);
      area.IntersectWith(clip);
    }
  }
  ps.clip = Clip::Of(area, t.surface->Bounds());
  std::copy(key, key + 3, ps.clipKey);
  return ps.clip;
}

Region ClipInDevice(PresentationSpace &ps) {
  Target t;
  // With no target the area starts out unlimited, so only the clip region, if there is one,
  // restricts it.
  Region area(kEverything);
  if (TargetOf(ps, t)) {
    area = t.visible;
    area.IntersectWith(t.surface->Bounds());
    // The reverse of the shift in ClipOf: the result is in the space's own coordinates, where the
    // clip region applies unshifted.
    area.Offset(-t.originX, -t.originY);
  }
  if (ps.clipRegion) {
    auto it = T().regions.find(ps.clipRegion);
    if (it != T().regions.end()) area.IntersectWith(it->second);
  }
  return area;
}

int32_t ClipComplexity(PresentationSpace &ps) { return ClipInDevice(ps).Complexity(); }

// ---- colours ----
uint32_t DefaultIndexColor(int32_t index) {
  static const uint32_t kTable[16] = {0, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0,
                                      0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000,
                                      0xCCCCCC};
  // These two follow the system colours and are tested first, so their places in kTable are never
  // read.
  if (index == CLR_BACKGROUND) return SystemColor(SYSCLR_WINDOW);
  if (index == CLR_NEUTRAL) return SystemColor(SYSCLR_WINDOWTEXT);
  return index >= 0 && index < 16 ? kTable[index] : SystemColor(SYSCLR_WINDOWTEXT);
}

// The first test admits the special values from CLR_FALSE up and every non-negative index or RGB
// value; the second admits the system colours below them.
bool ValidColor(int32_t v) { return v >= CLR_FALSE || (v >= SYSCLR_FIRST && v <= SYSCLR_LAST); }

uint32_t ResolveColor(const PresentationSpace &ps, int32_t v, bool background) {
  // The order decides which meaning wins: special values, system colours, RGB mode, palette,
  // logical table, then the defaults. The background flag matters only for CLR_DEFAULT.
  switch (v) {
    case CLR_DEFAULT: return background ? DefaultIndexColor(CLR_BACKGROUND) : DefaultIndexColor(CLR_NEUTRAL);
    case CLR_WHITE:
    case CLR_TRUE: return 0xFFFFFF;
    case CLR_BLACK:
    case CLR_FALSE: return 0;
    default: break;
  }
  if (v < 0) return SystemColor(v);
  if (ps.rgbMode) return uint32_t(v) & 0xFFFFFF;
  if (ps.palette) {
    auto it = T().palettes.find(ps.palette);
    // An index past the palette's end falls through to the logical table instead of failing.
    if (it != T().palettes.end() && size_t(v) < it->second->entries.size()) return it->second->entries[v] & 0xFFFFFF;
  }
  auto it = ps.colorTable.find(v);
  if (it != ps.colorTable.end()) return it->second;
  return DefaultIndexColor(v);
}

int32_t ColorValueOf(const PresentationSpace &ps, uint32_t rgb) {
  if (ps.rgbMode) return int32_t(rgb);
  // A basic index counts only if the logical table has not redefined it, since its default is then
  // no longer what it draws. The lowest match wins.
  for (int32_t i = 0; i < 16; ++i)
    if (!ps.colorTable.count(i) && DefaultIndexColor(i) == rgb) return i;
  for (const auto &[i, c] : ps.colorTable)
    if (c == rgb) return i;
  return CLR_NOINDEX;
}

CurrentFont FontOfPs(const PresentationSpace &ps) {
  auto it = ps.fonts.find(ps.attrs.charSet);
  const FontFace *face = ps.defaultFont.face ? ps.defaultFont.face : &DefaultFace();
  uint16_t sel = ps.defaultFont.face ? ps.defaultFont.selection : 0;
  // LCID_DEFAULT, an unknown set and a set without a face all keep the default chosen above, so
  // face is not null at the end.
  if (ps.attrs.charSet != LCID_DEFAULT && it != ps.fonts.end() && it->second.face) {
    face = it->second.face;
    sel = it->second.selection;
  }
  return {face, sel, &FontOf(*face, sel & FATTR_SEL_BOLD, sel & FATTR_SEL_ITALIC)};
}

AreaPaint AreaPaintOf(const PresentationSpace &ps, const Target &t) {
  AreaPaint p;
  p.fg = ResolveColor(ps, ps.attrs.color, false);
  p.bg = ResolveColor(ps, ps.attrs.backColor, true);
  // The default mixes are replaced by real ones here, so painting code need not know FM_DEFAULT or
  // BM_DEFAULT.
  p.mix = ps.attrs.mix == FM_DEFAULT ? FM_OVERPAINT : ps.attrs.mix;
  p.backMix = ps.attrs.backMix == BM_DEFAULT ? BM_LEAVEALONE : ps.attrs.backMix;
  const Pattern &pat = PatternOf(ps.attrs.pattern);
  p.pattern = pat.Solid() ? nullptr : &pat;
  // Anchoring the pattern at the target's origin makes it move with the window and join up between
  // separately painted areas.
  p.patternX = t.originX;
  p.patternY = t.originY;
  return p;
}

void ResetAttributes(PresentationSpace &ps) {
  ps.attrs = Attributes{};
  ps.rgbMode = false;
  ps.colorTable.clear();
  ps.position = {0, 0};
  ps.startPelPending = true;
  ps.linePhase = 0;
  ps.path = Bracket{};
  ps.area = Bracket{};
}

// The space draws through the callback, which TargetOf asks before any device context, so no
// context has to be associated although the space is micro.
uint32_t CreateWindowPs(std::function<bool(Target &)> target) {
  PresentationSpace &ps = NewPs();
  ps.micro = true;
  ps.windowTarget = std::move(target);
  return ps.handle;
}

}  // namespace os2::gpi
