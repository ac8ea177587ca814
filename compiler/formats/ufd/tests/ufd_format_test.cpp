/*
 * Builds small form trees in memory, writes them as blocks and checks both the raw bytes and what
 * the reader makes of them. The helpers at the top make records and one sample form, which the
 * tests copy and then change, so the fixed offsets below depend on that form's names and on the
 * order of its properties. Further tests damage written files by hand or at random and expect a
 * read or a FormatError, and the last ones cover the list of auto-created forms and the values the
 * writer must refuse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "formats/ufd/ufd_reader.h"
#include "formats/ufd/ufd_writer.h"

using namespace tv::ufd;

namespace {

std::vector<uint8_t> Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The length goes into one byte, so the text may have at most 255 characters.
std::vector<uint8_t> Str(const std::string &s) {
  std::vector<uint8_t> b{uint8_t(s.size())};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

Property Value(const std::string &name, uint8_t code, std::vector<uint8_t> bytes) {
  Property p;
  p.name = name, p.code = code, p.bytes = std::move(bytes);
  return p;
}

// The property's name is stored twice, as the record's name and as the third of the event's names.
Property Event(const std::string &name, const std::string &owner, const std::string &method) {
  Property p;
  p.name = name, p.code = vcEvent, p.event = {owner, method, name};
  return p;
}

// The target stays a name in `link`; `bytes` is left empty, although the code has a fixed width of
// 4.
Property Link(const std::string &name, const std::string &target) {
  Property p;
  p.kind = kRecordLink, p.name = name, p.code = vcLink, p.link = target;
  return p;
}

// The root holds a bevel, and the bevel holds two buttons that differ only in their Name. The
// repeated resources give the storing-once test its duplicates.
Form InstallForm() {
  Form f;
  f.formName = "INSTALLFORM", f.unitName = "MAINFRM", f.className = "TInstallForm";
  f.sourcePath = "MAINFRM.PAS";
  f.root.className = "TInstallForm";
  f.root.properties = {Value("Align", vcEnum, Le32(8)), Value("Caption", vcShortString, Str("Welcome")),
                       Event("OnSetupShow", "InstallForm", "InstallFormOnSetupShow"),
                       Value("Name", vcShortString, Str("InstallForm"))};
  Property font;
  font.name = "Font", font.code = vcSection;
  font.nested = {Value("Size", vcSigned32, Le32(8)), Value("Bold", vcBoolean, {1})};
  // Font goes between Caption and OnSetupShow. Align must stay first, because tests look for it at
  // the start of the section and as properties[0].
  f.root.properties.insert(f.root.properties.begin() + 2, font);
  Object bevel;
  bevel.className = "TBevel";
  bevel.properties = {Value("Left", vcSigned32, Le32(197)), Value("Name", vcShortString, Str("Bevel1"))};
  Object button;
  button.className = "TBitBtn", button.hasTypeName = true, button.typeName = "TMyButton";
  button.properties = {Link("Buddy", "Bevel1"), Value("Name", vcShortString, Str("NextBtn")),
                       Value("Raw", vcCounted, {9, 8, 7})};
  button.resources = {{"rnGlyph", {1, 2, 3, 4}}, {"rnFont", {8, 0, 'H'}}};
  Object other = button;
  // Index 1 is the Name record, behind the Buddy link.
  other.properties[1] = Value("Name", vcShortString, Str("PrevBtn"));
  bevel.children = {button, other};
  f.root.children = {bevel};
  f.root.resources = {{"rnFont", {8, 0, 'H'}}};
  return f;
}

Block OneForm(Form f, Flavor flavor = Flavor::k01) {
  Block b;
  b.flavor = flavor;
  b.forms = {std::move(f)};
  return b;
}

// Reads little-endian; `at + 3` must lie inside the vector. The top byte is widened before its
// shift so that 0x80 and above do not reach the sign bit of an int.
uint32_t At32(const std::vector<uint8_t> &b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

}  // namespace

TEST(UfdFormat, HeaderClassTableAndFirstRecordsLieWhereTheReaderLooks) {
  // With false the block is written as one that others follow, hence kChainMore below.
  std::vector<uint8_t> bytes = WriteBlock(OneForm(InstallForm()), false);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), std::string("\5UFD01"));
  // flags, "INSTALLFORM"#0 (12), "MAINFRM"#0 (8), "TInstallForm" behind the header
  EXPECT_EQ(At32(bytes, kOfsFirstEntry), 78u);
  EXPECT_EQ(bytes[42], kFlagAutoCreate);
  // The length counts the #0: 11 characters and the terminator make 12, so the #0 itself is at 43
  // + 12. The first entry at 78 is 42 for the header, 1 for the flags, then 13 + 9 + 13 for the
  // three strings with their length bytes.
  EXPECT_EQ(bytes[43], 12);
  EXPECT_EQ(bytes[43 + 12], 0);
  EXPECT_EQ(At32(bytes, kOfsChain), kChainMore);
  EXPECT_EQ(At32(bytes, kOfsFormCount), 1u);
  uint32_t nameTable = At32(bytes, kOfsNameTable);
  EXPECT_EQ(nameTable, At32(bytes, kOfsFirstEntry) + At32(bytes, kOfsEntriesSize));
  EXPECT_EQ(bytes.size(), size_t(At32(bytes, kOfsResourceArea)) + At32(bytes, kOfsResourceAreaSize));
  // the form entry: size, "TFormEditor", "TInstallForm", "MAINFRM.PAS", then
  // the section whose first record is Align = 8 at name offset 0
  size_t section = 78 + 4 + 12 + 13 + 12;
  // The section's own 4-byte size is skipped. The ten bytes are kind 1, name offset 0, code 18 and
  // the value 8, with both numbers in 32 bits.
  std::vector<uint8_t> first(bytes.begin() + section + 4, bytes.begin() + section + 14);
  EXPECT_EQ(first, (std::vector<uint8_t>{1, 0, 0, 0, 0, 18, 8, 0, 0, 0}));
  EXPECT_EQ(bytes[nameTable], 5);
  EXPECT_EQ(std::string(bytes.begin() + nameTable + 1, bytes.begin() + nameTable + 6), "Align");
}

TEST(UfdFormat, BlocksReadBackAsWritten) {
  for (Flavor flavor : {Flavor::k01, Flavor::k30}) {
    Block a = OneForm(InstallForm(), flavor);
    // Records of the older build have other fields, so the sample's properties are replaced. The
    // new ones cover write access by method, by field and none, and also an event, a link and a
    // class with a type name.
    if (flavor == Flavor::k30) {
      Property caption;
      caption.size = 256, caption.typeKind = tkShortString, caption.access = kAccessMethod;
      caption.accessName = "SETCAPTION", caption.bytes = Str("Hi");
      Property tag;
      tag.size = 4, tag.typeKind = tkSigned, tag.access = kAccessField, tag.fieldOffset = 48;
      tag.accessName = "FTAG", tag.bytes = Le32(7);
      Property click;
      click.size = 8, click.typeKind = tkMethodProc, click.access = kAccessField, click.fieldOffset = 60;
      click.accessName = "FONCLICK", click.event = {"Form1", "Form1Click", "OnClick"};
      Property ref;
      ref.size = 4, ref.typeKind = tkReference, ref.access = kAccessMethod, ref.accessName = "SETMENU";
      ref.link = "MainMenu1";
      Property cls;
      cls.size = 4, cls.typeKind = tkClass, cls.typeName = "TFONT", cls.bytes = Le32(0);
      a.forms[0].root.properties = {caption, tag, click, ref, cls};
      a.forms[0].root.children[0].properties = {tag};
      // The buttons still carry records of the newer form, so they are dropped.
      a.forms[0].root.children[0].children.clear();
    }
    Block b = a;
    // `flags` is left alone although both optional blocks are filled, and the comparison below
    // expects it back unchanged.
    b.forms[0].formName = "OTHER", b.forms[0].extra = {1, 2}, b.forms[0].designer = {3};
    b.forms.push_back(a.forms[0]);
    std::vector<uint8_t> file = WriteFormFile({a, b});
    FormFile read = ReadFormFile(file);
    ASSERT_EQ(read.blocks.size(), 2u);
    EXPECT_EQ(read.blocks[0], a);
    EXPECT_EQ(read.blocks[1], b);
    EXPECT_EQ(read.layouts[0].chain, kChainMore);
    EXPECT_EQ(read.layouts[1].chain, kChainLast);
    // The second block has to start exactly where the first one's resource area ends.
    EXPECT_EQ(read.layouts[1].start, read.layouts[0].resourceArea + read.layouts[0].resourceAreaSize);
  }
}

// A data block with the name and bytes of one stored before is kept once,
// and both resource lists name its one directory entry.
TEST(UfdFormat, IdenticalResourcesAreStoredOnce) {
  // Store returns the directory entry's offset from the start of the area: 8 for the first, then
  // 49 and 90. A different name or a different byte is enough for a new entry.
  ResourceArea area;
  EXPECT_EQ(area.Store("rnGlyph", {1, 2, 3}), kAreaHeaderSize);
  EXPECT_EQ(area.Store("rnGlyph", {1, 2, 3}), kAreaHeaderSize);
  EXPECT_EQ(area.Store("rnGlyph", {1, 2, 4}), kAreaHeaderSize + kDirEntrySize);
  EXPECT_EQ(area.Store("rnOther", {1, 2, 3}), kAreaHeaderSize + 2 * kDirEntrySize);
  // Empty data gets no entry; the 0 returned is also the value that ends a resource list.
  EXPECT_EQ(area.Store("rnGlyph", {}), 0u);
  EXPECT_EQ(area.EntryCount(), 3u);
  std::vector<uint8_t> bytes = area.Bytes();
  // The data start is 8 + 3 * 41 = 131, and three blocks of 3 bytes bring the area to 140.
  EXPECT_EQ(At32(bytes, 4), kAreaHeaderSize + 3 * kDirEntrySize);
  EXPECT_EQ(bytes.size(), kAreaHeaderSize + 3 * kDirEntrySize + 9);

  FormFile read = ReadFormFile(WriteFormFile({OneForm(InstallForm())}));
  const BlockLayout &l = read.layouts[0];
  ASSERT_EQ(l.directory.size(), 2u);  // rnFont twice, rnGlyph twice: two entries
  const Object &bevel = read.blocks[0].forms[0].root.children[0];
  EXPECT_EQ(bevel.children[0].resources, bevel.children[1].resources);
  EXPECT_EQ(read.blocks[0].forms[0].root.resources[0], bevel.children[0].resources[1]);
}

TEST(UfdFormat, DamagedBlocksAreRefusedNamingTheField) {
  const std::vector<uint8_t> good = WriteFormFile({OneForm(InstallForm())});
  uint32_t section = 78 + 4 + 12 + 13 + 12;
  uint32_t nameTable = At32(good, kOfsNameTable);
  // Each case changes one spot of a good file. From the section start, the size takes 4 bytes, the
  // kind is at 4, the name offset at 5 and the value code at 9. The name length case steps over
  // Align, Caption and Font, 6 + 8 + 5 bytes, to the next length byte.
  struct Case {
    const char *what;
    std::function<void(std::vector<uint8_t> &)> damage;
    const char *message;
  } cases[] = {
      {"signature", [](auto &b) { b[1] = 'X'; }, "signature"},
      {"truncated", [](auto &b) { b.pop_back(); }, "beyond the file"},
      {"trailing byte", [](auto &b) { b.push_back(0); }, "behind the last block"},
      {"chain", [](auto &b) { b[kOfsChain] = 5; }, "chain field"},
      {"first entry", [](auto &b) { b[kOfsFirstEntry] = 79; }, "name table not behind"},
      {"form count", [](auto &b) { b[kOfsFormCount] = 2; }, "class table"},
      {"section size", [=](auto &b) { b[section] += 1; }, "property section"},
      {"record kind", [=](auto &b) { b[section + 4] = 3; }, "record kind 3"},
      {"value code", [=](auto &b) { b[section + 9] = 21; }, "value code 21"},
      {"name offset", [=](auto &b) { b[section + 5] = 0xF0; }, "outside the name table"},
      {"name length", [=](auto &b) { b[nameTable + 5 + 1 + 7 + 1 + 4 + 1] = 0xFF; }, "runs past the name table"},
      {"data start", [](auto &b) { b[At32(b, kOfsResourceArea) + 4] += 1; }, "data start"},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> b = good;
    c.damage(b);
    try {
      ReadFormFile(b);
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const FormatError &e) {
      // The message must contain the expected words, so a refusal for some other reason fails the
      // case.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// Random damage never reads outside the data: each mutated file is read or
// refused with FormatError.
TEST(UfdFormat, MutatedBlocksAreReadOrRefused) {
  std::vector<uint8_t> good = WriteFormFile({OneForm(InstallForm()), OneForm(InstallForm(), Flavor::k01)});
  // The fixed seed repeats the same mutations in every run, so a failure can be reproduced.
  std::mt19937 rng(31);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> b = good;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t at = rng() % b.size();
      switch (rng() % 4) {
        case 0: b[at] = uint8_t(rng()); break;
        case 1: b[at] ^= uint8_t(1u << (rng() % 8)); break;
        case 2: b.resize(at); break;
        default: b[at] = 0xFF; break;
      }
      // A cut at 0 leaves nothing to edit, and the next `rng() % b.size()` would divide by zero.
      if (b.empty()) break;
    }
    std::vector<uint8_t> exact(b);  // no slack behind the data
    try {
      ReadFormFile(exact.data(), exact.size());
    } catch (const FormatError &) {
    }
    // This call stands outside the try block: on damaged data it has to return without throwing.
    AutoCreatedForms(exact.data(), exact.size());
  }
}

TEST(UfdFormat, AutoCreatedFormsFollowTheChain) {
  Form a = InstallForm();
  Form b = InstallForm();
  // The designer bytes make this class table entry longer, so the walk must step over them to
  // reach the next form.
  b.formName = "MAINFORM", b.designer = {1, 2, 3};
  Form c = InstallForm();
  // Without the auto-create flag the form must be missing from the result, which leaves two of
  // three, in file order.
  c.formName = "NOTAUTO", c.flags = 0;
  Block two = OneForm(b);
  two.forms.push_back(c);
  std::vector<uint8_t> file = WriteFormFile({OneForm(a), two});
  std::vector<AutoCreatedForm> forms = AutoCreatedForms(file.data(), file.size());
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].formName, "INSTALLFORM");
  EXPECT_EQ(forms[0].unitName, "MAINFRM");
  EXPECT_EQ(forms[1].formName, "MAINFORM");
}

TEST(UfdFormat, WriterRefusesValuesThatDoNotFitTheirCode) {
  Form f = InstallForm();
  f.root.properties[0].bytes = {1, 2};  // an enumeration is 4 bytes
  EXPECT_THROW(WriteBlock(OneForm(f), true), FormatError);
  // The form is built afresh before each check, so an earlier bad value cannot cause the next
  // throw.
  f = InstallForm();
  f.root.properties[0].code = 21;
  EXPECT_THROW(WriteBlock(OneForm(f), true), FormatError);
  f = InstallForm();
  // A resource without data has no directory entry to name.
  f.root.resources = {{"rnFont", {}}};
  EXPECT_THROW(WriteBlock(OneForm(f), true), FormatError);
  f = InstallForm();
  // One character more than the 32 that a directory entry's name can hold.
  f.root.resources = {{std::string(33, 'r'), {1}}};
  EXPECT_THROW(WriteBlock(OneForm(f), true), FormatError);
}
