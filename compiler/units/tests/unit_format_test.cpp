// The header layout, the interface checksum and the header comparison.
#include <gtest/gtest.h>

#include "units/unit_file.h"

using namespace tv;
using namespace tv::unit;

TEST(UnitFormat, ChecksumSeesEveryWordAndTrailingBytes) {
  std::vector<uint8_t> names(300, 0), types(9, 1), decls(5, 2);
  uint32_t base = InterfaceChecksum(names, types, decls);
  // Word 0, word 64 (a multiple of 64) and the last partial word all count.
  for (size_t at : {size_t(0), size_t(64 * 4), size_t(298)}) {
    std::vector<uint8_t> changed = names;
    changed[at] ^= 0x40;
    EXPECT_NE(InterfaceChecksum(changed, types, decls), base) << "byte " << at;
  }
  std::vector<uint8_t> t2 = types;
  t2[8] = 7;  // the byte after the last complete word
  EXPECT_NE(InterfaceChecksum(names, t2, decls), base);
  // Moving bytes between pools changes it too (the sizes count).
  EXPECT_NE(InterfaceChecksum(std::vector<uint8_t>(301, 0), types, std::vector<uint8_t>(4, 2)), base);
}

TEST(UnitFormat, HeadersEqualComparesInterfaceFieldsNotNames) {
  UnitHeaderRecord a{};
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
    std::memcpy(bytes, c.magic, 5);
    try {
      CheckHeaderBytes(bytes, sizeof bytes, c.target);
      EXPECT_EQ(c.reason, nullptr) << c.magic;
    } catch (const UnitFormatError &e) {
      ASSERT_NE(c.reason, nullptr) << c.magic;
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  uint8_t shortHeader[100] = {'T', 'V', 'U', '3', '0'};
  EXPECT_THROW(CheckHeaderBytes(shortHeader, sizeof shortHeader, Target::OS2), UnitFormatError);
}
