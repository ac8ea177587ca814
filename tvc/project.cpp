/*
 * Reads a project file into a TProjectRec and hands out its paths in absolute form. Defaults are
 * set first; reading then goes through a table that ties each section and key to a record member,
 * and afterwards through the window sections. Because each read uses the member's present value as
 * its fallback, a partial file changes only what it names. The record keeps paths as written, and
 * the getters expand them on each call.
 */
#include "project.h"

#include <cctype>
#include <optional>
#include <span>
#include <variant>

#include "support/hostpath.h"

namespace tvc {

// The position is the index into TProjectRec::Windows, so the order must agree with
// SetDefaultLayout, which addresses the windows by number, and with ReadProjectIni, which treats 0
// and 1 specially.
const std::array<const char *, kProjectWindowCount> kProjectWindowSections = {
    "MainForm",        "Code Editor",       "Object Inspector", "Component List",
    "Window List",     "Object Browser",    "Macro List",       "Clipboard History",
    "CPU Window",      "Alignment Palette", "Project Manager"};

namespace {

// ---- the key table ---------------------------------------------------------

struct WordValue {
  const char *word;
  uint32_t value;  // the value of an enumerated key, the bit of a list key
};

// "NonVisual" contains "Visual", and the two are told apart only because ContainsWord demands a
// word boundary.
constexpr WordValue kProjectTypes[] = {{"Visual", 0}, {"NonVisual", 1}};
constexpr WordValue kPlatforms[] = {{"OS/2", 0}, {"Win32", 1}};
constexpr WordValue kPaletteBits[] = {{"Navigator", kPaletteNavigator}, {"Quickbar", kPaletteQuickbar}};
constexpr WordValue kCodeGenBits[] = {{"ASMSource", kCodeGenAsmSource}, {"InlineStrings", kCodeGenInlineStrings}};
constexpr WordValue kSyntaxBits[] = {{"StrictVAR", kSyntaxStrictVar}, {"CompleteBoolEval", kSyntaxCompleteBoolEval}};
constexpr WordValue kOptimizeBits[] = {{"OptimizeCommonSub", kOptimizeCommonSub},
                                       {"OptimizePeephole", kOptimizePeephole}};
constexpr WordValue kCheckBits[] = {
    {"InOut", kCheckInOut}, {"Overflow", kCheckOverflow}, {"Stack", kCheckStack}, {"Range", kCheckRange}};
constexpr WordValue kWarningBits[] = {{"W1", 1u << 0}, {"W2", 1u << 1}, {"W3", 1u << 2},
                                      {"W4", 1u << 3}, {"W5", 1u << 4}, {"W6", 1u << 5},
                                      {"W7", 1u << 6}, {"WAll", kWarnAll}, {"WNone", kWarnNone}};
constexpr WordValue kDataSegments[] = {{"Normal", 0}, {"SingleShared", 1}};
constexpr WordValue kLinkerTargets[] = {{"GUI", 0}, {"FullScreen", 1}, {"Window", 2}};
constexpr WordValue kDebugBits[] = {{"LineNumbers", kDebugLineNumbers}, {"LocalSymbols", kDebugLocalSymbols}};

// Enum picks one value from the words and List combines bits. Both read their text the same way
// and differ only in how the words are applied.
enum class KeyKind { String, Integer, Boolean, Enum, List };

using FieldRef = std::variant<std::string TProjectRec::*, int32_t TProjectRec::*, uint32_t TProjectRec::*,
                              bool TProjectRec::*>;

// The member type must suit the kind: a std::string for String, a bool for Boolean, and either
// 32-bit integer type for the other three. A mismatch compiles but makes std::get throw when the
// row is read.
struct KeyRow {
  const char *section;
  const char *key;
  KeyKind kind;
  FieldRef field;
  std::span<const WordValue> words = {};
  bool clearFirst = false;  // a list key that also clears the bits it has no word for
};

using R = TProjectRec;
// A new key needs a row here and, unless zero, false or empty will do, a default in
// SetProjectDefaults. Enum and List rows also need their words: with an empty word list the field
// would never be set from the text. Sections may appear here and among the window sections too, as
// MainForm does, since the two passes read different keys.
const KeyRow kKeyTable[] = {
    {"General", "ProjectName", KeyKind::String, &R::ProjectName},
    {"General", "ProjectType", KeyKind::Enum, &R::ProjectType, kProjectTypes},
    {"General", "TvPalName", KeyKind::String, &R::TvPalName},
    {"General", "RunParameter", KeyKind::String, &R::RunParameter},
    {"General", "ScreenWidth", KeyKind::Integer, &R::ScreenWidth},
    {"General", "ScreenHeight", KeyKind::Integer, &R::ScreenHeight},
    {"MainForm", "QuickbarWidth", KeyKind::Integer, &R::QuickbarWidth},
    {"MainForm", "Palette", KeyKind::List, &R::Palette, kPaletteBits, true},
    {"Code Editor", "MsgViewHeight", KeyKind::Integer, &R::MsgViewHeight},
    {"Code Editor", "MsgViewVisible", KeyKind::Boolean, &R::MsgViewVisible},
    {"Code Editor", "StatusbarVisible", KeyKind::Boolean, &R::StatusbarVisible},
    {"Object Inspector", "PropertyNameSize", KeyKind::Integer, &R::PropertyNameSize},
    {"Object Inspector", "EventNameSize", KeyKind::Integer, &R::EventNameSize},
    {"Object Browser", "DetailWindowWidth", KeyKind::Integer, &R::DetailWindowWidth},
    {"CPU Window", "DumpNoteBookHeight", KeyKind::Integer, &R::DumpNoteBookHeight},
    {"CPU Window", "RegisterNoteBookWidth", KeyKind::Integer, &R::RegisterNoteBookWidth},
    {"Project Manager", "FormListSize", KeyKind::Integer, &R::FormListSize},
    {"UFD", "UFDName", KeyKind::String, &R::UFDName},
    {"UFD", "MainForm", KeyKind::String, &R::UFDMainForm},
    {"Project Files", "Primary", KeyKind::String, &R::Primary},
    {"Compiler Options", "Platform", KeyKind::Enum, &R::Platform, kPlatforms},
    {"Compiler Options", "CodeGeneration", KeyKind::List, &R::CodeGeneration, kCodeGenBits},
    {"Compiler Options", "Syntax", KeyKind::List, &R::Syntax, kSyntaxBits},
    {"Compiler Options", "Optimize", KeyKind::List, &R::Optimize, kOptimizeBits},
    {"Compiler Options", "RuntimeCheck", KeyKind::List, &R::RuntimeCheck, kCheckBits},
    {"Compiler Options", "CondDefine", KeyKind::String, &R::CondDefine},
    {"Compiler Warnings", "Warnings", KeyKind::List, &R::Warnings, kWarningBits},
    {"Compiler Warnings", "MaxWarnings", KeyKind::Integer, &R::MaxWarnings},
    {"Compiler Warnings", "MaxErrors", KeyKind::Integer, &R::MaxErrors},
    {"Linker Options", "DataSegment", KeyKind::Enum, &R::DataSegment, kDataSegments},
    {"Linker Options", "LinkerTarget", KeyKind::Enum, &R::LinkerTarget, kLinkerTargets},
    {"Linker Options", "CurrentLanguage", KeyKind::String, &R::CurrentLanguage},
    {"Linker Options", "InstallLanguages", KeyKind::String, &R::InstallLanguages},
    {"Memory Sizes", "Heap", KeyKind::Integer, &R::Heap},
    {"Memory Sizes", "Stack", KeyKind::Integer, &R::Stack},
    {"Debugger Options", "DebugInfo", KeyKind::List, &R::DebugInfo, kDebugBits},
    {"Debugger Options", "EvalHints", KeyKind::Boolean, &R::EvalHints},
    {"Debugger Options", "Dbg_Options", KeyKind::Integer, &R::DbgOptions},
    {"Debugger Options", "RTL_Exceptions", KeyKind::Integer, &R::RTLExceptions},
    {"Debugger Options", "UMCL_Exceptions", KeyKind::Integer, &R::UMCLExceptions},
    {"Directories", "LastDir", KeyKind::String, &R::LastDir},
    {"Directories", "OutDir", KeyKind::String, &R::OutDir},
    {"Directories", "LibDir", KeyKind::String, &R::LibDir},
    {"Directories", "LibSrcDir", KeyKind::String, &R::LibSrcDir},
    {"Directories", "IncSrcDir", KeyKind::String, &R::IncSrcDir},
    {"Directories", "CompInstallDir", KeyKind::String, &R::CompInstallDir},
};

// ---- reading one row ---------------------------------------------------------

// The value of an integer-like field as the 32 bits it holds.
uint32_t &Bits(TProjectRec &rec, const FieldRef &field) {
  // Returns a reference to the member itself, so callers write straight into the record.
  if (auto p = std::get_if<uint32_t TProjectRec::*>(&field)) return rec.**p;
  // Viewing an int32_t as its unsigned counterpart is allowed by the aliasing rules and lets one
  // code path serve both types.
  return reinterpret_cast<uint32_t &>(rec.*std::get<int32_t TProjectRec::*>(field));
}

// Enumerated keys: every word found stores its value, so the last found
// in table order wins; no word found leaves the field alone.
void ApplyEnum(uint32_t &field, const std::string &text, std::span<const WordValue> words) {
  // "Win32" as Platform stores 1. A misspelled word matches nothing and keeps the earlier value,
  // normally the default.
  for (const WordValue &w : words)
    if (ContainsWord(text, w.word)) field = w.value;
}

// List keys recompute every bit they own.
void ApplyList(uint32_t &field, const std::string &text, std::span<const WordValue> words) {
  // Both Optimize bits are on by default, so "OptimizePeephole" alone keeps that bit and clears
  // the one for OptimizeCommonSub. Words are applied in table order, so where two words share a
  // bit, the later one decides.
  for (const WordValue &w : words) {
    if (ContainsWord(text, w.word)) field |= w.value;
    else field &= ~w.value;
  }
}

void ReadRow(TProjectRec &rec, const IniText &ini, const KeyRow &row) {
  switch (row.kind) {
    case KeyKind::String: {
      std::string &s = rec.*std::get<std::string TProjectRec::*>(row.field);
      // The present value is passed as the fallback, and the Integer and Boolean cases do the
      // same. A missing key therefore leaves the default in place.
      s = ini.ReadString(row.section, row.key, s);
      return;
    }
    case KeyKind::Integer: {
      uint32_t &v = Bits(rec, row.field);
      // The casts keep all 32 bits: "$C0000000" comes back from ReadInteger as a negative number
      // and is stored as the same bit pattern.
      v = uint32_t(ini.ReadInteger(row.section, row.key, int32_t(v)));
      return;
    }
    case KeyKind::Boolean: {
      bool &b = rec.*std::get<bool TProjectRec::*>(row.field);
      b = ini.ReadBool(row.section, row.key, b);
      return;
    }
    case KeyKind::Enum:
    case KeyKind::List: {
      // "?" stands for an absent key.
      std::string text = ini.ReadString(row.section, row.key, "?");
      // An empty value is not "?", so "Optimize=" goes on and switches off both optimization bits,
      // while an enumerated key with an empty value finds no word and keeps its value.
      if (text == "?") return;
      uint32_t &bits = Bits(rec, row.field);
      // Comes after the check for an absent key, so a file without the Palette key keeps the
      // default bits.
      if (row.clearFirst) bits = 0;
      if (row.kind == KeyKind::Enum) ApplyEnum(bits, text, row.words);
      else ApplyList(bits, text, row.words);
      return;
    }
  }
}

// Each value falls back on its own, so a section that gives only Width keeps the default position
// and height.
void ReadWindow(TProjectWindowRec &w, const IniText &ini, const char *section) {
  w.Left = ini.ReadInteger(section, "Left", w.Left);
  w.Bottom = ini.ReadInteger(section, "Bottom", w.Bottom);
  w.Width = ini.ReadInteger(section, "Width", w.Width);
  w.Height = ini.ReadInteger(section, "Height", w.Height);
  w.Visible = ini.ReadBool(section, "Visible", w.Visible);
}

// ---- defaults ------------------------------------------------------------

void SetWindow(TProjectWindowRec &w, int32_t left, int32_t bottom, int32_t width, int32_t height,
               bool visible = false) {
  // Starts from a fresh record so that nothing from an earlier layout remains in the members not
  // set below.
  w = TProjectWindowRec{};
  w.Left = left;
  w.Bottom = bottom;
  w.Width = width;
  w.Height = height;
  w.Visible = visible;
}

// A window of the given size centred on the screen.
void CentreWindow(TProjectWindowRec &w, const ScreenMeasures &s, int32_t width, int32_t height) {
  // On a 1024 by 768 screen a window of 230 by 330 lands at left 397, bottom 219. A window larger
  // than the screen gets a negative position.
  SetWindow(w, (s.width - width) / 2, (s.height - height) / 2, width, height);
}

// Bottom is measured upward from the lower edge, so H - M puts the main form at the top. With W
// 1024, H 768 and M 100, it spans 668 to 768. The code editor then gets left 256, bottom 284 and
// size 512 by 384, so its top edge at 668 meets the main form, and the object inspector fills the
// 256 columns to its left at the same height.
void SetDefaultLayout(TProjectRec &rec, const ScreenMeasures &s) {
  const int32_t W = s.width, H = s.height, M = s.MainHeight();
  auto &win = rec.Windows;
  SetWindow(win[0], 0, H - M, W, M, true);
  SetWindow(win[1], W / 4, H - M - H / 2, W / 2, H / 2, true);
  SetWindow(win[2], 0, H - M - H / 2, W / 4, H / 2);
  CentreWindow(win[3], s, 230, 330);
  CentreWindow(win[4], s, 420, 240);
  CentreWindow(win[5], s, 600, 350);
  CentreWindow(win[6], s, 250, 150);
  CentreWindow(win[7], s, 250, 150);
  SetWindow(win[8], 0, 0, 0, 0);
  CentreWindow(win[9], s, 120, 190);
  CentreWindow(win[10], s, 350, 250);
}

bool IsIdentChar(unsigned char c) {
  // Lower-case ASCII letters are not accepted, so the text must have gone through UpperAscii
  // first, as ContainsWord does.
  if (std::isdigit(c) || (c >= 'A' && c <= 'Z') || c == '_') return true;
  // Letters of the code page 437 national characters.
  switch (c) {
    // UpperAscii leaves these bytes unchanged, so they are tested just as they stand in the file.
    case 0x81: case 0x84: case 0x8E: case 0x94: case 0x99: case 0x9A: case 0xE1:
      return true;
    default:
      return false;
  }
}

// Changes only a to z, independent of the locale; other bytes pass through.
std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

}  // namespace

// Wipes the whole record first, so it must run before ReadProjectIni and never after it. Members
// not named here keep the initial values of TProjectRec.
void SetProjectDefaults(TProjectRec &rec, const ScreenMeasures &screen) {
  rec = TProjectRec{};
  rec.ScreenWidth = screen.width;
  rec.ScreenHeight = screen.height;
  rec.QuickbarWidth = 240;
  rec.Palette = kPaletteNavigator | kPaletteQuickbar;
  rec.MsgViewHeight = 100;
  rec.StatusbarVisible = true;
  rec.DetailWindowWidth = 250;
  rec.DumpNoteBookHeight = 130;
  rec.RegisterNoteBookWidth = 150;
  rec.FormListSize = 175;
  rec.Optimize = kOptimizeCommonSub | kOptimizePeephole;
  rec.Warnings = 0x7E;  // W2 to W7 on, W1 off
  rec.MaxWarnings = 200;
  rec.MaxErrors = 10;
  rec.CurrentLanguage = "Default";
  rec.Heap = 8192;
  rec.Stack = 256;
  rec.EvalHints = true;
  // Sets the low 30 bits, 0x3FFFFFFF; the next line sets the low 22 bits, 0x3FFFFF.
  rec.RTLExceptions = (1u << 30) - 1;
  rec.UMCLExceptions = (1u << 22) - 1;
  SetDefaultLayout(rec, screen);
}

void ReadProjectIni(TProjectRec &rec, const IniText &ini) {
  for (const KeyRow &row : kKeyTable) ReadRow(rec, ini, row);
  // Must run before the two assignments below, which override a "Visible=False" that the file may
  // hold for the first two windows.
  for (int i = 0; i < kProjectWindowCount; ++i) ReadWindow(rec.Windows[i], ini, kProjectWindowSections[i]);
  // MainForm and Code Editor are always shown.
  rec.Windows[0].Visible = true;
  rec.Windows[1].Visible = true;
  // Done after reading so that it covers the name from the file; letters outside ASCII keep their
  // case.
  rec.ProjectName = UpperAscii(rec.ProjectName);
}

// Both failures return before the record is touched, so the caller still has its defaults. The
// file is loaded under the name FindFile returned, which may differ from the one asked for.
bool ReadProjectFile(TProjectRec &rec, const std::string &fileName) {
  std::optional<std::string> found = tv::hostpath::FindFile(fileName);
  if (!found) return false;
  std::optional<IniText> ini = IniText::Load(*found);
  if (!ini) return false;
  ReadProjectIni(rec, *ini);
  return true;
}

bool ContainsWord(std::string_view text, std::string_view word) {
  std::string t = UpperAscii(text), w = UpperAscii(word);
  size_t p = t.find(w);
  // An empty word would be found at position 0, so it is ruled out explicitly.
  if (p == std::string::npos || w.empty()) return false;
  // The characters next to the match must not belong to an identifier: in "NonVisual" the N before
  // "Visual" rejects the match, while in "InOut,Stack" the comma lets "Stack" through.
  if (p > 0 && IsIdentChar(static_cast<unsigned char>(t[p - 1]))) return false;
  size_t after = p + w.size();
  if (after < t.size() && IsIdentChar(static_cast<unsigned char>(t[after]))) return false;
  return true;
}

// Also takes ';'-separated lists, which is why the directory getters below can share it with the
// single file names. An empty setting stays empty instead of becoming the current directory, and
// ProjectMode relies on that to notice a missing primary file.
std::string ProjectPaths::Expand(std::string_view path) const {
  return ExpandProjectPath(path, env, currentDir);
}

std::string GetProjectPrimary(const TProjectRec &rec, const ProjectPaths &paths) { return paths.Expand(rec.Primary); }
std::string GetProjectOutDir(const TProjectRec &rec, const ProjectPaths &paths) { return paths.Expand(rec.OutDir); }
std::string GetProjectLibDir(const TProjectRec &rec, const ProjectPaths &paths) { return paths.Expand(rec.LibDir); }
std::string GetProjectLibSrcDir(const TProjectRec &rec, const ProjectPaths &paths) {
  return paths.Expand(rec.LibSrcDir);
}
std::string GetProjectIncSrcDir(const TProjectRec &rec, const ProjectPaths &paths) {
  return paths.Expand(rec.IncSrcDir);
}
std::string GetProjectUFDName(const TProjectRec &rec, const ProjectPaths &paths) { return paths.Expand(rec.UFDName); }

}  // namespace tvc
