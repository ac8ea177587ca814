// Byte layouts of whole resource files, checked against hand-built bytes.
#include "rc_fixture.h"

namespace tv::rc::test {
namespace {

using Golden = RcTest;

// Has no controls, so the frame is the only item and every byte of the data can be accounted for.
const char kEmptyDialog[] =
    "DLGTEMPLATE 1\n"
    "BEGIN\n"
    "  DIALOG \"Abcd\", 200, 10, 20, 100, 50\n"
    "  STYLE WS_VISIBLE\n"
    "  FLAGS FCF_TITLEBAR\n"
    "  BEGIN\n"
    "  END\n"
    "END\n";

const char kOneItemMenu[] =
    "MENU 5\n"
    "BEGIN\n"
    "  MENUITEM \"Abcd\", 101\n"
    "END\n";

// Constants produce no resource. The OS/2 file is then 34 bytes of header, lists, counts and total
// plus the closing 20; the Win95 file is the same 34 plus an empty root directory of 16.
TEST_F(Golden, ConstantsOnlyFile) {
  const char *script = "CONST\nA = 1\n";
  std::vector<uint8_t> expected = Hex("43 00 08 00 00 00 00 00");
  expected.resize(54, 0);
  EXPECT_EQ(Bytes(script), expected);
  EXPECT_EQ(bytes_.size(), 54u);
  const auto &w = Bytes(script, Target::Win95);
  ASSERT_EQ(w.size(), 50u);
  EXPECT_EQ(Slice(w, 34, 16), Hex("00 00 00 00 78 56 34 12 00 00 00 00 00 00 00 00"));
}

TEST_F(Golden, DialogWithoutControlsOs2) {
  const auto &b = Bytes(kEmptyDialog);
  // counts: dialogs = 1; total 54
  EXPECT_EQ(U16At(b, 16), 1);
  // 14 bytes of header, 30 for the frame item and 10 for the title, the frame flags and the final
  // zero.
  EXPECT_EQ(U32At(b, 30), 54u);
  // Type 4, id 200 = C8, size 54 = 36 hex, the flags word, and offset 0 because it is the first
  // resource.
  EXPECT_EQ(Slice(b, kDirAt, 14), Hex("04 00 C8 00 36 00 00 00 03 00 00 00 00 00"));
  EXPECT_EQ(Slice(b, kDirAt + 14, 54),
            Hex("36 00 00 00 52 03 0E 00 01 00 FF FF 00 00"                          // header
                "00 00 00 00 00 00 00 00 04 00 2C 00 00 00 00 80 0A 00 14 00 64 00 32 00"
                "C8 00 FF FF 31 00"                                                  // frame item
                "41 62 63 64 00 01 00 00 00 00"));                                   // title, flags, zero
  EXPECT_EQ(b.size(), kDirAt + 14 + 54 + 20);
}

TEST_F(Golden, DialogWithoutControlsWin95) {
  const auto &b = Bytes(kEmptyDialog, Target::Win95);
  EXPECT_EQ(U32At(b, 30), 64u);
  uint32_t root = kDirAt;
  // The root with one entry takes 16 + 8, the type directory 16, and the single resource 48,
  // together 88.
  uint32_t dirSize = 16 + 24 + 48;
  // No named entries, one id entry, type 5, and the offset 24 of the type directory with the top
  // bit set to mark a subdirectory.
  EXPECT_EQ(Slice(b, root + 12, 12), Hex("00 00 01 00 05 00 00 00 18 00 00 80"));
  // Steps over the root (24), the type directory (16 + 8) and the language directory (24) to reach
  // the data entry. The offset stored there counts from the root in this file.
  EXPECT_EQ(U32At(b, root + 24 + 16 + 8 + 24), dirSize);  // data entry offset
  EXPECT_EQ(U32At(b, root + 24 + 16 + 8 + 28), 64u);      // size
  // The template fills 62 bytes and is padded to 64. The font name is present although the script
  // names no font.
  EXPECT_EQ(Slice(b, root + dirSize, 64),
            Hex("C0 00 C0 90 00 00 00 00 00 00 0A 00 14 00 64 00 32 00 00 00 00 00"
                "41 00 62 00 63 00 64 00 00 00 08 00"
                "4D 00 53 00 20 00 53 00 61 00 6E 00 73 00 20 00 53 00 65 00 72 00 69 00 66 00 00 00"
                "00 00"));
  EXPECT_EQ(b.size(), root + dirSize + 64);
}

// Items at 14, then the data area from 44 + 30 x controls: title, frame
// flags, the control's text, presentation parameters and control data.
TEST_F(Golden, DialogItemOffsetsOs2) {
  const auto &b = Bytes(
      "DLGTEMPLATE 1\nBEGIN\nDIALOG \"T\", 1, 0, 0, 10, 10\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nBEGIN\n"
      "CONTROL \"c\", 2, 1, 2, 3, 4\nTYPE WC_BUTTON\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\nCTLDATA 7, 8\n"
      "PRESPARAMS PP_BORDERCOLORINDEX, CLR_RED\nEND\nEND\n");
  // With the frame and one control the data area starts at 14 + 2 * 30 = 74 = 4A: title at 4A,
  // frame flags at 4C, control text at 50, presentation parameters at 52 and control data at 62.
  // The parameters come first even though the script gives CTLDATA before them.
  EXPECT_EQ(Slice(b, kDirAt + 14, 102),
            Hex("66 00 00 00 52 03 0E 00 01 00 FF FF 00 00"
                "00 00 01 00 00 00 00 00 01 00 4A 00 00 00 00 00 00 00 00 00 0A 00 0A 00 01 00 FF FF 4C 00"
                "00 00 00 00 00 00 03 00 01 00 50 00 00 00 00 00 01 00 02 00 03 00 04 00 02 00 52 00 62 00"
                "54 00 00 00 00 00 63 00 0C 00 00 00 0E 00 00 00 04 00 00 00 02 00 00 00 07 00 08 00"));
}

TEST_F(Golden, OneItemMenu) {
  const auto &b = Bytes(kOneItemMenu);
  EXPECT_EQ(Slice(b, kDirAt, 14), Hex("03 00 05 00 17 00 00 00 03 00 00 00 00 00"));
  EXPECT_EQ(Slice(b, kDirAt + 14, 23), Hex("17 00 00 00 52 03 04 00 01 00 01 00 00 00 65 00 41 62 63 64 00 00 00"));
  const auto &w = Bytes(kOneItemMenu, Target::Win95);
  // 4 bytes of header, 2 of flags, 2 of id and 10 of wide text make 18, padded to 20. The flag 80
  // marks the last item of its menu.
  EXPECT_EQ(U32At(w, 30), 20u);
  EXPECT_EQ(Slice(w, kDirAt + 88, 20), Hex("00 00 00 00 80 00 65 00 41 00 62 00 63 00 64 00 00 00 00 00"));
}

TEST_F(Golden, PresParamsBlock) {
  // Stops after parsing and looks at the block in the context, so no offsets of a file get in the
  // way.
  CompileContext ctx;
  ASSERT_TRUE(ParseScriptText(dir_,
                              "DLGTEMPLATE 1\nBEGIN\nDIALOG \"\", 1, 0, 0, 10, 10\nSTYLE NO_STYLE\nFLAGS NO_FLAGS\n"
                              "PRESPARAMS PP_FOREGROUNDCOLOR, 255, 0, 0\n"
                              "PRESPARAMS pp_backgroundcolorindex, CLR_DEFAULT\n"
                              "PRESPARAMS PP_FONTNAMESIZE, \"8.Helv\"\n"
                              "BEGIN\nEND\nEND\n",
                              ctx)
                  .ok);
  EXPECT_EQ(ctx.res.dialogs.at(0).presParams,
            Hex("27 00 00 00"
                "01 00 00 00 04 00 00 00 00 00 FF 00"
                "04 00 00 00 04 00 00 00 FD FF FF FF"
                "0F 00 00 00 07 00 00 00 38 2E 48 65 6C 76 00"));
}

TEST_F(Golden, StringBundles) {
  const char *script = "STRINGTABLE 1\nBEGIN\n  17, \"Abcde\"\nEND\n";
  const auto &b = Bytes(script);
  EXPECT_EQ(U16At(b, 8 + 6 + 10), 1);  // string bundles
  // Id 17 lies in bundle 2, and the size 27 hex = 39 is 2 for the code page, 16 * 2 for the slots
  // and 5 characters.
  EXPECT_EQ(Slice(b, kDirAt, 14), Hex("05 00 02 00 27 00 00 00 03 00 00 00 00 00"));
  // After the code page comes the empty slot of id 16 as 01 00, then id 17 with its length byte 6.
  EXPECT_EQ(Slice(b, kDirAt + 14, 12), Hex("52 03 01 00 06 41 62 63 64 65 00 01"));
  const auto &w = Bytes(script, Target::Win95);
  // The bundle takes 42 bytes and is padded to 44.
  EXPECT_EQ(U32At(w, 30), 44u);
  EXPECT_EQ(Slice(w, kDirAt + 88, 16), Hex("00 00 05 00 41 00 62 00 63 00 64 00 65 00 00 00"));
}

TEST_F(Golden, NamedStringTable) {
  // Written with 7 before 3 so that the expected bytes prove the sorting. The name is stored in
  // upper case.
  const auto &b = Bytes("STRINGTABLE Names\nBEGIN\n7, \"s\"\n3, \"tt\"\nEND\n");
  // count 1; size 4 + 4 + 5; name; low 3, high 7; entries 3 then 7
  EXPECT_EQ(Slice(b, 8, 29), Hex("00 00 00 00 01 00 0D 00 00 00 05 4E 41 4D 45 53 03 00 07 00 03 00 02 74 74 07 00 01 73"));
}

TEST_F(Golden, Os2DirectoryOffsetsRunAcrossTypes) {
  const auto &b = Bytes(std::string(kOneItemMenu) + kEmptyDialog);
  // The second entry's offset is 17 hex = 23, the size of the menu data before it, so offsets do
  // not start again at 0 for a new type.
  EXPECT_EQ(Slice(b, kDirAt, 28), Hex("03 00 05 00 17 00 00 00 03 00 00 00 00 00"
                                      "04 00 C8 00 36 00 00 00 03 00 17 00 00 00"));
  EXPECT_EQ(U32At(b, 30), 23u + 54u);
}

TEST_F(Golden, Win95BitmapsArePaddedToFour) {
  WriteText(Path("A.BMP"), std::string(14, 'h') + "0123456789");
  WriteText(Path("B.BMP"), std::string(14, 'h') + "abcdef");
  const auto &b = Bytes("BITMAP 1 a.bmp\nBITMAP 2 b.bmp\n", Target::Win95);
  uint32_t root = kDirAt, dirSize = 16 + 24 + 96;
  // The 14-byte file header is dropped from each bitmap, leaving 10 and 6 bytes, which are padded
  // to 12 and 8.
  EXPECT_EQ(U32At(b, 30), 20u);
  EXPECT_EQ(U32At(b, root + 24 + 16 + 16 + 24), dirSize);
  // The language directory (24) and data entry (16) of the first bitmap lie between the two, hence
  // the step of 40. Its padded size gives the offset 12.
  EXPECT_EQ(U32At(b, root + 24 + 16 + 16 + 40 + 24), dirSize + 12);
  EXPECT_EQ(Slice(b, root + dirSize, 20), Hex("30 31 32 33 34 35 36 37 38 39 00 00 61 62 63 64 65 66 00 00"));
  EXPECT_EQ(b.size(), root + dirSize + 20);
}

// .ICO: header 6 bytes, 16 per image; each image becomes an RT_ICON, the
// statement an RT_GROUP_ICON of 6 + 14 per image.
TEST_F(Golden, Win95IconsBecomeIconImagesAndAGroup) {
  std::string ico = std::string("\0\0\1\0\2\0", 6);
  // Three bytes of data at offset 26 hex = 38, right after the header and two directory entries of
  // 16.
  ico += std::string("\x10\x10\0\0\1\0\x20\0\x03\0\0\0\x26\0\0\0", 16);
  // Two bytes at 29 hex = 41, directly behind the first image.
  ico += std::string("\x20\x20\0\0\1\0\x20\0\x02\0\0\0\x29\0\0\0", 16);
  ico += "ABCDE";
  WriteText(Path("X.ICO"), ico);
  const auto &b = Bytes("ICON 7 x.ico\n", Target::Win95);
  uint32_t root = kDirAt;
  EXPECT_EQ(U16At(b, 8 + 6 + 14), 1);                              // icon count
  EXPECT_EQ(U16At(b, root + 14), 2);                               // two types
  EXPECT_EQ(U32At(b, root + 16), 3u);                              // RT_ICON
  EXPECT_EQ(U32At(b, root + 24), 14u);                             // RT_GROUP_ICON
  // Two types, and three resources in all: two images and the group.
  uint32_t dirSize = 16 + 24 * 2 + 48 * 3;
  // The images of 3 and 2 bytes take 4 each, and the group of 6 + 2 * 14 = 34 takes 36.
  EXPECT_EQ(U32At(b, 30), 4u + 4u + 36u);
  // In the group each entry ends with the id of its image, 1 or 2, where the icon file had a
  // four-byte offset.
  EXPECT_EQ(Slice(b, root + dirSize, 44),
            Hex("41 42 43 00 44 45 00 00"
                "00 00 01 00 02 00 10 10 00 00 01 00 20 00 03 00 00 00 01 00 20 20 00 00 01 00 20 00 02 00 00 00 02 00 00 00"));
}

}  // namespace
}  // namespace tv::rc::test
