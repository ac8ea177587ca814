// Extended attributes kept with the host file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/os2path.h"
#include "services_test.h"

namespace {

using namespace os2;

// Builds an FEA2 list of (name, value) pairs and the EAOP2 that names it.
struct FeaList {
  // Layout is a 4-byte total, then entries of next offset (4 bytes), flag (1), name length (1),
  // value length (2), name, NUL and value. eaop[1] points into this vector, so it must not be
  // resized after construction.
  std::vector<char> bytes;
  uint32_t eaop[3] = {};
  FeaList(std::initializer_list<std::pair<std::string, std::string>> list) {
    std::vector<std::pair<std::string, std::string>> attrs(list);
    bytes.resize(4);
    size_t last = 0;
    for (size_t i = 0; i < attrs.size(); ++i) {
      // Each entry starts on a 4-byte boundary. After {"KEY", "value"}, for example, the buffer is
      // 4 + 8 + 3 + 1 + 5 = 21 bytes long, so the next entry would start at 24.
      size_t at = (bytes.size() + 3) & ~size_t(3);
      if (i) {
        // An entry's distance to the next one is known only once the next start is computed, so it
        // is written back into the previous entry. The last entry keeps the zero from resize,
        // which ends the chain.
        uint32_t d = static_cast<uint32_t>(at - last);
        memcpy(&bytes[last], &d, 4);
      }
      const auto &[n, v] = attrs[i];
      bytes.resize(at + 8 + n.size() + 1 + v.size(), 0);
      bytes[at + 5] = static_cast<char>(n.size());
      uint16_t len = static_cast<uint16_t>(v.size());
      memcpy(&bytes[at + 6], &len, 2);
      memcpy(&bytes[at + 8], n.data(), n.size());
      memcpy(&bytes[at + 9 + n.size()], v.data(), v.size());
      last = at;
    }
    uint32_t total = static_cast<uint32_t>(bytes.size());
    memcpy(bytes.data(), &total, 4);
    // The address is taken after the loop because each resize may move the storage. It goes into a
    // 32-bit field, so the buffer has to lie below 4 GB.
    eaop[1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes.data()));
  }
};

// Asks for one attribute with a level 3 query; returns its value.
std::string QueryOne(const char *file, const std::string &name, uint32_t *rc) {
  // The request is a 4-byte total, then a 4-byte next offset, the name length, the name and a NUL.
  // "KEY" makes 4 + 5 + 3 + 1 = 13 bytes.
  std::vector<char> gea(4 + 5 + name.size() + 1, 0);
  uint32_t size = static_cast<uint32_t>(gea.size());
  memcpy(gea.data(), &size, 4);
  gea[8] = static_cast<char>(name.size());
  memcpy(&gea[9], name.data(), name.size());
  std::vector<char> fea(512, 0);
  // On input the first word of the reply buffer tells the call how much room it has.
  uint32_t room = 512;
  memcpy(fea.data(), &room, 4);
  uint32_t eaop[3] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(gea.data())),
                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(fea.data())), 0};
  *rc = DosQueryPathInfo(file, 3, eaop, sizeof eaop);
  // The reply's only entry starts at offset 4, which puts the name length at 9 and the value
  // length at 10. For "KEY" the value starts at 4 + 8 + 3 + 1 = 16.
  uint16_t len;
  memcpy(&len, &fea[10], 2);
  return std::string(&fea[4 + 8 + static_cast<uint8_t>(fea[9]) + 1], len);
}

// Gives each test a fresh host directory as drive E:, made the current disk and holding an empty
// file.dat, so the tests can use bare names.
class Eas : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/os2eaXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    path::ResetForTests();
    ASSERT_TRUE(path::SetDriveRoot('E', root_));
    // Disks count from 1 for A:, so 5 is E:, the drive mapped just above. The mapping has to come
    // first.
    ASSERT_EQ(DosSetDefaultDisk(5), NO_ERROR);
    uint32_t hf, action;
    ASSERT_EQ(DosOpen("file.dat", &hf, &action, 0, 0, 0x10, 0x42, nullptr), NO_ERROR);
    DosClose(hf);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + root_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    path::ResetForTests();
  }
  std::string root_;
};

TEST_F(Eas, SetQueryEnumerateAndRemove) {
  FeaList set{{".TYPE", "Plain Text"}, {"Comment", "x"}};
  ASSERT_EQ(DosSetPathInfo("file.dat", 2, set.eaop, sizeof set.eaop, 0), NO_ERROR);
  uint32_t rc;
  EXPECT_EQ(QueryOne("FILE.DAT", ".type", &rc), "Plain Text");
  EXPECT_EQ(rc, NO_ERROR);
  // A missing attribute is no error: it comes back with an empty value, so rc alone does not tell
  // whether it exists.
  EXPECT_EQ(QueryOne("FILE.DAT", "MISSING", &rc), "");
  EXPECT_EQ(rc, NO_ERROR);
  uint8_t st4[28];
  ASSERT_EQ(DosQueryPathInfo("file.dat", 2, st4, sizeof st4), NO_ERROR);
  uint32_t cbList;
  memcpy(&cbList, st4 + 24, 4);
  EXPECT_EQ(cbList, 4u + 24 + 17);  // ".TYPE": 8+5+1+10 bytes, then "COMMENT": 8+7+1+1

  char buf[256];
  uint32_t count = 10;
  // The first argument selects a name (1) or a handle (0), and the third is the 1-based index to
  // start from. count goes in as the limit and comes out as the number returned, hence the resets
  // below.
  ASSERT_EQ(DosEnumAttribute(1, "file.dat", 1, buf, sizeof buf, &count, 1), NO_ERROR);
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(buf + 8, ".TYPE");
  uint32_t next;
  memcpy(&next, buf, 4);
  EXPECT_STREQ(buf + next + 8, "COMMENT");
  count = 10;
  ASSERT_EQ(DosEnumAttribute(1, "file.dat", 2, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(count, 1u);
  EXPECT_STREQ(buf + 8, "COMMENT");
  count = 10;
  // The first entry alone needs 8 + 5 + 1 = 14 bytes for ".TYPE", so 10 cannot hold it.
  EXPECT_EQ(DosEnumAttribute(1, "file.dat", 1, buf, 10, &count, 1), ERROR_BUFFER_OVERFLOW);

  // Setting an empty value removes the attribute, and the name matches whatever its case.
  FeaList remove{{"comment", ""}};
  ASSERT_EQ(DosSetPathInfo("file.dat", 2, remove.eaop, sizeof remove.eaop, 0), NO_ERROR);
  count = 10;
  ASSERT_EQ(DosEnumAttribute(1, "file.dat", 1, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(count, 1u);
}

TEST_F(Eas, ThroughHandlesAndAtCreation) {
  FeaList set{{"KEY", "value"}};
  uint32_t hf, action;
  ASSERT_EQ(DosOpen("new.dat", &hf, &action, 0, 0, 0x10, 0x42, set.eaop), NO_ERROR);
  DosClose(hf);
  uint32_t rc;
  EXPECT_EQ(QueryOne("new.dat", "KEY", &rc), "value");
  ASSERT_EQ(DosOpen("new.dat", &hf, &action, 0, 0, 0x01, 0x40, nullptr), NO_ERROR);
  FeaList other{{"KEY", "changed"}};
  EXPECT_EQ(DosSetFileInfo(hf, 2, other.eaop, sizeof other.eaop), ERROR_ACCESS_DENIED);  // read-only handle
  DosClose(hf);
  ASSERT_EQ(DosOpen("new.dat", &hf, &action, 0, 0, 0x01, 0x42, nullptr), NO_ERROR);
  EXPECT_EQ(DosSetFileInfo(hf, 2, other.eaop, sizeof other.eaop), NO_ERROR);
  uint32_t count = 5;
  char buf[64];
  // To enumerate by handle, the call takes the address of the handle, not its value.
  uint32_t h = hf;
  ASSERT_EQ(DosEnumAttribute(0, &h, 1, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(count, 1u);
  DosClose(hf);
  EXPECT_EQ(QueryOne("new.dat", "KEY", &rc), "changed");
  ASSERT_EQ(DosCreateDir("withea", set.eaop), NO_ERROR);
  EXPECT_EQ(QueryOne("withea", "KEY", &rc), "value");
}

TEST_F(Eas, BadListsAreRefused) {
  FeaList bad{{"A*B", "v"}};
  EXPECT_EQ(DosSetPathInfo("file.dat", 2, bad.eaop, sizeof bad.eaop, 0), 254u);  // invalid EA name
  FeaList cut{{"NAME", "value"}};
  // The entry really ends at 4 + 8 + 4 + 1 + 5 = 22, so a total of 10 cuts it off inside its own
  // header.
  uint32_t shorter = 10;
  memcpy(cut.bytes.data(), &shorter, 4);
  EXPECT_EQ(DosSetPathInfo("file.dat", 2, cut.eaop, sizeof cut.eaop, 0), ERROR_EA_LIST_INCONSISTENT);
  uint32_t eaop[3] = {16, 16, 0};
  EXPECT_EQ(DosSetPathInfo("file.dat", 2, eaop, sizeof eaop, 0), ERROR_INVALID_ADDRESS);
  // The same bad pointers now give another error, because a length below the 12 bytes of the
  // structure is refused before the addresses are looked at.
  EXPECT_EQ(DosSetPathInfo("file.dat", 2, eaop, 8, 0), ERROR_BUFFER_OVERFLOW);
}

}  // namespace

namespace {

// A file system without extended attributes (procfs here): queries and
// enumerations answer "none", writes answer ERROR_EAS_NOT_SUPPORTED.
TEST(EasUnsupported, QueriesAnswerNone) {
  path::ResetForTests();
  ASSERT_TRUE(path::SetDriveRoot('P', "/proc/self"));
  uint8_t st4[28] = {};
  ASSERT_EQ(DosQueryPathInfo("P:\\status", 2, st4, sizeof st4), NO_ERROR);
  uint32_t cbList;
  memcpy(&cbList, st4 + 24, 4);
  // An empty list still counts its own 4-byte total.
  EXPECT_EQ(cbList, 4u);
  char buf[64];
  uint32_t count = 10;
  ASSERT_EQ(DosEnumAttribute(1, "P:\\status", 1, buf, sizeof buf, &count, 1), NO_ERROR);
  EXPECT_EQ(count, 0u);
  uint32_t rc;
  EXPECT_EQ(QueryOne("P:\\status", "ANY", &rc), "");
  EXPECT_EQ(rc, NO_ERROR);
  FeaList set{{"KEY", "value"}};
  EXPECT_EQ(DosSetPathInfo("P:\\status", 2, set.eaop, sizeof set.eaop, 0), 282u);  // ERROR_EAS_NOT_SUPPORTED
  // There is no fixture here, so the test itself must drop the P: mapping.
  path::ResetForTests();
}

}  // namespace
