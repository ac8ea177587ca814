// Source input: the characters of one compiled file for the token reader.
//
// The whole text sits in memory (a host buffer used in place, or a disk
// file read into the compiler heap).  A two-character window (current and
// next character) moves over it; include files are read into the compiler
// heap and spliced in, at most 9 levels deep.  Blanks, comments and
// compiler directives are consumed by SkipBlanks, which also runs
// conditional compilation.
//
// Line ends: CR LF, a lone LF and a lone CR each end one line; the window
// shows every line end as '\n'.  Every other byte is delivered as it is;
// bytes up to ' ' count as blanks outside string literals.  Past the end of
// the text the window shows 0 with AtEnd() set.
//
// Positions: each window character carries its own line and column (from
// 1, counting bytes), so the error position is exactly the current
// character: the start of the token at the start of a token.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/context.h"
#include "frontend/scan/names.h"

namespace tv {

// Directive effects that belong to later stages of the compiler.
class DirectiveHooks {
 public:
  virtual ~DirectiveHooks() = default;
  // {$R name}: the resource file name, file name part upper-cased.
  virtual void ResourceFile(const std::string &name) {}
  // A B, I, Q or R switch item while statement-part markers are on: the
  // constant of a switch-change statement (code 153), letter * 256 + state,
  // e.g. 0x5201 for R+.
  virtual void SwitchMarker(uint32_t marker) {}
};

class SourceInput {
 public:
  static constexpr int kMaxIncludeDepth = 9;
  static constexpr uint32_t kMinStackSize = 32768;
  static constexpr uint32_t kMinHeapSize = 8388608;

  SourceInput(CompileContext &ctx, NameTable &names, DirectiveHooks *hooks);

  // Resets the per-file state, defines the start symbols and opens `path`:
  // host buffers first, then the disk (fatal 77 when not found, 78 when
  // unreadable).
  void Open(const std::string &path);
  // Forgets the text (the heap that holds it is discarded per file).
  void Close();
  // At the end of a file: an open conditional is fatal 97 "Missing $ENDIF",
  // an open include fatal 18 "inside include file".
  void CheckSourceEnd();

  // ---- the window ----
  unsigned char Ch() const { return ch_; }
  unsigned char Next() const { return next_; }
  bool AtEnd() const { return chEnd_; }
  inline void Advance();
  // Skips blanks and comments and runs directives; afterwards Ch() starts
  // a token or AtEnd() is set.
  void SkipBlanks();

  // ---- conditional symbols (interned upper-case names) ----
  bool IsDefined(InternedName symbol) const;
  void Define(InternedName symbol);
  void Undefine(InternedName symbol);

  // ---- per-file directive state ----
  bool Use32() const { return use32_; }
  bool UfdFlag() const { return ufd_; }
  int OpenConditionals() const { return openConditionals_; }
  int IncludeDepth() const { return level_; }
  // While the statement part of a module body is read, B, I, Q and R
  // items are also handed to DirectiveHooks::SwitchMarker.
  void SetStatementPartMarkers(bool on) { markers_ = on; }
  DirectiveHooks *Hooks() const { return hooks_; }
  void SetHooks(DirectiveHooks *hooks) { hooks_ = hooks; }

  // ---- positions and names for diagnostics ----
  int ErrorLine() const { return chPos_.line; }
  int ErrorColumn() const { return chPos_.column; }
  int CurrentLine() const { return line_; }
  int CurrentColumn() const { return col_; }
  std::string MessageFileName(bool foundName) const;
  std::string Excerpt() const;

 private:
  struct CharPos {
    int32_t line;
    int32_t column;
    uint32_t offset;  // in the text of `level`
    int32_t level;    // 0 main text, 1..9 include levels
  };
  struct IncludeLevel {
    const char *text;        // the including text and where to resume it
    uint32_t size;
    uint32_t resumeOffset;
    int32_t resumeLine;
    int32_t resumeColumn;
  };
  struct PendingInclude {
    std::string name;
    const char *text = nullptr;
    uint32_t size = 0;
  };
  enum class SkipEnd { Else, Endif };

  inline void ReadNext();
  unsigned char LineEnd(unsigned char c);
  void ReadPastEnd();
  void ReportProgress();
  void ResetState();
  void DefineStartSymbols();
  bool OpenMemFile(const std::string &path);
  void OpenDiskFile(const std::string &path);
  std::string SearchSourceFile(const std::string &name, std::string *shown = nullptr) const;
  bool ReadIntoHeap(const std::string &path, const char *&text, uint32_t &size);
  void EnterPendingInclude();
  void PopInclude();
  std::string NameOfLevel(int level, bool foundName) const;

  // comments; `start` is the position of the comment's first character
  void SkipBraceComment(const CharPos &start);
  void SkipUntilPair(unsigned char first, unsigned char second);
  void SkipLineComment();
  bool InsideComment(const CharPos &start) const { return !chEnd_ && chPos_.level == start.level; }
  [[noreturn]] void UnclosedComment(const CharPos &start);

  // directives (source.cpp)
  void RunDirective();
  bool RunItem();
  bool RunWordItem(const std::string &word);
  bool RunLetterItem(char letter);
  bool RunNumberedWord(const std::string &word);
  void SetSwitch(char letter, bool on);
  void SetOptimisation(int level);
  void SetWarningSwitch(int number, bool on);
  bool ReadSign();
  void ExpectOneBlank();
  InternedName ReadSymbolName();
  std::string ReadWordUpper(size_t keep);
  std::string ReadFileNameItem();
  uint32_t ReadSizeValue();
  void RunMemorySizes();
  void RunInclude();
  void RunResource();
  void RunHints();
  void RunConditional(bool holds);
  void RunIfOpt(bool negate);
  void RunElse();
  void RunEndif();
  SkipEnd SkipConditional(bool elseIsError);
  void SkipDirectiveBlanks();
  [[noreturn]] void IllegalDirective(std::string_view context = {});

  CompileContext &ctx_;
  NameTable &names_;
  DirectiveHooks *hooks_;

  // The text being read: main text or the innermost include.
  const char *text_ = nullptr;
  uint32_t size_ = 0;
  uint32_t pos_ = 0;       // next byte to read into the window
  int32_t line_ = 1;       // position of that byte
  int32_t col_ = 1;
  int32_t level_ = 0;

  // The window.
  unsigned char ch_ = ' ';
  unsigned char next_ = ' ';
  bool chEnd_ = false;
  bool nextEnd_ = false;
  CharPos chPos_{1, 1, 0, 0};
  CharPos nextPos_{1, 1, 0, 0};

  // The main text, for excerpts.
  const char *mainText_ = nullptr;
  uint32_t mainSize_ = 0;
  bool open_ = false;
  std::string requestedPath_;
  std::string foundName_;

  std::vector<IncludeLevel> includes_;
  // The name of each include level as named in its directive, upper-cased;
  // kept after the level ends, while its last character is still current.
  std::array<std::string, kMaxIncludeDepth + 1> levelNames_;
  PendingInclude pending_;
  bool hasPending_ = false;

  int openConditionals_ = 0;
  std::vector<InternedName> defined_;
  bool use32_ = false;
  bool ufd_ = false;
  bool markers_ = false;
};

// ---- inline window movement -------------------------------------------

inline void SourceInput::ReadNext() {
  if (pos_ < size_) {
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    nextPos_ = {line_, col_, pos_, level_};
    ++pos_;
    ++col_;
    if (c == '\r' || c == '\n') c = LineEnd(c);
    next_ = c;
  } else {
    ReadPastEnd();
  }
}

inline void SourceInput::Advance() {
  ch_ = next_;
  chPos_ = nextPos_;
  chEnd_ = nextEnd_;
  ReadNext();
}

}  // namespace tv
