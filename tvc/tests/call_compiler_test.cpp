#include "call_compiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvc {
namespace {

struct Printed {
  std::string text, file;
  int kind, line, column;
};
std::vector<Printed> g_printed;

extern "C" void Capture(const char *text, const char *file, int32_t kind, int32_t line, int32_t column) {
  g_printed.push_back({text, file, kind, line, column});
}

// Sets Status to 0 before throwing, so the expected 1 can only come from CallCompiler's own
// handling of the exception.
void Throws(const InvokeParamRecord *, InvokeResultRecord *r) {
  r->Status = 0;
  throw std::runtime_error("escaped");
}
// An int does not derive from std::exception, so a handler for that type alone would let it
// through.
void ThrowsNonStd(const InvokeParamRecord *, InvokeResultRecord *) { throw 42; }
void Succeeds(const InvokeParamRecord *p, InvokeResultRecord *r) {
  EXPECT_STREQ(p->SourceFile, "X.PAS");
  r->Status = 0;
}
void Fails(const InvokeParamRecord *, InvokeResultRecord *r) { r->Status = 1; }

TEST(CallCompiler, EscapingExceptionIsReportedAndFails) {
  for (InvokeFunction f : {Throws, ThrowsNonStd}) {
    g_printed.clear();
    InvokeParamRecord params{};
    InvokeResultRecord result{};
    CallCompiler(f, params, result, Capture);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(ExitCodeFor(result), 1);
    ASSERT_EQ(g_printed.size(), 1u);
    EXPECT_EQ(g_printed[0].text, "Internal Compiler Error occured.");
    EXPECT_EQ(g_printed[0].file, "");
    EXPECT_EQ(g_printed[0].kind, TV_MSG_INFO);
    EXPECT_EQ(g_printed[0].line, 0);
    EXPECT_EQ(g_printed[0].column, 0);
  }
}

TEST(CallCompiler, ExitCodeFollowsStatus) {
  g_printed.clear();
  InvokeParamRecord params{};
  std::strcpy(params.SourceFile, "X.PAS");
  InvokeResultRecord result;
  result.Status = 1;  // cleared before the call
  CallCompiler(Succeeds, params, result, Capture);
  EXPECT_EQ(ExitCodeFor(result), 0);
  // The result still holds 0 from the run before, so the 1 expected next has to come from Fails.
  CallCompiler(Fails, params, result, Capture);
  EXPECT_EQ(ExitCodeFor(result), 1);
  EXPECT_TRUE(g_printed.empty());
}

}  // namespace
}  // namespace tvc
