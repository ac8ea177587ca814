// Token codes: texts and keyword recognition.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/scan/tokens.h"

namespace {

using namespace tv;

// Pins the token table and the keyword recogniser to literal numbers, so that a code shifted by an
// inserted or removed token shows up here. The two sides are checked separately: TokenText maps a
// code to its printed text, and KeywordCode maps a word and its length to a code.
TEST(TokenTextTest, TextsAcrossTheTable) {
  struct Case {
    int code;
    const char *text;
  } cases[] = {
      {0, "ARRAY"}, {31, ":="}, {42, "Name"}, {43, "Name FORWARD"}, {44, "String Text"},
      {52, "Number"}, {59, "< unsigned"}, {78, "Integer Convert 2 Byte"}, {95, "BoolCONST"},
      {105, "Unit identifier"}, {125, "Float number"}, {134, "Float <>"}, {144, "Excpt end"},
      {147, "ExcptOn"}, {152, "Float negate"}, {154, "Temp Float assign"}, {161, "PreChar"},
      {166, "Set assign"}, {170, "IS"}, {174, "TempObjProcAssign"}, {177, "Comp variable"},
      {184, "Variant compare"}, {186, "Release locals"},
  };
  // The code is added to the failure output because the loop shares one assertion line.
  for (const Case &c : cases) EXPECT_STREQ(TokenText(c.code), c.text) << c.code;
}

TEST(TokenTextTest, CodesWithoutTextPrintAsQuestionMarks) {
  // The first 11 codes are gaps inside the table; -1, 187 and 1000 lie outside it and must give
  // the same answer. 179 to 181 are real keyword codes, yet have no text.
  const int none[] = {153, 167, 168, 169, 178, 179, 180, 181, 182, 183, 185, -1, 187, 1000};
  for (int code : none) EXPECT_STREQ(TokenText(code), "??") << code;
  int withText = 0;
  for (int code = 0; code < kTokenCodeCount; ++code) withText += std::strcmp(TokenText(code), "??") != 0;
  // Counting over the whole table proves that the 11 gaps are the only ones, so a new token
  // without a text fails here.
  EXPECT_EQ(withText, kTokenCodeCount - 11);
}

TEST(KeywordTest, EveryKeywordHasItsCode) {
  struct Case {
    const char *word;
    int code;
  } cases[] = {
      {"ABSOLUTE", 119}, {"AND", 66}, {"ARRAY", 0}, {"AS", 171}, {"ASM", 149},
      {"ASSEMBLER", 150}, {"BEGIN", 1}, {"CASE", 2}, {"CLASS", 106}, {"CONST", 3},
      {"CONSTRUCTOR", 112}, {"CSTRING", 120}, {"DESTRUCTOR", 113}, {"DIV", 73}, {"DO", 4},
      {"DOWNTO", 5}, {"ELSE", 6}, {"END", 7}, {"EXCEPT", 115}, {"EXPORTS", 117},
      {"FILE", 122}, {"FINALIZATION", 181}, {"FINALLY", 116}, {"FOR", 8}, {"FORWARD", 9},
      {"FUNCTION", 10}, {"GOTO", 11}, {"IF", 12}, {"IMPLEMENTATION", 109}, {"IMPORTS", 118},
      {"IN", 13}, {"INHERITED", 136}, {"INITIALIZATION", 180}, {"INTERFACE", 108}, {"IS", 170},
      {"LABEL", 14}, {"LIBRARY", 97}, {"MOD", 74}, {"NIL", 15}, {"NOT", 16},
      {"OBJECT", 107}, {"OF", 17}, {"OR", 65}, {"PACKED", 121}, {"PROCEDURE", 18},
      {"PROGRAM", 19}, {"RAISE", 145}, {"RECORD", 20}, {"REPEAT", 21}, {"SET", 22},
      {"SHL", 75}, {"SHR", 76}, {"STRING", 23}, {"THEN", 24}, {"THREADVAR", 179},
      {"TO", 25}, {"TRY", 114}, {"TYPE", 26}, {"UNIT", 96}, {"UNTIL", 27},
      {"USES", 110}, {"VAR", 28}, {"WHILE", 29}, {"WITH", 30}, {"XOR", 67},
  };
  // The length is passed explicitly, as KeywordCode takes the word as a pointer and a length.
  for (const Case &c : cases) EXPECT_EQ(KeywordCode(c.word, std::strlen(c.word)), c.code) << c.word;
}

TEST(KeywordTest, PrefixesExtensionsAndDirectiveWordsAreIdentifiers) {
  const char *words[] = {"BEGINNER", "BEGI", "ENDS", "E", "A", "ASMX", "INTERFACES", "STRINGS",
                         "PRIVATE", "VIRTUAL", "CDECL", "READ", "PUBLISHED", "RESULT",
                         "INITIALIZATIONS", "XORX", "_END", "begin"};
  // No match is -1, since 0 is the code of ARRAY. A keyword must match in full and in capitals:
  // BEGI, BEGINNER and begin all fail.
  for (const char *w : words) EXPECT_EQ(KeywordCode(w, std::strlen(w)), -1) << w;
}

}  // namespace
