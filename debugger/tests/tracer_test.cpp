// The DosDebug layer against a real os2run: the notifications of a run
// (modules, threads, the exit) and its object queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_debuggee.h"
#include "tracer.h"

namespace tvdbg::test {
namespace {

// Drives a Tracer through a whole run of a fixture program and checks what each DBG_C_Go brings
// back. Go returns with one notification in the same buffer it was sent in, and the debuggee
// stands still until the next Go, so object and name queries fit in between. The notifications are
// collected in order, then searched and compared by position.
struct Notification {
  int32_t code;
  uint32_t tid;
  int32_t value;
  std::string module;
};

// The buffer carries the address of text in 32 bits, so this works only in a 32-bit build. An
// unknown handle, or a name that with its NUL exceeds Len, gives "?".
std::string ModuleName(Tracer &t, uint32_t handle) {
  char text[300] = {};
  TvDbgBuffer b{};
  b.Cmd = kCmdModuleName;
  b.Value = static_cast<int32_t>(handle);
  b.Buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
  b.Len = sizeof text;
  return t.Command(b, nullptr) == 0 ? std::string(text) : "?";
}

// Without a backslash find_last_of gives npos, npos + 1 wraps to 0 and the whole path comes back.
std::string FilePart(const std::string &path) { return path.substr(path.find_last_of('\\') + 1); }

// With /proc/PID/mem, and without it (where a Yama ptrace scope refuses
// the file to the tracer, memory goes through PTRACE_PEEKDATA).
class TracerRun : public ::testing::TestWithParam<bool> {};

TEST_P(TracerRun, ReportsModulesThreadsAndTheExit) {
  Tracer::Options options;
  options.memoryFile = GetParam();
  Tracer t(options);
  ASSERT_EQ(t.Start(TVDBG_OS2RUN, FixturePath("THREADS.EXE"), {}), 0u);
  std::vector<Notification> seen;
  bool objectsChecked = false;
  // The bound ends a run that keeps reporting without an exit; the check of end then fails.
  for (int n = 0; n < 100; ++n) {
    TvDbgBuffer b{};
    b.Cmd = DBG_C_Go;
    ASSERT_EQ(t.Command(b, nullptr), 0u);
    Notification note{b.Cmd, b.Tid, b.Value, ""};
    if (b.Cmd == DBG_N_ModuleLoad) note.module = FilePart(ModuleName(t, static_cast<uint32_t>(b.Value)));
    seen.push_back(note);
    if (note.module == "THREADS.EXE" && !objectsChecked) {
      objectsChecked = true;
      TvDbgBuffer q{};
      q.Cmd = DBG_C_NumToAddr;
      q.MTE = static_cast<uint32_t>(b.Value);
      q.Value = 1;
      ASSERT_EQ(t.Command(q, nullptr), 0u);
      EXPECT_EQ(q.Cmd, DBG_N_Success);
      EXPECT_EQ(q.Addr, 0x10000u);
      // Each answer overwrites Cmd, and this one also Addr, Len, MTE and Value, so the inputs are
      // set anew for every query.
      q.Cmd = DBG_C_AddrToObject;
      q.Addr = 0x10010;
      ASSERT_EQ(t.Command(q, nullptr), 0u);
      EXPECT_EQ(q.Addr, 0x10000u);
      EXPECT_NE(static_cast<uint32_t>(q.Value) & 0x10000000, 0u);
      EXPECT_GT(q.Len, 0u);
      q.Cmd = DBG_C_NumToAddr;
      q.MTE = static_cast<uint32_t>(b.Value);
      // A missing object still returns 0 from Command; the failure shows only in Cmd.
      q.Value = 9;
      ASSERT_EQ(t.Command(q, nullptr), 0u);
      EXPECT_EQ(q.Cmd, DBG_N_Error);
    }
    if (b.Cmd == DBG_N_ProcTerm) break;
  }
  // A tid of 0 matches any thread, but an empty module matches only notifications without a name.
  auto find = [&](int32_t code, uint32_t tid, const std::string &module = "") {
    return std::find_if(seen.begin(), seen.end(), [&](const Notification &s) {
      return s.code == code && (tid == 0 || s.tid == tid) && s.module == module;
    });
  };
  auto exe = find(DBG_N_ModuleLoad, 0, "THREADS.EXE"), first = find(DBG_N_ThreadCreate, 1),
       second = find(DBG_N_ThreadCreate, 2), secondEnds = find(DBG_N_ThreadTerm, 2),
       library = find(DBG_N_ModuleLoad, 0, "DBGLIB.DLL"), end = find(DBG_N_ProcTerm, 0);
  ASSERT_NE(exe, seen.end());
  ASSERT_NE(first, seen.end());
  ASSERT_NE(second, seen.end());
  ASSERT_NE(secondEnds, seen.end());
  ASSERT_NE(library, seen.end());
  ASSERT_NE(end, seen.end());
  EXPECT_LT(exe, first);  // a module's objects have their addresses before the first thread
  EXPECT_LT(first, second);
  EXPECT_LT(second, secondEnds);
  EXPECT_LT(secondEnds, library);
  EXPECT_EQ(secondEnds->value, 0);
  EXPECT_EQ(end->value, 0);
  EXPECT_EQ(end + 1, seen.end());
  // The process is gone after the next command.
  TvDbgBuffer b{};
  b.Cmd = DBG_C_Go;
  // The exit was already reported, so the death of the process completes this Go with an error,
  // not a second DBG_N_ProcTerm.
  EXPECT_EQ(t.Command(b, nullptr), kRcInvalidProcId);
}

INSTANTIATE_TEST_SUITE_P(Memory, TracerRun, ::testing::Bool());

TEST(Tracer, MissingOs2runIsAStartError) {
  Tracer t;
  // The fork succeeds and execv fails in the child, whose ENOENT reaches Start through a pipe.
  EXPECT_EQ(t.Start("/nonexistent/os2run", FixturePath("THREADS.EXE"), {}), kRcFileNotFound);
}

}  // namespace
}  // namespace tvdbg::test
