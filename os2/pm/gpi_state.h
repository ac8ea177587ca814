// The state of the graphics interface: device contexts, presentation
// spaces with their attributes, bitmaps, regions and palettes, each found
// by its handle, and the one lock every entry takes.
//
// Coordinates: presentation spaces use pels (PU_PELS) without transforms,
// so world, page and device coordinates coincide.  A space draws into a
// target: the bitmap selected into its memory device context, or (for the
// spaces of windows) the desktop framebuffer, where its device
// coordinates start at an origin and drawing is confined to a visible
// region.  The clip region, when one is selected, is in device
// coordinates and cuts that further.
//
// Handles carry their kind in the top byte (HPS 0x3A, HDC 0x3B, HBITMAP
// 0x3C, HRGN 0x3D, HPAL 0x3E), so a handle of the wrong kind is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pm/gpi_font.h"
#include "pm/gpi_geometry.h"
#include "pm/gpi_region.h"
#include "pm/gpi_surface.h"
#include "pm/gpi_types.h"

namespace os2::gpi {

struct Target;

// ---- the window manager's side ----
struct Host {
  void (*setError)(uint32_t code) = nullptr;     // the thread's WinGetLastError value
  uint32_t (*sysColor)(int32_t index) = nullptr;  // RGB of a SYSCLR_* index
  std::recursive_mutex *lock = nullptr;           // shared with the window manager
  // Where the spaces of a window device context (WinOpenWindowDC) draw;
  // false while the window cannot be drawn in.
  bool (*windowTarget)(uint32_t hwnd, Target &t) = nullptr;
};
void SetHost(const Host &host);

// Reports an error for WinGetLastError (severity "error").
void ReportError(uint32_t code);
// The last error this thread reported and clears it (for the tests when no
// window manager took the errors).
uint32_t TakeLastError();

class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock &) = delete;
  Lock &operator=(const Lock &) = delete;
};
// The lock if it is free now (a thread that must never wait for it, the
// live display's, takes it so).
class TryLock {
 public:
  TryLock();
  ~TryLock();
  explicit operator bool() const { return held_; }
  TryLock(const TryLock &) = delete;
  TryLock &operator=(const TryLock &) = delete;

 private:
  bool held_;
};

// RGB of a system colour (SYSCLR_*), default values unless the window
// manager answers.
uint32_t SystemColor(int32_t index);

// ---- objects ----
enum : uint32_t { kTagPs = 0x3A, kTagDc = 0x3B, kTagBitmap = 0x3C, kTagRegion = 0x3D, kTagPalette = 0x3E };

struct Bitmap {
  uint32_t handle = 0;
  std::unique_ptr<Surface> surface;
  int32_t bitCount = 0, planes = 1;
  std::vector<uint32_t> table;  // its own colour table (bit counts up to 8)
  uint32_t selectedIn = 0;      // HDC, 0 when not selected
};

struct Palette {
  uint32_t handle = 0;
  std::vector<uint32_t> entries;
  int selections = 0;
};

// Where a presentation space draws, in surface coordinates.
struct Target {
  Surface *surface = nullptr;
  int32_t originX = 0, originY = 0;  // device (0, 0) on the surface
  Region visible;                    // surface coordinates
  uint64_t generation = 0;           // changes whenever the above do
};

enum class DcKind { Memory, Info, Window };

struct DeviceContext {
  uint32_t handle = 0;
  DcKind kind = DcKind::Memory;
  uint32_t bitmap = 0;  // the selected bitmap (memory contexts)
  uint32_t ps = 0;      // the associated presentation space
  uint32_t hwnd = 0;    // the window of a window context
};

struct LogicalFont {
  const FontFace *face = nullptr;
  uint16_t selection = 0;  // FATTR_SEL_* as asked
};

struct Attributes {
  int32_t color = CLR_DEFAULT, backColor = CLR_DEFAULT;
  int32_t mix = FM_DEFAULT, backMix = BM_DEFAULT;
  int32_t pattern = PATSYM_DEFAULT;
  int32_t lineType = LINETYPE_DEFAULT, lineWidth = 0, lineWidthGeom = 1;
  int32_t lineEnd = LINEEND_DEFAULT, lineJoin = LINEJOIN_DEFAULT;
  ARCPARAMS arc{1, 1, 0, 0};
  int32_t charSet = LCID_DEFAULT;
  SIZEF charBox{0, 0};
  GRADIENTL charAngle{1, 0};
  int32_t charMode = 0;
};

// A path or an area being collected.
struct Bracket {
  bool open = false;   // between Begin and End
  bool done = false;   // a path that was ended and not yet used
  uint32_t options = 0;
  std::vector<Figure> figures;
  void StartFigure(PointD p);
  void AddPoint(PointD p);
  void CloseFigure();
};

struct PresentationSpace {
  uint32_t handle = 0;
  uint32_t hdc = 0;
  bool micro = false;
  uint32_t options = 0;
  Attributes attrs;
  bool rgbMode = false;
  std::map<int32_t, uint32_t> colorTable;  // defined entries beyond the default table
  uint32_t palette = 0;
  POINTL position{0, 0};
  bool startPelPending = true;  // the next line draws its first pel
  uint32_t linePhase = 0;       // position in the line type's pattern
  uint32_t clipRegion = 0;      // HRGN owned while selected
  uint64_t clipGeneration = 1;
  std::map<int32_t, LogicalFont> fonts;
  // The font of the default character set: a window's space takes it from
  // the window's font presentation parameter; none is the system's.
  LogicalFont defaultFont;
  Bracket path, area;
  // A window's space: the window manager supplies the target.
  std::function<bool(Target &)> windowTarget;
  // Cache of the clipping on the target.
  Clip clip;
  uint64_t clipKey[3] = {0, 0, 0};
};

// Handle tables (take the Lock first).  Each lookup that fails reports the
// matching error (PMERR_INV_HPS ...) and gives nullptr.
PresentationSpace *FindPs(uint32_t hps);
DeviceContext *FindDc(uint32_t hdc);
Bitmap *FindBitmap(uint32_t hbm);
Region *FindRegion(uint32_t hrgn);
Palette *FindPalette(uint32_t hpal);
// The same without an error report (the window manager's own lookups).
PresentationSpace *PeekPs(uint32_t hps);
DeviceContext *PeekDc(uint32_t hdc);

PresentationSpace &NewPs();
DeviceContext &NewDc(DcKind kind);
Bitmap &NewBitmap(int32_t cx, int32_t cy, int32_t bitCount);
uint32_t NewRegion(Region r);
Palette &NewPalette();
void DeletePs(uint32_t hps);
void DeleteDc(uint32_t hdc);
void DeleteBitmap(uint32_t hbm);
void DeleteRegion(uint32_t hrgn);
void DeletePalette(uint32_t hpal);
// True when the region is some space's clip region.
bool RegionIsClip(uint32_t hrgn);

// ---- a space's drawing ----
// The target of a space; false when it has none (a memory context without
// a bitmap, a space without a device).
bool TargetOf(PresentationSpace &ps, Target &t);
// The clipping on the target, in surface coordinates (cached).
const Clip &ClipOf(PresentationSpace &ps, const Target &t);
// The complexity (RGN_*) of a space's clipping in device coordinates.
int32_t ClipComplexity(PresentationSpace &ps);
// The clip region in force, in device coordinates (the device bounds when
// none is selected).
Region ClipInDevice(PresentationSpace &ps);

// RGB of a colour value of the space (index, CLR_*, SYSCLR_* or RGB).
uint32_t ResolveColor(const PresentationSpace &ps, int32_t value, bool background);
// The value GpiQueryPel reports for an RGB pel.
int32_t ColorValueOf(const PresentationSpace &ps, uint32_t rgb);
// The default logical colour table entry (0..15), RGB.
uint32_t DefaultIndexColor(int32_t index);
// True when a colour attribute value is acceptable.
bool ValidColor(int32_t value);

// The font the space's current character set selects and its metrics.
struct CurrentFont {
  const FontFace *face;
  uint16_t selection;
  const BitmapFont *font;
};
CurrentFont FontOfPs(const PresentationSpace &ps);

// The area painting of the space's attributes on a target.
AreaPaint AreaPaintOf(const PresentationSpace &ps, const Target &t);

// Resets a space to its initial attributes (GpiCreatePS, GpiResetPS).
void ResetAttributes(PresentationSpace &ps);

// A bitmap made from a bitmap file (GpiLoadBitmap; cx, cy not 0 stretch
// it); 0 with a reason for a bad file.
uint32_t BitmapFromFile(const uint8_t *data, size_t size, int32_t cx, int32_t cy, std::string &why);

// For the window manager: a space for a window, drawing where `target`
// says.  The space is a cached micro space unless it is made normal.
uint32_t CreateWindowPs(std::function<bool(Target &)> target);

}  // namespace os2::gpi
