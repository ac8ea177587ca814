// The line scanner: one statement per non-empty line, one include level,
// the keyword table, the item splitter and the small text helpers of the
// statement parsers (upper-casing, trimming, integer conversion).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "context.h"

namespace tv::rc {

// Keyword numbers of the statement words (position in the table, 1-based).
enum Keyword : int {
  kwNone = 0, kwIcon = 1, kwMenu, kwBegin, kwEnd, kwMenuItem, kwSubmenu, kwBitmap, kwPointer,
  kwConst, kwDlgTemplate, kwDialog, kwStyle, kwFlags, kwLText, kwRText, kwPushButton,
  kwGroupBox, kwAutoRadioButton, kwAutoCheckBox, kwRadioButton, kwCheckBox, kwDefPushButton,
  kwCText, kwComboBox, kwEntryField, kwControl, kwType, kwCtlData, kwPresParams, kwMle,
  kwAccelTable, kwListBox, kwHelpTable, kwHelpItem, kwHelpSubTable, kwHelpSubItem,
  kwScrollBar, kwSlider, kwValueSet, kwContainer, kwSpinButton, kwFrame, kwStringTable,
  kw3State, kwAuto3State, kwAssocTable
};

constexpr size_t kMaxLine = 255;

// Keyword number of an upper-case word, 0 when it is none.
int KeywordOf(std::string_view word);
// Makes the next statement current; at the end of the input the token is
// END with empty strings.
void ReadStatement(CompileContext &ctx);
// Opens the script (read whole); false when it cannot be read.
bool OpenLineSource(LineSource &src, const std::string &path);

// Takes the first item off `text` up to `sep` outside double quotes; both
// parts are trimmed of blanks.
std::string SplitItem(std::string &text, char sep);
bool IsIdentifier(std::string_view s);

std::string UpperAscii(std::string_view s);
// Upper-cases letters outside double quotes.
std::string UpperOutsideQuotes(std::string_view s);
std::string TrimBlanks(std::string_view s);
bool Contains(std::string_view s, std::string_view part);

// The run-time's text-to-integer conversion: blanks at both ends ignored,
// "$" hex or an optional "-", digits modulo 2^32; empty text gives 0.
std::optional<int32_t> ValInt(std::string_view s);

}  // namespace tv::rc
