// Class and object declarations: field offsets, virtual indexes, override
// checks, properties and their accessors, read back through the symbols.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/parse/classes.h"
#include "module_helpers.h"

namespace {

using modtest::Describe;
using modtest::Parse;
using modtest::SystemUnit;

// Gives 0 for a method without a virtual slot, but also for a missing member or one without
// routine data. An expected 0 therefore does not prove that the method exists.
uint16_t Slot(modtest::Parsed &p, const char *cls, const char *method) {
  tv::IdentRecord *m = p.Member(cls, method);
  const tv::RoutineExtra *x = m ? tv::ExtraOf(m) : nullptr;
  return x ? x->VirtualIndex : 0;
}

TEST(Classes, FieldsArePackedAfterTheVmtPointer) {
  auto p = Parse(SystemUnit("  TA = class A: Byte; B: LongInt; end;\n  TB = class(TA) C: Word; end;\n  TE = class end;\n"
                            "  TO1 = object X: Byte; Y: Word; end;\n  TO2 = object(TO1) Z: LongInt; end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // Offsets 0 to 3 hold the VMT pointer. A takes byte 4 and B follows at 5 without alignment, so
  // TA ends at 9, where the descendant's C begins.
  EXPECT_EQ(p->Member("TA", "A")->Value, 4u);
  EXPECT_EQ(p->Member("TA", "B")->Value, 5u);
  EXPECT_EQ(p->Member("TB", "C")->Value, 9u);
  EXPECT_EQ(tv::ClassDataOf(p->Find("TA"))->InstanceSize, 9);
  EXPECT_EQ(tv::ClassDataOf(p->Find("TB"))->InstanceSize, 11);
  // TE has no fields beyond the 4-byte pointer, yet its instance counts 8 bytes.
  EXPECT_EQ(tv::ClassDataOf(p->Find("TE"))->InstanceSize, 8);
  // A class variable is a reference, so the type's size is 4 whatever the instance needs. For the
  // object types below, the type's size is that of the whole instance.
  EXPECT_EQ(p->Find("TA")->Type->Size, 4);
  EXPECT_EQ(p->Find("TE")->Type->Ancestor, p->Find("TOBJECT"));
  EXPECT_EQ(p->Member("TO1", "X")->Value, 4u);
  EXPECT_EQ(p->Member("TO1", "Y")->Value, 5u);
  // X and Y end at 7 but the size is given as 8. The descendant's Z still starts at 7, so the
  // extra byte is not inherited: 7 + 4 gives TO2 its 11.
  EXPECT_EQ(p->Find("TO1")->Type->Size, 8);
  EXPECT_EQ(p->Member("TO2", "Z")->Value, 7u);
  EXPECT_EQ(p->Find("TO2")->Type->Size, 11);
  // A class without a named parent gets TOBJECT as its ancestor, while an object type stays a
  // root.
  EXPECT_EQ(p->Find("TO1")->Type->Ancestor, nullptr);
}

TEST(Classes, FieldTypesAreNotHiddenByMembers) {
  auto p = Parse(SystemUnit("  TA = class\n    Text: String;\n    Log: Text;\n  end;\n"), "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // By the time Log is parsed, TA already has a field named Text. A lookup that began with the
  // members would find that String field instead of the file type.
  EXPECT_EQ(p->Member("TA", "LOG")->Type->Kind, tv::tyText);
}

TEST(Classes, VirtualIndexesStartAtFiveAndOverridesReuseThem) {
  auto p = Parse(SystemUnit(
                     "  TA = class\n    procedure P; virtual;\n    procedure Q; dynamic;\n    procedure M(var Msg); message 10;\n"
                     "    procedure S;\n  end;\n"
                     "  TB = class(TA)\n    procedure Q; override;\n    procedure R; virtual;\n    procedure H(var Msg); message 10;\n"
                     "    procedure P; virtual;\n  end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // TObject.Destroy takes 5.
  EXPECT_EQ(Slot(*p, "TOBJECT", "DESTROY"), 5);
  // Virtual, dynamic and message methods draw their slots from one running count in declaration
  // order, here 6, 7 and 8. The static method S gets none and leaves the count alone.
  EXPECT_EQ(Slot(*p, "TA", "P"), 6);
  EXPECT_EQ(Slot(*p, "TA", "Q"), 7);
  EXPECT_EQ(Slot(*p, "TA", "M"), 8);
  EXPECT_EQ(Slot(*p, "TA", "S"), 0);
  EXPECT_EQ(tv::ExtraOf(p->Member("TA", "M"))->MessageNo, 10);
  // Q keeps the slot of the method it overrides. R is the first new method of TB and takes 9, the
  // next after TA's 8.
  EXPECT_EQ(Slot(*p, "TB", "Q"), 7);
  EXPECT_EQ(Slot(*p, "TB", "R"), 9);
  // The match is made by message number, since H and M have different names.
  EXPECT_EQ(Slot(*p, "TB", "H"), 8) << "a handler for the same message reuses the inherited slot";
  EXPECT_EQ(Slot(*p, "TB", "P"), 10) << "redeclared with VIRTUAL: a new slot";
  EXPECT_TRUE(p->Warned("Virtual method redefined"));
  // The second P took the last slot, so the highest index is 10 although TB declares four methods.
  EXPECT_EQ(tv::MaxVirtualIndex(p->Find("TB")), 10);
}

// A class read from a unit file while its ancestor was still being read
// (a forward class that a field of the ancestor names) holds the count the
// ancestor had before its methods: the count of the whole chain holds.
TEST(Classes, MaxVirtualIndexCoversTheAncestorsOfAStaleClass) {
  auto p = Parse(SystemUnit("  TA = class\n    procedure P; virtual;\n  end;\n  TC = class;\n"
                            "  TB = class(TA)\n    Leaf: TC;\n    procedure Q; virtual;\n    procedure R; virtual;\n  end;\n"
                            "  TC = class(TB)\n    procedure P; override;\n  end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // Destroy has 5, P 6, Q 7 and R 8. TC merely overrides P, so its own highest slot is 6 and the 8
  // comes from TB.
  EXPECT_EQ(tv::MaxVirtualIndex(p->Find("TC")), 8);
  // Puts back the count as it stood after TA.P, before Q and R were added. The result must not
  // change, so MaxVirtualIndex cannot rely on the class's own field.
  tv::ClassDataOf(p->Find("TC"))->MaxVirtual = 6;
  EXPECT_EQ(tv::MaxVirtualIndex(p->Find("TC")), 8);
}

TEST(Classes, ObjectMethodsOverrideByRedeclaringVirtual) {
  auto p = Parse(SystemUnit("  TO1 = object procedure P; virtual; end;\n  TO2 = object(TO1) procedure P; virtual; end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // An object type has no TObject above it, so its own first virtual method takes 5. Repeating
  // VIRTUAL in the descendant overrides, where the same text in a class would open a new slot.
  EXPECT_EQ(Slot(*p, "TO1", "P"), 5);
  EXPECT_EQ(Slot(*p, "TO2", "P"), 5);
}

TEST(Classes, ForwardClassIsCompletedByItsDeclaration) {
  auto p = Parse(SystemUnit("  TB = class;\n  TRef = class of TB;\n  TA = class F: TB; end;\n  TB = class(TA) G: Byte; end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  tv::IdentRecord *tb = p->Find("TB");
  EXPECT_EQ(tb->Kind, tv::tkTypDesc);
  // F was declared while TB was still forward. Completing TB must keep the same TypeRecord, or F
  // and TREF would be left pointing at an unfinished type.
  EXPECT_EQ(p->Member("TA", "F")->Type, tb->Type);
  EXPECT_EQ(p->Find("TREF")->Type->Kind, tv::tyClassRef);
  EXPECT_EQ(p->Find("TREF")->Type->ClassIdent, tb);
  // TB descends from the class that holds a reference to it: 4 bytes of VMT pointer and 4 for F
  // put G at 8.
  EXPECT_EQ(p->Member("TB", "G")->Value, 8u);
}

TEST(Classes, PropertyAccessorsAreResolved) {
  auto p = Parse(SystemUnit("  TR = record X, Y: LongInt; end;\n"
                            "  TA = class\n  private\n    FCount: LongInt;\n    FPos: TR;\n"
                            "    function GetItem(I: LongInt): Byte;\n    procedure SetItem(I: LongInt; V: Byte);\n"
                            "    function GetSide(Index: LongInt): LongInt;\n  public\n"
                            "    property Items[I: LongInt]: Byte read GetItem write SetItem; default;\n"
                            "    property Top: LongInt read FPos.Y;\n    property Side: LongInt index 3 read GetSide;\n"
                            "  published\n    property Count: LongInt read FCount write FCount stored False;\n  end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  const tv::PropertyRecord *count = tv::PropertyRecordOf(p->Member("TA", "COUNT"));
  ASSERT_NE(count, nullptr);
  // A field accessor stores the field's byte offset, 4 for FCount as the first field. ReadSubField
  // is -1 because the property names the field itself and not a part of it.
  EXPECT_EQ(count->ReadIsField, 1);
  EXPECT_EQ(count->WriteIsField, 1);
  EXPECT_EQ(count->ReadOffset, 4);
  EXPECT_EQ(count->ReadSubField, -1);
  // STORED False clears the flag in Visibility.
  EXPECT_FALSE(tv::MemberOf(p->Member("TA", "COUNT"))->Visibility & tv::kVisStored);
  EXPECT_TRUE(p->Member("TA", "COUNT")->Flags & tv::kIdentPublished);
  const tv::PropertyRecord *items = tv::PropertyRecordOf(p->Member("TA", "ITEMS"));
  EXPECT_EQ(items->IsDefault, 1);
  EXPECT_EQ(items->ReadIsField, 0);
  EXPECT_EQ(tv::NameText(items->ReadMethod), "GETITEM");
  EXPECT_EQ(tv::NameText(items->WriteMethod), "SETITEM");
  // For a method accessor the same field holds the serial of the class that declares the method,
  // not a byte offset, so ReadIsField has to be looked at before ReadOffset is used.
  EXPECT_EQ(items->ReadOffset, p->Find("TA")->Serial);
  EXPECT_EQ(items->IndexParamCount, 1);
  const tv::PropertyRecord *top = tv::PropertyRecordOf(p->Member("TA", "TOP"));
  // FPos.Y is kept as two numbers: FPos lies at 8, after the pointer and FCount, and Y lies 4
  // bytes into the record.
  EXPECT_EQ(top->ReadOffset, 8);
  EXPECT_EQ(top->ReadSubField, 4);
  EXPECT_EQ(tv::PropertyRecordOf(p->Member("TA", "SIDE"))->IndexValue, 3);
}

TEST(Classes, InheritedPropertyIsRedeclaredWithItsAccessors) {
  auto p = Parse(SystemUnit("  TA = class\n  private\n    FV: LongInt;\n  protected\n    property V: LongInt read FV;\n  end;\n"
                            "  TB = class(TA)\n  public\n    property V;\n  end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  const tv::PropertyRecord *v = tv::PropertyRecordOf(p->Member("TB", "V"));
  ASSERT_NE(v, nullptr);
  // The redeclaration names neither type nor accessor, so both are taken from TA's property,
  // including the offset 4 of the private field FV.
  EXPECT_EQ(v->ReadOffset, 4);
  EXPECT_EQ(v->Type, p->Find("LONGINT")->Type);
}

TEST(Classes, WarningsForRedefinedMembers) {
  auto p = Parse(SystemUnit("  TA = class\n  public\n    F: LongInt;\n    property P: LongInt read F;\n  end;\n"
                            "  TB = class(TA)\n    F: Byte;\n    property P: Byte read F;\n  end;\n"),
                 "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // In a class, hiding an inherited field or property is a warning and parsing goes on. The same
  // field in an object type is error 3, as the table below shows.
  EXPECT_TRUE(p->Warned("Inherited variable redefined"));
  EXPECT_TRUE(p->Warned("Inherited Property redefined"));
}

// decls goes into the type part of a SYSTEM unit, and text needs to match just a part of the
// message.
struct ClassError {
  const char *decls;
  int number;
  const char *text;
};

// Entries that share a number reach it by different ways. For 73 there is either no inherited
// method at all or one that is not virtual. For 84 the handler has a value parameter, a second
// parameter, or a function result, so a message handler must be a procedure with one var
// parameter.
const ClassError kClassErrors[] = {
    {"  TO1 = object end;\n  TC = class(TO1) end;\n", 60, "You cannot mix classes and objects"},
    {"  TA = class procedure P; override; end;\n", 73, "Illegal method override"},
    {"  TA = class procedure P; end;\n  TB = class(TA) procedure P; override; end;\n", 73, "Illegal method override"},
    {"  TA = class procedure P; virtual; end;\n  TB = class(TA) procedure P; end;\n", 43, "VIRTUAL or OVERRIDE expected"},
    {"  TA = class procedure P; abstract; end;\n", 70, "Illegal abstract method"},
    {"  TA = class procedure P(X: LongInt); message 15; end;\n", 84, "Invalid message handler"},
    {"  TA = class procedure P(var X; var Y); message 15; end;\n", 84, "Invalid message handler"},
    {"  TA = class function P(var X): LongInt; message 15; end;\n", 84, "Invalid message handler"},
    {"  TA = class F: LongInt; property P: LongInt read F read F; end;\n", 63, "Duplicate read property specifier"},
    {"  TA = class F: LongInt; property P: LongInt write F write F; end;\n", 64, "Duplicate write property specifier"},
    {"  TA = class property P: LongInt read Missing; end;\n", 65, "Field identifier expected"},
    {"  TA = class F: Byte; property P: LongInt read F; end;\n", 19, "Type conflict"},
    {"  TA = class F: LongInt; property P: LongInt; end;\n", 66, "READ or WRITE clause expected"},
    {"  TA = class F: LongInt; property P: LongInt read F; default; end;\n", 67, "Illegal default property"},
    {"  TA = class function G(I: LongInt): LongInt; published property P[I: LongInt]: LongInt read G; end;\n", 69,
     "You cannot publish this property"},
    {"  TA = class F: LongInt; property P: LongInt index 40000 read F; end;\n", 55, "Range check error"},
    {"  TO1 = object F: Byte; end;\n  TO2 = object(TO1) F: Byte; end;\n", 3, "Duplicate identifier"},
    {"  TA = class(TA) end;\n", 56, "Illegal forward"},
    {"  TR = object of TObject;\n", 19, "Type conflict"},
};

TEST(Classes, InvalidDeclarationsGiveTheirErrors) {
  for (const ClassError &c : kClassErrors) {
    auto p = Parse(SystemUnit(c.decls), "SYSTEM.PAS");
    // A case that parses without error ends the whole test here, since the checks after it need
    // the fatal error.
    ASSERT_TRUE(p->stopped) << c.decls << " " << Describe(*p);
    EXPECT_EQ(p->fatal.number, c.number) << c.decls << " " << Describe(*p);
    EXPECT_NE(p->fatal.message.find(c.text), std::string::npos) << c.decls << " " << Describe(*p);
  }
}

TEST(Classes, ClassWithoutTObjectIsAnInternalError) {
  // This source is not wrapped by SystemUnit, so no TOBJECT is declared for TA to descend from.
  auto p = Parse("program P;\ntype TA = class end;\nbegin\nend.\n");
  ASSERT_TRUE(p->stopped);
  EXPECT_EQ(p->fatal.number, 256);
  EXPECT_NE(p->fatal.message.find("TObject class type not found !"), std::string::npos);
}

TEST(Classes, ModuleClassListHoldsEveryClassAndObject) {
  auto p = Parse(SystemUnit("  TA = class end;\n  TO1 = object end;\n"), "SYSTEM.PAS");
  ASSERT_FALSE(p->stopped) << Describe(*p);
  // TObject itself is the third entry beside TA and TO1. The code generator must be told the same
  // number, which the recorded call shows.
  EXPECT_EQ(p->st().classes.size(), 3u);
  EXPECT_NE(std::find(p->codegen.calls.begin(), p->codegen.calls.end(), "ClassTables 3"), p->codegen.calls.end());
}

}  // namespace
