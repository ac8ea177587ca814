/*
 * Turns each DLGTEMPLATE statement into a DialogNode tree, and the trees into OS/2 or Win32 dialog
 * templates. The parser runs one statement ahead: the control parsers return with the statement
 * behind the control already read, so their caller only tests the token. ParseDlgTemplate works
 * out the size once the tree is complete, and that step also rejects text or sizes the writers
 * rely on not meeting, so DialogTemplates must run after it. The size functions repeat the
 * writers' layout in numbers and must change along with them.
 */
#include "dialogs.h"

#include "support/bytes.h"
#include "constants.h"
#include "output.h"
#include "names.h"
#include "presparams.h"
#include "scanner.h"

namespace tv::rc {

namespace {

constexpr size_t kMaxCtlData = 21;
constexpr uint32_t kWin95DialogStyle = 0x800000C0;  // pop-up, modal frame, font given
constexpr uint32_t kWin95ChildStyle = 0x40000000;
constexpr std::string_view kWin95Font = "MS Sans Serif";

// Class and starting style for a control keyword, one pair per target; the STYLE and FLAGS lines
// build on that style. A zero winClass refuses the control for Win95, except for kwControl, whose
// class comes from its TYPE line.
struct ControlKind {
  int keyword;
  uint16_t os2Class;
  uint32_t os2Style;
  uint16_t winClass;  // 0: refused for Win95
  uint32_t winStyle;
};
// SS_BITMAP is 0xE in Win32 (3 would show an icon).
constexpr ControlKind kControlKinds[] = {
    {kwIcon, 5, 3, 0x82, 3},           {kwBitmap, 5, 4, 0x82, 0xE},
    {kwLText, 5, 1, 0x82, 0},          {kwCText, 5, 0x101, 0x82, 1},
    {kwRText, 5, 0x201, 0x82, 2},      {kwGroupBox, 5, 2, 0x80, 7},
    {kwFrame, 1, 0, 0x82, 7},          {kwPushButton, 3, 0, 0x80, 0},
    {kwDefPushButton, 3, 0x400, 0x80, 1}, {kwCheckBox, 3, 1, 0x80, 2},
    {kwAutoCheckBox, 3, 2, 0x80, 3},   {kwRadioButton, 3, 3, 0x80, 4},
    {kwAutoRadioButton, 3, 4, 0x80, 9}, {kw3State, 3, 5, 0x80, 5},
    {kwAuto3State, 3, 6, 0x80, 6},     {kwEntryField, 6, 0, 0x81, 0},
    {kwMle, 0xA, 0, 0x81, 4},          {kwListBox, 7, 0, 0x83, 0},
    {kwComboBox, 2, 0, 0x85, 0},       {kwScrollBar, 8, 0, 0x84, 0},
    {kwSpinButton, 0x20, 0, 0, 0},     {kwContainer, 0x25, 0, 0, 0},
    {kwSlider, 0x26, 0, 0, 0},         {kwValueSet, 0x27, 0, 0, 0},
    {kwControl, 0, 0, 0, 0}};

const ControlKind *ControlKindOf(int keyword) {
  for (const ControlKind &k : kControlKinds)
    if (k.keyword == keyword) return &k;
  return nullptr;
}

void Expect(CompileContext &ctx, int keyword, Err err) {
  ReadStatement(ctx);
  if (ctx.scan.token != keyword) Fail(err);
}

// text-field = '"' chars '"' | number (its four bytes, low first).
std::string HeadText(std::string field) {
  if (field.empty()) Fail(Err::SyntaxError);
  if (field[0] == '"') {
    if (field.size() < 2 || field.back() != '"') Fail(Err::StringExceedsLine);
    return field.substr(1, field.size() - 2);
  }
  auto v = ValInt(field);
  if (!v) Fail(Err::StringExpected);
  // A number gives four characters, zero bytes included: 258 is 0x102 and becomes 2, 1, 0, 0.
  uint32_t n = uint32_t(*v);
  return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
}

// head = text "," id "," x "," y "," cx "," cy
void ParseControlHead(const CompileContext &ctx, std::string line, DialogNode &n) {
  n.text = HeadText(SplitItem(line, ','));
  // The array sets the order of the values in the line. Each is stored as its low 16 bits, so -1
  // for x is written as 0xFFFF and reads back as -1.
  uint16_t *fields[] = {&n.id, reinterpret_cast<uint16_t *>(&n.x), reinterpret_cast<uint16_t *>(&n.y),
                        reinterpret_cast<uint16_t *>(&n.cx)};
  for (uint16_t *f : fields) *f = uint16_t(EvalOrFail(ctx, SplitItem(line, ',')));
  n.cy = int16_t(EvalOrFail(ctx, line));
}

// value goes in as the start and comes back with the line's names applied, so a control's FLAGS
// line can build on its STYLE line.
uint32_t NameLine(const CompileContext &ctx, std::span<const NameRow> table, Err err, uint32_t value) {
  OrNameLine(table, ctx.scan.rest, ctx.target, err, value);
  return value;
}

// ctldata = value {"," value}, ending at the first empty field.
void ParseCtlDataLine(const CompileContext &ctx, DialogNode &c) {
  std::string text = ctx.scan.rest;
  std::string field = SplitItem(text, ',');
  if (field.empty()) Fail(Err::SyntaxError);
  while (!field.empty()) {
    int32_t v = EvalOrFail(ctx, field);
    if (v < 0 || v > 0xFFFF) Fail(Err::RangeCheck);
    // Tested before storing: the 21st value still fits, the 22nd fails.
    if (c.ctlData.size() == kMaxCtlData) Fail(Err::TooManyCtlData);
    c.ctlData.push_back(uint16_t(v));
    field = SplitItem(text, ',');
  }
}

// CONTROL head, TYPE, STYLE, FLAGS [CTLDATA]
void ParseGenericControl(CompileContext &ctx, DialogNode &c) {
  ParseControlHead(ctx, ctx.scan.rest, c);
  Expect(ctx, kwType, Err::TypeExpected);
  c.classId = uint16_t(NameLine(ctx, WindowClassNames(), Err::DialogType, c.classId));
  Expect(ctx, kwStyle, Err::StyleExpected);
  c.flags = NameLine(ctx, StyleNames(), Err::DialogStyle, c.flags);
  Expect(ctx, kwFlags, Err::FlagsExpected);
  c.flags = NameLine(ctx, StyleNames(), Err::DialogFlag, c.flags);
  ReadStatement(ctx);
  if (ctx.scan.token == kwCtlData) {
    ParseCtlDataLine(ctx, c);
    ReadStatement(ctx);
  }
}

// keyword head, STYLE [FLAGS]
void ParseNamedControl(CompileContext &ctx, DialogNode &c) {
  // Win32 controls are child windows, so the style is set without the script naming it.
  if (ctx.Win95()) c.flags |= kWin95ChildStyle;
  ParseControlHead(ctx, ctx.scan.rest, c);
  Expect(ctx, kwStyle, Err::StyleExpected);
  c.flags = NameLine(ctx, StyleNames(), Err::DialogStyle, c.flags);
  ReadStatement(ctx);
  if (ctx.scan.token == kwFlags) {
    c.flags = NameLine(ctx, StyleNames(), Err::DialogFlag, c.flags);
    ReadStatement(ctx);
  }
}

void ParseControl(CompileContext &ctx, DialogNode &dlg) {
  const ControlKind *kind = ControlKindOf(ctx.scan.token);
  if (!kind) Fail(Err::DialogControl);
  if (ctx.Win95() && kind->keyword != kwControl && kind->winClass == 0) Fail(Err::NotForWin95);
  DialogNode &c = dlg.controls.emplace_back();
  c.classId = ctx.Win95() ? kind->winClass : kind->os2Class;
  c.flags = ctx.Win95() ? kind->winStyle : kind->os2Style;
  if (kind->keyword == kwControl) ParseGenericControl(ctx, c);
  else ParseNamedControl(ctx, c);
  if (ctx.scan.token == kwPresParams) ParsePresParams(ctx, c.presParams);
}

// DIALOG head, STYLE, FLAGS [PRESPARAMS] BEGIN {control} END
void ParseDialog(CompileContext &ctx, DialogNode &dlg) {
  Expect(ctx, kwDialog, Err::DialogExpected);
  ParseControlHead(ctx, ctx.scan.rest, dlg);
  Expect(ctx, kwStyle, Err::StyleExpected);
  dlg.style = NameLine(ctx, StyleNames(), Err::DialogStyle, dlg.style);
  if (ctx.Win95()) dlg.style |= kWin95DialogStyle;
  Expect(ctx, kwFlags, Err::FlagsExpected);
  dlg.flags = NameLine(ctx, StyleNames(), Err::DialogFlag, dlg.flags);
  ReadStatement(ctx);
  // ParsePresParams has to leave the statement after its block in the scanner, since the BEGIN
  // test reads nothing itself.
  if (ctx.scan.token == kwPresParams) ParsePresParams(ctx, dlg.presParams);
  if (ctx.scan.token != kwBegin) Fail(Err::BeginExpected);
  ReadStatement(ctx);
  while (ctx.scan.token != kwEnd) ParseControl(ctx, dlg);
}

// The Win32 title field: empty, "#" number (an ordinal) or characters.
uint32_t Win95TitleBytes(const std::string &text) {
  if (text.empty()) return 2;
  if (text[0] == '#') {
    // Checking the number here lets Win95TitleField use its ValInt result without a test.
    if (!ValInt(std::string_view(text).substr(1))) Fail(Err::NumericFormat);
    return 4;
  }
  return 2 * uint32_t(text.size()) + 2;
}

uint32_t Os2DialogSize(const DialogNode &d) {
  // 48 is the 14-byte header, the dialog's 30-byte item and 4 bytes of frame flags. Title "Hi" and
  // one control "OK" without extras give 48 + 3 + 30 + 3 = 84. A dialog without controls gets one
  // filler byte, as in Os2Template.
  uint32_t size = 48 + uint32_t(d.text.size()) + 1 + uint32_t(d.presParams.size());
  if (d.controls.empty()) size += 1;
  for (const DialogNode &c : d.controls)
    size += 30 + uint32_t(c.text.size()) + 1 + 2 * uint32_t(c.ctlData.size()) + uint32_t(c.presParams.size());
  // Offsets in the template are 16 bits wide, so data in a larger one could not be addressed.
  if (size > 0xFFFF) Fail(Err::TemplateTooLarge);
  return size;
}

uint32_t Win95DialogSize(const DialogNode &d) {
  // 54 is 22 bytes of fixed fields, 2 for the title's end, 2 for the point size and 28 for the
  // font name with its end, so another font name changes it. Title "Hi" gives 58, rounded to 60; a
  // control "OK" adds 24 + 6 = 30, rounded to 32.
  uint32_t size = Align4(54 + 2 * uint32_t(d.text.size()));
  for (const DialogNode &c : d.controls) size += Align4(24 + Win95TitleBytes(c.text));
  return size;
}

// ---- OS/2 template ----

struct Os2ItemOffsets {
  uint16_t text, pres, data;
};

// Writes the 30 bytes of one item, the dialog's or a control's; count is the number of controls
// for the dialog and 0 for a control.
void WriteOs2Item(ByteWriter &w, const DialogNode &n, uint16_t count, uint16_t cls, uint32_t style,
                  const Os2ItemOffsets &o) {
  w.U16(0);
  w.U16(count);
  w.U16(0);
  w.U16(cls);
  w.U16(uint16_t(n.text.size()));
  w.U16(o.text);
  w.U32(style);
  for (int16_t v : {n.x, n.y, n.cx, n.cy}) w.U16(uint16_t(v));
  w.U16(n.id);
  w.U16(o.pres);
  w.U16(o.data);
}

std::vector<uint8_t> Os2Template(const DialogNode &d) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  for (uint16_t v : {uint16_t(d.size), uint16_t(d.size >> 16), kCodePage, uint16_t(14), uint16_t(1),
                     uint16_t(0xFFFF), uint16_t(0)})
    w.U16(v);
  // Variable data starts behind the header and the items, at 14 + 30 + 30 per control. With title
  // "Hi" and one control "OK" the title lies at 74, the flags at 77 and the control text at 81;
  // the end, 84, equals d.size.
  uint32_t off = 44 + 30 * uint32_t(d.controls.size());
  Os2ItemOffsets frame{};
  frame.text = uint16_t(off);
  off += uint32_t(d.text.size()) + 1;
  frame.data = uint16_t(off);
  off += 4;
  frame.pres = d.presParams.empty() ? 0xFFFF : uint16_t(off);
  off += uint32_t(d.presParams.size()) + (d.controls.empty() ? 1 : 0);
  WriteOs2Item(w, d, uint16_t(d.controls.size()), 0, d.style, frame);
  for (const DialogNode &c : d.controls) {
    Os2ItemOffsets o{};
    o.text = uint16_t(off);
    off += uint32_t(c.text.size()) + 1;
    o.pres = c.presParams.empty() ? 0xFFFF : uint16_t(off);
    off += uint32_t(c.presParams.size());
    o.data = c.ctlData.empty() ? 0xFFFF : uint16_t(off);
    off += 2 * uint32_t(c.ctlData.size());
    WriteOs2Item(w, c, 0, c.classId, c.flags, o);
  }
  // The data must follow in the order in which off was advanced above, or the stored offsets point
  // at the wrong bytes.
  w.ZText(d.text);
  w.U32(d.flags);
  w.Raw(d.presParams.data(), d.presParams.size());
  if (d.controls.empty()) w.U8(0);
  for (const DialogNode &c : d.controls) {
    w.ZText(c.text);
    w.Raw(c.presParams.data(), c.presParams.size());
    for (uint16_t v : c.ctlData) w.U16(v);
  }
  return out;
}

// ---- Win32 template ----

void Win95TitleField(ByteWriter &w, const std::string &text) {
  if (text.empty()) {
    w.U16(0);
  } else if (text[0] == '#') {
    w.U16(0xFFFF);
    w.U16(uint16_t(*ValInt(std::string_view(text).substr(1))));
  } else {
    WideText(w, text);
  }
}

// Win32 counts Y from the top: the control's top edge lies at the
// dialog's height minus the control's bottom-up Y and its height.
void WriteWin95Control(ByteWriter &w, const DialogNode &d, const DialogNode &c) {
  w.U32(c.flags);
  w.U32(0);
  w.U16(uint16_t(c.x));
  // In a dialog 100 high, a control at y 10 and 14 high starts at 100 - 10 - 14 = 76.
  w.U16(uint16_t(int16_t(d.cy - c.y - c.cy)));
  w.U16(uint16_t(c.cx));
  w.U16(uint16_t(c.cy));
  w.U16(c.id);
  // 0xFFFF announces a class atom instead of a class name.
  w.U16(0xFFFF);
  w.U16(c.classId);
  Win95TitleField(w, c.text);
  w.U16(0);
  w.PadTo(4);
}

std::vector<uint8_t> Win95Template(const DialogNode &d) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  // Win32 has one style field, where the OS/2 template stores style and frame flags apart.
  w.U32(d.style | d.flags);
  w.U32(0);
  w.U16(uint16_t(d.controls.size()));
  for (int16_t v : {d.x, d.y, d.cx, d.cy}) w.U16(uint16_t(v));
  // Two zero words: no menu and the default dialog class.
  w.U16(0);
  w.U16(0);
  WideText(w, d.text);
  w.U16(8);
  WideText(w, kWin95Font);
  // Win32 wants each item on a 4-byte boundary, and Win95DialogSize counts this padding.
  w.PadTo(4);
  for (const DialogNode &c : d.controls) WriteWin95Control(w, d, c);
  return out;
}

}  // namespace

// DLGTEMPLATE id BEGIN dialog END
void ParseDlgTemplate(CompileContext &ctx) {
  // The id here must evaluate but is not kept; the resource takes its id from the DIALOG line.
  EvalOrFail(ctx, ctx.scan.rest);
  ctx.scan.rest.clear();
  DialogNode &dlg = ctx.res.dialogs.emplace_back();
  ReadStatement(ctx);
  if (ctx.scan.token != kwBegin) Fail(Err::BeginExpected);
  ParseDialog(ctx, dlg);
  dlg.size = ctx.Win95() ? Win95DialogSize(dlg) : Os2DialogSize(dlg);
}

std::vector<ResourceBlob> DialogTemplates(const CompileContext &ctx) {
  std::vector<ResourceBlob> out;
  for (const DialogNode &d : ctx.res.dialogs)
    out.push_back({ctx.Win95() ? uint16_t(rtDialog) : uint16_t(ostDialog), d.id,
                   ctx.Win95() ? Win95Template(d) : Os2Template(d)});
  return out;
}

}  // namespace tv::rc
