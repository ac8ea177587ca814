// A whole program that binds a resource file and finds its named string
// table at run time.  It needs the link driver to bind {$R} files and the
// run-time's table lookup; until both are in the tree it is skipped, and
// setting TV_RESOURCE_PROGRAMS=1 in the environment turns it on.
#include <sys/wait.h>

#include "resource_fixture.h"

namespace tv::test {
namespace {

const char kProgram[] =
    "program TABLES;\n"
    "{$R STRS}\n"
    "uses SysUtils;\n"
    "begin\n"
    "  WriteLn(LoadTableString('GREETINGS', 2));\n"
    "end.\n";

std::string Shell(const std::string &cmd, int &status) {
  std::string out;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
  }
  return out;
}

TEST_F(ResourceTest, Os2ProgramFindsItsStringTable) {
  if (!std::getenv("TV_RESOURCE_PROGRAMS")) GTEST_SKIP() << "set TV_RESOURCE_PROGRAMS=1 once {$R} is bound";
  Compile("STRS", "STRINGTABLE Greetings\nBEGIN\n1, \"one\"\n2, \"Hello from the table\"\nEND\n");
  WriteAll(Path("TABLES.PAS"), kProgram);
  std::string build = TV_BUILD_DIR;
  int status = -1;
  std::string out = Shell("cd '" + dir_ + "' && '" + build + "/tvc/tvc20' TABLES.PAS '" + dir_ + "/' '" + build +
                            "/rtl/' 2>&1",
                        status);
  ASSERT_EQ(status, 0) << out;
  out = Shell("'" + build + "/os2/os2run' '" + Path("TABLES.EXE") + "' 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("Hello from the table"), std::string::npos) << out;
}

}  // namespace
}  // namespace tv::test
