/*
 * Turns token codes into display texts and upper-case words into keyword codes. The two directions
 * share the token codes but no data: texts come from a table indexed by code, while words go
 * through a switch on their first letter and then whole-word comparisons. A word that matches no
 * candidate gives -1, which leaves the caller to treat it as something other than a keyword.
 * Nothing here changes state, so calls may come in any order. A new keyword needs an entry under
 * its first letter, and a table text at the position of its code if it is to be displayed.
 */
#include "frontend/scan/tokens.h"

#include <cstring>

namespace tv {

namespace {

// Texts of codes 0..185; nullptr where a code has no text.
constexpr const char *kTokenTexts[kTokenCodeCount] = {
    "ARRAY", "BEGIN", "CASE", "CONST", "DO", "DOWNTO", "ELSE", "END",                 // 0..7
    "FOR", "FORWARD", "FUNCTION", "GOTO", "IF", "IN", "LABEL", "NIL",                 // 8..15
    "NOT", "OF", "PROCEDURE", "PROGRAM", "RECORD", "REPEAT", "SET", "STRING",         // 16..23
    "THEN", "TO", "TYPE", "UNTIL", "VAR", "WHILE", "WITH", ":=",                      // 24..31
    ".", "..", "[", "]", "^", "(", ")", ",",                                          // 32..39
    ":", ";", "Name", "Name FORWARD", "String Text", "Constant", "Procedure",         // 40..46
    "Variable", "Function", "StdProc", "StdFunc", "TypDesc", "Number", "<", ">",      // 47..54
    "<=", ">=", "=", "<>", "< unsigned", "> unsigned", "<= unsigned", ">= unsigned",  // 55..62
    "+", "-", "OR", "AND", "XOR", "OR Boolean", "AND Boolean", "XOR Boolean",         // 63..70
    "NOT Boolean", "*", "DIV", "MOD", "SHL", "SHR", "/",                              // 71..77
    "Integer Convert 2 Byte", "Unsigned Convert 2 Byte",                              // 78..79
    "Integer Convert 4 Byte", "Unsigned Convert 4 Byte",                              // 80..81
    "Shrink 2 Byte", "Shrink 1 Byte", "Integer times", "Unsigned times",              // 82..85
    "Integer divide", "Unsigned divide", "Integer modulo", "Unsigned modulo",         // 86..89
    "Boolean assign", "CONST4", "CONST2", "BoolCONST4", "BoolCONST2", "BoolCONST",    // 90..95
    "UNIT", "LIBRARY", "Object procedure", "Object function", "Constructor",          // 96..100
    "Destructor", "Class procedure", "Class function", "Property",                    // 101..104
    "Unit identifier", "CLASS", "OBJECT", "INTERFACE", "IMPLEMENTATION", "USES",      // 105..110
    "Label identifier", "CONSTRUCTOR", "DESTRUCTOR", "TRY", "EXCEPT", "FINALLY",      // 111..116
    "EXPORTS", "IMPORTS", "ABSOLUTE", "CSTRING", "PACKED", "FILE", "AddrOp",          // 117..123
    "Float times", "Float number", "Float add", "Float minus", "Float variable",      // 124..128
    "Float <", "Float >", "Float <=", "Float >=", "Float =", "Float <>",              // 129..134
    "Nested variable", "INHERITED", "Object AddrOp", "String variable",               // 135..138
    "CString variable", "AnsiString variable", "String add", "Temp string assign",    // 139..142
    "Try end", "Excpt end", "RAISE", "String compare", "ExcptOn", "Hex", "ASM",       // 143..149
    "ASSEMBLER", "Negate", "Float negate", nullptr, "Temp Float assign",              // 150..154
    "Load Float value", "Variant assign", "Temp Variant assign", "Variant op",        // 155..158
    "Set constant", "Type cast", "PreChar", "Set add", "Set mul", "Set minus",        // 159..164
    "Set compare", "Set assign", nullptr, nullptr, nullptr, "IS", "AS", "FAIL",       // 165..172
    "ObjProc variable", "TempObjProcAssign", "Set include", "Set exclude",            // 173..176
    "Comp variable", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,            // 177..183
    "Variant compare", nullptr, "Release locals",                                     // 184..186
};

// The length test comes first, so memcmp reads exactly `length` characters and the word from the
// source needs no terminating zero. It also rejects prefixes in both directions: DOWN against
// DOWNTO fails with 4 against 6, and so does DOWNTO against DO.
bool Is(const char *upper, size_t length, const char *word) {
  return std::strlen(word) == length && std::memcmp(upper, word, length) == 0;
}

// One small decision per first letter: the candidates of that letter are
// compared whole, so prefixes of keywords stay identifiers.
#define KW(word, code) \
  if (Is(upper, length, word)) return code

// Like its sister functions for other letters, this one compares the whole word, first letter
// included, so the candidates may stand in any order. ASSEMBLE, with 8 letters, equals neither ASM
// nor ASSEMBLER and falls through to -1.
int KeywordA(const char *upper, size_t length) {
  KW("AND", tkAnd); KW("ARRAY", tkArray); KW("AS", tkAs); KW("ASM", tkAsm);
  KW("ABSOLUTE", tkAbsolute); KW("ASSEMBLER", tkAssembler);
  return -1;
}
int KeywordC(const char *upper, size_t length) {
  KW("CASE", tkCase); KW("CONST", tkConst); KW("CLASS", tkClass);
  KW("CONSTRUCTOR", tkConstructor); KW("CSTRING", tkCString);
  return -1;
}
int KeywordD(const char *upper, size_t length) {
  KW("DO", tkDo); KW("DIV", tkDiv); KW("DOWNTO", tkDownto); KW("DESTRUCTOR", tkDestructor);
  return -1;
}
int KeywordE(const char *upper, size_t length) {
  KW("END", tkEnd); KW("ELSE", tkElse); KW("EXCEPT", tkExcept); KW("EXPORTS", tkExports);
  return -1;
}
// FAIL has a text in the table above but is not a candidate here, so as a word it gives -1.
int KeywordF(const char *upper, size_t length) {
  KW("FOR", tkFor); KW("FUNCTION", tkFunction); KW("FILE", tkFile); KW("FORWARD", tkForward);
  KW("FINALLY", tkFinally); KW("FINALIZATION", tkFinalization);
  return -1;
}
// IN is the start of INTERFACE, INHERITED and INITIALIZATION, yet needs no special order, because
// a candidate matches only at its full length. The two longest words set the upper length limit in
// KeywordCode; a longer keyword added here would never be reached unless that limit grows too.
int KeywordI(const char *upper, size_t length) {
  KW("IF", tkIf); KW("IN", tkIn); KW("IS", tkIs); KW("INTERFACE", tkInterface);
  KW("IMPLEMENTATION", tkImplementation); KW("INHERITED", tkInherited);
  KW("IMPORTS", tkImports); KW("INITIALIZATION", tkInitialization);
  return -1;
}
int KeywordO(const char *upper, size_t length) {
  KW("OF", tkOf); KW("OR", tkOr); KW("OBJECT", tkObject);
  return -1;
}
int KeywordP(const char *upper, size_t length) {
  KW("PROCEDURE", tkProcedure); KW("PROGRAM", tkProgram); KW("PACKED", tkPacked);
  return -1;
}
int KeywordR(const char *upper, size_t length) {
  KW("RECORD", tkRecord); KW("REPEAT", tkRepeat); KW("RAISE", tkRaise);
  return -1;
}
int KeywordS(const char *upper, size_t length) {
  KW("SET", tkSet); KW("STRING", tkString); KW("SHL", tkShl); KW("SHR", tkShr);
  return -1;
}
int KeywordT(const char *upper, size_t length) {
  KW("THEN", tkThen); KW("TO", tkTo); KW("TYPE", tkType); KW("TRY", tkTry);
  KW("THREADVAR", tkThreadvar);
  return -1;
}
int KeywordU(const char *upper, size_t length) {
  KW("UNTIL", tkUntil); KW("USES", tkUses); KW("UNIT", tkUnit);
  return -1;
}
int KeywordW(const char *upper, size_t length) {
  KW("WHILE", tkWhile); KW("WITH", tkWith);
  return -1;
}
#undef KW

}  // namespace

const char *TokenText(int code) {
  if (code < 0 || code >= kTokenCodeCount || !kTokenTexts[code]) return "??";
  return kTokenTexts[code];
}

// The caller passes the word already upper-cased, because the comparisons are exact: "begin" gives
// -1 where "BEGIN" gives tkBegin.
int KeywordCode(const char *upper, size_t length) {
  // The longest keyword, IMPLEMENTATION and INITIALIZATION, has 14 letters.
  if (length < 2 || length > 14) return -1;
  // The length check above guarantees at least two characters, so reading the first one is valid
  // even for an empty word passed in with length 0.
  switch (upper[0]) {
    case 'A': return KeywordA(upper, length);
    case 'B': return Is(upper, length, "BEGIN") ? tkBegin : -1;
    case 'C': return KeywordC(upper, length);
    case 'D': return KeywordD(upper, length);
    case 'E': return KeywordE(upper, length);
    case 'F': return KeywordF(upper, length);
    case 'G': return Is(upper, length, "GOTO") ? tkGoto : -1;
    case 'I': return KeywordI(upper, length);
    // Letters with one or two keywords are decided in place; the others have a function of their
    // own.
    case 'L':
      if (Is(upper, length, "LABEL")) return tkLabel;
      return Is(upper, length, "LIBRARY") ? tkLibrary : -1;
    case 'M': return Is(upper, length, "MOD") ? tkMod : -1;
    case 'N':
      if (Is(upper, length, "NOT")) return tkNot;
      return Is(upper, length, "NIL") ? tkNil : -1;
    case 'O': return KeywordO(upper, length);
    case 'P': return KeywordP(upper, length);
    case 'R': return KeywordR(upper, length);
    case 'S': return KeywordS(upper, length);
    case 'T': return KeywordT(upper, length);
    case 'U': return KeywordU(upper, length);
    case 'V': return Is(upper, length, "VAR") ? tkVar : -1;
    case 'W': return KeywordW(upper, length);
    case 'X': return Is(upper, length, "XOR") ? tkXor : -1;
    // Reached by first characters that start no keyword, such as H, Q, an underscore or a
    // lower-case letter.
    default: return -1;
  }
}

}  // namespace tv
