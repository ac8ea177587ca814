// Assembler written by hand goes out exactly as written, whatever the
// register cache of generated code holds, and generated code after a
// block trusts no register the block may have changed.
#include "asm_harness.h"

using asmtest::Harness;
using asmtest::HexOf;

namespace {

const char *const kTwoBlocks =
    "program T;\n"
    "procedure P(x: Integer);\n"
    "begin\n"
    "  asm MOV EDX,[EBP+8] end;\n"  // 4
    "  asm MOV EAX,[EBP+8] end;\n"  // 5
    "  asm\n"
    "    MOV EAX,[EBP+8]\n"         // 7
    "    MOV EAX,[EBP+8]\n"         // 8
    "    MOV ECX,EAX\n"             // 9
    "  end;\n"
    "end;\n"
    "procedure Q(x: Integer); assembler;\n"
    "asm\n"
    "  MOV EAX,[EBP+8]\n"           // 14
    "  MOV EDX,[EBP+8]\n"           // 15
    "end;\n"
    "begin\n"
    "end.\n";

TEST(AsmCache, BlocksAreEmittedAsWrittenAtEveryLevel) {
  for (const char *options : {"-A -O0", "-A -O2", "-A -O3"}) {
    Harness h(options);
    ASSERT_TRUE(h.Compile(kTwoBlocks)) << options << " " << h.Describe();
    struct {
      int line;
      const char *hex;
    } expect[] = {
        {4, "8B 55 08"}, {5, "8B 45 08"}, {7, "8B 45 08"}, {8, "8B 45 08"},
        {9, "89 C1"},    {14, "8B 45 08"}, {15, "8B 55 08"},
    };
    for (auto &e : expect) EXPECT_EQ(HexOf(h.LineBytes(e.line)), e.hex) << options << " line " << e.line;
    EXPECT_FALSE(h.As().RegCacheBypassed()) << options;
  }
}

// Generated code around each routine's blocks: [EBP+8] loaded into EDX
// before them (the cache then knows EDX), into EAX after them.  Each
// routine starts with an empty cache, as a procedure's code does.
class AroundBlocks : public Harness {
 public:
  using Harness::Harness;
  std::vector<std::string> after;  // the bytes of the load after the blocks, per routine

  void GenStatements(const tv::RoutineTrees &trees) override {
    tv::MemOperand arg;
    arg.Reg = tv::rEBP;
    arg.Disp = 8;
    arg.Size = 4;
    As().ClearRegCache();
    As().EmitRM(tv::mnMOV, tv::rEDX, arg);
    Harness::GenStatements(trees);
    uint32_t from = As().CodeOffset();
    As().EmitRM(tv::mnMOV, tv::rEAX, arg);
    const uint8_t *code = As().Streams().code.Data();
    after.push_back(HexOf(std::vector<uint8_t>(code + from, code + As().CodeOffset())));
  }
};

TEST(AsmCache, GeneratedCodeAfterABlockReloads) {
  const char *const program =
      "program T;\n"
      "procedure NoBlock(x: Integer); begin end;\n"
      "procedure ChangesEdx(x: Integer); begin asm MOV EDX,7 end end;\n"
      "procedure ChangesNothing(x: Integer); begin asm NOP end end;\n"
      "procedure CallsKept(x: Integer); begin asm CALLN32 SYSTEM.!COMPAREMEM end end;\n"
      "procedure CallsOther(x: Integer); begin asm CALLN32 NoBlock end end;\n"
      "begin\n"
      "end.\n";
  // The routines in order, then the main program.  Without a block the
  // cache serves the load from EDX (89 D0, MOV EAX,EDX): it is live.
  struct {
    const char *options;
    std::vector<std::string> after;
  } cases[] = {
      {"-A -O3", {"89 D0", "8B 45 08", "8B 45 08", "8B 45 08", "8B 45 08", "89 D0"}},
      {"-A -O2", {"89 D0", "8B 45 08", "8B 45 08", "8B 45 08", "8B 45 08", "89 D0"}},
      {"-A -O0", {"8B 45 08", "8B 45 08", "8B 45 08", "8B 45 08", "8B 45 08", "8B 45 08"}},
  };
  for (auto &c : cases) {
    AroundBlocks h(c.options);
    ASSERT_TRUE(h.Compile(program)) << c.options << " " << h.Describe();
    EXPECT_EQ(h.after, c.after) << c.options;
  }
}

TEST(AsmCache, AnErrorInABlockEndsTheBypass) {
  Harness h("-A -O3");
  ASSERT_FALSE(h.Compile("program T;\nbegin\n  asm\n    MOV EAX,[EBP+8]\n    MOV EAX,[BX]\n  end;\nend.\n"));
  EXPECT_FALSE(h.As().RegCacheBypassed());
}

}  // namespace
