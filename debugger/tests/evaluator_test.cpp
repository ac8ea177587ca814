// The evaluator and formatter over the fixture's real debug information
// and memory the test fills.
#include <cstring>

#include "evaluator.h"
#include "fixture_session.h"

namespace tvdbg::test {
namespace {

class EvaluatorTest : public FixtureSession {
 protected:
  // The base SetUp comes first, because Public searches the lists it builds and Put writes to the
  // memory it maps. Put ignores a failed write, so a value outside the mapped regions would be
  // lost without notice.
  void SetUp() override {
    FixtureSession::SetUp();
    StopIn("", 0x30000);
    fake.Put<int32_t>(Public("Values.Count"), 42);
    fake.Put<int8_t>(Public("Values.Small"), -5);
    fake.Put<uint16_t>(Public("Values.Word1"), 65000);
    fake.Put<uint8_t>(Public("Values.Flag"), 1);
    fake.Put<char>(Public("Values.Letter"), 'q');
    fake.Put<double>(Public("Values.Ratio"), 1.5);
    fake.Put<float>(Public("Values.Single1"), 0.5f);
    fake.PutShort(Public("Values.Title"), "hello");
    fake.Put<uint32_t>(Public("Values.Color"), 2);
    fake.Put<uint32_t>(Public("Values.Colors"), 0x5);
    uint32_t bigs = Public("Values.Bigs");  // 32 bytes: 40 elements
    // Element n is bit n % 8 of byte n / 8: 0x02 in byte 0 is B01, and 0x82 in byte 4 has bits 1
    // and 7 set for B33 and B39.
    fake.Put<uint8_t>(bigs, 0x02);
    fake.Put<uint8_t>(bigs + 4, 0x02);
    fake.Put<uint8_t>(bigs + 4, 0x82);
    uint32_t chars = Public("Values.Chars");
    fake.Put<uint8_t>(chars + 'a' / 8, 1 << ('a' % 8));
    fake.Put<uint8_t>(chars + 'z' / 8, 1 << ('z' % 8));
    fake.Put<int32_t>(Public("Values.Point"), 3);
    fake.Put<int32_t>(Public("Values.Point") + 4, 4);
    // The fields shown start four bytes into the object: Kind at 4, then Origin.X at 8 and
    // Origin.Y at 12.
    fake.Put<int32_t>(Public("Values.Shape") + 4, 7);
    fake.Put<int32_t>(Public("Values.Shape") + 8, 5);
    fake.Put<int32_t>(Public("Values.Shape") + 12, 4);
    fake.Put<int32_t>(Public("Values.Numbers"), 10);
    // Numbers counts from 1, so offset 16 is element 5: (5 - 1) * 4. Points counts from 0 with 8
    // bytes an element, so offset 12 below is Points[1].Y: 8 + 4.
    fake.Put<int32_t>(Public("Values.Numbers") + 16, 50);
    fake.Put<int32_t>(Public("Values.Points") + 12, 9);
    fake.Put<uint32_t>(Public("Values.Ptr"), Public("Values.Numbers") + 16);
    // The instance of Pet and the AnsiString's characters, in a heap.
    fake.Map(0x40000, 0x100);
    // A class variable holds only a pointer; the fields lie in the heap block, Legs at +4 and Name
    // at +8 from 0x40010.
    fake.Put<uint32_t>(Public("Values.Pet"), 0x40010);
    fake.Put<int32_t>(0x40014, 4);
    fake.PutShort(0x40018, "Rex");
    // The string pointer addresses the characters at 0x40080; the count and the length sit eight
    // and four bytes before them.
    fake.Put<int32_t>(0x40078, 1);   // reference count
    fake.Put<int32_t>(0x4007C, 10);  // length
    memcpy(buffer, "long hello", 10);
    fake.Write(0x40080, buffer, 10);
    fake.Put<uint32_t>(Public("Values.Long"), 0x40080);
  }
  char buffer[16];
};

struct Case {
  const char *expr, *text;
};

TEST_F(EvaluatorTest, ValuesOfEveryKind) {
  const Case cases[] = {
      {"COUNT", "42"},
      {"SMALL", "-5"},
      {"WORD1", "65000"},
      {"FLAG", "True"},
      {"LETTER", "'q'"},
      {"RATIO", " 1.50000000000000E+0000"},
      {"SINGLE1", " 5.00000000000000E-0001"},
      {"TITLE", "'hello'"},
      {"TITLE[1]", "'h'"},
      {"LONG", "'long hello'"},
      {"COLOR", "Blue"},
      {"COLORS", "[Red,Blue]"},
      {"BIGS", "[B01,B33,B39]"},
      {"CHARS", "['a','z']"},
      {"POINT", "(3,4)"},
      {"POINT.Y", "4"},
      {"SHAPE", "(7,(5,4))"},
      {"SHAPE.ORIGIN.X", "5"},
      {"PET", "(4,'Rex')"},
      {"PET.NAME", "'Rex'"},
      {"NUMBERS", "(10,0,0,0,50)"},
      {"NUMBERS[5]", "50"},
      {"POINTS[1].Y", "9"},
      {"PTR^", "50"},
      {"NOTHING", "Nil"},
  };
  for (const Case &c : cases) EXPECT_EQ(Value(c.expr), c.text) << c.expr;
  EXPECT_EQ(Value("PTR"), HexAddr(Public("Values.Numbers") + 16));
}

// Value ignores the success result, because the evaluator hands over an error in the same text as
// a value. The limits follow from SetUp: Numbers has five elements and Title five characters.
// Names must arrive in upper case, so count is unknown where COUNT gives 42.
TEST_F(EvaluatorTest, ErrorTexts) {
  const Case cases[] = {
      {"NOTHING^", "<Access violation !>"},
      {"NUMBERS[6]", "<Error in expression ( Range check )>"},
      {"NUMBERS[1,2]", "<Error in expression ( ] expected )>"},
      {"NUMBERS.X", "<Error in expression ( [ expected )>"},
      {"POINT.Z", "<Illegal record identifier>"},
      {"POINT[1]", "<Error in expression ( . expected )>"},
      {"COLOR.X", "<Error in expression (Illegal qualifier)>"},
      {"COUNT[1]", "<Error in expression ( unexpected [ )>"},
      {"COUNT^", "<Error in expression ( unexpected characters )>"},
      {"TITLE[9]", "<String index out of length>"},
      {"NOSUCH", "<Undefined Identifier>"},
      {"count", "<Undefined Identifier>"},
  };
  for (const Case &c : cases) EXPECT_EQ(Value(c.expr), c.text) << c.expr;
}

// A ShortString read by its length: one that ends where its memory ends
// still shows (a read of the full 256 bytes would fail).
TEST_F(EvaluatorTest, ShortStringAtTheEndOfItsMemory) {
  fake.Map(0x50000, 6);
  fake.PutShort(0x50000, "hello");
  // Looked up before the loop, since the loop changes the records that Public reads.
  uint32_t title = Public("Values.Title");
  for (SourceModuleRecord *m = E().info.modules; m; m = m->Next)
    for (PublicSymbolRecord *p = m->Publics; p; p = p->Next)
      if (p->Address == title) p->Address = 0x50000;
  EXPECT_EQ(Value("TITLE"), "'hello'");
  EXPECT_EQ(Value("TITLE[0]"), "'\x05'");
}

TEST_F(EvaluatorTest, AnsiStringDisplayOptions) {
  // This engine-wide option puts the reference count in front of the text, or [Unassigned] for a
  // nil pointer.
  E().ansiDisplay = true;
  EXPECT_EQ(Value("LONG"), "[1] 'long hello'");
  fake.Put<uint32_t>(Public("Values.Long"), 0);
  EXPECT_EQ(Value("LONG"), "[Unassigned] ''");
  E().ansiDisplay = false;
  EXPECT_EQ(Value("LONG"), "''");
  // No region is mapped at 0x70000, so the pointer is not nil yet cannot be followed.
  fake.Put<uint32_t>(Public("Values.Long"), 0x70000);
  EXPECT_EQ(Value("LONG"), "<Access violation in Ansi string !>");
}

TEST_F(EvaluatorTest, NilInstanceAndFlags) {
  std::string text;
  uint32_t addr = 0, type = 0;
  uint8_t flag = 0;
  ASSERT_TRUE(GetValueFromExpr("PET", &text, &addr, &type, &flag, false));
  EXPECT_EQ(flag, kFlagObject);
  // The address is that of the variable holding the pointer, not of the instance at 0x40010.
  EXPECT_EQ(addr, Public("Values.Pet"));
  ASSERT_TRUE(GetValueFromExpr("SHAPE", &text, &addr, &type, &flag, false));
  EXPECT_EQ(flag, kFlagRecord);
  ASSERT_TRUE(GetValueFromExpr("BIGS", &text, &addr, &type, &flag, false));
  EXPECT_EQ(flag, kFlagEnumSet);
  ASSERT_TRUE(GetValueFromExpr("TITLE[2]", &text, &addr, &type, &flag, false));
  EXPECT_EQ(flag, 0x94);
  EXPECT_EQ(addr, Public("Values.Title") + 2);
  fake.Put<uint32_t>(Public("Values.Pet"), 0);
  EXPECT_EQ(Value("PET"), "Nil");
  // addr still holds Title's address plus 2 from the last direct call, so the 0 below shows that a
  // failed lookup clears it.
  EXPECT_FALSE(GetValueFromExpr("NOSUCH", &text, &addr, &type, &flag, false));
  EXPECT_EQ(addr, 0u);
}

TEST_F(EvaluatorTest, LocalsParametersAndFieldsOfSelf) {
  // Covers 0x100 bytes on each side of EBP, as the parameters lie above it and the locals below.
  fake.Map(0x30000 - 0x100, 0x200);
  fake.Put<uint32_t>(0x30000 + 12, Public("Values.Count"));  // V: by reference
  fake.Put<int32_t>(0x30000 + 8, 8);                         // Step
  fake.Put<int32_t>(0x30000 - 4, 42);                        // Old
  StopIn("Bump", 0x30000);
  EXPECT_EQ(Value("V"), "42");
  EXPECT_EQ(Value("STEP"), "8");
  EXPECT_EQ(Value("OLD"), "42");
  EXPECT_EQ(Value("COUNT"), "42");  // a global is found behind the locals
  // An object's method: SELF holds the object's address.
  fake.Put<uint32_t>(0x30000 + 8, Public("Values.Shape"));
  StopIn("TShape.Move", 0x30000);
  EXPECT_EQ(Value("KIND"), "7");
  EXPECT_EQ(Value("ORIGIN.Y"), "4");
  EXPECT_EQ(Value("SELF"), "(7,(5,4))");
  // A class's method: SELF holds the instance pointer.
  fake.Put<uint32_t>(0x30000 + 8, 0x40010);
  StopIn("TDog.Describe", 0x30000);
  EXPECT_EQ(Value("LEGS"), "4");
  EXPECT_EQ(Value("NAME"), "'Rex'");
}

TEST_F(EvaluatorTest, TypeListOfAnExpression) {
  uint32_t addr = 0;
  uint8_t flag = 0;
  // Gives one node per field for a record and a single node for a plain value. The engine keeps
  // the list, so point must not be used after the next call. Mixed case is accepted here, unlike
  // in Value.
  TypeInfoNode *point = GetTypeInfoFromExpr("Point", &addr, &flag);
  ASSERT_NE(point, nullptr);
  ASSERT_NE(point->Next, nullptr);
  EXPECT_EQ(FromShort(point->Name), "X");
  EXPECT_EQ(FromShort(point->Text), "3");
  EXPECT_EQ(FromShort(point->Next->Name), "Y");
  EXPECT_EQ(point->Next->Next, nullptr);
  // The next expression starts a new list; the earlier one is freed.
  TypeInfoNode *count = GetTypeInfoFromExpr("Count", &addr, &flag);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(FromShort(count->Name), "");
  EXPECT_EQ(FromShort(count->Text), "42");
  EXPECT_EQ(count->Next, nullptr);
  // One node left means that both Point nodes were freed. A failed call frees the old list too,
  // which brings the count to 0.
  EXPECT_EQ(TypeInfoNodesAlive(), 1u);
  EXPECT_EQ(GetTypeInfoFromExpr("NoSuch", &addr, &flag), nullptr);
  EXPECT_EQ(TypeInfoNodesAlive(), 0u);
}

TEST(ConvertValue, TextsIntoValues) {
  struct Row {
    const char *text;
    uint32_t size;
    uint8_t type;
    bool ok;
    std::vector<uint8_t> bytes;
  };
  // Numbers are stored low byte first. A 0x8B text gives up one of its 4 bytes to the length, so
  // 'abcdef' keeps three characters, while the 0x8C text ends with a zero byte. 2.5 as a double is
  // 0x4004000000000000, hence the final 4, 0x40.
  const Row rows[] = {
      {" 12 ", 2, 0x85, true, {12, 0}},
      {"-1", 1, 0x80, true, {0xFF}},
      {"$1F", 4, 0x86, true, {0x1F, 0, 0, 0}},
      {"4294967295", 4, 0x86, true, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"12x", 2, 0x85, false, {}},
      {"true", 1, 0x90, true, {1}},
      {"FALSE", 4, 0x92, true, {0, 0, 0, 0}},
      {"maybe", 1, 0x90, false, {}},
      {"'x'", 1, 0x94, true, {'x'}},
      {"'xy'", 1, 0x94, false, {}},
      {"NIL", 4, 0x95, true, {0, 0, 0, 0}},
      {"'abc'", 4, 0x8B, true, {3, 'a', 'b', 'c'}},
      {"'abcdef'", 4, 0x8B, true, {3, 'a', 'b', 'c'}},
      {"'abc'", 4, 0x8C, true, {'a', 'b', 'c', 0}},
      {"abc", 4, 0x8B, false, {}},
      {"2.5", 8, 0x89, true, {0, 0, 0, 0, 0, 0, 4, 0x40}},
      {"2.5x", 8, 0x89, false, {}},
      {"5", 4, 0x8F, false, {}},
  };
  for (const Row &r : rows) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ConvertValue(r.text, r.size, r.type, &bytes), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(bytes, r.bytes) << r.text;
    }
  }
}

// A blank or a minus sign comes first, then 15 significant digits and an exponent of four digits.
TEST(RealText, AsTheRunTimeWritesIt) {
  EXPECT_EQ(RealText(1.5L), " 1.50000000000000E+0000");
  EXPECT_EQ(RealText(-2.25L), "-2.25000000000000E+0000");
  EXPECT_EQ(RealText(0.0L), " 0.00000000000000E+0000");
  // The cast rounds 0.1 to a float before it is widened, so the digits show the float's real
  // value, about 0.100000001490116.
  EXPECT_EQ(RealText(static_cast<float>(0.1)), " 1.00000001490116E-0001");
  EXPECT_EQ(RealText(1e300L), " 1.00000000000000E+0300");
  EXPECT_EQ(RealText(1.0L / 0.0L), "                    INF");
}

}  // namespace
}  // namespace tvdbg::test
