// PMGPI device contexts and presentation spaces: DevOpenDC (memory and
// information contexts of the display), DevCloseDC, DevQueryCaps,
// GpiCreatePS and its companions, the logical colour table and palettes.
#include "pm/gpi_bitmap.h"
#include "pm/gpi_entry.h"
#include "pm/gpi_paint.h"

namespace os2 {

using namespace gpi;

namespace {

// The display's capabilities (DevQueryCaps items 0 .. 41).
int32_t CapsItem(int32_t item, const DeviceContext &dc) {
  // A memory context with a bitmap selected answers with that bitmap's size; every other context,
  // and a memory context without a bitmap, answers with the desktop's.
  int32_t width = kDesktopWidth, height = kDesktopHeight;
  if (dc.kind == DcKind::Memory)
    if (Bitmap *b = dc.bitmap ? FindBitmap(dc.bitmap) : nullptr) width = b->surface->Width(), height = b->surface->Height();
  // Converts pels per inch to pels per metre, an inch being 254/10000 m. Adding 127, half the
  // divisor, rounds to nearest: 96 per inch gives 960127 / 254 = 3780.
  int32_t pelsPerMetre = (kFontResolution * 10000 + 127) / 254;
  switch (item) {
    case CAPS_TECHNOLOGY: return 2;  // raster display
    case CAPS_WIDTH: return width;
    case CAPS_HEIGHT: return height;
    case CAPS_WIDTH_IN_CHARS: return width / 8;
    case CAPS_HEIGHT_IN_CHARS: return height / 16;
    case CAPS_HORIZONTAL_RESOLUTION:
    case CAPS_VERTICAL_RESOLUTION: return pelsPerMetre;
    case CAPS_CHAR_WIDTH: return 8;
    case CAPS_CHAR_HEIGHT: return 16;
    case 12: return 8;   // small character cell
    case 13: return 8;
    case CAPS_COLORS: return 1 << 24;
    case CAPS_COLOR_PLANES: return 1;
    case CAPS_COLOR_BITCOUNT: return 24;
    case CAPS_COLOR_TABLE_SUPPORT: return 1 | 4;  // RGB tables, true mixing
    case CAPS_MOUSE_BUTTONS: return 3;
    case CAPS_FOREGROUND_MIX_SUPPORT: return 1 | 2 | 8 | 16 | 32 | 64;
    case CAPS_BACKGROUND_MIX_SUPPORT: return 1 | 2 | 8 | 16;
    case 22: return 2;   // byte alignment not required
    case CAPS_BITMAP_FORMATS: return 6;
    case CAPS_RASTER_CAPS: return 1 | 4 | 16 | 32 | 64;  // blits, stretched blits, pels, fonts, flood fill
    case 25: case 26: return 8;  // marker box
    case CAPS_PHYS_COLORS: return 1 << 24;
    case CAPS_COLOR_INDEX: return 15;
    case 35: return 8;
    case 36: return 16;
    case CAPS_HORIZONTAL_FONT_RES:
    case CAPS_VERTICAL_FONT_RES: return kFontResolution;
    case 40: return 2;   // thick cosmetic lines
    // An item number without a case reads as 0 rather than failing, so a gap in the numbering
    // still fills its place in the caller's array.
    default: return 0;
  }
}

}  // namespace

// Only the context kind is taken from the arguments; hab, token, count and data are not read.
// Window contexts cannot be made here, which is why DevCloseDC refuses them.
OS2API uint32_t DevOpenDC(uint32_t hab, int32_t type, const char *token, int32_t count, const void *data,
                          uint32_t hdcComp) {
  Lock hold;
  if (type != OD_MEMORY && type != OD_INFO) {
    ReportError(PMERR_INV_DC_TYPE);
    return DEV_ERROR;
  }
  // A compatible context is checked for existence when given, but nothing of it passes to the new
  // one. Zero skips the check.
  if (hdcComp && !FindDc(hdcComp)) return DEV_ERROR;
  return NewDc(type == OD_MEMORY ? DcKind::Memory : DcKind::Info).handle;
}

OS2API uint32_t DevCloseDC(uint32_t hdc) {
  Lock hold;
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return DEV_ERROR;
  if (dc->kind == DcKind::Window) {
    ReportError(PMERR_NOT_CREATED_BY_DEVOPENDC);
    return DEV_ERROR;
  }
  // The associated space still holds this handle in its hdc. Refusing until GpiAssociate with a
  // zero hdc or GpiDestroyPS has cut the link keeps that handle from outliving the context.
  if (dc->ps) {
    ReportError(PMERR_DC_IS_ASSOCIATED);
    return DEV_ERROR;
  }
  // The bitmap outlives the context, so its back reference must be cleared before the context
  // goes, or it would still count as selected in a handle that no longer exists.
  if (Bitmap *b = dc->bitmap ? FindBitmap(dc->bitmap) : nullptr) b->selectedIn = 0;
  DeleteDc(hdc);
  return DEV_OK;
}

OS2API uint32_t DevQueryCaps(uint32_t hdc, int32_t start, int32_t count, int32_t *out) {
  Lock hold;
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  if (start < 0 || start >= CAPS_ITEM_COUNT || count < 0) {
    ReportError(PMERR_INV_QUERY_ELEMENT_NO);
    return 0;
  }
  // The values are gathered first so that the caller's array is written by one WriteArray, whose
  // outcome decides the return value.
  std::vector<int32_t> items;
  for (int32_t i = 0; i < count; ++i) items.push_back(CapsItem(start + i, *dc));
  return WriteArray(out, items.data(), items.size()) ? 1 : 0;
}

// Without GPIA_ASSOC the hdc argument is ignored and the space starts with no device; GpiAssociate
// can supply one later.
OS2API uint32_t GpiCreatePS(uint32_t hab, uint32_t hdc, const SIZEL *size, uint32_t options) {
  Lock hold;
  bool associate = options & GPIA_ASSOC, micro = options & GPIT_MICRO;
  // A micro space must get its device at creation, so asking for one without the association is
  // refused.
  if (micro && !associate) {
    ReportError(PMERR_INV_OR_INCOMPAT_OPTIONS);
    return 0;
  }
  // Everything that can fail is tested before NewPs, so a refused call leaves no stray space in
  // the handle table.
  DeviceContext *dc = nullptr;
  if (associate) {
    dc = FindDc(hdc);
    if (!dc) return 0;
    if (dc->ps) {
      ReportError(PMERR_DC_IS_ASSOCIATED);
      return 0;
    }
  }
  PresentationSpace &ps = NewPs();
  ps.micro = micro;
  ps.options = options;
  // The link is stored on both sides, ps.hdc and dc->ps, and a context serves one space at a time.
  // Whatever sets or clears one side must do the same to the other.
  if (dc) {
    ps.hdc = dc->handle;
    dc->ps = ps.handle;
  }
  return ps.handle;
}

namespace {

// Cuts both halves of the link. It does nothing harmful on a space without a device, and the
// context's half is cleared only if it really names this space.
void Disassociate(PresentationSpace &ps) {
  if (DeviceContext *dc = ps.hdc ? FindDc(ps.hdc) : nullptr)
    if (dc->ps == ps.handle) dc->ps = 0;
  ps.hdc = 0;
  // ClipOf caches its result under this counter; without the step a clip computed for the former
  // device could be used again.
  ps.clipGeneration++;
}

}  // namespace

OS2API uint32_t GpiDestroyPS(uint32_t hps) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0;
  // The device link, the clip region and the palette count are released while the space still
  // exists, because DeletePs destroys the object that ps points to.
  Disassociate(*ps);
  // A selected clip region belongs to the space and dies with it.
  if (ps->clipRegion) DeleteRegion(ps->clipRegion);
  // A palette is shared, not owned: it survives the space, and only its count drops, so that
  // GpiDeletePalette can accept it once no space uses it.
  if (Palette *p = ps->palette ? FindPalette(ps->palette) : nullptr) p->selections--;
  DeletePs(hps);
  return 1;
}

OS2API uint32_t GpiAssociate(uint32_t hps, uint32_t hdc) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0;
  // A zero hdc detaches the space, and succeeds even when nothing was attached.
  if (hdc == 0) {
    Disassociate(*ps);
    return 1;
  }
  DeviceContext *dc = FindDc(hdc);
  if (!dc) return 0;
  // Both sides must be free. To move a space to another context, detach it first with a zero hdc.
  if (dc->ps || ps->hdc) {
    ReportError(PMERR_DC_IS_ASSOCIATED);
    return 0;
  }
  ps->hdc = hdc;
  dc->ps = hps;
  ps->clipGeneration++;
  return 1;
}

OS2API uint32_t GpiQueryDevice(uint32_t hps) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  // Zero is a valid answer here, a space with no device; a bad handle gets the error value
  // instead.
  return ps ? ps->hdc : 0xFFFFFFFF;  // HDC_ERROR
}

OS2API uint32_t GpiResetPS(uint32_t hps, uint32_t options) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0;
  // The same reset is done whatever options holds. The device link, the clip region, the palette
  // and the loaded fonts stay as they are.
  ResetAttributes(*ps);
  return 1;
}

// GpiErase: the whole device area in CLR_BACKGROUND.
OS2API uint32_t GpiErase(uint32_t hps) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0;
  // ClipInDevice also applies the selected clip region, so pels outside it keep their contents.
  // The colour goes through the space's own tables, so redefining CLR_BACKGROUND changes what an
  // erase paints.
  PaintRegion(*ps, ClipInDevice(*ps), ResolveColor(*ps, CLR_BACKGROUND, true), FM_OVERPAINT);
  return 1;
}

OS2API uint32_t GpiCreateLogColorTable(uint32_t hps, uint32_t options, int32_t format, int32_t start, int32_t count,
                                       const int32_t *table) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0;
  // Any bit outside this set is refused. Of the accepted ones only LCOL_RESET changes what happens
  // below.
  if (options & ~uint32_t(LCOL_RESET | LCOL_REALIZABLE | LCOL_PURECOLOR | 8)) {
    ReportError(PMERR_INV_COLOR_OPTIONS);
    return 0;
  }
  if (format < LCOLF_DEFAULT || format > LCOLF_RGB) {
    ReportError(PMERR_INV_COLOR_FORMAT);
    return 0;
  }
  // These two formats carry no entries, so they return before count, start and table are looked
  // at. Both empty the table and differ only in whether colour values are then taken as RGB.
  if (format == LCOLF_RGB || format == LCOLF_DEFAULT) {
    ps->colorTable.clear();
    ps->rgbMode = format == LCOLF_RGB;
    return 1;
  }
  // LCOLF_INDRGB data is pairs of index and colour, so an odd count would leave an index without
  // its colour.
  if (count < 0 || (format == LCOLF_INDRGB && count % 2)) {
    ReportError(PMERR_INV_LENGTH_OR_COUNT);
    return 0;
  }
  if (format == LCOLF_CONSECRGB && start < 0) {
    ReportError(PMERR_INV_COLOR_START_INDEX);
    return 0;
  }
  std::vector<int32_t> values;
  // Read before anything is changed: if the caller's table cannot be read, the old entries and
  // mode stay.
  if (!ReadArray(table, count, values, PMERR_INV_COLOR_DATA)) return 0;
  // Without LCOL_RESET the new entries are laid over the existing ones.
  if (options & LCOL_RESET) ps->colorTable.clear();
  // ResolveColor tests rgbMode before the table, so the new entries would have no effect while it
  // stayed set.
  ps->rgbMode = false;
  // With LCOLF_INDRGB, {5, 0xFF0000, 7, 0x00FF00} has count 4 and sets entry 5 at i = 0 and entry
  // 7 at i = 2. With LCOLF_CONSECRGB, start 16 and count 2 set entries 16 and 17.
  for (int32_t i = 0; i < count; i += format == LCOLF_INDRGB ? 2 : 1) {
    if (format == LCOLF_INDRGB) {
      // ResolveColor treats negative values as special or system colours before it reaches the
      // table, so an entry under a negative index could never be found.
      if (values[i] < 0) {
        ReportError(PMERR_INV_COLOR_DATA);
        return 0;
      }
      // The top byte must be cleared: GpiQueryColorIndex takes red as c >> 16 with no mask.
      ps->colorTable[values[i]] = uint32_t(values[i + 1]) & 0xFFFFFF;
    } else {
      ps->colorTable[start + i] = uint32_t(values[i]) & 0xFFFFFF;
    }
  }
  return 1;
}

OS2API int32_t GpiQueryRGBColor(uint32_t hps, uint32_t options, int32_t color) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return CLR_ERROR;
  // CLR_DEFAULT comes back as the default foreground colour, because the background flag is set
  // only for CLR_BACKGROUND.
  return int32_t(ResolveColor(*ps, color, color == CLR_BACKGROUND));
}

OS2API int32_t GpiQueryColorIndex(uint32_t hps, uint32_t options, int32_t rgb) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return GPI_ALTERROR;
  // In RGB mode a colour value is its own index, so there is nothing to search.
  if (ps->rgbMode) return rgb;
  // The entry of the nearest colour.
  int32_t best = 0;
  int64_t bestDist = INT64_MAX;
  auto consider = [&](int32_t index, uint32_t c) {
    // Widening to int64_t makes the differences signed; in plain uint32_t a darker channel would
    // wrap. For rgb 0x0000F0 against 0x0000FF, db is 240 - 255 = -15 and the distance 225.
    int64_t dr = int64_t((rgb >> 16) & 255) - (c >> 16), dg = int64_t((rgb >> 8) & 255) - ((c >> 8) & 255),
            db = int64_t(rgb & 255) - (c & 255);
    int64_t d = dr * dr + dg * dg + db * db;
    // The strict comparison lets the first candidate win a tie, so the sixteen basic indices go
    // before equal table entries.
    if (d < bestDist) bestDist = d, best = index;
  };
  // Resolving the basic indices rather than reading their defaults makes the match follow a
  // palette or table that redefines them.
  for (int32_t i = 0; i < 16; ++i) consider(i, ResolveColor(*ps, i, false));
  for (const auto &[i, c] : ps->colorTable) consider(i, c);
  return best;
}

OS2API uint32_t GpiConvert(uint32_t hps, int32_t from, int32_t to, int32_t count, POINTL *points) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0;
  if (from < CVTC_WORLD || from > CVTC_DEVICE || to < CVTC_WORLD || to > CVTC_DEVICE) {
    ReportError(PMERR_INV_COORD_SPACE);
    return 0;
  }
  // Pels without transforms: every space is the same.
  std::vector<POINTL> pts;
  // The read serves only to test the caller's array; the copy is dropped and the points stay
  // unchanged.
  return ReadArray(points, count, pts) ? 1 : 0;
}

// ---- palettes ----
OS2API uint32_t GpiCreatePalette(uint32_t hab, uint32_t options, uint32_t format, uint32_t count,
                                 const uint32_t *entries) {
  Lock hold;
  if (format != uint32_t(LCOLF_CONSECRGB)) {
    ReportError(PMERR_INV_COLOR_FORMAT);
    return 0;
  }
  std::vector<uint32_t> values;
  // The limit is tested first, which keeps the cast to int32_t in range and bounds the size of the
  // copy.
  if (count > 65536 || !ReadArray(entries, int32_t(count), values, PMERR_INV_COLOR_DATA)) return 0;
  Palette &p = NewPalette();
  p.entries = std::move(values);
  return p.handle;
}

OS2API uint32_t GpiSelectPalette(uint32_t hps, uint32_t hpal) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  if (!ps) return 0xFFFFFFFF;
  Palette *next = nullptr;
  // The new palette is looked up before any count moves, so a bad handle leaves the selection
  // alone. A zero hpal just deselects.
  if (hpal && !(next = FindPalette(hpal))) return 0xFFFFFFFF;
  uint32_t previous = ps->palette;
  // Selecting the palette that is already selected takes its count down and up again, for example
  // 1, 0, 1, and leaves it right.
  if (Palette *old = previous ? FindPalette(previous) : nullptr) old->selections--;
  if (next) next->selections++;
  ps->palette = hpal;
  return previous;
}

OS2API uint32_t GpiDeletePalette(uint32_t hpal) {
  Lock hold;
  Palette *p = FindPalette(hpal);
  if (!p) return 0;
  // The count covers every space that has the palette selected, so deletion has to wait for the
  // last of them.
  if (p->selections > 0) {
    ReportError(PMERR_PALETTE_SELECTED);
    return 0;
  }
  DeletePalette(hpal);
  return 1;
}

OS2API uint32_t GpiQueryPalette(uint32_t hps) {
  Lock hold;
  PresentationSpace *ps = FindPs(hps);
  return ps ? ps->palette : 0xFFFFFFFF;
}

// The default palette of the display: the 8-bit default colour table.
OS2API int32_t GpiQueryPaletteInfo(uint32_t hpal, uint32_t hps, uint32_t options, uint32_t start, uint32_t count,
                                   uint32_t *out) {
  Lock hold;
  std::vector<uint32_t> entries;
  if (hpal) {
    Palette *p = FindPalette(hpal);
    if (!p) return GPI_ALTERROR;
    entries = p->entries;
  } else {
    if (hps && !FindPs(hps)) return GPI_ALTERROR;
    entries = DefaultTable(8);
  }
  // A zero count asks for the size of the palette; start and out are not used then.
  if (count == 0) return int32_t(entries.size());
  // Besides answering a start past the end with no entries, this keeps the subtraction below from
  // wrapping. With 256 entries, start 250 and count 16 give n = 6.
  if (start >= entries.size()) return 0;
  size_t n = std::min<size_t>(count, entries.size() - start);
  return WriteArray(out, entries.data() + start, n) ? int32_t(n) : GPI_ALTERROR;
}

OS2API uint32_t GpiSetPaletteEntries(uint32_t hpal, uint32_t format, uint32_t start, uint32_t count,
                                     const uint32_t *entries) {
  Lock hold;
  Palette *p = FindPalette(hpal);
  if (!p) return 0;
  std::vector<uint32_t> values;
  // With start and count each at most 65536, their sum below cannot overflow.
  if (format != uint32_t(LCOLF_CONSECRGB) || count > 65536 || start > 65536) {
    ReportError(PMERR_INV_COLOR_FORMAT);
    return 0;
  }
  if (!ReadArray(entries, int32_t(count), values, PMERR_INV_COLOR_DATA)) return 0;
  // The palette grows when needed but never shrinks. With 16 entries, start 20 and count 4 make it
  // 24 long, and entries 16 to 19 are filled with 0, black.
  if (p->entries.size() < start + count) p->entries.resize(start + count);
  std::copy(values.begin(), values.end(), p->entries.begin() + start);
  return 1;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(351, GpiAssociate),
    OS2_ENTRY(364, GpiConvert),
    OS2_ENTRY(369, GpiCreatePS),
    OS2_ENTRY(379, GpiDestroyPS),
    OS2_ENTRY(389, GpiErase),
    OS2_ENTRY(439, GpiQueryColorIndex),
    OS2_ENTRY(444, GpiQueryDevice),
    OS2_ENTRY(479, GpiQueryRGBColor),
    OS2_ENTRY(498, GpiResetPS),
    OS2_ENTRY(577, GpiDeletePalette),
    OS2_ENTRY(578, GpiSelectPalette),
    OS2_ENTRY(579, GpiQueryPalette),
    OS2_ENTRY(592, GpiCreateLogColorTable),
    OS2_ENTRY(594, GpiCreatePalette),
    OS2_ENTRY(596, GpiSetPaletteEntries),
    OS2_ENTRY(597, GpiQueryPaletteInfo),
    OS2_ENTRY(604, DevCloseDC),
    OS2_ENTRY(606, DevQueryCaps),
    OS2_ENTRY(610, DevOpenDC),
};
// Constructing this object hands the table over during static initialisation, with no call from
// elsewhere in these functions. The table must stay defined above it, so that it is ready by then.
const ApiRegistrar kRegistrar("PMGPI", kEntries);

}  // namespace
}  // namespace os2
