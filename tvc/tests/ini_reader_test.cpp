/*
 * Checks the INI reader from memory: number conversion, how each kind of line is parsed, and
 * lookups that fall back to a default. Most tests parse a short text and query it with a default
 * that differs from the stored value, so a failed lookup cannot pass for a hit.
 */
#include "ini_reader.h"

#include <gtest/gtest.h>

namespace tvc {
namespace {

// Leading blanks are accepted but trailing ones are not. Hex may use all 32 bits, so $FFFFFFFF
// wraps to -1, while decimal 2147483648 is out of range and gives the default 7.
TEST(StrToIntDef, ConvertsWholeTextOrGivesDefault) {
  struct {
    const char *text;
    int32_t want;
  } cases[] = {
      {"12", 12},          {"12X", 7},        {"", 7},           {"-5", -5},
      {"+9", 9},           {" 42", 42},       {"42 ", 7},        {"$1F", 31},
      {"$FFFFFFFF", -1},   {"2147483647", 2147483647},           {"2147483648", 7},
      {"-2147483648", INT32_MIN},             {"99999999999999999999", 7},
      {"-", 7},            {"$", 7},          {"1.5", 7},
  };
  for (auto &c : cases) EXPECT_EQ(StrToIntDef(c.text, 7), c.want) << '"' << c.text << '"';
}

// A comment mark counts only in the first column; after a blank, "#NotAComment" is an ordinary
// key. A line without "=" is a key with an empty value, and a value runs from the first "=". A
// header works without its closing bracket.
TEST(IniText, LineKinds) {
  IniText ini = IniText::Parse(
      "Lead=before any header\r\n"
      "[First] trailing text\r\n"
      " Key  =  spaced value  \r\n"
      "#Hidden=1\n"
      "%Hidden=2\n"
      ";Hidden=3\n"
      "\n"
      "NoEquals\n"
      " #NotAComment=4\n"
      "Eq=a=b\n"
      "[Open\n"
      "In=open\n");
  EXPECT_EQ(ini.ReadString("", "Lead", "-"), "before any header");
  EXPECT_EQ(ini.ReadString("First", "Key", "-"), "spaced value");
  EXPECT_EQ(ini.ReadString("First", "#Hidden", "-"), "-");
  EXPECT_EQ(ini.ReadString("First", "NoEquals", "-"), "");
  EXPECT_EQ(ini.ReadString("First", "#NotAComment", "-"), "4");
  EXPECT_EQ(ini.ReadString("First", "Eq", "-"), "a=b");
  EXPECT_EQ(ini.ReadString("Open", "In", "-"), "open");
  // The three are the unnamed section for lines before any header, First and Open.
  ASSERT_EQ(ini.Sections().size(), 3u);
  EXPECT_EQ(ini.Sections()[0].name, "");
}

TEST(IniText, SectionsAndKeysKeepFileOrderAndMatchAnyCase) {
  IniText ini = IniText::Parse(
      "[B]\nX=1\nx=2\n[A]\nY=3\n[b]\nZ=4\n");
  ASSERT_EQ(ini.Sections().size(), 2u);
  EXPECT_EQ(ini.Sections()[0].name, "B");
  EXPECT_EQ(ini.Sections()[1].name, "A");
  // A repeated header adds to the section it names, at its end.
  ASSERT_EQ(ini.Sections()[0].entries.size(), 3u);
  EXPECT_EQ(ini.Sections()[0].entries[2].key, "Z");
  // Duplicate keys are both kept; the first in file order is found.
  EXPECT_EQ(ini.ReadString("b", "X", "-"), "1");
  // Z was read under the later [b] header, yet it is found through B.
  EXPECT_EQ(ini.ReadInteger("B", "z", 0), 4);
  EXPECT_EQ(ini.ReadString("None", "X", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("A", "Y", 0), 3);
  EXPECT_EQ(ini.ReadInteger("A", "Missing", 9), 9);
}

TEST(IniText, BooleansAndNumbersFallBackToDefault) {
  IniText ini = IniText::Parse("[S]\nT=true\nF=FALSE\nY=yes\nN=12X\n");
  EXPECT_TRUE(ini.ReadBool("S", "T", false));
  EXPECT_FALSE(ini.ReadBool("S", "F", true));
  // "yes" is not a recognised boolean, so the same key gives whichever default is passed.
  EXPECT_TRUE(ini.ReadBool("S", "Y", true));
  EXPECT_FALSE(ini.ReadBool("S", "Y", false));
  EXPECT_TRUE(ini.ReadBool("S", "Missing", true));
  EXPECT_EQ(ini.ReadInteger("S", "N", 5), 5);
}

// If the mark stayed in the text, the first line would not begin with "[" and the General section
// would be missed.
TEST(IniText, ByteOrderMarkIsSkipped) {
  IniText ini = IniText::Parse("\xEF\xBB\xBF[General]\nProjectName=x\n");
  EXPECT_EQ(ini.ReadString("General", "ProjectName", "-"), "x");
}

TEST(IniText, LongLinesAreCutAt255) {
  std::string value(300, 'v');
  IniText ini = IniText::Parse("[S]\nK=" + value + "\n");
  EXPECT_EQ(ini.ReadString("S", "K", ""), std::string(253, 'v'));  // 255 minus "K="
}

// The directory does not exist either, so the load has to fail, and it reports that as an empty
// optional.
TEST(IniText, MissingFileIsNotRead) {
  EXPECT_FALSE(IniText::Load("/nonexistent-dir/x.ini").has_value());
}

}  // namespace
}  // namespace tvc
