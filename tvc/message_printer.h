// Console lines for the compiler's messages, and the usage box.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tvc {

// The line for one message: progress "NAME.PAS (1024)", information as
// it is, "Warning at [L,C] in NAME.PAS  \"text\"" (and "Error at",
// "Fatal Error at"); any other kind as it is.  At most 255 characters.
std::string FormatMessageLine(std::string_view text, std::string_view file, int32_t kind,
                              int32_t line, int32_t column);

// Prints message lines as they arrive.  On a terminal a progress line is
// overwritten by the next line, so each file shows one running progress
// line.  In a file or pipe a progress line is held back instead: only the
// last of a run of progress lines is written, just before the next
// information line (so a finished file's line count shows once, before
// its summary); a warning or error replaces a held progress line, as it
// does on a terminal.
class MessagePrinter {
 public:
  MessagePrinter(std::FILE *out, bool terminal) : out_(out), terminal_(terminal) {}

  void Print(std::string_view text, std::string_view file, int32_t kind, int32_t line, int32_t column);
  // Writes a held progress line; called when the compilation has ended.
  void Finish();

 private:
  void WriteLine(const std::string &line);

  std::FILE *out_;
  bool terminal_;
  int32_t previousKind_ = 0;  // 0: no message yet
  std::string heldProgress_;
};

// The 21 lines of the usage box, framed with double lines.
std::vector<std::string> UsageBoxLines();
void PrintUsageBox(std::FILE *out);

}  // namespace tvc
