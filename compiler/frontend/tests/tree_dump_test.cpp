// The tree dumper on trees the module parser made: a shared node is
// written once and referred to by its number.
#include <gtest/gtest.h>

#include "frontend/trees/tree_dump.h"
#include "parse_helpers.h"

using parsetest::Parse;

namespace {

// Compares the dumper's output, character for character, for one program parsed with and without
// sharing, and then for empty input. The repeated sum gives -O3 something to share, and the second
// assignment shows how statements follow each other.
const char *const kProgram =
    "program T;\n"
    "var A, B, X: Integer;\n"
    "begin X := (A + B) * (A + B); X := 7; end.\n";

TEST(TreeDump, OneLinePerNodeWithSharedNodesNumbered) {
  struct {
    const char *options;
    const char *dump;
  } cases[] = {
      {"-O3",
       ":=\n  Variable X\n  Shrink 2 Byte\n    Integer times\n      + #1 shared x2\n"
       "        Integer Convert 4 Byte #2 shared x2\n          Variable A #3 shared x2\n"
       "        Integer Convert 4 Byte #4 shared x2\n          Variable B #5 shared x2\n      -> #1\n"
       ":=\n  Variable X\n  Constant 7\n"},
      {"-O0",
       ":=\n  Variable X\n  Shrink 2 Byte\n    Integer times\n      +\n        Integer Convert 4 Byte\n"
       "          Variable A\n        Integer Convert 4 Byte\n          Variable B\n      +\n"
       "        Integer Convert 4 Byte\n          Variable A\n        Integer Convert 4 Byte\n"
       "          Variable B\n:=\n  Variable X\n  Constant 7\n"},
  };
  // Under -O3 the second operand is only a reference to #1. Nodes #2 to #5 are printed once but
  // still count two uses. Under -O0 the sum is written out twice, without numbers.
  for (const auto &c : cases) {
    auto p = Parse(kProgram, c.options);
    ASSERT_FALSE(p->stopped) << p->fatal.message;
    EXPECT_EQ(tv::DumpStatements(p->codegen.head), c.dump) << c.options;
  }
}

TEST(TreeDump, EmptyTreeAndList) {
  EXPECT_EQ(tv::DumpTree(nullptr), "nil\n");
  // An empty list prints nothing, whereas a null tree prints nil.
  EXPECT_EQ(tv::DumpStatements(nullptr), "");
}

}  // namespace
