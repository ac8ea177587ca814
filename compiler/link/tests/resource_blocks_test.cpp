// The emitted blocks: named lists, their start-up registration, and the
// bitmaps of exported components.
#include "link/resource_blocks.h"
#include "resource_fixture.h"

namespace tv::test {
namespace {

// Records what reaches the emitter, one line per call.
struct RecordingSink : ResourceCodeSink {
  // EmitBytes adds no line here, so an open and its close stand side by side even when bytes were
  // emitted between them.
  std::vector<std::string> calls;
  std::vector<std::vector<uint8_t>> blocks;
  void OpenCodeSegment() override { calls.push_back("code"); }
  void OpenPseudoProcedure(const std::string &name) override { calls.push_back("open " + name); }
  void EmitBytes(const std::vector<uint8_t> &bytes) override { blocks.push_back(bytes); }
  void ClosePseudoProcedure() override { calls.push_back("close"); }
  void PushAddress(const std::string &label) override { calls.push_back("push " + label); }
  void CallNear(const std::string &routine) override { calls.push_back("call " + routine); }
};

// Each node is a 4-byte little-endian count of its data, a length byte, the name, then the data.
// AB gives count 2, length 2, its letters, then 1 and 2; C has no data, so its count is 0 and only
// the name follows. Four zero bytes end the list.
TEST(ResourceBlocks, NamedBlocksListTheNodesThenZero) {
  std::vector<NamedResource> list{{"AB", {1, 2}}, {"C", {}}};
  std::vector<uint8_t> expected{2, 0, 0, 0, 2, 'A', 'B', 1, 2, 0, 0, 0, 0, 1, 'C', 0, 0, 0, 0};
  EXPECT_EQ(NamedBlockBytes(list), expected);
}

TEST(ResourceBlocks, OnlyNonEmptyListsAreEmittedAndRegistered) {
  ModuleResources res;
  res.namedIcons.push_back({"I", {9}});
  res.namedStrings.push_back({"S", {8}});
  RecordingSink sink;
  GenResourceData(res, "MAIN", sink);
  GenResourceInit(res, "MAIN", sink);
  // Icons come before string tables in both passes, and an empty list causes no call. The init
  // pass pushes the labels that the data pass opened, so both need the same module name.
  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "open MAIN.!ICONRES!", "close", "open MAIN.!STRINGTABLERES!", "close",
                            "push MAIN.!ICONRES!", "call SYSTEM.ADDICONRES", "push MAIN.!STRINGTABLERES!",
                            "call SYSTEM.ADDSTRINGTABLERES"}));
  ASSERT_EQ(sink.blocks.size(), 2u);
  EXPECT_EQ(sink.blocks[0], NamedBlockBytes(res.namedIcons));
}

class ComponentTest : public ResourceTest {
 protected:
  // The base SetUp must run first: it makes the directory that sourceDir is set from.
  void SetUp() override {
    ResourceTest::SetUp();
    ctx_.diag = &diag_;
    ctx_.sink = &sink_;
    ctx_.isUnit = true;
    ctx_.module = "COMPS";
    ctx_.sourceDir = dir_;
  }
  void Embed(const std::string &cls, const std::string &file) {
    EmbedBitmapFile(ctx_, components_, cls, "Palette", file);
  }
  ComponentContext ctx_;
  RecordingSink sink_;
  std::vector<ExportedComponent> components_;
};

// The first component naming a file emits its block under a label built from its own upper-cased
// class name; TOther finds the same file despite the different case and reuses that label. New
// components go to the front, so index 0 is TPlain, embedded last.
TEST_F(ComponentTest, ComponentsWithOneBitmapFileShareItsBlock) {
  WriteAll(Path("BTN.BMP"), "BM12");
  Embed("TButton", "btn.bmp");
  Embed("TOther", "BTN.BMP");
  Embed("TPlain", "");
  EXPECT_EQ(sink_.calls, (std::vector<std::string>{"code", "open COMPS.TBUTTON!BMPData!", "close"}));
  ASSERT_EQ(sink_.blocks.size(), 1u);
  EXPECT_EQ(sink_.blocks[0], (std::vector<uint8_t>{4, 0, 0, 0, 'B', 'M', '1', '2'}));
  ASSERT_EQ(components_.size(), 3u);
  EXPECT_EQ(components_[0].className, "TPlain");
  EXPECT_EQ(components_[0].bitmapLabel, "");
  EXPECT_EQ(components_[1].bitmapLabel, "COMPS.TBUTTON!BMPData!");
  EXPECT_EQ(components_[2].bitmapLabel, "COMPS.TBUTTON!BMPData!");
}

TEST_F(ComponentTest, ComponentErrors) {
  Embed("TButton", "");
  // Class names are compared without regard to case, so TBUTTON repeats TButton.
  FatalErrorException e = FatalOf([&] { Embed("TBUTTON", ""); });
  EXPECT_EQ(e.number, 41);
  EXPECT_NE(e.message.find("TBUTTON"), std::string::npos);
  EXPECT_EQ(FatalOf([&] { Embed("TNew", "missing.bmp"); }).number, 6);
  ctx_.isUnit = false;
  // TMore is a new name without a file, which leaves the cleared isUnit as the cause of error 40.
  e = FatalOf([&] { Embed("TMore", ""); });
  EXPECT_EQ(e.number, 40);
  EXPECT_NE(e.message.find("You can only export components from a unit"), std::string::npos);
}

}  // namespace
}  // namespace tv::test
