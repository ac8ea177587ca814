/*
 * Turns the symbolic names of a resource script into numbers, and combines lists of them into one
 * flag word. The tables are constant arrays handed out as spans; a caller picks one and passes it
 * with the target to the lookup functions. OrNameLine cuts off the part before the first comma,
 * OrNameList splits that at the bars, and LookupName resolves one name at a time. Nothing here
 * changes after start-up, so calls may come in any order. Names in the tables are upper case: the
 * list functions raise their input to match, while LookupName compares exactly as given.
 */
#include "names.h"

#include "scanner.h"

namespace tv::rc {

namespace {

// OS/2 values are the published Presentation Manager values (the NO_,
// _NOTHING and WS_NORMAL rows are this compiler's own); Win32 values are
// 0 where the platform has no counterpart.
constexpr NameRow kStyleNames[] = {
    {"NO_FLAGS", 0, 0}, {"FCF_TITLEBAR", 0x1, 0xC00000}, {"FCF_SYSMENU", 0x2, 0x80000},
    {"FCF_MENU", 0x4, 0}, {"FCF_SIZEBORDER", 0x8, 0x40000}, {"FCF_MINBUTTON", 0x10, 0x20000},
    {"FCF_MAXBUTTON", 0x20, 0x10000}, {"FCF_MINMAX", 0x30, 0x30000},
    {"FCF_VERTSCROLL", 0x40, 0x200000}, {"FCF_HORZSCROLL", 0x80, 0x100000},
    {"FCF_DLGBORDER", 0x100, 0x400000}, {"FCF_BORDER", 0x200, 0x800000},
    {"FCF_SHELLPOSITION", 0x400, 0}, {"FCF_TASKLIST", 0x800, 0}, {"FCF_NOBYTEALIGN", 0x1000, 0},
    {"FCF_NOMOVEWITHOWNER", 0x2000, 0}, {"FCF_ICON", 0x4000, 0}, {"FCF_ACCELTABLE", 0x8000, 0},
    {"FCF_SYSMODAL", 0x10000, 0x2}, {"FCF_SCREENALIGN", 0x20000, 0}, {"FCF_MOUSEALIGN", 0x40000, 0},
    {"FCF_HIDEBUTTON", 0x1000000, 0x20000000}, {"FCF_HIDEMAX", 0x1000020, 0x20010000},
    {"FCF_DBE_APPSTAT", 0x80000000, 0}, {"FCF_AUTOICON", 0x40000000, 0},
    {"FCF_STANDARD", 0xCC3F, 0x80400000}, {"FCF_NOTHING", 0, 0},
    {"SPBS_ALLCHARACTERS", 0, 0}, {"SPBS_NUMERICONLY", 0x1, 0}, {"SPBS_READONLY", 0x2, 0},
    {"SPBS_MASTER", 0x10, 0}, {"SPBS_SERVANT", 0, 0}, {"SPBS_JUSTDEFAULT", 0, 0},
    {"SPBS_JUSTLEFT", 0x8, 0}, {"SPBS_JUSTRIGHT", 0x4, 0}, {"SPBS_JUSTCENTER", 0xC, 0},
    {"SPBS_NOBORDER", 0x20, 0}, {"SPBS_FASTSPIN", 0x100, 0}, {"SPBS_PADWITHZEROS", 0x80, 0},
    {"SLS_HORIZONTAL", 0, 0}, {"SLS_VERTICAL", 0x1, 0}, {"SLS_CENTER", 0, 0},
    {"SLS_BOTTOM", 0x2, 0}, {"SLS_TOP", 0x4, 0}, {"SLS_LEFT", 0x2, 0}, {"SLS_RIGHT", 0x4, 0},
    {"SLS_SNAPTOINCREMENT", 0x8, 0}, {"SLS_BUTTONSBOTTOM", 0x10, 0}, {"SLS_BUTTONSTOP", 0x20, 0},
    {"SLS_BUTTONSLEFT", 0x10, 0}, {"SLS_BUTTONSRIGHT", 0x20, 0}, {"SLS_OWNERDRAW", 0x40, 0},
    {"SLS_READONLY", 0x80, 0}, {"SLS_RIBBONSTRIP", 0x100, 0}, {"SLS_HOMEBOTTOM", 0, 0},
    {"SLS_HOMETOP", 0x200, 0}, {"SLS_HOMELEFT", 0, 0}, {"SLS_HOMERIGHT", 0x200, 0},
    {"SLS_PRIMARYSCALE1", 0, 0}, {"SLS_PRIMARYSCALE2", 0x400, 0},
    {"VS_BITMAP", 0x1, 0}, {"VS_ICON", 0x2, 0}, {"VS_TEXT", 0x4, 0}, {"VS_RGB", 0x8, 0},
    {"VS_COLORINDEX", 0x10, 0}, {"VS_BORDER", 0x20, 0}, {"VS_ITEMBORDER", 0x40, 0},
    {"VS_SCALEBITMAPS", 0x80, 0}, {"VS_RIGHTTOLEFT", 0x100, 0}, {"VS_OWNERDRAW", 0x200, 0},
    {"SS_TEXT", 0x1, 0}, {"SS_GROUPBOX", 0x2, 0}, {"SS_ICON", 0x3, 0x3},
    {"SS_BITMAP", 0x4, 0xE}, {"SS_FGNDRECT", 0x5, 0x5}, {"SS_HALFTONERECT", 0x6, 0x6},
    {"SS_BKGNDRECT", 0x7, 0x7}, {"SS_FGNDFRAME", 0x8, 0x8}, {"SS_HALFTONEFRAME", 0x9, 0x9},
    {"SS_BKGNDFRAME", 0xA, 0xA}, {"SS_SYSICON", 0xB, 0}, {"SS_AUTOSIZE", 0x40, 0},
    {"LS_MULTIPLESEL", 0x1, 0x8}, {"LS_OWNERDRAW", 0x2, 0x10}, {"LS_NOADJUSTPOS", 0x4, 0},
    {"LS_HORZSCROLL", 0x8, 0}, {"LS_EXTENDEDSEL", 0x10, 0}, {"NO_STYLE", 0, 0},
    {"WS_VISIBLE", 0x80000000, 0x10000000}, {"WS_DISABLED", 0x40000000, 0x8000000},
    {"WS_CLIPCHILDREN", 0x20000000, 0x2000000}, {"WS_CLIPSIBLINGS", 0x10000000, 0x4000000},
    {"WS_PARENTCLIP", 0x8000000, 0}, {"WS_SAVEBITS", 0x4000000, 0}, {"WS_SYNCPAINT", 0x2000000, 0},
    {"WS_MINIMIZED", 0x1000000, 0x20000000}, {"WS_MAXIMIZED", 0x800000, 0x1000000},
    {"WS_ANIMATE", 0x400000, 0}, {"WS_GROUP", 0x10000, 0x20000}, {"WS_TABSTOP", 0x20000, 0x10000},
    {"WS_MULTISELECT", 0x40000, 0}, {"FS_ICON", 0x1, 0}, {"FS_ACCELTABLE", 0x2, 0},
    {"FS_SHELLPOSITION", 0x4, 0}, {"FS_TASKLIST", 0x8, 0}, {"FS_NOBYTEALIGN", 0x10, 0},
    {"FS_NOMOVEWITHOWNER", 0x20, 0}, {"FS_SYSMODAL", 0x40, 0x2}, {"FS_DLGBORDER", 0x80, 0x400000},
    {"FS_BORDER", 0x100, 0x800000}, {"FS_SCREENALIGN", 0x200, 0}, {"FS_MOUSEALIGN", 0x400, 0},
    {"FS_SIZEBORDER", 0x800, 0x40000}, {"FS_AUTOICON", 0x1000, 0}, {"FS_DBE_APPSTAT", 0x8000, 0},
    {"FS_STANDARD", 0xF, 0x80400000}, {"WS_NOTHING", 0, 0}, {"WS_NORMAL", 0x80010000, 0x10020000},
    {"CBS_SIMPLE", 0x1, 0x1}, {"CBS_DROPDOWN", 0x2, 0x2}, {"CBS_DROPDOWNLIST", 0x4, 0x3},
    {"ES_LEFT", 0, 0}, {"ES_CENTER", 0x1, 0x1}, {"ES_RIGHT", 0x2, 0x2},
    {"ES_AUTOSCROLL", 0x4, 0xC0}, {"ES_MARGIN", 0x8, 0}, {"ES_AUTOTAB", 0x10, 0},
    {"ES_READONLY", 0x20, 0x800}, {"ES_COMMAND", 0x40, 0}, {"ES_UNREADABLE", 0x80, 0},
    {"ES_AUTOSIZE", 0x200, 0}, {"MLS_WORDWRAP", 0x1, 0}, {"MLS_BORDER", 0x2, 0},
    {"MLS_VSCROLL", 0x4, 0}, {"MLS_HSCROLL", 0x8, 0}, {"MLS_READONLY", 0x10, 0},
    {"MLS_IGNORETAB", 0x20, 0}, {"MLS_DISABLEUNDO", 0x40, 0}, {"ES_ANY", 0, 0},
    {"ES_SBCS", 0x1000, 0}, {"ES_DBCS", 0x2000, 0}, {"ES_MIXED", 0x3000, 0},
    {"VS_BITMAP", 0x1, 0}, {"VS_ICON", 0x2, 0}, {"VS_TEXT", 0x4, 0}, {"VS_RGB", 0x8, 0},
    {"VS_COLORINDEX", 0x10, 0}, {"VS_BORDER", 0x20, 0}, {"VS_ITEMBORDER", 0x40, 0},
    {"VS_SCALEBITMAPS", 0x80, 0}, {"VS_RIGHTTOLEFT", 0x100, 0}, {"VS_OWNERDRAW", 0x200, 0},
    {"BS_PUSHBUTTON", 0, 0}, {"BS_CHECKBOX", 0x1, 0x2}, {"BS_AUTOCHECKBOX", 0x2, 0x3},
    {"BS_RADIOBUTTON", 0x3, 0x4}, {"BS_AUTORADIOBUTTON", 0x4, 0x9}, {"BS_3STATE", 0x5, 0x5},
    {"BS_AUTO3STATE", 0x6, 0x6}, {"BS_USERBUTTON", 0x7, 0x8}, {"BS_PRIMARYSTYLES", 0xF, 0},
    {"BS_HELP", 0x100, 0}, {"BS_SYSCOMMAND", 0x200, 0}, {"BS_DEFAULT", 0x400, 0},
    {"BS_NOPOINTERFOCUS", 0x800, 0}, {"BS_NOBORDER", 0x1000, 0}, {"BS_NOCURSORSELECT", 0x2000, 0},
    {"BS_AUTOSIZE", 0x4000, 0}, {"BS_BITMAP", 0x40, 0}, {"BS_ICON", 0x80, 0},
    {"BKS_BACKPAGESBR", 0x1, 0}, {"BKS_BACKPAGESBL", 0x2, 0}, {"BKS_BACKPAGESTR", 0x4, 0},
    {"BKS_BACKPAGESTL", 0x8, 0}, {"BKS_MAJORTABRIGHT", 0x10, 0}, {"BKS_MAJORTABLEFT", 0x20, 0},
    {"BKS_MAJORTABTOP", 0x40, 0}, {"BKS_MAJORTABBOTTOM", 0x80, 0}, {"BKS_SQUARETABS", 0, 0},
    {"BKS_ROUNDEDTABS", 0x100, 0}, {"BKS_POLYGONTABS", 0x200, 0}, {"BKS_SOLIDBIND", 0, 0},
    {"BKS_SPIRALBIND", 0x400, 0}, {"BKS_COLORTABS", 0x800, 0}, {"BKS_STATUSTEXTLEFT", 0, 0},
    {"BKS_STATUSTEXTRIGHT", 0x1000, 0}, {"BKS_STATUSTEXTCENTER", 0x2000, 0},
    {"BKS_TABTEXTLEFT", 0, 0}, {"BKS_TABTEXTRIGHT", 0x4000, 0}, {"BKS_TABTEXTCENTER", 0x8000, 0},
    {"DT_LEFT", 0, 0}, {"DT_QUERYEXTENT", 0x2, 0x2}, {"DT_UNDERSCORE", 0x10, 0x10},
    {"DT_STRIKEOUT", 0x20, 0x20}, {"DT_TEXTATTRS", 0x40, 0x40}, {"DT_EXTERNALLEADING", 0x80, 0},
    {"DT_CENTER", 0x100, 0}, {"DT_RIGHT", 0x200, 0}, {"DT_TOP", 0, 0}, {"DT_VCENTER", 0x400, 0},
    {"DT_BOTTOM", 0x800, 0}, {"DT_HALFTONE", 0x1000, 0}, {"DT_MNEMONIC", 0x2000, 0},
    {"DT_WORDBREAK", 0x4000, 0}, {"DT_ERASERECT", 0x8000, 0}, {"CCS_EXTENDSEL", 0x1, 0},
    {"CCS_MULTIPLESEL", 0x2, 0}, {"CCS_SINGLESEL", 0x4, 0}, {"CCS_AUTOPOSITION", 0x8, 0},
    {"CCS_VERIFYPOINTERS", 0x10, 0}, {"CCS_READONLY", 0x20, 0}, {"CCS_MINIRECORDCORE", 0x40, 0},
    {"SBS_HORZ", 0, 0}, {"SBS_VERT", 0x1, 0}, {"SBS_THUMBSIZE", 0x2, 0}, {"SBS_AUTOTRACK", 0x4, 0},
    {"SBS_AUTOSIZE", 0x2000, 0}};
// The count stops the build when a row is lost or added by accident; change it together with the
// row count noted in names.h. Some rows are ready-made combinations: FCF_HIDEMAX is FCF_HIDEBUTTON
// | FCF_MAXBUTTON, 0x1000000 | 0x20 = 0x1000020 for OS/2 and 0x20000000 | 0x10000 = 0x20010000 for
// Win32, so a change to one part must be carried into them. The VS_ rows stand twice with equal
// values; a lookup stops at the upper set, so that is the one that takes effect.
static_assert(std::size(kStyleNames) == 217);

// These values are class numbers, not bits. ORing two of them gives another class: WC_FRAME |
// WC_COMBOBOX is 1 | 2 = 3, the OS/2 value of WC_BUTTON. The Win32 column cannot be mapped back to
// a name, since WC_FRAME and WC_STATIC share 0x82 and WC_ENTRYFIELD and WC_MLE share 0x81.
constexpr NameRow kWindowClassNames[] = {
    {"WC_FRAME", 0x1, 0x82},     {"WC_COMBOBOX", 0x2, 0x85},  {"WC_BUTTON", 0x3, 0x80},
    {"WC_MENU", 0x4, 0},         {"WC_STATIC", 0x5, 0x82},    {"WC_ENTRYFIELD", 0x6, 0x81},
    {"WC_LISTBOX", 0x7, 0x83},   {"WC_SCROLLBAR", 0x8, 0x84}, {"WC_TITLEBAR", 0x9, 0},
    {"WC_MLE", 0xA, 0x81},       {"WC_APPSTAT", 0x10, 0},     {"WC_KBDSTAT", 0x11, 0},
    {"WC_PECIC", 0x12, 0},       {"WC_DBE_KKPOPUP", 0x13, 0}, {"WC_SPINBUTTON", 0x20, 0},
    {"WC_CONTAINER", 0x25, 0},   {"WC_SLIDER", 0x26, 0},      {"WC_VALUESET", 0x27, 0},
    {"WC_NOTEBOOK", 0x28, 0},    {"WC_PENFIRST", 0x29, 0},    {"WC_PENLAST", 0x2C, 0},
    {"WC_MMPMFIRST", 0x40, 0},   {"WC_MMPMLAST", 0x4F, 0}};
static_assert(std::size(kWindowClassNames) == 23);

// The same bit means different things in the two columns: 0x4 is MIS_SEPARATOR for OS/2 but
// MIS_BITMAP for Win32. A value looked up for one target must therefore not be written into a
// template of the other.
constexpr NameRow kMenuStyleNames[] = {
    {"MIS_TEXT", 0x1, 0},          {"MIS_BITMAP", 0x2, 0x4},     {"MIS_SEPARATOR", 0x4, 0x800},
    {"MIS_OWNERDRAW", 0x8, 0x100}, {"MIS_SUBMENU", 0x10, 0x10},  {"MIS_MULTMENU", 0x20, 0},
    {"MIS_SYSCOMMAND", 0x40, 0},   {"MIS_HELP", 0x80, 0x4000},   {"MIS_STATIC", 0x100, 0},
    {"MIS_BUTTONSEPARATOR", 0x200, 0}, {"MIS_BREAK", 0x400, 0x40}, {"MIS_BREAKSEPARATOR", 0x800, 0},
    {"MIS_GROUP", 0x1000, 0},      {"MIS_SINGLE", 0x2000, 0}};
static_assert(std::size(kMenuStyleNames) == 14);

// Win32 MIA_HILITED is 0: in a menu template its bit 0x80 would end the
// menu level.
constexpr NameRow kMenuAttrNames[] = {{"MIA_NODISMISS", 0x20, 0},
                                      {"MIA_FRAMED", 0x1000, 0},
                                      {"MIA_CHECKED", 0x2000, 0x8},
                                      {"MIA_DISABLED", 0x4000, 0x1},
                                      {"MIA_HILITED", 0x8000, 0}};

}  // namespace

// The spans view arrays that live as long as the program, so a caller may keep one without copying
// the rows.
std::span<const NameRow> StyleNames() { return kStyleNames; }
std::span<const NameRow> WindowClassNames() { return kWindowClassNames; }
// Menu styles and menu attributes need separate result words: in the OS/2 columns 0x1000 is both
// MIS_GROUP and MIA_FRAMED, and 0x2000 both MIS_SINGLE and MIA_CHECKED.
std::span<const NameRow> MenuStyleNames() { return kMenuStyleNames; }
// For example, MIA_CHECKED|MIA_DISABLED gives 0x2000 | 0x4000 = 0x6000 for OS/2 and 0x8 | 0x1 =
// 0x9 for Win32.
std::span<const NameRow> MenuAttrNames() { return kMenuAttrNames; }

// Scans the rows from the top; Win95 reads the Win32 column and every other target the OS/2
// column. WS_GROUP gives 0x20000 for Win95 and 0x10000 otherwise. A row whose value is 0 is still
// a hit, so FCF_MENU for Win95 returns an optional holding 0. Callers must test the optional
// itself and not its value, or names without a counterpart would look unknown.
std::optional<uint32_t> LookupName(std::span<const NameRow> table, std::string_view name, Target t) {
  for (const NameRow &row : table)
    if (row.name == name) return t == Target::Win95 ? row.win32 : row.os2;
  return std::nullopt;
}

// The bits are added to what `value` already holds, so the caller sets the starting value, be it 0
// or a default style. `text` is taken by value because SplitItem consumes it. With WS_VISIBLE |
// WS_GROUP for OS/2 and a start of 0, the rounds give 0x80000000 and then 0x80010000.
void OrNameList(std::span<const NameRow> table, std::string text, Target t, Err err, uint32_t &value) {
  // The body runs at least once, so an empty text looks up an empty name, which no row has, and
  // fails. An empty item between two bars fails the same way, but a single bar at the end is
  // accepted, because the remaining text is then empty and the loop stops.
  do {
    std::string name = UpperAscii(SplitItem(text, '|'));
    auto v = LookupName(table, name, t);
    // Fail must not return, since the next line reads the optional. Bits of the names before the
    // unknown one are already in `value` by then.
    if (!v) Fail(err, name);
    value |= *v;
  } while (!text.empty());
}

// What follows the comma is dropped with the local copy of the text, so a caller that needs it has
// to split the line itself.
void OrNameLine(std::span<const NameRow> table, std::string text, Target t, Err err, uint32_t &value) {
  OrNameList(table, SplitItem(text, ','), t, err, value);
}

}  // namespace tv::rc
