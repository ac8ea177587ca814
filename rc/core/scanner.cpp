/*
 * Feeds the statement parsers one statement at a time from the script and at most one open include
 * file. ReadStatement takes a raw line, strips comments and outer blanks, skips it if nothing is
 * left, and splits it into word, rest and keyword token in ctx.scan. Include commands are carried
 * out on the way, so parsers do not see them. Each call overwrites the current statement, so a
 * parser must copy what it needs before reading on.
 */
#include "scanner.h"

#include "support/hostpath.h"

namespace tv::rc {

namespace {

// The order must match the Keyword enum, because the token is the position plus 1: 3STATE at index
// 43 is kw3State, 44. The assertion below checks the number of words, not their order.
constexpr std::string_view kKeywords[] = {
    "ICON",        "MENU",         "BEGIN",        "END",           "MENUITEM",
    "SUBMENU",     "BITMAP",       "POINTER",      "CONST",         "DLGTEMPLATE",
    "DIALOG",      "STYLE",        "FLAGS",        "LTEXT",         "RTEXT",
    "PUSHBUTTON",  "GROUPBOX",     "AUTORADIOBUTTON", "AUTOCHECKBOX", "RADIOBUTTON",
    "CHECKBOX",    "DEFPUSHBUTTON", "CTEXT",       "COMBOBOX",      "ENTRYFIELD",
    "CONTROL",     "TYPE",         "CTLDATA",      "PRESPARAMS",    "MLE",
    "ACCELTABLE",  "LISTBOX",      "HELPTABLE",    "HELPITEM",      "HELPSUBTABLE",
    "HELPSUBITEM", "SCROLLBAR",    "SLIDER",       "VALUESET",      "CONTAINER",
    "SPINBUTTON",  "FRAME",        "STRINGTABLE",  "3STATE",        "AUTO3STATE",
    "ASSOCTABLE"};
static_assert(std::size(kKeywords) == 46);

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// One line of a source: ends at CR, LF or CR LF.  A line longer than the
// 255 characters a statement can hold is refused rather than cut.
bool NextLine(LineSource &src, std::string &line) {
  size_t end = src.text.find_first_of("\r\n", src.pos);
  if (end == std::string::npos) end = src.text.size();
  // On refusal the position stays at the start of the line.
  if (end - src.pos > kMaxLine) return false;
  line.assign(src.text, src.pos, end - src.pos);
  src.pos = end;
  if (src.pos < src.text.size() && src.text[src.pos] == '\r') ++src.pos;
  if (src.pos < src.text.size() && src.text[src.pos] == '\n') ++src.pos;
  return true;
}

void RemoveComments(std::string &line) {
  for (size_t p; (p = line.find("/*")) != std::string::npos;) {
    // The search starts behind the opening mark, so that its star cannot also close the comment. A
    // comment must end on its own line, and quotes give no protection: the marks count inside a
    // string too.
    size_t q = line.find("*/", p + 2);
    if (q == std::string::npos) Fail(Err::CommentEnd);
    line.erase(p, q - p + 2);
  }
}

// Blanks at both ends and zero characters at the end go.  A line indented
// with tabs (or other control characters) is read as a statement, the
// indentation removed: skipping it would lose the statement silently.
void TrimLine(std::string &line) {
  line = TrimBlanks(line);
  while (!line.empty() && line.back() == '\0') line.pop_back();
  size_t start = 0;
  while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
  line.erase(0, start);
}

// Reads the next raw line of the include file or the script; false at the
// end of the input.
bool ReadRawLine(CompileContext &ctx, std::string &line) {
  ScannerState &s = ctx.scan;
  // An open include file is read before the script goes on. At its end the slot is cleared, and
  // reading resumes at the script line after the include command.
  while (s.include.open) {
    if (s.include.AtEnd()) {
      s.include = LineSource{};
      continue;
    }
    if (!NextLine(s.include, line)) Fail(Err::LineTooLong);
    return true;
  }
  if (s.script.AtEnd()) return false;
  // Only script lines are counted, so during an include the number stays at the line of the
  // command. It goes up before the read, so a line that is too long is already the current number
  // when Fail is called.
  ++s.lineCounter;
  if (s.lineMirror) s.lineMirror->store(s.lineCounter, std::memory_order_relaxed);
  if (!NextLine(s.script, line)) Fail(Err::LineTooLong);
  return true;
}

void OpenInclude(CompileContext &ctx) {
  ScannerState &s = ctx.scan;
  std::string line = s.currentLine.substr(3);
  if (line.empty() || line.back() != '}') Fail(Err::IncludeCommand);
  line.pop_back();
  // There is a single include slot; opening a second file would overwrite the one being read.
  if (s.include.open) Fail(Err::NestedInclude);
  hostpath::PathParts parts = hostpath::Split(hostpath::Normalize(TrimBlanks(line)));
  // A bare name gets the include directory and the default extension: MENUS with directory src
  // becomes src/MENUS.INC.
  if (parts.dir.empty()) parts.dir = s.includeDir + "/";
  if (parts.ext.empty()) parts.ext = ".INC";
  std::string name = parts.dir + parts.name + parts.ext;
  if (!OpenLineSource(s.include, name)) Fail(Err::IncludeOpen, name);
}

void SplitStatement(ScannerState &s) {
  // Only a blank ends the word, not a tab. Any further blanks stay at the front of the rest.
  size_t blank = s.currentLine.find(' ');
  std::string_view line = s.currentLine;
  std::string_view word = line.substr(0, blank);
  std::string_view rest = blank == std::string::npos ? std::string_view{} : line.substr(blank + 1);
  s.word = UpperOutsideQuotes(word);
  s.rest = UpperOutsideQuotes(rest);
  s.token = KeywordOf(s.word);
}

}  // namespace

int KeywordOf(std::string_view word) {
  for (size_t i = 0; i < std::size(kKeywords); ++i)
    if (kKeywords[i] == word) return int(i + 1);
  return kwNone;
}

bool OpenLineSource(LineSource &src, const std::string &path) {
  auto found = hostpath::FindFile(path);
  // Clearing first means a failed open leaves no earlier source behind.
  src = LineSource{};
  if (!found || !hostpath::ReadFile(*found, src.text)) return false;
  src.path = path;
  src.open = true;
  return true;
}

void ReadStatement(CompileContext &ctx) {
  ScannerState &s = ctx.scan;
  for (;;) {
    if (!ReadRawLine(ctx, s.currentLine)) {
      s.currentLine.clear();
      s.word.clear();
      s.rest.clear();
      // Reporting END lets a parser that is waiting for the end of a block stop at the end of the
      // input too. Only the empty strings tell it from a written END.
      s.token = kwEnd;
      return;
    }
    RemoveComments(s.currentLine);
    TrimLine(s.currentLine);
    if (s.currentLine.empty()) continue;
    SplitStatement(s);
    if (s.token != kwNone) return;
    // Reached only by lines without a keyword. The whole line is raised, quoted text included, so
    // that the include command matches in either case; word and rest keep their quoted text as
    // written.
    s.currentLine = UpperAscii(s.currentLine);
    if (s.currentLine.rfind("{$I", 0) != 0) return;
    OpenInclude(ctx);
  }
}

// For "a,b", 5 and a comma, the item is "a,b" with its quotes and 5 remains. Without a separator
// the whole text is the item and `text` becomes empty, which is what ends the callers' loops. A
// quote left open hides all later separators.
std::string SplitItem(std::string &text, char sep) {
  bool quoted = false;
  size_t at = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (!quoted && text[i] == sep) {
      at = i;
      break;
    }
  }
  std::string item;
  if (at == std::string::npos) {
    item = TrimBlanks(text);
    text.clear();
  } else {
    item = TrimBlanks(std::string_view(text).substr(0, at));
    text = TrimBlanks(std::string_view(text).substr(at + 1));
  }
  return item;
}

bool IsIdentifier(std::string_view s) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  for (char c : s.substr(1))
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// Only a to z change, whatever the locale, so characters above 127 pass through untouched.
std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = UpperChar(c);
  return out;
}

std::string UpperOutsideQuotes(std::string_view s) {
  std::string out(s);
  bool quoted = false;
  for (char &c : out) {
    if (c == '"') quoted = !quoted;
    else if (!quoted) c = UpperChar(c);
  }
  return out;
}

std::string TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Empty text gives 0, but text made of blanks alone is refused. $FF gives 255, while -$5 and +5
// are refused, as only one leading mark is recognised.
std::optional<int32_t> ValInt(std::string_view s) {
  if (s.empty()) return 0;
  std::string t = TrimBlanks(s);
  if (t.empty()) return std::nullopt;
  bool hex = t[0] == '$', negative = t[0] == '-';
  std::string_view digits = std::string_view(t).substr(hex || negative ? 1 : 0);
  if (digits.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    // Unsigned arithmetic makes the wrap well defined: 4294967295 comes out as -1.
    value = value * (hex ? 16u : 10u) + uint32_t(d);
  }
  return int32_t(negative ? 0u - value : value);
}

}  // namespace tv::rc
