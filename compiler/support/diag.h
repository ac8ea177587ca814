// Diagnostics of the compiler library.
//
// Error policy:
//  - The first error ends the file: nearly every error is a FatalError,
//    which never returns.  It throws FatalErrorException, which carries the
//    finished message to the entry point (InvokeTVC); the entry point
//    cleans up, reports the message and returns Status 1.  The library
//    never ends its host process.  Assembler and linker errors
//    (AsmErrorSink, 1000 + code) are fatal too.
//  - Only these errors are counted, and parsing goes on after them
//    (CompileError): 8 "expected" for a missing token the parser can
//    assume (Scanner::ExpectToken; the ";", ":" and "." of declarations,
//    routine headers and the module's end), 28 and 29 (too many or missing
//    parameters in a call), 43 (header does not match a previous
//    definition) and 105 (property not in the base class).  A file that
//    counted errors ends in fatal error 102 "There are errors"; the error
//    limit turns the counted error that reaches it into fatal error 101 (a
//    limit of 1 makes the first counted error itself fatal).
//  - Warning reports and counts a warning (texts, no numbers); HINTS OFF
//    suppresses it entirely.  The warning limit ends in fatal error 101.
//  - Internal faults are fatal errors 255 and 256 with a literal text that
//    names the failed check; they are never mixed with user errors.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "support/errors.h"
#include "tvdll20.h"

namespace tv {

// Thrown by FatalError; caught only by the library's entry point.
struct FatalErrorException {
  int number;
  std::string message;  // finished text (context suffix included)
  std::string file;     // message file name
  int line;
  int column;
  std::string excerpt;  // source line for mode 201 / the console, or empty
};

// What the diagnostics ask of the scanner when they report.  The scanner
// implements it; before a file is open no position is known (line 0).
class PositionSource {
 public:
  virtual ~PositionSource() = default;
  virtual int ErrorLine() const = 0;
  virtual int ErrorColumn() const = 0;
  virtual int CurrentLine() const = 0;
  virtual int CurrentColumn() const = 0;
  // The include file's name inside an include; otherwise the requested
  // path (console, progress) or the name the source was found under
  // (callback messages of kinds 3 to 5).
  virtual std::string MessageFileName(bool foundName) const = 0;
  // The current line of the main text up to the first control character
  // or 80 characters, when the rules of a fatal error's excerpt allow one.
  virtual std::string Excerpt() const = 0;
};

// A host message table: records of (uint16 id, uint8 length, text) in
// ascending id order.  The scan is bounded: it stops at the first record
// whose id is not above its predecessor's, at an id above the one sought,
// and at `size` bytes when the size is known.
class MessageTable {
 public:
  MessageTable() = default;
  MessageTable(const uint8_t *data, size_t size) : data_(data), size_(size) {}
  bool Present() const { return data_ != nullptr; }
  // The text of `id`, or false when the table does not hold it.
  bool Lookup(unsigned id, std::string &out) const;
  // Largest size examined for a table handed over without a size: the
  // highest id ever sought is 625, so no well-formed table needs more.
  static constexpr size_t kUnboundedLimit = 626u * (3 + 255);

 private:
  const uint8_t *data_ = nullptr;
  size_t size_ = 0;
};

class Diagnostics {
 public:
  // Per call: callback (nullptr = console), mode and host table.
  void Configure(MessageCallback callback, uint32_t mode, MessageTable table);
  void ResetCounters();
  void SetLimits(int warningLimit, int errorLimit) {
    warningLimit_ = warningLimit;
    errorLimit_ = errorLimit;
  }
  // A source that goes away (nullptr) leaves its last position behind, so
  // the errors raised after a file was closed ("There are errors") still
  // name its file and end position.  ClearPosition forgets it.
  void SetPositionSource(const PositionSource *source);
  void ClearPosition() { position_ = nullptr; }
  // HINTS ON / HINTS OFF.
  void SetWarningsEnabled(bool on) { warningsOn_ = on; }
  bool WarningsEnabled() const { return warningsOn_; }

  bool HasCallback() const { return callback_ != nullptr; }
  bool ExtendedMode() const { return mode_ == TV_MODE_EXTENDED; }
  int Warnings() const { return warnings_; }
  int Errors() const { return errors_; }
  int ErrorLimit() const { return errorLimit_; }
  int WarningLimit() const { return warningLimit_; }

  // The message text of an error, as sent to the host.
  std::string FormatErrorText(int number, std::string_view context) const;

  void Warning(std::string_view text, std::string_view context = {});
  void CompileError(int number, std::string_view context = {});
  [[noreturn]] void FatalError(int number, std::string_view context = {});
  // Ends the call like FatalError with a message its caller finished (the
  // assembler layer's errors have texts of their own).  A `line` above 0
  // replaces the scanner's current line: references resolved after the
  // source was read name the line they were made on.
  [[noreturn]] void FatalErrorText(int number, std::string message, int line = 0) {
    FatalErrorException fatal{number, std::move(message),
                              position_ ? position_->MessageFileName(true) : currentFile_,
                              line > 0 ? line : position_ ? position_->CurrentLine() : 0,
                              position_ ? position_->CurrentColumn() : 0, std::string()};
    throw fatal;
  }
  const PositionSource *Position() const { return position_; }
  const std::string &CurrentFile() const { return currentFile_; }

  // Information and progress lines of the compile loop.
  void Info(std::string_view text);
  // "Compiling: " with a callback; the console's progress line otherwise.
  void AnnounceFile(std::string_view file);
  void Progress(std::string_view file, int line, int column);
  // The loop's closing progress report with the final line count.
  void FinishProgress(std::string_view file, int line);
  void Summary();
  // The file messages name before the scanner knows one.
  void SetCurrentFile(std::string_view file) { currentFile_ = std::string(file); }
  // Reports a caught fatal error (callback kind 5 or console text).
  void ReportFatal(const FatalErrorException &fatal);

  // Console output goes here (tests redirect it).
  void SetConsole(std::FILE *out) { console_ = out; }

 private:
  void Send(std::string_view text, std::string_view file, int kind, int line, int column);
  void ReportCounted(int kind, const std::string &text);
  void RedrawConsoleProgress();
  std::string ConsolePrefix(const char *what) const;

  MessageCallback callback_ = nullptr;
  uint32_t mode_ = 0;
  MessageTable table_;
  // The position a closed source left behind; it has no excerpt.
  struct FrozenPosition : PositionSource {
    int errLine = 0, errColumn = 0, line = 0, column = 0;
    std::string askedName, foundName;
    int ErrorLine() const override { return errLine; }
    int ErrorColumn() const override { return errColumn; }
    int CurrentLine() const override { return line; }
    int CurrentColumn() const override { return column; }
    std::string MessageFileName(bool found) const override { return found ? foundName : askedName; }
    std::string Excerpt() const override { return {}; }
  };
  const PositionSource *position_ = nullptr;
  FrozenPosition frozen_;
  std::FILE *console_ = stdout;
  bool consoleIsTerminal_ = false;
  std::string consoleFile_;  // file of the console's progress line
  int consoleLine_ = 1;
  std::string currentFile_;
  int warnings_ = 0;
  int errors_ = 0;
  int warningLimit_ = 200;
  int errorLimit_ = 10;
  bool warningsOn_ = true;
};

}  // namespace tv
