// KVTIO32: the keyboard and video library of text-mode programs.
//
// It keeps a virtual screen of character cells whose cursor follows every
// byte written to standard output.  When standard output is a terminal the
// cursor placements and scrolls are also sent to it as escape sequences;
// otherwise the screen stays virtual and the output passes unchanged.
//
// The terminal's cursor position is not known at start-up, so the cursor is
// first moved relative to where the virtual cursor is; once the program has
// cleared the whole screen the position is known and moves are absolute.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"
#include "vio/console.h"

OS2API uint32_t DosWrite(uint32_t hf, const void *pBuffer, uint32_t cbWrite, uint32_t *pcbActual);

namespace os2 {
namespace kvt {
namespace {

constexpr uint32_t ERROR_VIO_MODE = 355, ERROR_VIO_ROW = 358, ERROR_VIO_COL = 359;
constexpr uint32_t ERROR_VIO_INVALID_HANDLE = 436, ERROR_VIO_INVALID_LENGTH = 438;
constexpr uint8_t kDefaultAttr = 0x07;
constexpr int kMaxDimension = 255;  // the run-time keeps columns and rows in bytes

#pragma pack(push, 1)
struct ModeInfo {  // the video mode record of ordinals 33 and 34
  uint16_t cb;
  uint8_t fbType;  // bit 0: not monochrome-only, bit 1: graphics, bit 2: colour burst off
  uint8_t color;   // colour bits: 4 = 16 colours, 0 = monochrome
  uint16_t col, row;
  uint16_t hres, vres;
  uint8_t fmtId, attrib;
  uint32_t bufAddr, bufLength, fullLength, partialLength, extDataAddr;
};
#pragma pack(pop)
static_assert(sizeof(ModeInfo) == 34);

struct Screen {
  std::recursive_mutex lock;
  bool ready = false;
  bool terminal = false;  // standard output is a terminal
  bool synced = false;    // the terminal's cursor is where the virtual one is, absolutely
  int cols = 80, rows = 25;
  int row = 0, col = 0;
  // Character in the low byte, attribute in the high byte; the rows form a
  // ring that starts at row `top`, so that a scroll of the whole screen
  // (every line end at the bottom) moves no cells.
  std::vector<uint16_t> cells;
  int top = 0;
  std::deque<uint8_t> keys;     // second halves of extended keys
};

Screen &TheScreen() {
  static Screen *s = new Screen;
  return *s;
}

uint16_t Blank(uint8_t attr) { return static_cast<uint16_t>(' ' | attr << 8); }

// The cells of screen row r (0 at the top).
uint16_t *Row(Screen &s, int r) {
  int at = r + s.top;  // r and top both below rows
  if (at >= s.rows) at -= s.rows;
  return &s.cells[static_cast<size_t>(at) * s.cols];
}
// The cell at screen offset i (row i / cols, column i % cols).
uint16_t &CellAt(Screen &s, size_t i) { return Row(s, static_cast<int>(i / s.cols))[i % s.cols]; }

void ResetCells(Screen &s, uint16_t fill) {
  s.cells.assign(static_cast<size_t>(s.cols) * s.rows, fill);
  s.top = 0;
}

void EnsureReady(Screen &s) {
  if (s.ready) return;
  s.ready = true;
  s.terminal = isatty(1);
  struct winsize ws;
  if (s.terminal && ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row) s.cols = ws.ws_col, s.rows = ws.ws_row;
  if (const char *size = getenv("OS2RUN_SCREEN")) {  // "COLSxROWS"
    int c, r;
    if (sscanf(size, "%dx%d", &c, &r) == 2 && c > 0 && r > 0) s.cols = c, s.rows = r;
  }
  if (s.cols > kMaxDimension) s.cols = kMaxDimension;
  if (s.rows > kMaxDimension) s.rows = kMaxDimension;
  ResetCells(s, Blank(kDefaultAttr));
  // On a terminal the program starts below what the shell printed: take
  // the bottom line as the cursor's row.
  if (s.terminal) s.row = s.rows - 1;
}

void Emit(const std::string &seq) {
  size_t off = 0;
  while (off < seq.size()) {
    ssize_t n = write(1, seq.data() + off, seq.size() - off);
    if (n <= 0) return;
    off += static_cast<size_t>(n);
  }
}

// Every line end at the bottom of the screen blanks a row: four cells a
// store (the plain loop stores one).
void FillRow(uint16_t *row, int cols, uint16_t fill) {
  const uint64_t four = fill * 0x0001000100010001ULL;
  int c = 0;
  for (; c + 4 <= cols; c += 4) std::memcpy(row + c, &four, sizeof four);
  for (; c < cols; ++c) row[c] = fill;
}

void ScrollCells(Screen &s, int top, int left, int bottom, int right, int lines, uint16_t fill) {
  int height = bottom - top + 1;
  if (lines > height) lines = height;
  if (top == 0 && bottom == s.rows - 1 && left == 0 && right == s.cols - 1) {  // the whole screen
    s.top = (s.top + lines) % s.rows;
    for (int r = s.rows - lines; r < s.rows; ++r) FillRow(Row(s, r), s.cols, fill);
    return;
  }
  for (int r = top; r <= bottom; ++r) {
    int from = r + lines;
    for (int c = left; c <= right; ++c) Row(s, r)[c] = from <= bottom ? Row(s, from)[c] : fill;
  }
}

void LineFeed(Screen &s) {
  if (s.row + 1 < s.rows) {
    ++s.row;
    return;
  }
  ScrollCells(s, 0, 0, s.rows - 1, s.cols - 1, 1, Blank(Row(s, s.rows - 1)[0] >> 8));
}

// The text of written bytes goes into the cells under the cursor; the
// cursor wraps to the next line after the last column, as on the OS/2 screen.
void Advance(Screen &s, unsigned char ch) {
  switch (ch) {
    case '\r': s.col = 0; return;
    case '\n': LineFeed(s); return;
    case '\b': if (s.col > 0) --s.col; return;
    case '\a': return;
    case '\t': {
      int next = (s.col / 8 + 1) * 8;
      if (next < s.cols) { s.col = next; return; }
      s.col = 0;
      LineFeed(s);
      return;
    }
    default: break;
  }
  uint16_t &cell = Row(s, s.row)[s.col];
  cell = static_cast<uint16_t>((cell & 0xFF00) | ch);
  if (++s.col >= s.cols) {
    s.col = 0;
    LineFeed(s);
  }
}

// Moves the terminal's cursor from the virtual position to (row, col).
void MoveTerminalCursor(Screen &s, int row, int col) {
  if (!s.terminal) return;
  char seq[32];
  if (s.synced) {
    snprintf(seq, sizeof seq, "\x1b[%d;%dH", row + 1, col + 1);
    Emit(seq);
    return;
  }
  std::string out;
  if (row < s.row) snprintf(seq, sizeof seq, "\x1b[%dA", s.row - row), out += seq;
  if (row > s.row) snprintf(seq, sizeof seq, "\x1b[%dB", row - s.row), out += seq;
  out += '\r';
  if (col > 0) snprintf(seq, sizeof seq, "\x1b[%dC", col), out += seq;
  Emit(out);
}

// Redraws rows of the terminal from the cells (only once the position is known).
void RepaintRows(Screen &s, int top, int left, int bottom, int right) {
  if (!s.terminal || !s.synced) return;
  std::string out;
  char seq[32];
  for (int r = top; r <= bottom; ++r) {
    snprintf(seq, sizeof seq, "\x1b[%d;%dH", r + 1, left + 1);
    out += seq;
    for (int c = left; c <= right; ++c) out += static_cast<char>(Row(s, r)[c] & 0xFF);
  }
  snprintf(seq, sizeof seq, "\x1b[%d;%dH", s.row + 1, s.col + 1);
  out += seq;
  Emit(out);
}

void TerminalScroll(Screen &s, int top, int left, int bottom, int right, int lines) {
  if (!s.terminal) return;
  bool whole = top == 0 && left == 0 && bottom == s.rows - 1 && right == s.cols - 1;
  if (whole && lines >= s.rows) {
    Emit("\x1b[H\x1b[2J");
    s.synced = true;
    char seq[32];
    snprintf(seq, sizeof seq, "\x1b[%d;%dH", s.row + 1, s.col + 1);
    Emit(seq);
    return;
  }
  RepaintRows(s, top, left, bottom, right);
}

// Reads one byte from standard input; a terminal is put into raw mode for it.
int ReadByte(int timeoutMs) {
  struct termios saved, raw;
  bool tty = isatty(0) && tcgetattr(0, &saved) == 0;
  if (tty) {
    raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_iflag &= ~(ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
  }
  int result = -1;
  struct pollfd p{0, POLLIN, 0};
  if (timeoutMs < 0 || poll(&p, 1, timeoutMs) > 0) {
    unsigned char ch;
    if (read(0, &ch, 1) == 1) result = ch;
  }
  if (tty) tcsetattr(0, TCSANOW, &saved);
  return result;
}

// Turns a terminal escape sequence into the OS/2 pair of 0 and a scan code.
uint8_t ExtendedKey(Screen &s) {
  int a = ReadByte(50);
  if (a != '[' && a != 'O') return 27;
  int b = ReadByte(50);
  static const struct { char key; uint8_t scan; } kKeys[] = {
      {'A', 0x48}, {'B', 0x50}, {'C', 0x4D}, {'D', 0x4B}, {'H', 0x47}, {'F', 0x4F},
      {'P', 0x3B}, {'Q', 0x3C}, {'R', 0x3D}, {'S', 0x3E}};
  for (const auto &k : kKeys)
    if (b == k.key) {
      s.keys.push_back(k.scan);
      return 0;
    }
  static const uint8_t kTilde[] = {0, 0x47, 0x52, 0x53, 0x4F, 0x49, 0x51};  // ESC [ n ~
  if (b >= '1' && b <= '6' && ReadByte(50) == '~') {
    s.keys.push_back(kTilde[b - '0']);
    return 0;
  }
  return 27;
}

int Low16(uint32_t v) { return static_cast<int>(v & 0xFFFF); }

// The error for a cell position outside the screen, or NO_ERROR.
uint32_t CheckCell(const Screen &s, int row, int col) {
  if (row >= s.rows) return ERROR_VIO_ROW;
  if (col >= s.cols) return ERROR_VIO_COL;
  return NO_ERROR;
}

// Where NoteOutput may start in a long piece of output that scrolls most
// of itself off the screen: behind a CR LF with at least `rows` line ends
// before it (the cursor is on the bottom row there, in column 0) and at
// least `rows` after it (each of them scrolls, so every row is blanked
// again afterwards and nothing written before stays).  The screen and the
// cursor come out as from the whole piece: writes keep the cells'
// attributes, and every row scrolled in takes the bottom row's, which
// only such rows change.  0 when there is no such place.
size_t ScrolledOffPart(const Screen &s, const char *text, size_t length) {
  const size_t rows = static_cast<size_t>(s.rows);
  if (length < 4 * rows) return 0;
  size_t after = 0;
  for (size_t i = length; i-- > 1;) {
    if (text[i] != '\n') continue;
    if (after >= rows && text[i - 1] == '\r') {
      return static_cast<size_t>(std::count(text, text + i, '\n')) >= rows ? i + 1 : 0;
    }
    ++after;
  }
  return 0;
}

}  // namespace

void NoteOutput(const char *text, size_t length) {
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  size_t start = ScrolledOffPart(s, text, length);
  if (start) {
    s.row = s.rows - 1;
    s.col = 0;
  }
  for (size_t i = start; i < length;) {
    // A run of plain characters that stays on the row goes in at once;
    // control characters and the last column take Advance's way.
    if (static_cast<unsigned char>(text[i]) >= 0x20 && s.col < s.cols - 1) {
      // (Worked in locals: the loop runs for every byte a program writes.)
      const unsigned char *in = reinterpret_cast<const unsigned char *>(text) + i;
      size_t room = std::min(length - i, static_cast<size_t>(s.cols - 1 - s.col));
      size_t n = 0;
      while (n < room && in[n] >= 0x20) ++n;
      uint16_t *cell = Row(s, s.row) + s.col;
      for (size_t k = 0; k < n; ++k) cell[k] = static_cast<uint16_t>((cell[k] & 0xFF00) | in[k]);
      s.col += static_cast<int>(n);
      i += n;
      continue;
    }
    Advance(s, static_cast<unsigned char>(text[i]));
    ++i;
  }
}

void ResetForTests() {
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  s.ready = false;
  s.synced = false;
  s.row = s.col = 0;
  s.cols = 80;
  s.rows = 25;
  s.keys.clear();
}

// --- Entries ------------------------------------------------------------------

OS2API uint32_t KvtReadKey() {
  Screen &s = TheScreen();
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!s.keys.empty()) {
      uint8_t k = s.keys.front();
      s.keys.pop_front();
      return k;
    }
  }
  int ch = ReadByte(-1);
  if (ch < 0) return 0x1A;  // end of input reads as Ctrl-Z
  if (ch == 0x7F) return 8;
  if (ch == 27 && isatty(0)) {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    return ExtendedKey(s);
  }
  return static_cast<uint32_t>(ch);
}

OS2API uint32_t KvtKeyPressed() {
  Screen &s = TheScreen();
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!s.keys.empty()) return 1;
  }
  struct pollfd p{0, POLLIN, 0};
  return poll(&p, 1, 0) > 0 ? 1 : 0;
}

OS2API uint32_t KvtWhereX() {
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  return static_cast<uint32_t>(s.col + 1);
}

OS2API uint32_t KvtWhereY() {
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  return static_cast<uint32_t>(s.row + 1);
}

OS2API uint32_t KvtWriteTTY(const char *pch, uint32_t cb, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  uint32_t written;
  return DosWrite(1, pch, cb & 0xFFFF, &written);
}

OS2API uint32_t KvtSetCurPos(uint32_t usRow, uint32_t usColumn, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  int row = Low16(usRow), col = Low16(usColumn);
  if (uint32_t rc = CheckCell(s, row, col)) return rc;
  MoveTerminalCursor(s, row, col);
  s.row = row;
  s.col = col;
  return NO_ERROR;
}

OS2API uint32_t KvtGetCurPos(uint16_t *pusRow, uint16_t *pusColumn, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  if (!guest::Store(pusRow, static_cast<uint16_t>(s.row)) || !guest::Store(pusColumn, static_cast<uint16_t>(s.col)))
    return ERROR_INVALID_ADDRESS;
  return NO_ERROR;
}

OS2API uint32_t KvtGetMode(void *pModeInfo, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  uint16_t cb;
  if (!guest::Load(pModeInfo, cb)) return ERROR_INVALID_ADDRESS;
  if (cb < 3) return ERROR_VIO_INVALID_LENGTH;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  ModeInfo m{};
  m.cb = cb < sizeof m ? cb : sizeof m;
  m.fbType = 1;
  m.color = 4;
  m.col = static_cast<uint16_t>(s.cols);
  m.row = static_cast<uint16_t>(s.rows);
  m.hres = static_cast<uint16_t>(s.cols * 9);
  m.vres = static_cast<uint16_t>(s.rows * 16);
  m.bufLength = m.fullLength = m.partialLength = static_cast<uint32_t>(s.cols * s.rows * 2);
  return guest::Write(pModeInfo, &m, m.cb) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// Only the virtual screen can change its size; a terminal keeps its own.
OS2API uint32_t KvtSetMode(const void *pModeInfo, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  ModeInfo m{};
  uint16_t cb;
  if (!guest::Load(pModeInfo, cb)) return ERROR_INVALID_ADDRESS;
  if (cb < 3) return ERROR_VIO_INVALID_LENGTH;
  if (!guest::Read(&m, pModeInfo, cb < sizeof m ? cb : sizeof m)) return ERROR_INVALID_ADDRESS;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  if (cb < 10) return NO_ERROR;  // type and colours only
  if (m.col == s.cols && m.row == s.rows) return NO_ERROR;
  if (s.terminal || m.col == 0 || m.row == 0 || m.col > kMaxDimension || m.row > kMaxDimension) return ERROR_VIO_MODE;
  s.cols = m.col;
  s.rows = m.row;
  ResetCells(s, Blank(kDefaultAttr));
  s.row = s.col = 0;
  return NO_ERROR;
}

OS2API uint32_t KvtReadCellStr(char *pchCellStr, uint16_t *pcb, uint32_t usRow, uint32_t usColumn, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  uint16_t cb;
  if (!guest::Load(pcb, cb)) return ERROR_INVALID_ADDRESS;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  int row = Low16(usRow), col = Low16(usColumn);
  if (uint32_t rc = CheckCell(s, row, col)) return rc;
  size_t first = static_cast<size_t>(row) * s.cols + col;
  size_t bytes = std::min<size_t>(cb & ~1u, (s.cells.size() - first) * 2);
  std::vector<char> out(bytes);
  for (size_t i = 0; i < bytes / 2; ++i) {
    out[2 * i] = static_cast<char>(CellAt(s, first + i) & 0xFF);
    out[2 * i + 1] = static_cast<char>(CellAt(s, first + i) >> 8);
  }
  if (!guest::Write(pchCellStr, out.data(), bytes)) return ERROR_INVALID_ADDRESS;
  return guest::Store(pcb, static_cast<uint16_t>(bytes)) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

OS2API uint32_t KvtScrollUp(uint32_t usTopRow, uint32_t usLeftCol, uint32_t usBotRow, uint32_t usRightCol,
                            uint32_t cbLines, const uint8_t *pbCell, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  uint8_t fill[2];
  if (!guest::Read(fill, pbCell, 2)) return ERROR_INVALID_ADDRESS;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  int top = Low16(usTopRow), left = Low16(usLeftCol);
  int bottom = std::min(Low16(usBotRow), s.rows - 1), right = std::min(Low16(usRightCol), s.cols - 1);
  int lines = Low16(cbLines);
  if (top >= s.rows) return ERROR_VIO_ROW;
  if (left >= s.cols) return ERROR_VIO_COL;
  if (top > bottom || left > right || lines == 0) return NO_ERROR;
  int height = bottom - top + 1;
  if (lines > height) lines = height;
  ScrollCells(s, top, left, bottom, right, lines, static_cast<uint16_t>(fill[0] | fill[1] << 8));
  TerminalScroll(s, top, left, bottom, right, lines);
  return NO_ERROR;
}

OS2API uint32_t KvtWrtNCell(const uint8_t *pCell, uint32_t usTimes, uint32_t usRow, uint32_t usColumn, uint32_t hvio) {
  if (hvio != 0) return ERROR_VIO_INVALID_HANDLE;
  uint8_t cell[2];
  if (!guest::Read(cell, pCell, 2)) return ERROR_INVALID_ADDRESS;
  Screen &s = TheScreen();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  EnsureReady(s);
  int row = Low16(usRow), col = Low16(usColumn);
  if (uint32_t rc = CheckCell(s, row, col)) return rc;
  size_t first = static_cast<size_t>(row) * s.cols + col;
  size_t n = std::min<size_t>(Low16(usTimes), s.cells.size() - first);
  for (size_t i = 0; i < n; ++i) CellAt(s, first + i) = static_cast<uint16_t>(cell[0] | cell[1] << 8);
  if (n) RepaintRows(s, row, 0, static_cast<int>((first + n - 1) / s.cols), s.cols - 1);
  return NO_ERROR;
}

namespace {

const ApiEntry kEntries[] = {
    OS2_ENTRY(1, KvtReadKey),
    OS2_ENTRY(2, KvtKeyPressed),
    OS2_ENTRY(3, KvtWhereX),
    OS2_ENTRY(4, KvtWhereY),
    OS2_ENTRY(9, KvtWriteTTY),
    OS2_ENTRY(30, KvtSetCurPos),
    OS2_ENTRY(33, KvtGetMode),
    OS2_ENTRY(34, KvtSetMode),
    OS2_ENTRY(36, KvtReadCellStr),
    OS2_ENTRY(40, KvtGetCurPos),
    OS2_ENTRY(41, KvtScrollUp),
    OS2_ENTRY(64, KvtWrtNCell),
};
const ApiRegistrar kRegistrar("KVTIO32", kEntries);

}  // namespace
}  // namespace kvt
}  // namespace os2
