/*
 * Collects consecutive PRESPARAMS lines into one binary block. For each line the parameter name
 * before the first comma selects the converter for the rest, and AppendEntry adds the result and
 * brings the leading length up to date. Bad input ends in Fail.
 */
#include "presparams.h"

#include <string_view>

#include "support/bytes.h"
#include "scanner.h"

namespace tv::rc {

namespace {

// Id = position; odd ids take an RGB value, even ids a colour name.
constexpr std::string_view kPresParamNames[] = {
    "PP_FOREGROUNDCOLOR",         "PP_FOREGROUNDCOLORINDEX",       "PP_BACKGROUNDCOLOR",
    "PP_BACKGROUNDCOLORINDEX",    "PP_HILITEFOREGROUNDCOLOR",      "PP_HILITEFOREGROUNDCOLORINDEX",
    "PP_HILITEBACKGROUNDCOLOR",   "PP_HILITEBACKGROUNDCOLORINDEX", "PP_DISABLEDFOREGROUNDCOLOR",
    "PP_DISABLEDFOREGROUNDCOLORINDEX", "PP_DISABLEDBACKGROUNDCOLOR", "PP_DISABLEDBACKGROUNDCOLORINDEX",
    "PP_BORDERCOLOR",             "PP_BORDERCOLORINDEX"};
// Follows the 14 table ids. It is odd but takes a font, so its name is tested before the odd/even
// rule applies.
constexpr uint32_t kFontNameSize = 15;

struct ColorName {
  std::string_view name;
  int32_t value;
};
constexpr ColorName kColorNames[] = {
    {"CLR_FALSE", -5},    {"CLR_TRUE", -4},      {"CLR_ERROR", -255},   {"CLR_DEFAULT", -3},
    {"CLR_WHITE", -2},    {"CLR_BLACK", -1},     {"CLR_BACKGROUND", 0}, {"CLR_BLUE", 1},
    {"CLR_RED", 2},       {"CLR_PINK", 3},       {"CLR_GREEN", 4},      {"CLR_CYAN", 5},
    {"CLR_YELLOW", 6},    {"CLR_NEUTRAL", 7},    {"CLR_DARKGRAY", 8},   {"CLR_DARKBLUE", 9},
    {"CLR_DARKRED", 10},  {"CLR_DARKPINK", 11},  {"CLR_DARKGREEN", 12}, {"CLR_DARKCYAN", 13},
    {"CLR_BROWN", 14},    {"CLR_PALEGRAY", 15}};
static_assert(std::size(kColorNames) == 22);

// Ids start at 1, which leaves 0 free for an unknown name. PP_BORDERCOLOR at index 12 gets id 13.
uint32_t PresParamId(std::string_view name) {
  for (size_t i = 0; i < std::size(kPresParamNames); ++i)
    if (kPresParamNames[i] == name) return uint32_t(i + 1);
  return 0;
}

// The size test stops a lone quote from serving as both ends. An empty quoted string gives just
// the zero byte.
std::vector<uint8_t> FontValue(const std::string &text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') Fail(Err::StringExpected);
  std::vector<uint8_t> v(text.begin() + 1, text.end() - 1);
  v.push_back(0);
  return v;
}

// red, green, blue: plain numbers (no constants), low 8 bits each.
std::vector<uint8_t> RgbValue(std::string text) {
  uint8_t rgb[3];
  for (uint8_t &c : rgb) {
    auto v = ValInt(SplitItem(text, ','));
    if (!v) Fail(Err::NumericFormat);
    c = uint8_t(*v);
  }
  // Blue goes first: 255,128,0 becomes 0, 128, 255, 0. A missing component counts as 0, since
  // ValInt reads empty text as 0.
  return {rgb[2], rgb[1], rgb[0], 0};
}

std::vector<uint8_t> ColorValue(const std::string &text) {
  for (const ColorName &c : kColorNames)
    if (c.name == text) {
      // Negative colours become two's complement, low byte first: CLR_WHITE, -2, is FE FF FF FF.
      uint32_t v = uint32_t(c.value);
      return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
  Fail(Err::ColorIndex);
}

void AppendEntry(std::vector<uint8_t> &block, uint32_t id, const std::vector<uint8_t> &value) {
  // Id and length take 8 bytes, so a colour entry adds 12. Twenty of them fit, 4 + 240 = 244; one
  // more would reach 256.
  if (block.size() + 8 + value.size() > kMaxPresParams) Fail(Err::TooManyPresParams);
  ByteWriter w(block);
  w.U32(id);
  w.U32(uint32_t(value.size()));
  w.Raw(value.data(), value.size());
  // The leading length leaves out its own 4 bytes.
  w.Patch32(0, uint32_t(block.size() - 4));
}

}  // namespace

void ParsePresParams(CompileContext &ctx, std::vector<uint8_t> &block) {
  block.assign(4, 0);
  do {
    std::string text = ctx.scan.rest;
    std::string name = SplitItem(text, ',');
    if (name == "PP_FONTNAMESIZE") {
      AppendEntry(block, kFontNameSize, FontValue(text));
    } else {
      uint32_t id = PresParamId(name);
      if (id == 0) Fail(Err::PresParamType);
      AppendEntry(block, id, (id & 1) ? RgbValue(text) : ColorValue(text));
    }
    ReadStatement(ctx);
  } while (ctx.scan.token == kwPresParams);
}

}  // namespace tv::rc
