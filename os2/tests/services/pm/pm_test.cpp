// Profiles that answer "not found" until a program writes them (the
// window manager's tests are beside this file).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "services_test.h"

namespace {

TEST(Profiles, QueriesAnswerNotFoundSoDefaultsApply) {
  char buf[32];
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", "dflt", buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "dflt");
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", "long default", buf, 5), 5u);
  EXPECT_STREQ(buf, "long") << "cut to the buffer, still terminated";
  EXPECT_EQ(PrfQueryProfileString(0xFFFFFFFF, "PM_National", "iDate", nullptr, buf, sizeof buf), 0u);
  EXPECT_EQ(PrfQueryProfileInt(0xFFFFFFFF, "PM_National", "iDate", 42), 42);
  uint32_t size = 77;
  EXPECT_EQ(PrfQueryProfileSize(0xFFFFFFFF, "PM_National", nullptr, &size), 0u);
  EXPECT_EQ(size, 77u);
  EXPECT_EQ(PrfQueryProfileString(0x1234, "a", "b", "d", buf, sizeof buf), 0u) << "no such profile";
}

TEST(Profiles, AnOpenedProfileKeepsWhatIsWritten) {
  uint32_t h = PrfOpenProfile(0x10001, "C:\\TEST.INI");
  ASSERT_NE(h, 0u);
  EXPECT_EQ(PrfOpenProfile(0x10001, nullptr), 0u);
  ASSERT_EQ(PrfWriteProfileString(h, "Sec", "Key", "12"), 1u);
  ASSERT_EQ(PrfWriteProfileString(h, "Sec", "Other", "v"), 1u);
  char buf[32];
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", "Key", "d", buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "12");
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 12);
  uint32_t size = 0;
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", nullptr, &size), 1u);
  EXPECT_EQ(size, 11u);  // "Key\0Other\0\0"
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", nullptr, nullptr, buf, sizeof buf), 11u);
  EXPECT_EQ(std::string(buf, 11), std::string("Key\0Other\0\0", 11));
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", "Key", Bad<uint32_t>()), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", nullptr), 1u);  // erase the key
  EXPECT_EQ(PrfQueryProfileInt(h, "Sec", "Key", 5), 5);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", nullptr, nullptr), 1u);  // erase the section
  EXPECT_EQ(PrfQueryProfileSize(h, "Sec", nullptr, &size), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, Bad<char>(), "k", "v"), 0u);
  EXPECT_EQ(PrfQueryProfileString(h, "Sec", "Key", "d", Bad<char>(), 8), 0u);
  EXPECT_EQ(PrfCloseProfile(h), 1u);
  EXPECT_EQ(PrfCloseProfile(h), 0u);
  EXPECT_EQ(PrfWriteProfileString(h, "Sec", "Key", "1"), 0u) << "a closed profile";
}

}  // namespace
