/*
 * Formats compiler messages as single lines and decides when progress lines reach the output. On a
 * terminal each message is written at once, and one that follows a progress line is drawn over it.
 * Otherwise the newest progress line waits in a buffer until the next message or the end of the
 * run settles whether it is written. The usage box is built separately as a list of finished lines
 * and needs none of this state.
 */
#include "message_printer.h"

#include <array>

#include "support/hostpath.h"

namespace tvc {

namespace {

constexpr size_t kMaxLine = 255;
constexpr int32_t kProgress = 1, kInfo = 2, kWarning = 3, kError = 4, kFatal = 5;

// Cursor to column 1 of the line above, and clear to the end of the line
// once the new text is written (it may be shorter than the progress line).
constexpr const char *kCursorUp = "\x1b[A\r";
constexpr const char *kClearToEnd = "\x1b[K";

// A null result tells FormatMessageLine that the kind has no position to show, and the text is
// then used unchanged.
const char *PositionPrefix(int32_t kind) {
  switch (kind) {
    case kWarning: return "Warning at [";
    case kError: return "Error at [";
    case kFatal: return "Fatal Error at [";
    default: return nullptr;
  }
}

}  // namespace

std::string FormatMessageLine(std::string_view text, std::string_view file, int32_t kind,
                              int32_t line, int32_t column) {
  std::string s;
  if (kind == kProgress) {
    s = tv::hostpath::NameExtOf(file) + " (" + std::to_string(line) + ")";
  } else if (const char *prefix = PositionPrefix(kind)) {
    s = std::string(prefix) + std::to_string(line) + "," + std::to_string(column) + "] in " +
        tv::hostpath::NameExtOf(file) + "  \"" + std::string(text) + "\"";
  } else {
    s = std::string(text);
  }
  // The limit applies to the finished line, prefix and file name included, so a long quoted text
  // can lose its closing quote.
  if (s.size() > kMaxLine) s.resize(kMaxLine);
  return s;
}

void MessagePrinter::WriteLine(const std::string &line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

void MessagePrinter::Print(std::string_view text, std::string_view file, int32_t kind, int32_t line,
                           int32_t column) {
  // Must be read before previousKind_ takes the new kind, or the message would be compared with
  // itself.
  bool afterProgress = previousKind_ == kProgress;
  previousKind_ = kind;
  std::string s = FormatMessageLine(text, file, kind, line, column);
  if (terminal_) {
    // The progress line ended with a newline, so the cursor stands one row below it and has to go
    // up first. Progress, progress, warning thus leaves only the warning on screen. A progress
    // line after the warning starts a new row.
    if (afterProgress) std::fputs(kCursorUp, out_);
    std::fwrite(s.data(), 1, s.size(), out_);
    if (afterProgress) std::fputs(kClearToEnd, out_);
    std::fputc('\n', out_);
  } else if (kind == kProgress) {
    heldProgress_ = s;
  } else {
    // With progress 100, progress 200 and then an information line, the output is progress 200 and
    // the information line. If a warning comes instead, progress 200 is dropped by the clear
    // below.
    if (kind == kInfo && !heldProgress_.empty()) WriteLine(heldProgress_);
    heldProgress_.clear();
    WriteLine(s);
  }
  // Flushed after each message so that lines show up while the compilation is still running.
  std::fflush(out_);
}

// On a terminal nothing is ever held, so only the flush has an effect. A second call writes
// nothing more, since the buffer is cleared.
void MessagePrinter::Finish() {
  if (!heldProgress_.empty()) WriteLine(heldProgress_);
  heldProgress_.clear();
  std::fflush(out_);
}

std::vector<std::string> UsageBoxLines() {
  static const std::array<const char *, 19> kText = {
      " Torva-Pascal Version 2.0 for OS/2",
      "",
      " Syntax: TVC20 Source[.PAS] [OutDir[ LibDir[ IncSrcDir]]] [Options]",
      "     or: TVC20 PrjFile.TVR [Options]",
      "",
      " Options are:",
      "   -A  Generate assembler source       -V Strict VAR Strings",
      "   -D  Generate debug information      -M Make Units",
      "   -L  Generate local symbols info     -B Build Units",
      "   -OS2 OS/2 Target (default)          -W32 Win32 Target",
      "   -O0 Disable optimizations           -O1 Optimize subexpressions only",
      "   -O2 Peephole optimization only      -O3 Optimize all (default)",
      "   -T1 GUI target (default)            -T2 Text window target",
      "   -T3 Fullscreen text target          -C  Complete boolean evaluation",
      "",
      " Compiler switches: -$<letter><state> (Defaults are shown below)",
      "    Q- Overflow checking    I+ IO checking",
      "    S- Stack checking       Z- Inlined string functions",
      "    R- Range  checking      A+ Double word alignment",
  };
  constexpr size_t kInner = 73;
  std::string horizontal;
  // Appended one by one because the frame character takes several bytes in UTF-8 and cannot be the
  // fill character of a std::string.
  for (size_t i = 0; i < kInner; ++i) horizontal += "\u2550";  // ═
  std::vector<std::string> lines;
  lines.push_back("\u2554" + horizontal + "\u2557");  // ╔ ╗
  for (const char *t : kText) {
    std::string inner(t);
    // Pads each row to 73 bytes, which equals 73 columns only while the texts are plain ASCII. A
    // longer row would be cut to keep the frame straight.
    inner.resize(kInner, ' ');
    lines.push_back("\u2551" + inner + "\u2551");  // ║
  }
  lines.push_back("\u255A" + horizontal + "\u255D");  // ╚ ╝
  return lines;
}

void PrintUsageBox(std::FILE *out) {
  for (const std::string &line : UsageBoxLines()) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
  }
  std::fflush(out);
}

}  // namespace tvc
