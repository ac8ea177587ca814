// Test helpers: disassembling bytes with objdump and comparing listing
// lines with objdump's Intel syntax after both are brought to one
// canonical form.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tv::test {

// Turns raw 32-bit code bytes into text through objdump and decides whether a compiler listing
// describes the same instructions. Objdump yields one DisasmLine per instruction; Canonicalize
// reduces a listing line or an objdump line to a mnemonic plus normalised operands, and
// SameInstruction compares the two results. ListingChecker walks a whole listing on top of that,
// with a byte offset that advances by the length objdump reports or by the size of a data line.
// The comparison has a direction: the listing goes first, because its label operands act as
// wildcards.
struct DisasmLine {
  uint32_t offset = 0;
  std::vector<uint8_t> bytes;
  std::string text;
};

inline std::string Hex(const uint8_t *p, size_t n) {
  std::string s;
  // Room for a separating space, two hex digits and the terminator.
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, i ? " %02X" : "%02X", p[i]);
    s += b;
  }
  return s;
}

// Disassembles `n` bytes as 32-bit code; offsets start at `vma`.
inline std::vector<DisasmLine> Objdump(const uint8_t *data, size_t n, uint32_t vma = 0) {
  char path[] = "/tmp/tv_disasm_XXXXXX";
  // mkstemp overwrites the X characters in path, so the command below must be built after it. On
  // failure the result is an empty vector, which callers see as no instruction found.
  int fd = mkstemp(path);
  if (fd < 0) return {};
  if (n) {
    ssize_t written = write(fd, data, n);
    (void)written;
  }
  close(fd);
  // An x86 instruction has at most 15 bytes, so a width of 16 keeps it on one line; a wrapped line
  // would count as a second instruction. Error output is discarded, so a missing objdump also ends
  // in an empty result.
  std::string cmd = std::string("objdump -D -b binary -mi386 -Mintel --insn-width=16 --adjust-vma=") +
                    std::to_string(vma) + " " + path + " 2>/dev/null";
  std::vector<DisasmLine> out;
  if (FILE *pipe = popen(cmd.c_str(), "r")) {
    char line[512];
    bool started = false;
    while (std::fgets(line, sizeof line, pipe)) {
      std::string s(line);
      if (s.find("<.data>:") != std::string::npos) {
        started = true;
        continue;
      }
      // An instruction line is offset, colon, tab, hex bytes, tab, text. Lines without the colon
      // and tab carry no instruction.
      size_t colon = s.find(":\t");
      if (!started || colon == std::string::npos) continue;
      DisasmLine d;
      d.offset = uint32_t(std::strtoul(s.substr(0, colon).c_str(), nullptr, 16));
      // The search starts behind the first tab. Without a second one the line keeps its bytes and
      // gets an empty text.
      size_t tab = s.find('\t', colon + 2);
      std::string hex = s.substr(colon + 2, tab == std::string::npos ? std::string::npos : tab - colon - 2);
      std::istringstream hs(hex);
      std::string byte;
      while (hs >> byte) d.bytes.push_back(uint8_t(std::strtoul(byte.c_str(), nullptr, 16)));
      if (tab != std::string::npos) d.text = s.substr(tab + 1);
      while (!d.text.empty() && std::isspace(static_cast<unsigned char>(d.text.back()))) d.text.pop_back();
      out.push_back(std::move(d));
    }
    pclose(pipe);
  }
  unlink(path);
  return out;
}

// ---- canonical form -------------------------------------------------------

inline std::string Lower(std::string s) {
  for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline bool IsRegisterName(const std::string &s) {
  static const char *names[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi", "ax", "cx", "dx",
                                "bx",  "sp",  "bp",  "si",  "di",  "al",  "cl",  "dl",  "bl", "ah", "ch",
                                "dh",  "bh"};
  for (const char *n : names)
    if (s == n) return true;
  return false;
}

// Gives 0 for anything but a register, so Canonicalize can pass over operands that tell no size.
// Three letters mean 32 bits; an l or h in second place means 8, so al gives 8 and ax gives 16.
inline int RegisterBits(const std::string &s) {
  if (!IsRegisterName(s)) return 0;
  if (s.size() == 3) return 32;
  return (s[1] == 'l' || s[1] == 'h') && s != "sp" && s != "bp" && s != "si" && s != "di" ? 8 : 16;
}

// Takes an optional sign, then 0x and hex digits or plain decimal, and the whole string must be
// used up. v is written on success alone, so a default set by the caller survives a failure.
inline bool ParseNumber(const std::string &s, int64_t &v) {
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i >= s.size()) return false;
  char *end = nullptr;
  const char *p = s.c_str() + i;
  unsigned long long u = (s.compare(i, 2, "0x") == 0) ? std::strtoull(p + 2, &end, 16) : std::strtoull(p, &end, 10);
  if (!end || *end) return false;
  v = neg ? -int64_t(u) : int64_t(u);
  return true;
}

// Operands are kept as strings so that comparing two instructions is comparing text. Text joins
// them for messages, for example "mov eax,[ebp||-8]".
struct Canonical {
  std::string mnemonic;
  std::vector<std::string> operands;  // "ADDR" matches any operand
  std::string Text() const {
    std::string t = mnemonic;
    for (size_t i = 0; i < operands.size(); ++i) t += (i ? "," : " ") + operands[i];
    return t;
  }
};

// A memory operand as "[base|index*scale|disp]".
inline std::string CanonicalMemory(std::string inner, std::string after) {
  std::string base, index;
  int scale = 0;
  int64_t disp = 0;
  std::vector<std::pair<char, std::string>> terms;
  std::string cur;
  char sign = '+';
  // The appended plus flushes the last term. A sign belongs to the term after it: ebp-8 splits
  // into +ebp and -8 and ends as [ebp||-8].
  for (char c : inner + "+") {
    if (c == '+' || c == '-') {
      if (!cur.empty()) terms.push_back({sign, cur});
      cur.clear();
      sign = c;
    } else if (!std::isspace(static_cast<unsigned char>(c))) {
      cur += c;
    }
  }
  int64_t extra = 0;
  if (!after.empty()) ParseNumber(after, extra);
  std::vector<std::string> regs;
  bool symbol = false;
  // Scaled spellings and registers are tried before numbers, and what is left counts as a label.
  // The listing's ecx4+ebx gives index ecx, scale 4 and base ebx, hence [ebx|ecx*4|0], the same as
  // objdump's ebx+ecx*4+0x0.
  for (auto &[sg, t] : terms) {
    int64_t v;
    size_t star = t.find('*');
    if (star != std::string::npos) {
      index = t.substr(0, star);
      scale = std::atoi(t.c_str() + star + 1);
    } else if (IsRegisterName(t)) {
      regs.push_back(t);
    } else if (t.size() > 1 && std::isdigit(static_cast<unsigned char>(t.back())) &&
               IsRegisterName(t.substr(0, t.size() - 1))) {
      index = t.substr(0, t.size() - 1);  // listing spelling "ECX4"
      scale = t.back() - '0';
    } else if (ParseNumber(t, v)) {
      disp += sg == '-' ? -v : v;
    } else {
      symbol = true;  // a data label name: its address is added to the field later
    }
  }
  if (index.empty() && regs.size() == 2) {  // listing "[ECX+EBX]": index, then base
    index = regs[0];
    scale = 1;
    base = regs[1];
  } else if (regs.size() == 1) {
    base = regs[0];
  }
  // An index with scale 1 and no base addresses the same place as a lone base register, so
  // [ecx*1+0x0] and [ecx] must come out equal.
  if (!index.empty() && scale == 1 && base.empty()) {
    base = index;
    index.clear();
    scale = 0;
  }
  disp += extra;
  // Wraps to signed 32 bits, so that 0xfffffffc and -4 are the same displacement.
  disp = int64_t(int32_t(uint32_t(disp)));
  return "[" + base + "|" + index + (index.empty() ? "" : "*" + std::to_string(scale)) + "|" +
         (symbol ? std::string("?") : std::to_string(disp)) + "]";
}

inline std::string StripPtr(std::string s, int &bits) {
  // The longer words must come first: "word ptr" is part of "dword ptr", and "byte ptr" is part of
  // "tbyte ptr". Tried too early, "word ptr" would leave a stray d and report 16 bits.
  static const std::pair<const char *, int> words[] = {{"tbyte ptr", 80}, {"xword ptr", 80}, {"qword ptr", 64},
                                                       {"dword ptr", 32}, {"word ptr", 16},  {"byte ptr", 8}};
  for (auto &[w, b] : words) {
    size_t at;
    while ((at = s.find(w)) != std::string::npos) {
      if (!bits) bits = b;
      s.erase(at, std::string(w).size());
    }
  }
  return s;
}

// Expects the 16-bit stack forms to be renamed already. popad maps to popa here, so a 16-bit popa
// that had kept its name would compare equal to the 32-bit one.
inline std::string MapMnemonic(const std::string &m) {
  static const std::map<std::string, std::string> map = {
      {"calln32", "call"}, {"calldll", "call"}, {"retn32", "ret"}, {"pushl", "push"}, {"sal", "shl"},
      {"setc", "setb"},    {"setnc", "setae"},  {"jpe", "jp"},     {"popad", "popa"}, {"pushad", "pusha"},
      {"pushfd", "pushf"}, {"popfd", "popf"},   {"wait", "fwait"}, {"pushw", "push"}, {"fstsw", "fnstsw"},
      {"fclex", "fnclex"}, {"finit", "fninit"}, {"fsave", "fnsave"}, {"fstcw", "fnstcw"},
      {"fstenv", "fnstenv"}};
  auto it = map.find(m);
  return it == map.end() ? m : it->second;
}

// `labels` maps "!n" jump targets to code offsets; `objdumpSide` adds the
// quirks of objdump's spelling (mnemonic aliases stay apart otherwise).
inline Canonical Canonicalize(std::string text, bool objdumpSide, const std::map<int, uint32_t> *labels = nullptr,
                              int *opBits = nullptr) {
  text = Lower(text);
  int bits = 0;
  text = StripPtr(text, bits);
  Canonical c;
  std::istringstream in(text);
  in >> c.mnemonic;
  std::string rest;
  std::getline(in, rest);
  if (objdumpSide) {
    // objdump's 16-bit spellings of the stack forms.
    if (c.mnemonic == "popaw" || c.mnemonic == "pushaw" || c.mnemonic == "pushfw" || c.mnemonic == "popfw") {
      c.mnemonic = c.mnemonic.substr(0, c.mnemonic.size() - 1) + "16";
    }
    if (c.mnemonic == "pushw") bits = bits ? bits : 16;
  } else {
    // In the listing the names without a suffix are the 16-bit forms, while objdump uses them for
    // the 32-bit forms. Both sides meet at names such as popa16.
    static const std::map<std::string, std::string> word = {
        {"popa", "popa16"}, {"pusha", "pusha16"}, {"pushf", "pushf16"}, {"popf", "popf16"}};
    auto it = word.find(c.mnemonic);
    if (it != word.end()) c.mnemonic = it->second;
  }
  // Read before the mapping, which turns calldll into call and loses the difference.
  bool dllCall = c.mnemonic == "calldll";
  c.mnemonic = MapMnemonic(c.mnemonic);
  std::vector<std::string> ops;
  std::string cur;
  int depth = 0;
  // Commas inside parentheses or brackets belong to the operand and do not split it.
  for (char ch : rest) {
    if (ch == '(' || ch == '[') ++depth;
    if (ch == ')' || ch == ']') --depth;
    if (ch == ',' && depth == 0) {
      ops.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty() || !ops.empty()) ops.push_back(cur);
  for (std::string &op : ops) {
    op.erase(0, op.find_first_not_of(' '));
    while (!op.empty() && op.back() == ' ') op.pop_back();
  }
  // Blanks after a mnemonic leave one operand that trimming has emptied; it must not count as an
  // operand.
  if (ops.size() == 1 && ops[0].empty()) ops.clear();
  // A size word wins; without one the first register operand sets the width, and 32 is the
  // fallback. The width decides how immediates are masked below.
  for (const std::string &op : ops)
    if (!bits && RegisterBits(op)) bits = RegisterBits(op);
  if (!bits) bits = 32;
  if (opBits) *opBits = bits;
  bool isJump = c.mnemonic[0] == 'j' || c.mnemonic.rfind("loop", 0) == 0;
  // The order of the tests matters. A jump's number has to be caught before the general number
  // case, since it is a code offset written as L and the offset, while other numbers are
  // immediates written with a # sign.
  for (std::string op : ops) {
    int64_t v;
    size_t br = op.find('[');
    if (op == "st") {
      c.operands.push_back("st(0)");
    } else if (op.rfind("st(", 0) == 0 || IsRegisterName(op)) {
      c.operands.push_back(op);
    } else if (br != std::string::npos) {
      size_t close = op.find(']');
      std::string prefix = op.substr(0, br);  // a data label name, or objdump's segment
      if (prefix.rfind("ds:", 0) == 0) prefix.clear();
      std::string inner = op.substr(br + 1, close - br - 1);
      // X[EBX+8] is rewritten as x+ebx+8, so the label is seen as a term and the displacement
      // becomes a question mark.
      if (!prefix.empty()) inner = prefix + "+" + inner;
      c.operands.push_back(CanonicalMemory(inner, op.substr(close + 1)));
    } else if (op.rfind("ds:", 0) == 0) {
      c.operands.push_back(CanonicalMemory(op.substr(3), ""));
    } else if (op[0] == '!' && labels) {
      // A label missing from the map keeps its !n spelling, which cannot equal the numeric target
      // on the objdump side.
      auto it = labels->find(std::atoi(op.c_str() + 1));
      c.operands.push_back(it == labels->end() ? op : "L" + std::to_string(it->second));
    } else if (isJump && ParseNumber(op, v)) {
      c.operands.push_back("L" + std::to_string(v));
    } else if (op[0] == '*' || op[0] == '@' || op.rfind("offset(", 0) == 0 || op.rfind("dlloffset(", 0) == 0 ||
               op[0] == '\'') {
      c.operands.push_back("ADDR");
    } else if (ParseNumber(op, v)) {
      // Masking makes signed and unsigned spellings agree: at 32 bits, -1 and 0xffffffff both give
      // #4294967295. Widths of 64 and more need the separate case because shifting a 64-bit value
      // by 64 is undefined.
      uint64_t mask = bits >= 64 ? ~0ull : ((1ull << bits) - 1);
      c.operands.push_back("#" + std::to_string(uint64_t(v) & mask));
    } else if (!objdumpSide && std::isalpha(static_cast<unsigned char>(op[0]))) {
      c.operands.push_back(c.mnemonic == "call" ? "ADDR" : CanonicalMemory(op, ""));  // "X+8": data label
    } else {
      c.operands.push_back(op);
    }
  }
  if (dllCall) c.operands = {"ADDR"};
  // Spelling differences that carry no meaning.
  if (c.mnemonic == "imul" && c.operands.size() == 3 && c.operands[0] == c.operands[1])
    c.operands.erase(c.operands.begin() + 1);
  // Written without an operand, aad and aam use base 10, so an explicit 10 says nothing more.
  if ((c.mnemonic == "aad" || c.mnemonic == "aam") && c.operands.size() == 1 && c.operands[0] == "#10")
    c.operands.clear();
  if (c.mnemonic == "xlat") c.operands.clear();
  // The listing form without an operand stores to AX, which objdump spells out.
  if (c.mnemonic == "fnstsw" && c.operands.empty()) c.operands.push_back("ax");
  // Operand order has no effect on the result of these two, so sorting removes the difference.
  if ((c.mnemonic == "xchg" || c.mnemonic == "test") && c.operands.size() == 2)
    std::sort(c.operands.begin(), c.operands.end());
  return c;
}

// True when the listing line and objdump's text name the same instruction;
// a listing operand that names a label or symbol address matches anything.
// The encoder's register forms of the x87 divisions carry each other's
// names (its opcode table says why); objdump names them by their bytes.
inline void EncoderDivisionNames(Canonical &c) {
  static const std::map<std::string, std::string> division = {
      {"fdiv", "fdivr"}, {"fdivr", "fdiv"}, {"fdivp", "fdivrp"}, {"fdivrp", "fdivp"}};
  auto d = division.find(c.mnemonic);
  if (d == division.end() || c.operands.empty()) return;
  // In canonical form a memory operand starts with a bracket, so divisions by memory keep their
  // names.
  for (const std::string &op : c.operands)
    if (op.rfind("st", 0) != 0) return;
  c.mnemonic = d->second;
}

inline bool SameInstruction(const std::string &listingLine, const std::string &objdumpText,
                            const std::map<int, uint32_t> *labels, std::string *why = nullptr,
                            bool encoderNames = false) {
  Canonical a = Canonicalize(listingLine, false, labels);
  if (encoderNames) EncoderDivisionNames(a);
  // The division swap is not applied on this side, since objdump's name follows from the bytes.
  Canonical b = Canonicalize(objdumpText, true, labels);
  bool same = a.mnemonic == b.mnemonic && a.operands.size() == b.operands.size();
  for (size_t i = 0; same && i < a.operands.size(); ++i) {
    const std::string &x = a.operands[i], &y = b.operands[i];
    // For [ebx||?] the part up to the last bar, [ebx||, must begin the other operand, so [ebx||8]
    // matches while another base or index does not.
    bool anyDisp = x.size() > 3 && x.compare(x.size() - 3, 3, "|?]") == 0;  // displacement holds a label address
    same = x == "ADDR" || x == y || (anyDisp && y.rfind(x.substr(0, x.size() - 2), 0) == 0);
  }
  if (!same && why) *why = a.Text() + "  vs  " + b.Text();
  return same;
}

}  // namespace tv::test

namespace tv::test {

// Walks the listing of a code pool and checks every line against the
// bytes: instruction lines against objdump's reading at the current
// offset, data lines (DB, DW, DD) against the bytes themselves.  NOP
// padding has no listing line and is skipped.  Returns the mismatches.
class ListingChecker {
 public:
  // The code bytes are borrowed, not copied, and must outlive the checker.
  ListingChecker(const uint8_t *code, size_t size, std::map<int, uint32_t> labels)
      : code_(code), size_(size), labels_(std::move(labels)) {}

  std::vector<std::string> Check(const std::vector<std::string> &lines) {
    std::vector<std::string> faults;
    uint32_t at = 0;
    for (const std::string &raw : lines) {
      std::string line = raw;
      line.erase(0, line.find_first_not_of(' '));
      if (line.empty() || line.rfind("//", 0) == 0) continue;
      if (line[0] == '!' && line.back() == ':') continue;  // label
      if (line.rfind("DB ", 0) == 0 || line.rfind("DW ", 0) == 0 || line.rfind("DD ", 0) == 0) {
        CheckData(line, at, faults);
        continue;
      }
      const DisasmLine *d = At(at);
      // A NOP that the listing does name has to stay, or its own line would be compared with the
      // instruction after it.
      while (d && d->text == "nop" && line != "NOP") {
        at += uint32_t(d->bytes.size());
        d = At(at);
      }
      if (!d) {
        faults.push_back("no instruction at " + std::to_string(at) + " for: " + line);
        break;
      }
      std::string why;
      if (IsRepPrefix(line)) {
        // The disassembler reads the prefix and the string instruction after it
        // as one line.
        if (d->text.rfind("rep", 0) != 0) faults.push_back(std::to_string(at) + ": " + line + "  vs  " + d->text);
        // The offset stays where it is, because the next listing line is checked against this same
        // objdump line.
        repPending_ = true;
        continue;
      }
      bool same = repPending_ ? SameStringInstruction(line, d->text) : SameInstruction(line, d->text, &labels_, &why, true);
      if (!same) faults.push_back(std::to_string(at) + ": " + (why.empty() ? line + "  vs  " + d->text : why));
      repPending_ = false;
      // Advances by objdump's length even after a mismatch, so one wrong line does not shift the
      // ones behind it.
      at += uint32_t(d->bytes.size());
    }
    // Catches code bytes that no listing line accounts for, as well as data lines that run past
    // the end.
    if (at != size_) faults.push_back("listing covers " + std::to_string(at) + " of " + std::to_string(size_) + " bytes");
    return faults;
  }

 private:
  // Disassembles from the offset to the end on the first request for an offset not yet known, and
  // keeps all lines read. After data bytes the earlier sweep may have no instruction starting
  // here, and then a new sweep begins at this offset. Map nodes do not move, so returned pointers
  // survive later insertions.
  const DisasmLine *At(uint32_t offset) {
    auto it = lines_.find(offset);
    if (it == lines_.end()) {
      if (offset >= size_) return nullptr;
      for (DisasmLine &d : Objdump(code_ + offset, size_ - offset, offset)) lines_.emplace(d.offset, d);
      it = lines_.find(offset);
      if (it == lines_.end()) return nullptr;
    }
    return &it->second;
  }

  void CheckData(const std::string &line, uint32_t &at, std::vector<std::string> &faults) {
    int width = line[1] == 'B' ? 1 : line[1] == 'W' ? 2 : 4;
    std::vector<uint8_t> expect;
    std::string rest = line.substr(3);
    bool isString = width == 1 && rest.find('\'') != std::string::npos;
    if (isString) {
      // DB n,'text',code,...
      size_t i = 0;
      while (i < rest.size()) {
        if (rest[i] == '\'') {
          // The quoted characters are taken as they stand, so 2,'AC' expects the bytes 02 41 43.
          size_t end = rest.find('\'', i + 1);
          for (size_t k = i + 1; k < end; ++k) expect.push_back(uint8_t(rest[k]));
          i = end + 1;
        } else if (rest[i] == ',') {
          ++i;
        } else {
          size_t end = rest.find(',', i);
          expect.push_back(uint8_t(std::atoi(rest.substr(i, end - i).c_str())));
          i = end == std::string::npos ? rest.size() : end;
        }
      }
    } else if (rest[0] == '*' || rest[0] == '@' || rest.rfind("OFFSET(", 0) == 0) {
      at += 4;  // an address completed later
      return;
    } else {
      std::istringstream in(rest);
      std::string item;
      while (std::getline(in, item, ',')) {
        int64_t v = std::atoll(item.c_str());
        // Low byte first, as x86 stores it: DW 258 expects 02 01.
        for (int k = 0; k < width; ++k) expect.push_back(uint8_t(uint64_t(v) >> (8 * k)));
      }
    }
    // The length test must come first, as it keeps the comparison from reading past the end of the
    // code.
    if (at + expect.size() > size_ || !std::equal(expect.begin(), expect.end(), code_ + at))
      faults.push_back(std::to_string(at) + ": data line does not match the bytes: " + line);
    at += uint32_t(expect.size());
  }

  static bool IsRepPrefix(const std::string &line) { return line == "REP" || line == "REPE" || line == "REPNE"; }

  // "STOS DWORD PTR" against "rep stos DWORD PTR es:[edi],eax": the
  // mnemonic and the operand size.
  static bool SameStringInstruction(const std::string &line, const std::string &objdump) {
    // The objdump line has the prefix as an extra first word. With "stos dword ptr" and "rep stos
    // dword ptr", stos and dword are compared; a listing line without a size matches on the
    // mnemonic alone.
    std::istringstream a(Lower(line)), b(Lower(objdump));
    std::string mnA, sizeA, prefix, mnB, sizeB;
    a >> mnA >> sizeA;
    b >> prefix >> mnB >> sizeB;
    return mnA == mnB && (sizeA.empty() || sizeA == sizeB);
  }

  // Set between a prefix line and the string instruction that follows it.
  bool repPending_ = false;
  const uint8_t *code_;
  size_t size_;
  std::map<int, uint32_t> labels_;
  // Objdump's lines by offset in the whole pool, whichever sweep they came from.
  std::map<uint32_t, DisasmLine> lines_;
};

}  // namespace tv::test
