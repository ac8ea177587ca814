// The link section of unit files: round trip, the stored forms of labels,
// and damaged sections.
#include <gtest/gtest.h>

#include "units/link_section.h"
#include "units/unit_file.h"

namespace tv::unit {
namespace {

// Checks the link section byte format by building records, encoding them and reading them back.
// Sample supplies one section with most tables filled; FileWith encodes it with BuildLinkSection
// and wraps it in a unit file, and ReadBack parses that file first, because its header tells
// ParseLinkSection where the section lies and how to read it. Other tests compare exact bytes, cut
// or alter the encoded section, and exceed the length limits.
LinkSectionData Sample() {
  LinkSectionData d;
  d.linkedNames = {"SYSTEM", "SHAPES"};
  StoredLabel own;
  own.entry = LinkEntry::kOwn;
  own.name = "USER.DRAW";
  own.offset = 0;
  own.size = 12;
  own.refs = {{1, 3, 2, 0}, {2, 8, 1, 1}};
  StoredLabel bare;  // no references
  bare.entry = LinkEntry::kOwn;
  bare.name = "USER.!MAIN!";
  bare.offset = 12;
  bare.size = 4;
  StoredLabel external;
  external.entry = LinkEntry::kExternal;
  // Unit indexes are 1-based into linkedNames, so 2 means SHAPES; the external symbol .INOUTRES
  // below uses 1, SYSTEM.
  external.unitIndex = 2;
  external.name = ".AREA";
  StoredLabel absent;
  d.labels = {own, external, absent, bare};
  d.uninitSymbols = {{LinkEntry::kOwn, 0, "USER.COUNT", 0, 0}, {LinkEntry::kAbsent, 0, "", 0, 0}};
  d.initSymbols = {{LinkEntry::kExternal, 1, ".INOUTRES", 4, 0}, {LinkEntry::kOwn, 0, "USER.TLSV", 0, 1}};
  d.dllNames = {"DOSCALLS", "PMWIN"};
  d.importNames = {"WinOpen"};
  // One fixup carries extra offsets and one has none, so both shapes pass through the round trip.
  d.fixups = {{8, 282, 1, 5, {9, 13}}, {7, 4, 1, 20, {}}};
  d.registrations = {{"TButton", "Standard"}};
  d.expert = true;
  // 16 code bytes match the two own labels (12 at offset 0, 4 at offset 12), and 8 bytes of
  // initialised data follow. DamagedTablesAreFormatErrors leaves out these 24 bytes by a literal,
  // so change both together.
  d.codeImage = std::vector<uint8_t>(16 + 8, 0x90);
  d.initDataOffset = 16;
  d.initDataSize = 8;
  d.uninitDataSize = 4;
  d.threadVarSize = 8;
  return d;
}

std::vector<uint8_t> FileWith(const LinkSectionData &d) {
  // UnitFileParts keeps only the addresses of the pools and the section, so both must stay alive
  // until BuildUnitFileImage returns.
  static InterfacePools pools{{0}, {0, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0xFF, 0xFF, 0xFF, 0xFF}};
  LinkSection section = BuildLinkSection(d);
  UnitFileParts parts;
  parts.name = "USER";
  parts.mixedName = "User";
  parts.pools = &pools;
  parts.link = &section;
  Diagnostics diag;
  return BuildUnitFileImage(parts, diag);
}

LinkSectionData ReadBack(const std::vector<uint8_t> &image) {
  ParsedUnitFile f = ParseUnitFile(image, Target::OS2);
  // The length passed is everything from LinkPos to the end of the file; the reader takes the
  // section's own extent from the header.
  return ParseLinkSection(image.data() + f.header.LinkPos, image.size() - f.header.LinkPos, f.header, Target::OS2,
                          true);
}

TEST(LinkSection, RoundTrip) {
  LinkSectionData d = Sample();
  LinkSectionData back = ReadBack(FileWith(d));
  EXPECT_EQ(back.linkedNames, d.linkedNames);
  // Stops the test on a wrong count, since the lines below index the labels directly.
  ASSERT_EQ(back.labels.size(), 4u);
  EXPECT_EQ(back.labels[0].name, "USER.DRAW");
  EXPECT_EQ(back.labels[0].refs, d.labels[0].refs);  // newest first, as stored
  EXPECT_EQ(back.labels[1].entry, LinkEntry::kExternal);
  EXPECT_EQ(back.labels[1].unitIndex, 2);
  EXPECT_EQ(back.labels[1].name, ".AREA");
  EXPECT_EQ(back.labels[2].entry, LinkEntry::kAbsent);
  EXPECT_EQ(back.labels[3].offset, 12u);
  EXPECT_TRUE(back.labels[3].refs.empty());
  EXPECT_EQ(back.initSymbols[1].flags, 1);
  EXPECT_EQ(back.initSymbols[0].name, ".INOUTRES");
  EXPECT_EQ(back.uninitSymbols[1].entry, LinkEntry::kAbsent);
  EXPECT_EQ(back.dllNames, d.dllNames);
  EXPECT_EQ(back.importNames, d.importNames);
  EXPECT_EQ(back.fixups, d.fixups);
  ASSERT_EQ(back.registrations.size(), 1u);
  EXPECT_EQ(back.registrations[0].page, "Standard");
  EXPECT_TRUE(back.expert);
  EXPECT_EQ(back.codeImage, d.codeImage);
  EXPECT_EQ(back.threadVarSize, 8u);
}

// The stored bytes of the edge cases: a label without references is
// L = 1 and a zero byte; an absent label is the single byte 2; no
// resource files is the count 0 alone.
TEST(LinkSection, StoredForms) {
  LinkSectionData d;
  StoredLabel bare;
  bare.entry = LinkEntry::kOwn;
  bare.name = "U.P";
  bare.size = 1;
  // A default StoredLabel is already kAbsent, so it stands for the absent entry.
  d.labels = {bare, StoredLabel{}};
  d.codeImage = {0xC3};
  LinkSection s = BuildLinkSection(d);
  // Numbers are stored low byte first, so size 1 becomes 1, 0, 0, 0. L counts the closing zero
  // byte, which is why it is 1 and not 0 without references. The empty symbol, DLL, import and
  // fixup tables add no bytes between the absent label and the last two zeros.
  std::vector<uint8_t> expect = {0, 0, 0, 0,                      // no resource files
                                 1, 3, 'U', '.', 'P', 0, 0, 0, 0, // own label at 0
                                 0, 1, 0, 0, 0, 1, 0, 0, 0, 0,    // unit 0, size 1, L = 1, end
                                 2,                               // absent label
                                 0, 0,                            // no expert, no registrations
                                 0xC3};
  EXPECT_EQ(s.bytes, expect);
  EXPECT_EQ(s.fields.ResourcesEnd, 4u);
  EXPECT_EQ(s.fields.LabelCount, 2u);
  // The list is 27 bytes long and the code image is its last byte, so the position is 26.
  EXPECT_EQ(s.fields.CodeImagePos, expect.size() - 1);
}

// Every truncation and every changed byte of the tables is a format error
// or a consistent reading, never a crash.
TEST(LinkSection, DamagedTablesAreFormatErrors) {
  std::vector<uint8_t> image = FileWith(Sample());
  ParsedUnitFile f = ParseUnitFile(image, Target::OS2);
  const UnitHeaderRecord &h = f.header;
  std::vector<uint8_t> section(image.begin() + h.LinkPos, image.begin() + h.LinkPos + h.LinkLength);
  // The header stays intact while the length shrinks, so even a cut that loses just the last code
  // byte must be refused.
  for (size_t cut = 0; cut < section.size(); ++cut) {
    EXPECT_THROW(ParseLinkSection(section.data(), cut, h, Target::OS2, true), UnitFormatError) << cut;
  }
  // Stops before the 24-byte code image, whose contents are plain bytes with no structure to
  // check.
  for (size_t at = 0; at + 24 < section.size(); ++at) {
    // 3 is the first value past the LinkEntry range, and 0xFF the largest count or length a byte
    // can hold.
    for (uint8_t v : {uint8_t(0), uint8_t(3), uint8_t(0xFF)}) {
      std::vector<uint8_t> bad = section;
      bad[at] = v;
      try {
        ParseLinkSection(bad.data(), bad.size(), h, Target::OS2, true);
      } catch (const UnitFormatError &) {
      }
    }
  }
}

TEST(LinkSection, DamageIsCaughtByTheChecksum) {
  std::vector<uint8_t> image = FileWith(Sample());
  UnitHeaderRecord h = HeaderFromBytes(image.data());
  for (size_t at = h.LinkPos; at < h.LinkPos + h.LinkLength; ++at) {
    std::vector<uint8_t> bad = image;
    // XOR with a nonzero mask changes the byte whatever its value, so each pass really damages the
    // file.
    bad[at] ^= 0x10;
    EXPECT_THROW(ParseUnitFile(bad, Target::OS2), UnitFormatError) << at;
  }
}

TEST(LinkSection, NamesThatDoNotFitAreRefused) {
  LinkSectionData d;
  // 256 is one more than a length byte can number. The names here are short and the label below is
  // alone, so each limit is tested by itself.
  d.linkedNames.assign(256, "U");
  EXPECT_THROW(BuildLinkSection(d), LinkFormatLimit);
  LinkSectionData e;
  StoredLabel l;
  l.entry = LinkEntry::kOwn;
  l.name = std::string(256, 'X');
  e.labels = {l};
  EXPECT_THROW(BuildLinkSection(e), LinkFormatLimit);
}

}  // namespace
}  // namespace tv::unit
