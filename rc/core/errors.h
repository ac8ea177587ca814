// Error policy of the resource compiler: every fault of a script ends the
// compilation.  A parser calls Fail(code[, detail]); the exception unwinds
// to the compile driver, which reports the message once (console line or
// callback) with the number of the script line last read and removes the
// output file.  Internal bugs are assertions, never one of these codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::rc {

// Number, name, message.  A message ending in ':' or ' ' is followed by a
// detail (a name, a path or a word) without a blank of its own.
#define TV_RC_ERRORS(X)                                                          \
  X(1, SourceOpen, "Could not open sourcefile ")                                 \
  X(2, SourceClose, "Could not close sourcefile")                                \
  X(3, SourceRead, "Error reading from sourcefile")                              \
  X(4, IncludeRead, "Error reading from include file:")                          \
  X(5, CommentEnd, "Unexpected end of comment")                                  \
  X(6, IncludeCommand, "Illegal include command")                                \
  X(7, NestedInclude, "Illegal nested include command")                          \
  X(8, IncludeOpen, "Could not open include file:")                              \
  X(9, CommandNotFound, "Command ")                                              \
  X(10, DuplicateConstant, "Duplicate constant:")                                \
  X(11, NumericFormat, "Illegal numeric format")                                 \
  X(12, IllegalConstant, "Illegal constant:")                                    \
  X(13, DestOpen, "Could not open destination file ")                            \
  X(14, FileWrite, "File write error")                                           \
  X(15, DestClose, "Could not close destination file")                           \
  X(16, PresParamType, "Illegal PresParam type")                                 \
  X(17, StringExpected, "String expected")                                       \
  X(18, ColorIndex, "Illegal Color index")                                       \
  X(19, TooManyPresParams, "Too many PRESPARAMS")                                \
  X(20, BeginExpected, "BEGIN expected")                                         \
  X(21, DialogExpected, "DIALOG expected")                                       \
  X(22, SyntaxError, "Syntax error")                                             \
  X(23, StringExceedsLine, "String constant exceeds line")                       \
  X(24, StyleExpected, "STYLE expected")                                         \
  X(25, FlagsExpected, "FLAGS expected")                                         \
  X(26, TypeExpected, "TYPE expected")                                           \
  X(27, CtlDataExpected, "CTLDATA expected")                                     \
  X(28, RangeCheck, "Range check")                                               \
  X(29, DialogControl, "Illegal dialog control")                                 \
  X(30, NotForWin95, "Control not supported for Win95")                          \
  X(31, DialogStyle, "Illegal dialog style:")                                    \
  X(32, DialogFlag, "Illegal dialog flag:")                                      \
  X(33, DialogType, "Illegal dialog type:")                                      \
  X(34, MenuStyle, "Illegal menu style:")                                        \
  X(35, MenuAttr, "Illegal menu attribute:")                                     \
  X(36, UnknownCommand, "Unknown command ")                                      \
  X(37, StringTableId, "Invalid or missing StringTable id or name")              \
  X(38, DuplicateString, "Duplicate string table entry")                         \
  X(39, StringIdRange, "String table entry id out of range (0-65535)")           \
  X(40, ImageName, "Invalid icon/Bitmap name")                                   \
  X(41, ImageNotFound, "Icon/Bitmap not found:")                                 \
  X(42, FileRead, "File read error:")                                            \
  X(43, FileNotFound, "File not found:")                                         \
  X(44, DiskRead, "Disk read error")                                             \
  X(45, CharExpected, "Char expected")                                           \
  X(46, AccelFlag, "Illegal Accelerator flag:")                                  \
  X(47, HelpItemExpected, "HELPITEM expected")                                   \
  X(48, HelpSubItemExpected, "HELPSUBITEM expected")                             \
  X(49, QuoteExpected, "\" expected")                                            \
  X(50, AlreadyActive, "Resource compiler already active")                       \
  X(51, LineTooLong, "Line longer than 255 characters")                          \
  X(52, MenuTextTooLong, "Menu text longer than 40 characters")                  \
  X(53, NamedDataTooLarge, "Named resource data of 64 KB or more:")              \
  X(54, TooManyCtlData, "More than 21 CTLDATA values")                           \
  X(55, TemplateTooLarge, "Template of 64 KB or more")                           \
  X(56, TooManyMenuItems, "More than 255 menu items in one level")               \
  X(57, IconFile, "Illegal icon file:")                                          \
  X(58, BitmapFile, "Bitmap file shorter than its 14-byte header:")              \
  X(59, NotForWin95Table, "Table not supported for Win95")                       \
  X(60, TooManyResources, "More than 65535 resources of one kind")              \
  X(61, MenuNesting, "Menus nested deeper than 255 levels")

// Each number is written out in its table row, so moving rows or inserting one in the middle
// leaves the other codes unchanged. Numbers run from 1, which leaves 0 without a name: a
// value-initialised Err, as in a successful CompileOutcome, equals none of the errors.
enum class Err : uint16_t {
// Turns a row into one enumerator and drops its text: X(9, CommandNotFound, "Command ") becomes
// "CommandNotFound = 9,". ErrorText expands the same rows into case labels, so a new row supplies
// both the code and its message and the two cannot drift apart. A number used twice would give
// that switch two equal labels, which does not compile.
#define TV_RC_ENUM(num, name, text) name = num,
  // The table takes the macro by name and applies it to each row, so the macro must be defined at
  // this point and can be dropped right after. The comma left behind the last row is legal in an
  // enum.
  TV_RC_ERRORS(TV_RC_ENUM)
#undef TV_RC_ENUM
};

// Returns the bare table text without any detail; for CommandNotFound that is "Command " with its
// trailing blank. The view points at a string literal, so it stays valid for the whole run and
// needs no copy. A value outside the table, such as 0, yields "Internal error" instead of failing.
std::string_view ErrorText(Err code);

// What a parser throws; the driver adds the line.
struct RcFailure {
  // Copied unchanged into CompileOutcome::code, so callers can test the kind of error without
  // comparing texts.
  Err code;
  // Held as an owned string because the detail often views a local of the parser, which is
  // destroyed while the exception unwinds. Fail(Err::IllegalConstant, "X") stores "Illegal
  // constant:X", and Fail(Err::CommandNotFound, "FOO") stores "Command FOO not found".
  std::string message;  // the text with its detail
};

// Callers rely on this not returning: code after a failed check assumes the check held, and
// ParseIconFile ends in a handler that has no return statement. The detail is copied into the
// message before the throw, so a view of a temporary or local is fine as an argument. It is
// appended directly to the text, so pass one just for messages ending in ':' or a blank; "Syntax
// error" with the detail "X" would read "Syntax errorX". RcFailure has no base class, so a handler
// for std::exception does not catch it and it passes through to a handler that names it.
[[noreturn]] void Fail(Err code, std::string_view detail = {});

}  // namespace tv::rc
