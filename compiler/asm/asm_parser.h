// The assembler statement parser: one call of Line() reads the next
// statement of a block (an instruction, a label, a directive, or in a
// module-level section PROC and ENDP) and appends its items.
//
//   statement = ";" | label ":" | mnemonic [size "PTR"] [operand ["," operand]]
//             | directive operands | name "PROC" "NEAR32" | name "ENDP"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asm/asm_items.h"
#include "asm/asm_lexer.h"
#include "asm/asm_names.h"
#include "asm/asm_tables.h"

namespace tv {

class AsmParserHost;

// The numbered labels of one block (or one PROC of a section); a name
// gets its number from the host when it is first met.
class AsmLabels {
 public:
  struct Entry {
    std::string name;
    int32_t number;
    bool defined;
  };
  // The number of a defined label; false for a second definition.
  bool Define(std::string_view name, AsmParserHost &host, int32_t &number);
  int32_t Use(std::string_view name, AsmParserHost &host);
  // The first label used and never defined, or null.
  const Entry *FirstUndefined() const;
  void Clear() { entries_.clear(); }

 private:
  Entry *Find(std::string_view name);
  const Entry *Find(std::string_view name) const;
  std::vector<Entry> entries_;
};

// What the parser asks of its caller: label numbers, and in a section the
// opening and closing of procedures as they are read.
class AsmParserHost {
 public:
  virtual ~AsmParserHost() = default;
  virtual int32_t NewLabelNumber() = 0;
  virtual void BeginProc(std::string_view label) {}
  virtual void EndProc() {}
};

class AsmParser {
 public:
  // `routineName`: the routine whose body holds the block (statement
  // mode), empty in a module-level section (file mode).
  AsmParser(AsmLexer &lex, AsmNames &names, const AsmErrors &errors, AsmParserHost &host, bool fileMode,
            std::string_view routineName)
      : lex_(lex), names_(names), errors_(errors), host_(host), fileMode_(fileMode), procOpen_(!fileMode),
        procName_(routineName) {}

  // Appends the items of the next statement; false at the end of the block.
  bool Line(std::vector<AsmItem> &out);

 private:
  // statements (asm_line.cpp)
  bool Statement(std::vector<AsmItem> &out);
  void NamedStatement(const AsmToken &name, std::vector<AsmItem> &out);
  void Proc(const std::string &name);
  void Endp(const std::string &name);
  void RequireProc(AsmPosition at) const;
  void CheckLabels(AsmPosition at);
  AsmItem NewItem(MnemonicId mn, AsmPosition at) const;

  // instructions (asm_instr.cpp)
  void Instruction(const AsmMnemonic &m, AsmPosition at, std::vector<AsmItem> &out);
  const AsmMnemonic *SizePrefix(const AsmMnemonic &m, int &size);
  void NoOperand(const AsmMnemonic &m, AsmItem &item);
  void OneOperand(const AsmMnemonic &m, int prefix, AsmItem &item);
  bool PushForm(const AsmMnemonic &m, int prefix, AsmItem &item);
  void JumpOperand(const AsmMnemonic &m, AsmItem &item);
  void TwoOperands(const AsmMnemonic &m, int prefix, AsmItem &item);
  void SecondOperand(const AsmMnemonic &m, bool regFirst, AsmItem &item);
  void SecondRegister(const AsmMnemonic &m, bool regFirst, RegNo reg, AsmItem &item);
  void FinishSizes(bool immediate, bool regFirst, AsmItem &item);
  void FpuOne(const AsmMnemonic &m, int prefix, AsmItem &item);
  void FpuTwo(const AsmMnemonic &m, int prefix, AsmItem &item);
  void FpuMemory(const AsmMnemonic &m, int prefix, AsmItem &item);

  // directives (asm_directives.cpp)
  void Directive(AsmDirective d, AsmPosition at, std::vector<AsmItem> &out);
  void CallDll(AsmItem &item);
  void DataBytes(AsmItem &item);
  void DataWords(AsmItem &item);
  void DataSpace(AsmItem &item);
  void DataDwords(AsmPosition at, std::vector<AsmItem> &out);
  bool DwordEntry(AsmPosition at, std::vector<AsmItem> &out, size_t first);

  // operands (asm_operands.cpp)
  bool IsRegister(RegNo &reg) const;
  bool TryConstant(int32_t &value);
  int32_t Constant();
  int StackRegister();
  // memory = [size "PTR"] ( "[" elements "]" | name-path [("+"|"-") number | "[" elements "]"] )
  struct MemState {
    MemOperand mem;
    int registers = 0;
    bool scaled = false;
  };
  MemOperand Memory(int &size, bool &bareLabel);
  void Bracketed(MemState &s, int &size);
  void ScaledRegister(MemState &s, RegNo reg);
  void AddRegister(MemState &s, RegNo reg, int factor, AsmPosition at);
  AsmName::Kind AddName(MemState &s, int &size, AsmPosition at);
  void FinishMemory(MemState &s);
  AsmName NamePath();
  AsmName NamePathAfter(const std::string &text, AsmPosition at);
  std::string LabelOf(const AsmName &n, AsmPosition at) const;
  AsmName QualifiedName(IdentRecord *unit, const std::string &unitName);
  void Fields(AsmName &n);
  std::string LabelName();       // "@" name path: the label text
  std::string OffsetOperand();   // "OFFSET" "(" name ")": the data label
  std::string AsmLabelName();    // "*" label: the label name
  const char *SymbolText(const std::string &label);

  // tokens
  const AsmToken &Tok() const { return lex_.Current(); }
  const AsmToken &Next(NameChars chars = NameChars::Operand) { return lex_.Next(chars); }
  [[noreturn]] void Fail(std::string_view detail) const { errors_.Fail(detail, Tok().pos); }
  void Expect(char sym, std::string_view detail);
  void ExpectClose();

  AsmLexer &lex_;
  AsmNames &names_;
  const AsmErrors &errors_;
  AsmParserHost &host_;
  AsmLabels labels_;
  bool fileMode_;
  bool procOpen_;
  std::string procName_;
  AsmPosition operandAt_;  // the first operand of the instruction being read
};

}  // namespace tv
