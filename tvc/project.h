// Project files (.TVR): the project record, its defaults, the reader and
// the paths the compiler is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ini_reader.h"
#include "path_expand.h"

namespace tvc {

// Flag bits of the set fields.
enum : uint32_t {
  kCodeGenAsmSource = 1u << 0,
  kCodeGenInlineStrings = 1u << 1,
  kSyntaxStrictVar = 1u << 0,
  kSyntaxCompleteBoolEval = 1u << 1,
  kOptimizeCommonSub = 1u << 0,
  kOptimizePeephole = 1u << 1,
  kCheckInOut = 1u << 0,
  kCheckOverflow = 1u << 1,
  kCheckStack = 1u << 2,
  kCheckRange = 1u << 3,
  kWarnAll = 1u << 7,   // bits 0-6 are W1-W7
  kWarnNone = 1u << 8,
  kDebugLineNumbers = 1u << 0,
  kDebugLocalSymbols = 1u << 1,
  kPaletteNavigator = 1u << 0,
  kPaletteQuickbar = 1u << 2,
};

struct TProjectWindowRec {
  int32_t Left = 0, Bottom = 0, Width = 0, Height = 0;  // origin bottom left
  bool Visible = false;
  uint32_t Reserved[2] = {0, 0};  // the environment's window objects
};

// Window entries by index.
constexpr int kProjectWindowCount = 11;
extern const std::array<const char *, kProjectWindowCount> kProjectWindowSections;

// Strings hold at most 255 characters: every value comes from a file line
// of at most 255 characters.
struct TProjectRec {
  std::string ProjectName;  // upper-cased
  int32_t ProjectType = 0;  // 0 visual, 1 non-visual
  int32_t Platform = 0;     // 0 OS/2, 1 Win32
  uint32_t CodeGeneration = 0;
  uint32_t Syntax = 0;
  uint32_t Optimize = 0;
  uint32_t RuntimeCheck = 0;
  std::string CondDefine;
  uint32_t Warnings = 0;
  int32_t MaxWarnings = 0;
  int32_t MaxErrors = 0;
  int32_t DataSegment = 0;   // 0 normal, 1 single shared
  int32_t LinkerTarget = 0;  // 0 GUI, 1 full screen, 2 window
  std::string CurrentLanguage;
  std::string InstallLanguages;
  uint32_t Heap = 0;
  uint32_t Stack = 0;
  uint32_t DebugInfo = 0;
  bool EvalHints = false;
  int32_t DbgOptions = 0;
  uint32_t RTLExceptions = 0;
  uint32_t UMCLExceptions = 0;
  std::string LastDir, OutDir, LibDir, LibSrcDir, IncSrcDir, CompInstallDir;
  int32_t QuickbarWidth = 0;
  bool MsgViewVisible = false;
  int32_t MsgViewHeight = 0;
  bool StatusbarVisible = false;
  int32_t PropertyNameSize = 0, EventNameSize = 0;
  int32_t DumpNoteBookHeight = 0, RegisterNoteBookWidth = 0;
  int32_t DetailWindowWidth = 0;
  int32_t FormListSize = 0;
  std::string RunParameter;
  std::string Primary;
  std::string UFDName;
  std::string UFDMainForm;
  std::string TvPalName;
  uint32_t Palette = 0;
  int32_t ScreenWidth = 0, ScreenHeight = 0;
  std::array<TProjectWindowRec, kProjectWindowCount> Windows{};
};

// The screen the default window layout is made for.  There is no desktop
// to ask on this host, so a fixed 1024 x 768 screen with the usual frame
// measures stands in.
struct ScreenMeasures {
  int32_t width = 1024;
  int32_t height = 768;
  int32_t sizeBorder = 4;
  int32_t titleBar = 20;
  int32_t menu = 20;
  // Default height of the main window.
  int32_t MainHeight() const { return 2 * sizeBorder + titleBar + menu + 63; }
};

void SetProjectDefaults(TProjectRec &rec, const ScreenMeasures &screen = {});

// Fills the record from an INI text; fields whose keys are absent keep
// their values.
void ReadProjectIni(TProjectRec &rec, const IniText &ini);
// Reads the file (found case-insensitively, never created or written);
// false when it cannot be read.
bool ReadProjectFile(TProjectRec &rec, const std::string &fileName);

// Whole-word, case-insensitive test; only the first occurrence counts.
bool ContainsWord(std::string_view text, std::string_view word);

// The record's paths after %NAME% expansion, made absolute.
struct ProjectPaths {
  EnvLookup env;
  std::string currentDir;
  std::string Expand(std::string_view path) const;
};
std::string GetProjectPrimary(const TProjectRec &rec, const ProjectPaths &paths);
std::string GetProjectOutDir(const TProjectRec &rec, const ProjectPaths &paths);
std::string GetProjectLibDir(const TProjectRec &rec, const ProjectPaths &paths);
std::string GetProjectLibSrcDir(const TProjectRec &rec, const ProjectPaths &paths);
std::string GetProjectIncSrcDir(const TProjectRec &rec, const ProjectPaths &paths);
std::string GetProjectUFDName(const TProjectRec &rec, const ProjectPaths &paths);

}  // namespace tvc
