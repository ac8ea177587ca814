// Source input: opening files, the window, include files and comments,
// followed by the directive parser and conditional compilation.
#include "frontend/scan/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "support/hostpath.h"

namespace tv {

namespace {
constexpr size_t kExcerptMax = 80;

bool HasSeparator(std::string_view path) { return path.find_first_of("/\\") != std::string_view::npos; }

// Upper case with both separators made equal, for comparing host names.
std::string Comparable(std::string_view name) {
  std::string out = hostpath::ToUpper(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string BoundedName(const char (&slot)[256]) {
  return std::string(slot, strnlen(slot, sizeof slot));
}

}  // namespace

SourceInput::SourceInput(CompileContext &ctx, NameTable &names, DirectiveHooks *hooks)
    : ctx_(ctx), names_(names), hooks_(hooks) {
  includes_.reserve(kMaxIncludeDepth);
}

// ---- opening and closing ------------------------------------------------

void SourceInput::ResetState() {
  text_ = nullptr;
  size_ = pos_ = 0;
  line_ = col_ = 1;
  level_ = 0;
  ch_ = next_ = ' ';
  chEnd_ = nextEnd_ = false;
  chPos_ = nextPos_ = {1, 1, 0, 0};
  includes_.clear();
  hasPending_ = false;
  openConditionals_ = 0;
  defined_.clear();
  use32_ = ufd_ = markers_ = false;
  ctx_.diag.SetWarningsEnabled(true);
}

void SourceInput::DefineStartSymbols() {
  if (ctx_.settings.target == Target::Win32) {
    for (const char *s : {"WIN95", "WIN32", "TORVAW32"}) Define(names_.Intern(s));
  } else {
    for (const char *s : {"OS2", "TORVAOS2"}) Define(names_.Intern(s));
  }
  for (const char *s : {"TORVA_PASCAL_20", "VER20", "TORVA"}) Define(names_.Intern(s));
  // Symbols of the option area: names of letters, digits and '_' divided
  // by anything else.
  std::string symbol;
  for (char c : ctx_.settings.defines + ";") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      symbol += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!symbol.empty()) {
      Define(names_.Intern(symbol));
      symbol.clear();
    }
  }
}

void SourceInput::Open(const std::string &path) {
  ResetState();
  DefineStartSymbols();
  requestedPath_ = path;
  if (path.size() > hostpath::kMaxPath) ctx_.diag.FatalError(kErrCouldNotOpen, "path longer than 255 characters");
  if (!OpenMemFile(path)) OpenDiskFile(path);
  mainText_ = text_;
  mainSize_ = size_;
  open_ = true;
  ReadNext();
}

void SourceInput::Close() {
  open_ = false;
  mainText_ = nullptr;
  mainSize_ = 0;
}

// A host buffer matches on its whole name, or on name and extension when
// either side names no directory.
bool SourceInput::OpenMemFile(const std::string &path) {
  std::string wanted = Comparable(path);
  std::string wantedNameExt = Comparable(hostpath::NameExtOf(hostpath::Normalize(path)));
  bool pathHasDir = HasSeparator(path);
  for (const MemFileRecord *m = ctx_.memFiles; m; m = m->Next) {
    std::string name = BoundedName(m->Name);
    std::string have = Comparable(name);
    bool match = have == wanted || (!HasSeparator(name) && have == wantedNameExt) ||
                 (!pathHasDir && Comparable(hostpath::NameExtOf(hostpath::Normalize(name))) == wanted);
    if (!match) continue;
    text_ = m->Data ? m->Data : "";
    size_ = m->Data ? m->Size : 0;
    foundName_ = name;
    return true;
  }
  return false;
}

void SourceInput::OpenDiskFile(const std::string &path) {
  std::string shown;
  std::string found = SearchSourceFile(path, &shown);
  if (found.empty()) ctx_.diag.FatalError(kErrSourceNotFound, path);
  if (!ReadIntoHeap(found, text_, size_)) ctx_.diag.FatalError(kErrCouldNotRead, path);
  foundName_ = shown;
}

// Names without a directory: the main file's directory, the name as given,
// then each include directory.  Names with one: only as given.
//
// The file is read from its host spelling; messages name it by the path
// searched for (`shown`), as on a case-insensitive file system: a source
// compiled as PROG.PAS is PROG.PAS in messages even when the disk holds
// prog.pas.
std::string SourceInput::SearchSourceFile(const std::string &name, std::string *shown) const {
  auto tryPath = [shown](const std::string &candidate) -> std::string {
    if (candidate.size() > hostpath::kMaxPath) return {};
    auto found = hostpath::FindFile(candidate);
    if (found && shown) *shown = hostpath::MakeAbsolute(candidate);
    return found ? *found : std::string();
  };
  bool hasDir = HasSeparator(name);
  std::string found;
  if (!hasDir && !ctx_.mainDir.empty()) found = tryPath(hostpath::Join(ctx_.mainDir, name));
  if (found.empty()) {
    found = tryPath(name);
    if (!found.empty() && !hasDir) found = hostpath::MakeAbsolute(found);
  }
  if (found.empty() && !hasDir) {
    size_t at = 0;
    const std::string &dirs = ctx_.incSrcDir;
    while (found.empty() && at <= dirs.size()) {
      size_t semi = std::min(dirs.find(';', at), dirs.size());
      std::string dir = dirs.substr(at, semi - at);
      if (!dir.empty()) found = tryPath(hostpath::Join(dir, name));
      at = semi + 1;
    }
  }
  return found;
}

bool SourceInput::ReadIntoHeap(const std::string &path, const char *&text, uint32_t &size) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) < UINT32_MAX;
  char *buffer = nullptr;
  size_t done = 0;
  if (ok) {
    buffer = static_cast<char *>(ctx_.compilerHeap.AllocateRaw(size_t(st.st_size) + 1, 1));
    while (done < size_t(st.st_size)) {
      ssize_t n = read(fd, buffer + done, size_t(st.st_size) - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    buffer[done] = 0;
    ok = done == size_t(st.st_size);
  }
  close(fd);
  if (!ok) return false;
  text = buffer;
  size = static_cast<uint32_t>(done);
  return true;
}

void SourceInput::CheckSourceEnd() {
  if (openConditionals_ > 0) ctx_.diag.FatalError(kErrIllegalDirective, "Missing $ENDIF");
  if (level_ > 0) ctx_.diag.FatalError(kErrUnexpectedEnd, "inside include file");
}

// ---- the window ---------------------------------------------------------

// CR LF, LF and CR each end a line; the window shows '\n'.
unsigned char SourceInput::LineEnd(unsigned char c) {
  if (c == '\r' && pos_ < size_ && text_[pos_] == '\n') ++pos_;
  ++line_;
  col_ = 1;
  if ((line_ & 1023) == 0) ReportProgress();
  return '\n';
}

void SourceInput::ReportProgress() {
  ctx_.diag.Progress(NameOfLevel(level_, false), line_, col_);
}

void SourceInput::ReadPastEnd() {
  if (level_ > 0) {
    PopInclude();
    ReadNext();
    return;
  }
  next_ = 0;
  nextEnd_ = true;
  nextPos_ = {line_, col_, size_, 0};
}

// Called with the directive's closing '}' in the window: reading resumes
// at the character after it once the include ends.
void SourceInput::EnterPendingInclude() {
  IncludeLevel saved;
  saved.text = text_;
  saved.size = size_;
  saved.resumeOffset = nextEnd_ ? size_ : nextPos_.offset;
  saved.resumeLine = nextPos_.line;
  saved.resumeColumn = nextPos_.column;
  includes_.push_back(std::move(saved));
  hasPending_ = false;
  text_ = pending_.text;
  size_ = pending_.size;
  pos_ = 0;
  line_ = col_ = 1;
  level_ = static_cast<int32_t>(includes_.size());
  levelNames_[size_t(level_)] = std::move(pending_.name);
  // The '}' becomes a blank; the include's first byte follows it.
  ch_ = ' ';
  nextEnd_ = false;
  ReadNext();
}

void SourceInput::PopInclude() {
  IncludeLevel &top = includes_.back();
  text_ = top.text;
  size_ = top.size;
  pos_ = top.resumeOffset;
  line_ = top.resumeLine;
  col_ = top.resumeColumn;
  includes_.pop_back();
  level_ = static_cast<int32_t>(includes_.size());
}

// ---- blanks and comments ------------------------------------------------

void SourceInput::SkipBlanks() {
  for (;;) {
    unsigned char c = ch_;
    if (c <= ' ') {
      if (chEnd_) return;
      Advance();
    } else if (c == '{') {
      CharPos start = chPos_;
      bool directive = next_ == '$';
      Advance();
      if (directive) {
        Advance();
        RunDirective();
      }
      SkipBraceComment(start);
    } else if ((c == '(' || c == '/') && next_ == '*') {
      SkipUntilPair('*', c == '(' ? ')' : '/');
    } else if (c == '/' && next_ == '/') {
      SkipLineComment();
    } else {
      return;
    }
  }
}

// Skips to and over the '}' that ends a comment; a pending include starts
// right behind it.
void SourceInput::SkipBraceComment(const CharPos &start) {
  while (InsideComment(start) && ch_ != '}') Advance();
  if (!InsideComment(start)) UnclosedComment(start);
  if (hasPending_) EnterPendingInclude();
  else Advance();
}

// From the opening pair (current and next character) over the closing one.
void SourceInput::SkipUntilPair(unsigned char first, unsigned char second) {
  CharPos start = chPos_;
  Advance();
  Advance();
  while (InsideComment(start) && !(ch_ == first && next_ == second)) Advance();
  if (!InsideComment(start)) UnclosedComment(start);
  Advance();
  Advance();
}

// A line comment also ends with its file.
void SourceInput::SkipLineComment() {
  CharPos start = chPos_;
  while (InsideComment(start) && ch_ != '\n') Advance();
}

// A comment must end in the file where it begins: at the end of the text,
// or of an include file, the error points at the comment's start.
void SourceInput::UnclosedComment(const CharPos &start) {
  chPos_ = start;
  ctx_.diag.FatalError(kErrUnexpectedEnd, "inside comment");
}

// ---- conditional symbols ------------------------------------------------

bool SourceInput::IsDefined(InternedName symbol) const {
  return std::find(defined_.begin(), defined_.end(), symbol) != defined_.end();
}

void SourceInput::Define(InternedName symbol) {
  if (!IsDefined(symbol)) defined_.push_back(symbol);
}

void SourceInput::Undefine(InternedName symbol) {
  auto it = std::find(defined_.begin(), defined_.end(), symbol);
  if (it != defined_.end()) defined_.erase(it);
}

// ---- diagnostics --------------------------------------------------------

std::string SourceInput::NameOfLevel(int level, bool foundName) const {
  if (level > 0) return levelNames_[size_t(level)];
  // Before the file is found (it may not exist) messages name it as asked.
  return foundName && !foundName_.empty() ? foundName_ : requestedPath_;
}

// The file of the error position, which lags one character behind the
// read position.
std::string SourceInput::MessageFileName(bool foundName) const {
  return NameOfLevel(chPos_.level, foundName);
}

// The error's line of the main text, from its start up to the first
// control character, the end of the text or 80 characters; empty on line
// 1, inside an include and from column 80 on.
std::string SourceInput::Excerpt() const {
  if (!open_ || chPos_.level != 0 || chPos_.line <= 1 || chPos_.column >= int(kExcerptMax)) return {};
  uint32_t start = std::min(chPos_.offset, mainSize_);
  while (start > 0 && mainText_[start - 1] != '\n' && mainText_[start - 1] != '\r') --start;
  uint32_t end = start;
  while (end < mainSize_ && end - start < kExcerptMax && static_cast<unsigned char>(mainText_[end]) >= 32) ++end;
  return std::string(mainText_ + start, end - start);
}

// ---- directives ---------------------------------------------------------
//
// After "{$" one or more items follow, separated by ',' with blanks
// around.  An item is a switch (letter and sign), a letter with an
// argument after one blank (I include, R resource, M sizes) or a word.
// What an item leaves unread up to the '}' is skipped as comment.

void SourceInput::IllegalDirective(std::string_view context) {
  ctx_.diag.FatalError(kErrIllegalDirective, context);
}

void SourceInput::SkipDirectiveBlanks() {
  while (!chEnd_ && ch_ <= ' ') Advance();
}

void SourceInput::RunDirective() {
  while (RunItem()) {
    SkipDirectiveBlanks();
    if (ch_ != ',') return;
    Advance();
    SkipDirectiveBlanks();
  }
}

// Letters, digits and '_' from the current character, upper-cased; only
// the first `keep` characters are kept.
std::string SourceInput::ReadWordUpper(size_t keep) {
  std::string word;
  while (std::isalnum(ch_) || ch_ == '_') {
    if (word.size() < keep) word += static_cast<char>(std::toupper(ch_));
    Advance();
  }
  return word;
}

// Runs one item; false when the item ends the directive.
bool SourceInput::RunItem() {
  if (chEnd_ || !std::isalpha(ch_)) IllegalDirective();
  // No directive word has more than 6 letters; 8 keep longer words unknown.
  std::string word = ReadWordUpper(8);
  if (word.size() == 1) return RunLetterItem(word[0]);
  return RunWordItem(word);
}

bool SourceInput::ReadSign() {
  if (ch_ != '+' && ch_ != '-') IllegalDirective();
  bool on = ch_ == '+';
  Advance();
  return on;
}

// A switch, or I, R, M with an argument; the file names end the directive.
bool SourceInput::RunLetterItem(char letter) {
  if (ch_ == '+' || ch_ == '-') {
    SetSwitch(letter, ReadSign());
    return true;
  }
  bool blank = !chEnd_ && ch_ <= ' ';
  if (blank && letter == 'I') {
    RunInclude();
    return false;
  }
  if (blank && letter == 'R') {
    RunResource();
    return false;
  }
  if (blank && letter == 'M') {
    RunMemorySizes();
    return true;
  }
  IllegalDirective();
}

void SourceInput::SetSwitch(char letter, bool on) {
  Settings &s = ctx_.fileSettings;
  uint8_t state = on ? 1 : 0;
  switch (letter) {
    case 'A':
      // Alignment holds for the rest of the call, not only this file.
      s.alignment = ctx_.settings.alignment = on;
      s.switches['A'] = state;
      break;
    case 'B':
    case 'Z':
      // Both letters name complete Boolean evaluation.
      s.switches['B'] = s.switches['Z'] = state;
      break;
    case 'O':
      s.switches['O'] = state;
      s.optimiseAll = on;
      break;
    default:
      s.switches[letter] = state;
  }
  bool marked = letter == 'B' || letter == 'I' || letter == 'Q' || letter == 'R';
  if (markers_ && marked && hooks_) hooks_->SwitchMarker(uint32_t(letter) * 256 + state);
}

void SourceInput::SetOptimisation(int level) {
  Settings &s = ctx_.fileSettings;
  s.optimiseAll = level == 3;
  s.subexpressionsOnly = level == 1;
  s.peepholeOnly = level == 2;
  s.switches['O'] = level == 3 ? 1 : 0;
}

void SourceInput::SetWarningSwitch(int number, bool on) {
  ctx_.fileSettings.warningSwitch[size_t(number - 1)] = on ? 1 : 0;
}

// Runs a word item; the conditional words end the directive (false).
bool SourceInput::RunWordItem(const std::string &word) {
  if (word == "IFDEF" || word == "IFNDEF") {
    bool defined = IsDefined(ReadSymbolName());
    RunConditional(word == "IFDEF" ? defined : !defined);
    return false;
  }
  if (word == "IFOPT" || word == "IFNOPT") {
    RunIfOpt(word == "IFNOPT");
    return false;
  }
  if (word == "ELSE" || word == "ENDIF") {
    if (word == "ELSE") RunElse();
    else RunEndif();
    return false;
  }
  if (word == "DEFINE") Define(ReadSymbolName());
  else if (word == "UNDEF") Undefine(ReadSymbolName());
  else if (word == "HINTS") RunHints();
  else if (word == "UFD") ufd_ = true;
  else if (word == "USE32") use32_ = ch_ == '+' || ch_ == '-' ? ReadSign() : true;
  else return RunNumberedWord(word);
  return true;
}

// WA, W1..W7 with their sign; O0..O3.
bool SourceInput::RunNumberedWord(const std::string &word) {
  if (word == "WA") {
    ctx_.fileSettings.warningSwitch.fill(ReadSign() ? 1 : 0);
    return true;
  }
  if (word.size() == 2 && word[0] == 'W' && word[1] >= '1' && word[1] <= '7') {
    SetWarningSwitch(word[1] - '0', ReadSign());
    return true;
  }
  if (word.size() == 2 && word[0] == 'O' && word[1] >= '0' && word[1] <= '3') {
    SetOptimisation(word[1] - '0');
    return true;
  }
  IllegalDirective();
}

void SourceInput::ExpectOneBlank() {
  if (chEnd_ || ch_ > ' ') IllegalDirective();
  Advance();
}

// After exactly one blank: letters, digits and '_', upper-cased.
InternedName SourceInput::ReadSymbolName() {
  ExpectOneBlank();
  std::string name = ReadWordUpper(std::string::npos);
  if (name.empty()) IllegalDirective();
  return names_.Intern(name);
}

void SourceInput::RunHints() {
  SkipDirectiveBlanks();
  std::string word = ReadWordUpper(4);
  bool ends = chEnd_ || ch_ <= ' ' || ch_ == ',' || ch_ == '}';
  if (!ends || (word != "ON" && word != "OFF")) IllegalDirective();
  ctx_.diag.SetWarningsEnabled(word == "ON");
}

// ---- M stack,heap,heap --------------------------------------------------

uint32_t SourceInput::ReadSizeValue() {
  uint64_t value = 0;
  size_t digits = 0;
  if (ch_ == '$') {
    Advance();
    while (std::isalnum(ch_)) {
      if (!std::isxdigit(ch_)) ctx_.diag.FatalError(kErrNumberExpected, "Illegal character in hex number");
      value = value * 16 + uint64_t(std::isdigit(ch_) ? ch_ - '0' : std::toupper(ch_) - 'A' + 10);
      if (value > UINT32_MAX) ctx_.diag.FatalError(kErrConstantRange, "memory size above 4 GB");
      ++digits;
      Advance();
    }
  } else {
    while (std::isdigit(ch_)) {
      value = value * 10 + uint64_t(ch_ - '0');
      if (value > UINT32_MAX) ctx_.diag.FatalError(kErrConstantRange, "memory size above 4 GB");
      ++digits;
      Advance();
    }
  }
  if (digits == 0) IllegalDirective();
  return static_cast<uint32_t>(value);
}

void SourceInput::RunMemorySizes() {
  Settings &s = ctx_.fileSettings;
  SkipDirectiveBlanks();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      SkipDirectiveBlanks();
      if (ch_ != ',') return;
      Advance();
      SkipDirectiveBlanks();
    }
    uint32_t value = ReadSizeValue();
    if (i == 0) s.stackSize = std::max(value, kMinStackSize);
    else s.heapSize = std::max(value, kMinHeapSize);
  }
}

// ---- I name and R name --------------------------------------------------

// The name up to the next blank or '}', in a 256-byte slot.
std::string SourceInput::ReadFileNameItem() {
  SkipDirectiveBlanks();
  if (chEnd_) ctx_.diag.FatalError(kErrUnexpectedEnd);
  if (ch_ == '}') IllegalDirective();
  std::string name;
  while (!chEnd_ && ch_ > ' ' && ch_ != '}') {
    if (name.size() == hostpath::kMaxPath)
      ctx_.diag.FatalError(kErrCouldNotOpen, "file name longer than 255 characters");
    name += static_cast<char>(ch_);
    Advance();
  }
  if (chEnd_) ctx_.diag.FatalError(kErrUnexpectedEnd);
  return hostpath::UpperFileName(name);
}

// The include is read now and entered when its directive's '}' is reached.
void SourceInput::RunInclude() {
  std::string name = ReadFileNameItem();
  if (!hostpath::HasExtension(name)) name += ".PAS";
  if (name.size() > hostpath::kMaxPath)
    ctx_.diag.FatalError(kErrCouldNotOpen, "file name longer than 255 characters");
  if (level_ + 1 > kMaxIncludeDepth) ctx_.diag.FatalError(kErrInternal256, "Too many nested includes");
  std::string found = SearchSourceFile(name);
  if (found.empty()) ctx_.diag.FatalError(kErrSourceNotFound, name);
  if (!ReadIntoHeap(found, pending_.text, pending_.size)) ctx_.diag.FatalError(kErrFileRead, found);
  pending_.name = name;
  hasPending_ = true;
}

void SourceInput::RunResource() {
  std::string name = ReadFileNameItem();
  if (hooks_) hooks_->ResourceFile(name);
}

// ---- conditional compilation --------------------------------------------

void SourceInput::RunConditional(bool holds) {
  ++openConditionals_;
  if (holds) return;
  if (SkipConditional(false) == SkipEnd::Endif) --openConditionals_;
}

// IFOPT X+ holds when switch X is on, IFOPT X- when it is off; IFNOPT
// inverts the test.
void SourceInput::RunIfOpt(bool negate) {
  ExpectOneBlank();
  if (chEnd_ || !std::isalpha(ch_)) IllegalDirective();
  char letter = static_cast<char>(std::toupper(ch_));
  Advance();
  bool wantOn = ReadSign();
  // B and Z share the complete Boolean evaluation state.
  char stateLetter = letter == 'B' ? 'Z' : letter;
  bool on = ctx_.fileSettings.switches[stateLetter] != 0;
  RunConditional((on == wantOn) != negate);
}

void SourceInput::RunElse() {
  if (openConditionals_ == 0) IllegalDirective("Missing $IFDEF, $IFNDEF, $IFOPT or $IFNOPT");
  SkipConditional(true);
  --openConditionals_;
}

void SourceInput::RunEndif() {
  if (openConditionals_ == 0) IllegalDirective("Missing $IFDEF, $IFNDEF, $IFOPT or $IFNOPT");
  --openConditionals_;
}

// Reads raw text up to the ELSE or ENDIF that belongs to the open block,
// counting nested IFDEF, IFNDEF, IFOPT and IFNOPT.  Comments and strings
// are not recognised here.
SourceInput::SkipEnd SourceInput::SkipConditional(bool elseIsError) {
  int nested = 0;
  for (;;) {
    if (chEnd_) ctx_.diag.FatalError(kErrUnexpectedEnd);
    if (ch_ != '{' || next_ != '$') {
      Advance();
      continue;
    }
    Advance();
    Advance();
    std::string word = ReadWordUpper(8);
    if (word == "IFDEF" || word == "IFNDEF" || word == "IFOPT" || word == "IFNOPT") {
      ++nested;
    } else if (word == "ENDIF") {
      if (nested == 0) return SkipEnd::Endif;
      --nested;
    } else if (word == "ELSE" && nested == 0) {
      if (elseIsError) IllegalDirective("$ENDIF expected");
      return SkipEnd::Else;
    }
  }
}

}  // namespace tv
