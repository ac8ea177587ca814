/*
 * Gives control window procedures their common services: reading and writing the window record,
 * reporting to the owner, handling "~" marks and bracketing a paint. The small query functions
 * each take the lock, copy a value out and give 0 or an empty string for a window that is gone, so
 * callers need not hold a pointer. NotifyOwner builds on them and sends WM_CONTROL from their
 * copies.
 */
#include "pm/controls.h"

#include <alloca.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pm/entries.h"
#include "pm/input.h"
#include "pm/presparams.h"

namespace os2::pm {

// Returns 1 on success and 0 on failure, when *changed is left as it was. Setting with a null
// pszText empties the text.
uint32_t TextParams(uint32_t hwnd, uint32_t msg, uint32_t mp1, bool *changed) {
  WNDPARAMS wp;
  if (!GuestRead(mp1, wp)) return 0;
  PmLock lock;
  Window *w = Find(hwnd);
  if (!w) return 0;
  if (msg == WM_SETWINDOWPARAMS) {
    if (!(wp.fsStatus & WPM_TEXT)) return 0;
    std::string text;
    if (wp.pszText && !GuestString(wp.pszText, text)) return 0;
    if (changed) *changed = text != w->text;
    w->text = text;
    return 1;
  }
  if (wp.fsStatus & WPM_CCHTEXT) wp.cchText = uint32_t(w->text.size());
  if (wp.fsStatus & WPM_TEXT) {
    if (wp.cchText == 0 || !wp.pszText) return 0;
    // cchText counts the terminator: with 5, the text "Window" is cut to "Wind", the zero goes to
    // offset 4 and cchText comes back as 4.
    uint32_t n = std::min<uint32_t>(uint32_t(w->text.size()), wp.cchText - 1);
    if (!guest::Write(reinterpret_cast<void *>(uintptr_t(wp.pszText)), w->text.c_str(), n)) return 0;
    char zero = 0;
    GuestWrite(wp.pszText + n, zero);
    wp.cchText = n;
  }
  if (wp.fsStatus & WPM_CBPRESPARAMS) wp.cbPresParams = 0;
  if (wp.fsStatus & WPM_CBCTLDATA) wp.cbCtlData = 0;
  return GuestWrite(mp1, wp) ? 1 : 0;
}

uint32_t OwnerOf(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  // An owner that has since been destroyed counts as none.
  return w && w->owner && Find(w->owner) ? w->owner : 0;
}

uint16_t IdOf(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  return w ? w->id : 0;
}

uint32_t StyleOf(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  return w ? w->style : 0;
}

std::string TextOf(uint32_t hwnd) {
  PmLock lock;
  Window *w = Find(hwnd);
  return w ? w->text : std::string();
}

uint32_t NotifyOwner(uint32_t hwnd, uint16_t code, uint32_t mp2) {
  uint32_t owner = OwnerOf(hwnd);
  if (!owner) return 0;
  return Send(owner, WM_CONTROL, Mp2(IdOf(hwnd), code), mp2);
}

char Mnemonic(const std::string &text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '~') continue;
    // A doubled "~" stands for the character itself and both are passed over, so "A~~B~Cd" gives
    // 'c'.
    if (text[i + 1] == '~') {
      ++i;
      continue;
    }
    return char(tolower(uint8_t(text[i + 1])));
  }
  return 0;
}

std::string StripMnemonic(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The character after a mark is copied unchecked, so "~~" leaves one "~"; a "~" at the very
    // end has nothing to mark and stays.
    if (text[i] == '~' && i + 1 < text.size()) {
      out += text[++i];
      continue;
    }
    out += text[i];
  }
  return out;
}

// The lock is taken only for the lookups, after WinBeginPaint has returned. If the window is gone,
// bounds is empty.
Painting::Painting(uint32_t hwnd, PaintFont font) {
  RECTL r{0, 0, 0, 0};
  hps_ = WinBeginPaint(hwnd, 0, &r);
  bool presentation = false;
  if (font == PaintFont::Presentation) {
    PmLock lock;
    presentation = FindPresParam(hwnd, PP_FONTNAMESIZE, true) != nullptr;
  }
  // The space already holds the presentation font (WinBeginPaint gives it).
  if (!presentation) UseCellFont(hps_);
  PmLock lock;
  Window *w = Find(hwnd);
  bounds = w ? w->Bounds() : Rect{};
}

Painting::~Painting() {
  if (hps_) WinEndPaint(hps_);
}

void TakeFocus(uint32_t hwnd) {
  PmLock lock;
  // Setting the focus again where it already is would be needless, so the real handles are
  // compared first.
  if (S().focus != RealHandle(hwnd)) SetFocus(hwnd);
}

}  // namespace os2::pm
