/*
 * Turns errors, warnings, information and progress into callback messages when a callback is set,
 * and into console text otherwise. Counted errors and warnings go out at once through
 * ReportCounted, while FatalError only fills an exception that ReportFatal prints or sends once it
 * is caught. Both take line, column and file from position_, falling back to zeros and
 * currentFile_ while there is none. Configure tests the console for being a terminal, so a
 * SetConsole made after it leaves that answer unchanged.
 */
#include "support/diag.h"

#include <unistd.h>

#include <cstring>

namespace tv {

// ---- host message table ------------------------------------------------

bool MessageTable::Lookup(unsigned id, std::string &out) const {
  if (!data_) return false;
  // Size 0 means the length is unknown, so the scan gets a ceiling of 626 * 258 = 161508 bytes.
  size_t limit = size_ ? size_ : kUnboundedLimit;
  size_t at = 0;
  // Starts below zero so that a first record with id 0 still counts as ascending.
  long previous = -1;
  while (at + 3 <= limit) {
    // The id is stored low byte first: 0x79 0x01 reads as 0x179 = 377, the id sought for error 8
    // (8 + 369).
    unsigned recId = data_[at] | (unsigned(data_[at + 1]) << 8);
    size_t len = data_[at + 2];
    // Ids ascend; a record that does not ends the table.
    if (long(recId) <= previous || recId > id) return false;
    if (at + 3 + len > limit) return false;
    if (recId == id) {
      out.assign(reinterpret_cast<const char *>(data_ + at + 3), len);
      return true;
    }
    previous = long(recId);
    at += 3 + len;
  }
  return false;
}

// ---- configuration -----------------------------------------------------

void Diagnostics::Configure(MessageCallback callback, uint32_t mode, MessageTable table) {
  callback_ = callback;
  mode_ = mode;
  table_ = table;
  consoleIsTerminal_ = !callback && isatty(fileno(console_));
}

// The old source must still be alive here, because its answers are copied into frozen_ before
// position_ is moved there. A second nullptr fails the &frozen_ test and leaves the kept position
// as it is; with no source at all, position_ stays null.
void Diagnostics::SetPositionSource(const PositionSource *source) {
  if (!source && position_ && position_ != &frozen_) {
    frozen_.errLine = position_->ErrorLine();
    frozen_.errColumn = position_->ErrorColumn();
    frozen_.line = position_->CurrentLine();
    frozen_.column = position_->CurrentColumn();
    frozen_.askedName = position_->MessageFileName(false);
    frozen_.foundName = position_->MessageFileName(true);
    position_ = &frozen_;
    return;
  }
  if (source) position_ = source;
}

// Also turns warnings back on, undoing an earlier HINTS OFF; the limits keep their values.
void Diagnostics::ResetCounters() {
  warnings_ = errors_ = 0;
  warningsOn_ = true;
}

// ---- texts -------------------------------------------------------------

std::string Diagnostics::FormatErrorText(int number, std::string_view context) const {
  std::string text;
  bool contextConsumed = false;
  if (table_.Present()) {
    std::string host;
    if (!table_.Lookup(unsigned(number) + 369, host)) {
      text = "Internal Error ";
    } else if (number == kErrExpected) {
      text = std::string(context) + " " + host;
      contextConsumed = true;
    } else if (number == kErrInternal256) {
      text = host + " :" + std::to_string(number);
    } else {
      text = host;
    }
  } else if (number == kErrExpected) {
    text = std::string(context) + " expected";
    // The token is already in the text, so this keeps it from being added again: ";" gives ";
    // expected" and not "; expected (;)".
    contextConsumed = true;
  } else if (const char *builtin = BuiltinErrorText(number)) {
    text = builtin;
  } else {
    // Reached by numbers without a built-in text, so 34 reads "Internal error 34".
    text = "Internal error " + std::to_string(number);
  }
  // Only console text carries its position; a callback gets file, line and column as separate
  // arguments.
  if (!callback_) text = ConsolePrefix(" Error:") + text;
  if (!contextConsumed && !context.empty()) text += " (" + std::string(context) + ")";
  return text;
}

std::string Diagnostics::ConsolePrefix(const char *what) const {
  int line = position_ ? position_->ErrorLine() : 0;
  int column = position_ ? position_->ErrorColumn() : 0;
  std::string file = position_ ? position_->MessageFileName(false) : currentFile_;
  return file + "(" + std::to_string(line) + "," + std::to_string(column) + ")" + what;
}

// ---- sending -----------------------------------------------------------

void Diagnostics::Send(std::string_view text, std::string_view file, int kind, int line,
                       int column) {
  // The views need not end in a terminator, so the callback gets copies, which live only until it
  // returns.
  std::string t(text), f(file);
  callback_(t.c_str(), f.c_str(), kind, line, column);
}

void Diagnostics::ReportCounted(int kind, const std::string &text) {
  if (callback_) {
    int line = position_ ? position_->ErrorLine() : 0;
    int column = position_ ? position_->ErrorColumn() : 0;
    std::string file = position_ ? position_->MessageFileName(true) : currentFile_;
    Send(text, file, kind, line, column);
  } else {
    std::fprintf(console_, "\n%s\n", text.c_str());
    // The message broke off the progress line, so a terminal gets it drawn again below.
    RedrawConsoleProgress();
  }
}

void Diagnostics::Warning(std::string_view text, std::string_view context) {
  if (!warningsOn_) return;
  std::string message = callback_ ? std::string(text) : ConsolePrefix(" Warning:") + std::string(text);
  if (!context.empty()) message += " (" + std::string(context) + ")";
  ReportCounted(TV_MSG_WARNING, message);
  // The warning that reaches the limit is reported first: with a limit of 200, the 200th goes out
  // and then error 101 is raised.
  if (++warnings_ >= warningLimit_) FatalError(kErrTooMany);
}

void Diagnostics::CompileError(int number, std::string_view context) {
  // Must come before the report: the error then keeps its own number and text, and is not sent
  // once as counted and again as fatal.
  if (errorLimit_ == 1) FatalError(number, context);
  ReportCounted(TV_MSG_ERROR, FormatErrorText(number, context));
  if (++errors_ >= errorLimit_) FatalError(kErrTooMany);
}

void Diagnostics::FatalError(int number, std::string_view context) {
  FatalErrorException fatal;
  fatal.number = number;
  // The text and position are fixed before the throw, since unwinding may destroy the source they
  // are read from.
  fatal.message = FormatErrorText(number, context);
  fatal.file = position_ ? position_->MessageFileName(true) : currentFile_;
  fatal.line = position_ ? position_->ErrorLine() : 0;
  fatal.column = position_ ? position_->ErrorColumn() : 0;
  if (position_) fatal.excerpt = position_->Excerpt();
  throw fatal;
}

void Diagnostics::ReportFatal(const FatalErrorException &fatal) {
  // Columns count from 1, so column 5 puts four blanks before the caret; columns 0 and 1 give a
  // bare caret.
  std::string caret = fatal.column > 1 ? std::string(size_t(fatal.column - 1), ' ') : "";
  caret += "^";
  if (!callback_) {
    // The console stand-in for the speaker: nothing is sounded.
    std::fprintf(console_, "\n%s\n", fatal.message.c_str());
    if (!fatal.excerpt.empty()) std::fprintf(console_, "%s\n%s\n", fatal.excerpt.c_str(), caret.c_str());
    std::fflush(console_);
    return;
  }
  Send(fatal.message, fatal.file, TV_MSG_FATAL, fatal.line, fatal.column);
  if (ExtendedMode() && !fatal.excerpt.empty()) {
    Send(fatal.excerpt, "", TV_MSG_INFO, fatal.line, fatal.column);
    Send(caret, "", TV_MSG_INFO, fatal.line, fatal.column);
  }
}

void Diagnostics::Info(std::string_view text) {
  if (callback_) {
    int line = position_ ? position_->CurrentLine() : 0;
    int column = position_ ? position_->CurrentColumn() : 0;
    Send(text, "", TV_MSG_INFO, line, column);
  } else {
    // The precision bounds the output, as a string_view has no terminator to stop at.
    std::fprintf(console_, "%.*s\n", int(text.size()), text.data());
    std::fflush(console_);
  }
}

void Diagnostics::AnnounceFile(std::string_view file) {
  currentFile_ = std::string(file);
  if (callback_) {
    Send("Compiling: " + std::string(file), "", TV_MSG_INFO, 1, 1);
    return;
  }
  consoleFile_ = currentFile_;
  std::fprintf(console_, "\nCompiling %s(", consoleFile_.c_str());
  // The line stays open: a terminal overwrites it at each progress report, while a redirected
  // console gets the final count and the bracket from FinishProgress.
  if (consoleIsTerminal_) std::fprintf(console_, "1)");
  std::fflush(console_);
}

void Diagnostics::Progress(std::string_view file, int line, int column) {
  if (callback_) {
    Send("", file, TV_MSG_PROGRESS, line, column);
    return;
  }
  consoleLine_ = line;
  if (consoleIsTerminal_) {
    // The carriage return rewrites the line in place, and the trailing blanks cover digits left by
    // a longer number.
    std::fprintf(console_, "\rCompiling %s(%i)    ", consoleFile_.c_str(), line);
    std::fflush(console_);
  }
}

void Diagnostics::FinishProgress(std::string_view file, int line) {
  if (callback_) {
    Send("", file, TV_MSG_PROGRESS, line, 1);
    return;
  }
  consoleLine_ = line;
  if (consoleIsTerminal_) std::fprintf(console_, "\rCompiling %s(%i)    ", consoleFile_.c_str(), line);
  else std::fprintf(console_, "%i)", line);
  std::fflush(console_);
}

void Diagnostics::RedrawConsoleProgress() {
  if (consoleIsTerminal_ && !consoleFile_.empty())
    std::fprintf(console_, "Compiling %s(%i)", consoleFile_.c_str(), consoleLine_);
  std::fflush(console_);
}

void Diagnostics::Summary() {
  std::string text = std::to_string(warnings_) + " Warnings   " + std::to_string(errors_) + " Errors";
  if (callback_) {
    int line = position_ ? position_->CurrentLine() : 0;
    int column = position_ ? position_->CurrentColumn() : 0;
    Send(text, "", TV_MSG_INFO, line, column);
  } else {
    std::fprintf(console_, "\n%s\n", text.c_str());
    std::fflush(console_);
  }
}

}  // namespace tv
