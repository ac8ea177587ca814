// Type indexes and user type records of every type form, checked as bytes
// and decoded back from a written block.
#include <gtest/gtest.h>

#include <deque>

#include "fixture.h"
#include "formats/debug/debug_blocks.h"
#include "formats/debug/debug_error.h"
#include "formats/debug/debug_reader.h"

namespace tv::debug {
namespace {

using test::Primitive;
using Bytes = std::vector<uint8_t>;

// Keeps the address of the target, not a copy, so the target must outlive the returned type and
// must not move.
DebugType Make(DebugTypeForm form, const DebugType *target = nullptr) {
  DebugType t;
  t.form = form;
  t.target = target;
  return t;
}

TEST(DebugTypeIndex, FixedIndexesOfPrimitivesAndPointersToThem) {
  struct Case {
    DebugPrimitive p;
    uint16_t value, pointer;
  };
  const Case cases[] = {
      {DebugPrimitive::Boolean, 144, 176}, {DebugPrimitive::ByteBool, 144, 176},
      {DebugPrimitive::WordBool, 145, 177}, {DebugPrimitive::LongBool, 146, 178},
      {DebugPrimitive::Char, 148, 180},     {DebugPrimitive::ShortInt, 128, 160},
      {DebugPrimitive::SmallInt, 135, 167}, {DebugPrimitive::LongInt, 130, 162},
      {DebugPrimitive::Byte, 132, 164},     {DebugPrimitive::Word, 133, 165},
      {DebugPrimitive::LongWord, 134, 166}, {DebugPrimitive::Single, 136, 168},
      {DebugPrimitive::Real, 137, 169},     {DebugPrimitive::Double, 137, 169},
      {DebugPrimitive::Extended, 138, 170}, {DebugPrimitive::Internal4, 151, 183},
  };
  // A pointer to a primitive has the primitive's index plus 32, for example LongInt 130 and its
  // pointer 162. Both numbers are fixed, so neither call may add a record to the table. Some forms
  // share an index: Boolean and ByteBool are both 144, Real and Double both 137.
  for (const Case &c : cases) {
    DebugTypeTable table;
    DebugType t = Primitive(c.p), p = Make(DebugTypeForm::Pointer, &t);
    EXPECT_EQ(table.Index(&t), c.value);
    EXPECT_EQ(table.Index(&p), c.pointer);
    EXPECT_TRUE(table.Records().empty());
  }
}

TEST(DebugTypeIndex, StringsPointersAndProceduralTypes) {
  struct Case {
    DebugStringForm s;
    uint16_t value, pointer;
  };
  // Strings follow the same rule of value plus 32, for example AnsiString 150 and 182, and need no
  // user record either.
  for (Case c : {Case{DebugStringForm::Short, 139, 171}, Case{DebugStringForm::Ansi, 150, 182},
                 Case{DebugStringForm::C, 140, 172}}) {
    DebugTypeTable table;
    DebugType t = Make(DebugTypeForm::String), p = Make(DebugTypeForm::Pointer, &t);
    t.string = c.s;
    EXPECT_EQ(table.Index(&t), c.value);
    EXPECT_EQ(table.Index(&p), c.pointer);
  }
  DebugTypeTable table;
  DebugType untyped = Make(DebugTypeForm::UntypedPointer), proc = Make(DebugTypeForm::Procedural),
            bare = Make(DebugTypeForm::Pointer);
  // An untyped pointer, a procedural type and a pointer without a target all collapse to 149,
  // while a null type gives index 0.
  EXPECT_EQ(table.Index(&untyped), 149);
  EXPECT_EQ(table.Index(&proc), 149);
  EXPECT_EQ(table.Index(&bare), 149);
  EXPECT_EQ(table.Index(nullptr), 0);
  EXPECT_TRUE(table.Records().empty());
}

TEST(DebugUserType, EnumerationBytes) {
  DebugType e = Make(DebugTypeForm::Enumeration);
  e.size = 1;
  e.elements = {{"A", 0}, {"B", 1}, {"C", 2}};
  DebugTypeTable table;
  // User types count from 512, so record 0 has index 512. The enumeration takes number 0 before
  // its type list (1) and name list (2) are added.
  EXPECT_EQ(table.Index(&e), 512);
  ASSERT_EQ(table.Records().size(), 3u);
  // The leading 16, 0 is the little-endian length of what follows it. After code 0x81 and the flag
  // come the size (1) and the element count (3). The references 0x83, 1, 0 and 0x83, 2, 0 hold
  // plain record numbers of the two lists, not type indexes from 512 up. The final 0x82, 0 is an
  // empty name.
  EXPECT_EQ(table.Records()[0].bytes,
            (Bytes{16, 0, 0x81, 0, 1, 0, 0, 0, 3, 0, 0x83, 1, 0, 0x83, 2, 0, 0x82, 0}));
  // Each element's type is the enumeration itself: the bytes 0, 2 are 0x0200, or 512. The length
  // is 2 + 3 * 3 = 11.
  EXPECT_EQ(table.Records()[1].bytes,
            (Bytes{11, 0, 0x7F, 1, 0x83, 0, 2, 0x83, 0, 2, 0x83, 0, 2}));
  // Each entry is a name with a one-byte length, then 0x86 and a four-byte value. That is 8 bytes
  // for a one-letter name, so the length is 2 + 3 * 8 = 26.
  EXPECT_EQ(table.Records()[2].bytes,
            (Bytes{26, 0, 0x7F, 2, 0x82, 1, 'A', 0x86, 0, 0, 0, 0, 0x82, 1, 'B', 0x86, 1, 0, 0, 0,
                   0x82, 1, 'C', 0x86, 2, 0, 0, 0}));
}

TEST(DebugUserType, ArrayPointerSetAndOtherBytes) {
  DebugType longInt = Primitive(DebugPrimitive::LongInt), chr = Primitive(DebugPrimitive::Char);
  DebugType array = Make(DebugTypeForm::Array, &longInt);
  array.size = 40;
  array.low = 1;
  array.high = 10;
  DebugType pointer = Make(DebugTypeForm::Pointer, &array), set = Make(DebugTypeForm::Set, &chr),
            other = Make(DebugTypeForm::Other);
  DebugTypeTable table;
  // The pointer is 512 and the array behind it 513, which is why the set that follows gets 514.
  EXPECT_EQ(table.Index(&pointer), 512);  // its number is taken before its target's
  EXPECT_EQ(table.Index(&set), 514);
  EXPECT_EQ(table.Index(&other), 515);
  const auto &r = table.Records();
  ASSERT_EQ(r.size(), 4u);
  // The target bytes 1, 2 are 0x0201, or 513: the pointer refers to a record that comes after it.
  // A decoder therefore has to accept forward references.
  EXPECT_EQ(r[0].bytes, (Bytes{7, 0, 0x7A, 1, 0x83, 1, 2, 0x82, 0}));
  // The array's low and high bounds, 1 and 10, sit behind a name prefix as eight raw bytes, hence
  // the 0x82, 8 before them.
  EXPECT_EQ(r[1].bytes, (Bytes{22, 0, 0x78, 0, 40, 0, 0, 0, 0x83, 0, 0, 0x83, 130, 0, 0x82, 8,
                               1, 0, 0, 0, 10, 0, 0, 0}));
  EXPECT_EQ(r[2].bytes, (Bytes{7, 0, 0x82, 0, 0x83, 148, 0, 0x82, 0}));
  EXPECT_EQ(r[3].bytes, (Bytes{7, 0, 0x5D, 0, 0x82, 0x84, 0, 0x82, 0}));
  // The record number is the index less 512, here 515 - 512 = 3.
  EXPECT_EQ(r[3].number, 3);
}

TEST(DebugUserType, OneRecordPerTypeAndModule) {
  DebugType longInt = Primitive(DebugPrimitive::LongInt);
  DebugType rec = Make(DebugTypeForm::Record);
  rec.size = 4;
  rec.fields = {{"V", &longInt, 0}};
  DebugRecorder r;
  r.NewDbgProc("P", "P");
  r.NewDbgLocal({"A", DebugStorage::LocalVariable, -4, &rec});
  r.NewDbgLocal({"B", DebugStorage::LocalVariable, -8, &rec});
  DebugModuleRecords m = r.Finish();
  // Two locals share the type, yet there are only three records: the record itself, its type list
  // and its name list.
  EXPECT_EQ(m.types.size(), 3u);
  EXPECT_EQ(m.procs[0].locals[1].typeIndex, 512);
  // The next module numbers its records from 0 again.
  r.NewDbgProc("Q", "Q");
  r.NewDbgLocal({"C", DebugStorage::LocalVariable, -4, &rec});
  // Finish has to forget the types seen so far. If it kept them, this module would lack the
  // records its index refers to, and the count would be 0 instead of 3.
  EXPECT_EQ(r.Finish().types.size(), 3u);
}

// Every form written as a global of a program, read back from the block.
TEST(DebugUserType, EveryFormDecodesBackToItsDescription) {
  // The types point at one another, and emplace_back on a deque leaves existing elements where
  // they are. A vector could reallocate and leave those pointers dangling.
  std::deque<DebugType> t;  // stable addresses
  auto add = [&](DebugType d) -> const DebugType * { return &t.emplace_back(std::move(d)); };
  const DebugType *longInt = add(Primitive(DebugPrimitive::LongInt));
  const DebugType *chr = add(Primitive(DebugPrimitive::Char));
  DebugType color = Make(DebugTypeForm::Enumeration);
  color.size = 1;
  color.elements = {{"Red", 0}, {"Green", 1}};
  const DebugType *colorT = add(color);
  DebugType rec = Make(DebugTypeForm::Record);
  rec.size = 5;
  rec.fields = {{"N", longInt, 0}, {"C", chr, 4}};
  const DebugType *recT = add(rec);
  DebugType base = Make(DebugTypeForm::Object);
  base.size = 8;
  base.fields = {{"X", longInt, 4}};
  const DebugType *baseT = add(base);
  // The derived object lists only Y as its own field. Its expected description also has X from the
  // ancestor, after Y and with its offset 4 unchanged.
  DebugType derived = Make(DebugTypeForm::Object);
  derived.size = 12;
  derived.ancestor = baseT;
  derived.fields = {{"Y", longInt, 8}};
  // The class must be in the deque before its fields are set, because the field needs the final
  // address of the class. For that reason it bypasses add, which returns a const pointer.
  DebugType *node = &t.emplace_back(Make(DebugTypeForm::Class));
  node->size = 12;
  node->fields = {{"Next", node, 8}};  // a class field of its own class
  DebugType arr = Make(DebugTypeForm::Array, colorT);
  // Three elements, -1, 0 and 1, of the one-byte enumeration.
  arr.size = 3;
  arr.low = -1;
  arr.high = 1;
  DebugType str = Make(DebugTypeForm::String);
  str.string = DebugStringForm::Ansi;
  struct Case {
    std::string name;
    const DebugType *type;
    std::string description;
  };
  // The descriptions are prefixes. Those ending in "#" stop before the type index, which depends
  // on how the records were numbered; the checks after the loop compare the full text for the
  // class, the array and the set.
  std::vector<Case> cases = {
      {"E", colorT, "enum size 1 {Red=0; Green=1}"},
      {"R", recT, "record size 5 {N: LongInt @0; C: Char @4}"},
      {"O", add(derived), "object size 12 {Y: LongInt @8; X: LongInt @4}"},
      {"K", node, "class size 12 {Next: #"},
      {"A", add(arr), "array [-1..1] of #"},
      {"S", add(Make(DebugTypeForm::Set, colorT)), "set of #"},
      {"PR", add(Make(DebugTypeForm::Pointer, recT)), "pointer to #"},
      {"PC", add(Make(DebugTypeForm::Pointer, chr)), "^Char"},
      {"T", add(str), "AnsiString"},
      {"F", add(Make(DebugTypeForm::Procedural)), "Pointer"},
      {"V", add(Make(DebugTypeForm::Other)), "other"},
  };
  DebugRecorder r;
  for (Case &c : cases) r.AddDbgGlobal(c.name, c.type);
  DebugModuleRecords records = r.Finish();
  // The globals go the whole way: recorded, linked into a module, written as a block and decoded
  // from its bytes, so an error in any of these steps shows up in the descriptions.
  DebugInfo info{{LinkDebugModule("Types", records, 0, 0, true, test::Fixture::Lookup(0))}};
  std::vector<uint8_t> b = WriteNb04Block(info, 0);
  Nb04Module m = ReadNb04Block(b.data(), b.size()).modules[0];
  ASSERT_EQ(m.publics.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    // With 11 cases, case 0 ("E") is at publics[10] and case 10 ("V") at publics[0].
    const PublicSymbol &p = m.publics[cases.size() - 1 - i];  // newest first
    EXPECT_EQ(p.name, "Types." + cases[i].name);
    std::string d = DescribeType(m.types, p.typeIndex);
    EXPECT_EQ(d.substr(0, cases[i].description.size()), cases[i].description) << cases[i].name;
  }
  // The class refers to itself; the array and set to the enumeration.
  const PublicSymbol &k = m.publics[cases.size() - 4];
  // Counting back from the end, size - 4 is publics[7], which is case 3 ("K"). In the same way
  // size - 1, size - 5 and size - 6 below pick "E", "A" and "S".
  EXPECT_EQ(DescribeType(m.types, k.typeIndex), "class size 12 {Next: #" + std::to_string(k.typeIndex) + " @8}");
  uint16_t e = m.publics[cases.size() - 1].typeIndex;
  EXPECT_EQ(DescribeType(m.types, m.publics[cases.size() - 5].typeIndex),
            "array [-1..1] of #" + std::to_string(e) + " size 3");
  EXPECT_EQ(DescribeType(m.types, m.publics[cases.size() - 6].typeIndex), "set of #" + std::to_string(e));
}

TEST(DebugUserType, CountsThatDoNotFitAreNumberedErrors) {
  DebugType longInt = Primitive(DebugPrimitive::LongInt);
  DebugType wide = Make(DebugTypeForm::Record);
  // The result, 65537, does not fit the 16-bit record length. One field fewer would: 21844 * 3 + 2
  // = 65534.
  wide.fields.assign(21845, {"F", &longInt, 0});  // 21845 * 3 + 2 > 65535
  DebugTypeTable table;
  try {
    table.Index(&wide);
    FAIL();
  } catch (const DebugError &e) {
    EXPECT_EQ(e.number, 256);
    EXPECT_NE(std::string(e.what()).find("type list"), std::string::npos);
  }
  DebugType longName = Make(DebugTypeForm::Record);
  // A name's length is stored in one byte, so 255 characters is the limit and 256 is the first
  // length that fails.
  longName.fields = {{std::string(256, 'F'), &longInt, 0}};
  EXPECT_THROW(DebugTypeTable().Index(&longName), DebugError);

  std::deque<DebugType> many;
  DebugTypeTable full;
  // An Other type takes exactly one record, so this adds 65024 records numbered 0 to 65023. The
  // last has index 512 + 65023 = 65535, the highest a 16-bit index can hold, and the next type
  // must throw.
  for (int i = 0; i < 0x10000 - 512; ++i) full.Index(&many.emplace_back(Make(DebugTypeForm::Other)));
  EXPECT_EQ(full.Records().back().number, 0xFFFF - 512);
  EXPECT_THROW(full.Index(&many.emplace_back(Make(DebugTypeForm::Other))), DebugError);
}

}  // namespace
}  // namespace tv::debug
