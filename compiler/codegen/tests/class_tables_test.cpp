// Golden bytes of the class tables, read back the way the run-time
// library reads them: through the VMT's pointers.
#include <gtest/gtest.h>

#include <cstring>

#include "codegen/tables/class_tables.h"
#include "codegen/tables/link_hooks.h"
#include "codegen/tables/module_variables.h"
#include "frontend/tests/module_helpers.h"

namespace tv::test {
namespace {

// Parses small Pascal sources, runs the table, variable and link code on them and compares the
// output with bytes worked out by hand. ModuleEmitter prepares an emitter; Tables adds the classes
// below and an Emit step, which must run before stored addresses are followed. The class layout
// tests start from a class's VMT label and reach its other tables through the pointers there,
// while the variable tests check symbol offsets and raw data. The last test lets the linker drive
// the hooks. A change to this source can shift the offsets, indexes and name positions expected
// further down.
const char *kClasses = R"(unit System;
interface
type
  TObject = class
    constructor Create;
  end;
  TPlain = class(TObject)
    procedure Run;
  end;
  TCaptioned = class(TObject)
  private
    FX: LongInt;
  published
    Caption: LongInt;
  end;
  TBase = class(TObject)
    procedure Show; virtual;
    procedure WMPaint(var Msg); message 15;
  end;
  TDerived = class(TBase)
    procedure Hide; virtual;
  end;
  TRec = record A: Integer; S: AnsiString; V: Variant; end;
  TAbs = class(TObject)
    procedure Draw; virtual; abstract;
  end;
  TColor = (clRed, clGreen);
  TPercent = 0..100;
  TShape = class(TObject)
  private
    FColor: TColor;
    FLine: TColor;
    FLevel: TPercent;
    function GetSize: LongInt; virtual;
  published
    property Color: TColor read FColor write FColor;
    property Line: TColor read FLine;
    property Size: LongInt read GetSize;
    property Level: TPercent read FLevel;
  end;
const
  Half: TPercent = 50;
  Full = TPercent(100);
implementation
function TShape.GetSize: LongInt; begin end;
constructor TObject.Create; begin end;
procedure TPlain.Run; begin end;
procedure TBase.Show; begin end;
procedure TBase.WMPaint(var Msg); begin end;
procedure TDerived.Hide; begin end;
end.
)";

// An emitter for module `name`, in a segment.
struct ModuleEmitter {
  Diagnostics diag;
  Settings settings = DefaultSettings();
  Arena heap{4u << 20};
  // Members are constructed in the order of declaration, so the three objects passed here must
  // stay above the emitter.
  Emitter as{diag, settings, heap};
  std::string outDir = "/tmp", unitDirs = "/tmp";

  ModuleEmitter(const std::string &name, bool unit, SegmentState segment) {
    settings.listing = false;
    as.InitCodeStreams("/tmp/" + name + ".PAS", outDir, unitDirs);
    as.ResetCodeGen();
    as.SetModule(unit, false, Target::OS2);
    as.SetSegment(segment);
  }
};

// The tables of the parsed classes emitted into a fixed program, every
// method label given a place, references completed.
struct Tables : ModuleEmitter {
  std::unique_ptr<modtest::Parsed> parsed = modtest::Parse(kClasses, "SYSTEM.PAS");

  Tables() : ModuleEmitter("SYSTEM", false, SegmentState::Code) {
    EXPECT_FALSE(parsed->stopped) << modtest::Describe(*parsed);
  }
  void Emit(const std::vector<IdentRecord *> &classes) {
    ClassTables tables(as, diag, "SYSTEM");
    tables.SetModuleScope(parsed->fe().symbols.ModuleScope()->Table);
    tables.GenAbstractStubs(classes);
    tables.GenClassTables(classes);
    // The methods' code lies elsewhere: one byte each.
    for (LabelRecord *l = as.Symbols().labels.first; l; l = l->nextInOrder)
      if (l->Offset < 0) {
        // A negative offset marks a label that is referred to but has no place yet. Defining it at
        // the current code offset gives the VMT slots a real address to hold.
        as.OpenProcedure(as.Symbols().DefineLabel(l->Name, int32_t(as.CodeOffset())));
        as.EmitS(mnRETN32);
        as.CloseProcedure();
      }
    // Must come after the loop, because a reference can be completed only when its label has an
    // offset.
    as.Make_Undefs();
  }
  IdentRecord *Class(const char *name) { return parsed->Find(name); }
  // Addresses stored in the tables include kCodeBase, while the stream is indexed from 0.
  const uint8_t *At(uint32_t address) const { return as.Streams().code.Data() + (address - kCodeBase); }
  uint32_t Dword(uint32_t address) const {
    const uint8_t *p = At(address);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  std::string ShortString(uint32_t address) const {
    return std::string(reinterpret_cast<const char *>(At(address) + 1), At(address)[0]);
  }
  uint32_t LabelAddress(const std::string &name) const {
    const LabelRecord *l = as.Symbols().FindLabel(name);
    EXPECT_NE(l, nullptr) << name;
    return l ? uint32_t(l->Offset) + kCodeBase : 0;
  }
  // The class's serial number is part of the label, so the test takes it from the parsed
  // identifier.
  uint32_t Vmt(IdentRecord *cls) { return LabelAddress("SYSTEM.!VMT!" + std::to_string(cls->Serial) + "!"); }
};

TEST(ClassTables, ClassWithoutVirtualMethods) {
  Tables t;
  IdentRecord *plain = t.Class("TPLAIN");
  t.Emit({t.Class("TOBJECT"), plain});
  uint32_t vmt = t.Vmt(plain);
  // The slot count is at 16 and the slots start at 20, so with no slots the dynamic table begins
  // at vmt + 20.
  EXPECT_EQ(t.Dword(vmt + 16), 0u);         // slot count
  EXPECT_EQ(t.Dword(vmt), vmt + 20);        // the dynamic table right behind
  EXPECT_EQ(t.Dword(t.Dword(vmt)), 0u);     // with no entries
  uint32_t info = t.Dword(vmt + 4);
  EXPECT_EQ(t.Dword(info + 4), t.Vmt(t.Class("TOBJECT")));  // parent VMT
  EXPECT_EQ(t.ShortString(info + 16), "TPlain");
  // The class name takes 1 + 6 bytes, which puts the unit name 7 bytes further on.
  EXPECT_EQ(t.ShortString(info + 16 + 7), "System");
  EXPECT_EQ(t.Dword(t.Dword(t.Vmt(t.Class("TOBJECT")) + 4) + 4), 0u);  // the root has no parent
}

TEST(ClassTables, PublishedFieldOnly) {
  Tables t;
  IdentRecord *cls = t.Class("TCAPTIONED");
  t.Emit({t.Class("TOBJECT"), cls});
  uint32_t info = t.Dword(t.Vmt(cls) + 4);
  // The names start at 16. "TCaptioned" takes 1 + 10 bytes and "System" 1 + 6, so the published
  // methods start at info + 34.
  uint32_t methods = info + 16 + 1 + 10 + 1 + 6;  // behind "TCaptioned" and "System"
  EXPECT_EQ(t.Dword(methods), 0u);      // no published methods
  EXPECT_EQ(t.Dword(methods + 4), 0u);  // no palette bitmap
  uint32_t fields = t.Dword(info + 8);
  // Two zero dwords, the methods and the bitmap, lie between, so the fields start at info + 42.
  EXPECT_EQ(fields, methods + 8);
  // FX occupies offsets 4 to 7, which places Caption at 8 and makes the instance 12 bytes long.
  EXPECT_EQ(t.Dword(fields), 8u);
  EXPECT_EQ(t.ShortString(fields + 4), "CAPTION");
  // The entry is a dword offset and a name of 1 + 7 bytes; the zero behind it ends the list.
  EXPECT_EQ(t.Dword(fields + 4 + 8), 0u);
  EXPECT_EQ(t.Dword(t.Vmt(cls) + 8), 12u);  // instance size
}

TEST(ClassTables, InheritedMessageHandlerInTheDynamicTable) {
  Tables t;
  IdentRecord *base = t.Class("TBASE"), *derived = t.Class("TDERIVED");
  t.Emit({t.Class("TOBJECT"), base, derived});
  uint32_t vmt = t.Vmt(derived);
  ASSERT_EQ(t.Dword(vmt + 16), 3u);  // Show 5, WMPaint 6, Hide 7
  std::string show = "SYSTEM.SHOW!O" + std::to_string(base->Serial) + "!";
  // An index counts dwords from the start of the VMT: Show has index 5, and 5 * 4 is 20.
  EXPECT_EQ(t.Dword(vmt + 20), t.LabelAddress(show));  // the parent's method in the first slot
  uint32_t dynamic = t.Dword(vmt);
  EXPECT_EQ(dynamic, vmt + 20 + 3 * 4);
  EXPECT_EQ(t.Dword(dynamic), 1u);
  // An entry is a word with the message number followed by a dword with the method's index, so the
  // index is read at dynamic + 6. TDerived declares no handler; this one comes from TBase.
  EXPECT_EQ(t.At(dynamic + 4)[0] | t.At(dynamic + 4)[1] << 8, 15);
  EXPECT_EQ(t.Dword(dynamic + 6), 6u);
}

// Two properties of one enumeration share the element names; the first
// name of a class has offset 1.
TEST(ClassTables, PublishedPropertiesAndTypeData) {
  Tables t;
  IdentRecord *shape = t.Class("TSHAPE");
  t.Emit({t.Class("TOBJECT"), shape});
  // Follows the VMT to the class information at 4, and from there to the property table at 12.
  uint32_t table = t.Dword(t.Dword(t.Vmt(shape) + 4) + 12);
  uint32_t end = t.Dword(table), names = t.Dword(table + 4);
  EXPECT_EQ(names, t.LabelAddress("?SYSTEM.!PROPERTYNAMEINFO!" + std::to_string(shape->Serial) + "!"));
  // Skips the two leading dwords, the end of the details and the name table.
  uint32_t at = table + 8;
  std::vector<uint32_t> details;
  for (const char *name : {"Color", "Line", "Size", "Level"}) {
    EXPECT_EQ(t.ShortString(at), name);
    at += 1 + uint32_t(std::strlen(name));
    EXPECT_NE(t.At(at)[0] & kPublishedBits, 0);
    details.push_back(t.Dword(at + 1));
    // Steps over the visibility byte and the detail pointer.
    at += 5;
  }
  EXPECT_EQ(t.Dword(at), 0u);
  // The first detail lies right behind the zero dword that ends the list.
  EXPECT_EQ(details[0], at + 4);
  auto bytes = [&](uint32_t from, uint32_t to) { return std::vector<uint8_t>(t.At(from), t.At(to)); };
  int32_t size = t.parsed->Find("TCOLOR")->Type->Size;
  uint8_t s0 = uint8_t(size);
  // read field 4, write field 4, size, enumeration 0..1 named at 1 and 7
  EXPECT_EQ(bytes(details[0], details[1]), (std::vector<uint8_t>{1, 4, 0, 0, 0, 1, 4, 0, 0, 0, s0, 0, 0, 0, 133, 0, 0, 0, 0,
                                                                  1, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
  // FLine follows FColor without padding, so its offset is 4 plus the size of TColor.
  uint8_t line = uint8_t(4 + size);
  EXPECT_EQ(bytes(details[1], details[2]), (std::vector<uint8_t>{1, line, 0, 0, 0, 0, s0, 0, 0, 0, 133, 0, 0, 0, 0, 1, 0,
                                                                  0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
  // read through the virtual method's index, no write, LongInt (a
  // predefined type: no named constants)
  EXPECT_EQ(bytes(details[2], details[3]), (std::vector<uint8_t>{3, 5, 0, 0, 0, 0, 4, 0, 0, 0, 129, 0, 0, 0, 0}));
  // the module's own subrange type names its constant: "Full" = 100
  std::vector<uint8_t> level = bytes(details[3], end);
  ASSERT_GE(level.size(), 11u);
  // Index 10 is the type code: 5 bytes for the field reader, 1 for the absent writer and 4 for the
  // size come before it.
  EXPECT_EQ(level[10], 128);  // 0..100 is a Byte range
  // The name offset is 15 because "clRed" at 1 takes 6 bytes and "clGreen" at 7 takes 8. Then come
  // the value 100, the zero that ends the constants and the zero that ends the details. The typed
  // constant Half is not listed.
  EXPECT_EQ(std::vector<uint8_t>(level.begin() + 11, level.end()),
            (std::vector<uint8_t>{15, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The table is 20 bytes long: the zero byte, then 6, 8 and 5 bytes for the names. Each element
  // name occurs once although two properties use the enumeration.
  EXPECT_EQ(bytes(names, names + 20), (std::vector<uint8_t>{0, 5, 'c', 'l', 'R', 'e', 'd', 7, 'c', 'l', 'G', 'r', 'e',
                                                            'e', 'n', 4, 'F', 'u', 'l', 'l'}));
}

TEST(ClassTables, ManagedRecordInformation) {
  Tables t;
  IdentRecord *rec = t.Class("TREC");
  ClassTables tables(t.as, t.diag, "SYSTEM");
  tables.CreateTypeInfo(rec->Type);
  const LabelRecord *l = t.as.Symbols().FindLabel("SYSTEM.!T!TREC" + std::to_string(rec->Serial));
  ASSERT_NE(l, nullptr);
  // Reads the stream by the label's offset, so kCodeBase is not involved here.
  const uint8_t *p = t.as.Streams().code.Data() + l->Offset;
  std::vector<uint8_t> bytes(p, p + l->Size);
  // After the first byte come a code and a dword offset for each managed field: 1 at 2 for S, and
  // 2 at 6 for V. The unmanaged A gets no entry, and a zero byte ends the list.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 1, 2, 0, 0, 0, 2, 6, 0, 0, 0, 0}));
}

TEST(ClassTables, AbstractStubAndUnimplementedMethod) {
  Tables t;
  IdentRecord *abs = t.Class("TABS");
  t.Emit({t.Class("TOBJECT"), abs});
  const LabelRecord *stub = t.as.Symbols().FindLabel("SYSTEM.DRAW!O" + std::to_string(abs->Serial) + "!");
  ASSERT_NE(stub, nullptr);
  const uint8_t *code = t.as.Streams().code.Data() + stub->Offset;
  // 0xE8 is the near call, whose 32-bit displacement counts from the end of the 5-byte
  // instruction. The sum below therefore adds 5 to the stub's offset.
  EXPECT_EQ(code[0], 0xE8);
  uint32_t target = uint32_t(stub->Offset + 5) + (code[1] | code[2] << 8 | code[3] << 16 | uint32_t(code[4]) << 24);
  EXPECT_EQ(target, uint32_t(t.as.Symbols().FindLabel("SYSTEM.!ABSTRACT")->Offset));
  // The first slot of TAbs holds the stub's address, so a call of the abstract method goes through
  // the stub.
  EXPECT_EQ(t.Dword(t.Vmt(abs) + 20), uint32_t(stub->Offset) + kCodeBase);

  // Without ABSTRACT the same method is a declaration never implemented.
  Tables again;
  // Changes a second, separately parsed tree, so the tables checked above are unaffected.
  again.parsed->Member("TABS", "DRAW")->ProcFlags &= ~kProcAbstract;
  // Declared outside the try block so that the expectations below also run, and fail, when nothing
  // is thrown.
  FatalErrorException e{};
  try {
    ClassTables(again.as, again.diag, "SYSTEM").GenAbstractStubs({again.Class("TABS")});
  } catch (const FatalErrorException &caught) {
    e = caught;
  }
  EXPECT_EQ(e.number, 80);
  EXPECT_NE(e.message.find("TABS.DRAW"), std::string::npos) << e.message;
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// Declaration order with $A padding: a Byte then a LongInt without initial
// values puts the LongInt at 4; managed and thread variables and typed
// constants go to the initialised data.
TEST(ModuleVariables, PlacementAndPadding) {
  auto parsed = modtest::Parse(
      "program Vars;\nvar B: Byte; L: LongInt; S: AnsiString;\nthreadvar T: LongInt;\nconst C: Word = 7;\nbegin\nend.\n");
  ASSERT_FALSE(parsed->stopped) << modtest::Describe(*parsed);
  ModuleEmitter m("VARS", false, SegmentState::InitData);
  Emitter &as = m.as;
  ClassTables tables(as, m.diag, "VARS");
  ModuleVariableInput in;
  in.moduleName = "VARS";
  in.scope = parsed->fe().symbols.ModuleScope()->Table;
  uint32_t tls = 0;
  // The 8 stands for the thread variables of used units. It enters the stored dword only, so tls
  // itself comes back as 4.
  EmitModuleVariables(as, tables, in, tls, 8);
  const SymbolTables &t = as.Symbols();
  EXPECT_EQ(t.FindUninitVar("VARS.B")->Offset, 0);
  EXPECT_EQ(t.FindUninitVar("VARS.L")->Offset, 4);
  EXPECT_EQ(t.uninitSize, 8u);
  EXPECT_EQ(t.FindInitVar("VARS.S")->Offset, 0);
  // S fills 0 to 3 and the slot of T fills 4 to 11. C at 12 takes two bytes and two of padding,
  // which puts the TLS size at 16.
  EXPECT_EQ(t.FindInitVar("VARS.T")->Offset, 4);
  EXPECT_EQ(t.FindInitVar("VARS.T")->Flags & 1, 1);
  EXPECT_EQ(t.FindInitVar("VARS.C")->Offset, 12);
  EXPECT_EQ(t.FindInitVar("VARS.!TLSSIZE!")->Offset, 16);
  EXPECT_EQ(tls, 4u);
  const uint8_t *data = as.Streams().code.Data();
  // Nothing else was emitted, so the data start at the beginning of the stream. The last dword is
  // 4 + 8 = 12.
  EXPECT_EQ(std::vector<uint8_t>(data, data + 20),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 12, 0, 0, 0}));
}

TEST(ModuleVariables, UnitReservesItsFinalizationLink) {
  auto parsed = modtest::Parse("unit Empty;\ninterface\nimplementation\nend.\n", "EMPTY.PAS");
  ModuleEmitter m("EMPTY", true, SegmentState::InitData);
  Emitter &as = m.as;
  ClassTables tables(as, m.diag, "EMPTY");
  ModuleVariableInput in{"EMPTY", parsed->fe().symbols.ModuleScope()->Table, {}, true, true};
  uint32_t tls = 0;
  EmitModuleVariables(as, tables, in, tls, 0);
  ASSERT_NE(as.Symbols().FindUninitVar("EMPTY.!FINALIZEPROC!"), nullptr);
  // The module has no variables, so the four bytes are the finalization link alone.
  EXPECT_EQ(as.Symbols().uninitSize, 4u);
  EXPECT_EQ(as.Symbols().FindInitVar("EMPTY.!TLSSIZE!"), nullptr);
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// The link of a program through the emitter's hooks: its variables are
// placed and the code's reference to one is completed.
TEST(LinkHooks, ProgramVariablesThroughTheLinker) {
  auto parsed = modtest::Parse("program Hooked;\ntype PS = ^TR; TR = record S: AnsiString; end;\n"
                               "var N: LongInt;\nthreadvar T: LongInt;\nbegin\nend.\n");
  ASSERT_FALSE(parsed->stopped) << modtest::Describe(*parsed);
  ModuleEmitter m("HOOKED", false, SegmentState::Code);
  Emitter &as = m.as;
  Diagnostics &diag = m.diag;
  as.OpenProcedure(as.Symbols().DefineLabel("HOOKED.!MAIN!", 0));
  // N has no place yet at this point; the link has to fill in the address field of this
  // instruction.
  as.EmitRDataOffset(mnMOV, rEAX, "HOOKED.N", 0);
  as.EmitS(mnRETN32);
  as.CloseProcedure();
  ClassTables tables(as, diag, "HOOKED");
  EmitterLinkHooks hooks(as, tables, {"HOOKED", parsed->fe().symbols.ModuleScope()->Table, {}, false, true});
  // The program uses no units, so the source has none to offer.
  struct NoUnits : link::LinkUnitSource {
    const link::LinkUnitInfo *FindUnit(const std::string &) override { return nullptr; }
  } none;
  link::Linker linker(as.Symbols(), LinkStreamsOf(as, 65535), as, diag, none);
  std::vector<link::LinkExport> exports;
  linker.Run(exports, hooks);
  EXPECT_EQ(linker.TlsSize(), 4u);
  // type information of the record and of the pointer to it
  EXPECT_NE(as.Symbols().FindLabel("HOOKED.!T!TR" + std::to_string(parsed->Find("TR")->Serial)), nullptr);
  // PS is covered because its target is managed: TR contains an AnsiString.
  EXPECT_NE(as.Symbols().FindLabel("HOOKED.!T!PS" + std::to_string(parsed->Find("PS")->Serial)), nullptr);
  // MOV EAX, address of N: the data object follows the code at 0x20000
  const uint8_t *code = as.Streams().code.Data();
  // The opcode is one byte, so the address field starts at code[1].
  uint32_t field = uint32_t(code[1]) | uint32_t(code[2]) << 8 | uint32_t(code[3]) << 16 | uint32_t(code[4]) << 24;
  // N has no initial value and lies behind the initialised data, which is why initSize is added
  // before its own offset.
  EXPECT_EQ(field, 0x20000u + as.Symbols().initSize + uint32_t(as.Symbols().FindUninitVar("HOOKED.N")->Offset));
}

}  // namespace
}  // namespace tv::test
