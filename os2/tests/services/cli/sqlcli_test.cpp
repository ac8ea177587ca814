// The call-level interface os2run serves: handles are numbers a program
// cannot forge, bad pointers and lengths are refused with a diagnostic
// record of os2run's own, and the driver manager's records come through.
// The calls that reach the driver manager need the 32-bit libodbc.so.2;
// they are skipped without it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "guest/api.h"
#include "services_test.h"

namespace {

using namespace os2;

using AllocEnv = int32_t (*)(uint32_t *);
using AllocChild = int32_t (*)(uint32_t, uint32_t *);
using Connect = int32_t (*)(uint32_t, const char *, int32_t, const char *, int32_t, const char *, int32_t);
using OnHandle = int32_t (*)(uint32_t);
using ExecDirect = int32_t (*)(uint32_t, const char *, int32_t);
using GetData = int32_t (*)(uint32_t, int32_t, int32_t, void *, int32_t, int32_t *);
using Error = int32_t (*)(uint32_t, uint32_t, uint32_t, char *, int32_t *, char *, int32_t, int16_t *);

// Finds call-level entries by module and name and calls them through typed pointers, as a program
// that imports them would. NextRecord fetches the diagnostic that a failed call left, so a test
// can check both the return code and the state behind it. Results are 0 for success, 1 for success
// with a warning, 100 for no more data, -1 for an error with a record and -2 for an invalid
// handle. Only the test that really allocates handles needs the driver manager; it goes from
// environment to connection and frees them in reverse.
template <class F> F Entry(const char *name, const char *module = "ODBC") {
  const ApiExport *e = FindExportByName(module, name);
  return e ? reinterpret_cast<F>(e->entry) : nullptr;
}

// What one SQLError call returned. The length is the one the entry reports for the whole message,
// so it can exceed the text held here when the buffer was too small.
struct Record {
  int32_t rc;
  std::string state, message;
  int16_t length;
};

// Reading a record uses it up, so repeated calls walk through the pending ones until rc is 100.
// The size is only what the entry is told, and must not exceed the 256 bytes of the real buffer.
Record NextRecord(uint32_t env, uint32_t dbc, uint32_t stmt, int32_t size = 256) {
  // Five characters of state and a terminator. Both buffers start zeroed, so a refused call that
  // writes nothing yields empty strings.
  char state[6] = {}, message[256] = {};
  int32_t native = -1;
  Record r{};
  r.rc = Entry<Error>("SQLError")(env, dbc, stmt, state, &native, message, size, &r.length);
  r.state = state;
  r.message = message;
  return r;
}

// Only probes for the library and lets it go again. A copy built for another word size fails to
// load and so counts as absent.
bool DriverManagerPresent() {
  void *library = dlopen("libodbc.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library) dlclose(library);
  return library != nullptr;
}

TEST(SqlCli, EveryDriverNameServesTheSameEntries) {
  const char *names[] = {"SQLAllocConnect", "SQLAllocEnv", "SQLAllocStmt",      "SQLConnect", "SQLDescribeCol",
                         "SQLDisconnect",   "SQLError",    "SQLExecDirect",     "SQLFetch",   "SQLFreeConnect",
                         "SQLFreeEnv",      "SQLFreeStmt", "SQLGetCursorName",  "SQLGetData", "SQLNumResultCols",
                         "SQLPrimaryKeys",  "SQLRowCount", "SQLSpecialColumns"};
  for (const char *name : names) {
    const ApiExport *odbc = FindExportByName("ODBC", name);
    ASSERT_NE(odbc, nullptr) << name;
    for (const char *module : {"DB2CLI", "WOD502"}) {
      const ApiExport *other = FindExportByName(module, name);
      ASSERT_NE(other, nullptr) << module << " " << name;
      // Comparing addresses proves that the other modules lead to the same code, not merely to
      // entries of the same name.
      EXPECT_EQ(other->entry, odbc->entry) << module << " " << name;
    }
  }
}

TEST(SqlCli, NumbersThatNameNoHandleAreRefused) {
  auto fetch = Entry<OnHandle>("SQLFetch");
  auto disconnect = Entry<OnHandle>("SQLDisconnect");
  EXPECT_EQ(fetch(0), -2);
  // This has the top byte of a statement number but was never handed out, so a check of that byte
  // alone would let it through. The connection number 0x52123456 below does the same for
  // SQLDisconnect.
  EXPECT_EQ(fetch(0x53000999), -2);
  EXPECT_EQ(fetch(0xDEADBEEF), -2);
  EXPECT_EQ(disconnect(0x52123456), -2);
  EXPECT_EQ(NextRecord(0, 0, 0x53000999).rc, -2);
}

TEST(SqlCli, ABadPointerLeavesARecordOfItsOwn) {
  EXPECT_EQ(Entry<AllocEnv>("SQLAllocEnv")(Bad<uint32_t>()), -1);
  // The allocation failed, so there is no handle to ask about; the record is fetched with all
  // three handles zero.
  Record r = NextRecord(0, 0, 0);
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.state, "HY009");
  EXPECT_EQ(NextRecord(0, 0, 0).rc, 100);  // taken once
}

TEST(SqlCli, TheDriverManagersRecordsComeThrough) {
  if (!DriverManagerPresent()) GTEST_SKIP() << "the 32-bit libodbc.so.2 is not installed";
  uint32_t env = 0, dbc = 0, stmt = 0;
  ASSERT_EQ(Entry<AllocEnv>("SQLAllocEnv")(&env), 0);
  // The top byte tells the kind of handle: 0x51 for an environment, 0x52 for a connection.
  EXPECT_EQ(env >> 24, 0x51u);
  ASSERT_EQ(Entry<AllocChild>("SQLAllocConnect")(env, &dbc), 0);
  EXPECT_EQ(dbc >> 24, 0x52u);
  // An environment is no connection, a connection no statement.
  EXPECT_EQ(Entry<AllocChild>("SQLAllocConnect")(dbc, &stmt), -2);
  EXPECT_EQ(Entry<AllocChild>("SQLAllocStmt")(env, &stmt), -2);

  auto connect = Entry<Connect>("SQLConnect");
  // A negative length is valid only as -3, which marks a null-terminated string. State HY090
  // instead of IM002 shows that -7 was refused before the source name was looked up.
  EXPECT_EQ(connect(dbc, "NOSUCHSOURCE", -7, "", -3, "", -3), -1);
  EXPECT_EQ(NextRecord(env, dbc, 0).state, "HY090");
  // Both settings point at nothing, so that no data source configured on the machine can answer to
  // the name. They must be in place before the first real lookup.
  setenv("ODBCSYSINI", "/nonexistent", 1);
  setenv("ODBCINI", "/nonexistent/odbc.ini", 1);
  EXPECT_EQ(connect(dbc, "NOSUCHSOURCE", -3, "", -3, "", -3), -1);
  // Twelve bytes hold the 11 characters of "[unixODBC][" and a terminator, while the reported
  // length is still that of the full message.
  Record r = NextRecord(env, dbc, 0, 12);
  EXPECT_EQ(r.rc, 1);  // the message cut to its buffer
  EXPECT_EQ(r.state, "IM002");
  EXPECT_EQ(r.message, "[unixODBC][");
  EXPECT_GT(r.length, 12);
  // A record that was cut short is used up all the same; the rest of its text cannot be fetched
  // again.
  EXPECT_EQ(NextRecord(env, dbc, 0).rc, 100);

  EXPECT_EQ(Entry<OnHandle>("SQLFreeConnect")(dbc), 0);
  EXPECT_EQ(Entry<OnHandle>("SQLFreeConnect")(dbc), -2);  // gone with it
  EXPECT_EQ(Entry<OnHandle>("SQLFreeEnv")(env), 0);
  EXPECT_EQ(Entry<OnHandle>("SQLFreeEnv")(env), -2);
}

TEST(SqlCli, TheHandleIsCheckedBeforeTheArguments) {
  // A number that names nothing gets SQL_INVALID_HANDLE whatever else is
  // wrong with the call, and leaves no record.
  int32_t indicator;
  char buffer[8];
  EXPECT_EQ(Entry<ExecDirect>("SQLExecDirect")(0x53000001, "SELECT 1", -3), -2);
  // The same call as before with a bad pointer added. If arguments were checked first, this would
  // give -1, as SQLAllocEnv does for a bad pointer.
  EXPECT_EQ(Entry<ExecDirect>("SQLExecDirect")(0x53000001, Bad<char>(), -3), -2);
  EXPECT_EQ(Entry<GetData>("SQLGetData")(0x53000001, 1, 99, buffer, 8, &indicator), -2);
  EXPECT_EQ(Entry<Connect>("SQLConnect")(0x52000001, Bad<char>(), -3, "", -3, "", -3), -2);
  EXPECT_EQ(NextRecord(0, 0, 0x53000001).rc, -2);
}

}  // namespace
