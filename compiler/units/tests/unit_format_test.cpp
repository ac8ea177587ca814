// The header layout, the interface checksum and the header comparison.
#include <gtest/gtest.h>

#include "units/unit_file.h"

using namespace tv;
using namespace tv::unit;

// Tests three header-level checks: the checksum over a whole file image, the comparison of two
// headers, and the acceptance of a header's magic for a target. Each works on bytes or records
// made by hand, so no unit file has to be written first.
TEST(UnitFormat, ChecksumSeesEverySingleBitAndShortBursts) {
  std::vector<uint8_t> image(kHeaderSize + 300);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7);
  uint32_t base = UnitFileChecksum(image);
  for (size_t at = 0; at < image.size(); ++at) {
    bool own = at >= 138 && at < 142;  // the checksum's own bytes count as zero
    for (int bit = 0; bit < 8; ++bit) {
      image[at] ^= uint8_t(1 << bit);
      if (own) EXPECT_EQ(UnitFileChecksum(image), base) << "byte " << at;
      else EXPECT_NE(UnitFileChecksum(image), base) << "byte " << at << " bit " << bit;
      // The same XOR restores the byte, so base stays valid for the next bit and for the burst
      // after the loops.
      image[at] ^= uint8_t(1 << bit);
    }
  }
  // A burst of 32 bits.
  for (size_t at = 0; at < 4; ++at) image[kHeaderSize + 10 + at] ^= 0xFF;
  EXPECT_NE(UnitFileChecksum(image), base);
}

TEST(UnitFormat, HeadersEqualComparesInterfaceFieldsNotNames) {
  UnitHeaderRecord a{};
  // Six bytes take in the terminating zero.
  std::memcpy(a.Magic, "TVU30", 6);
  a.Checksum = 7;
  a.NamePoolSize = 10;
  UnitHeaderRecord b = a;
  std::strcpy(b.Name, "OTHER");
  b.SymbolInfoPos = 99;  // not compared
  EXPECT_TRUE(HeadersEqual(a, b));
  struct Case {
    const char *what;
    void (*change)(UnitHeaderRecord &);
  } cases[] = {
      {"checksum", [](UnitHeaderRecord &h) { h.Checksum++; }},
      {"used count", [](UnitHeaderRecord &h) { h.UsedCount++; }},
      {"type pool", [](UnitHeaderRecord &h) { h.TypePoolSize++; }},
      {"declaration pool", [](UnitHeaderRecord &h) { h.DeclPoolSize++; }},
      {"link position", [](UnitHeaderRecord &h) { h.LinkPos++; }},
      {"magic", [](UnitHeaderRecord &h) { h.Magic[2] = 'W'; }},
  };
  for (const Case &c : cases) {
    // Starts again from a, so each case differs in a single field and a failure names the one that
    // was ignored.
    UnitHeaderRecord changed = a;
    c.change(changed);
    EXPECT_FALSE(HeadersEqual(a, changed)) << c.what;
  }
}

TEST(UnitFormat, MagicTargetAndVersionAreChecked) {
  struct Case {
    const char *magic;
    Target target;
    const char *reason;  // nullptr: accepted
  } cases[] = {
      {"TVU30", Target::OS2, nullptr},       {"TVW30", Target::Win32, nullptr},
      {"TVW30", Target::OS2, "Win32"},       {"TVU30", Target::Win32, "OS/2"},
      {"TVU20", Target::OS2, "older"},       {"TVU31", Target::OS2, "newer"},
      {"MZ\x90\0\0", Target::OS2, "not a unit file"},
  };
  for (const Case &c : cases) {
    uint8_t bytes[kHeaderSize] = {};
    // Copies a fixed five bytes because the MZ entry contains zeros, where a string copy would
    // stop early. The rest of the header stays zero, so the accepted cases pass on their magic
    // alone.
    std::memcpy(bytes, c.magic, 5);
    try {
      CheckHeaderBytes(bytes, sizeof bytes, c.target);
      // Reached only when nothing was thrown, so a case that expects a refusal fails here.
      EXPECT_EQ(c.reason, nullptr) << c.magic;
    } catch (const UnitFormatError &e) {
      // Must come before the search below, which would otherwise be given a null string.
      ASSERT_NE(c.reason, nullptr) << c.magic;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // The magic is right for the target, so the length must cause the refusal: the checksum field
  // alone reaches byte 141, beyond these 100.
  uint8_t shortHeader[100] = {'T', 'V', 'U', '3', '0'};
  EXPECT_THROW(CheckHeaderBytes(shortHeader, sizeof shortHeader, Target::OS2), UnitFormatError);
}
