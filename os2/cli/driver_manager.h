// The host's ODBC driver manager (unixODBC's libodbc.so.2, 32-bit), loaded
// on first use, and the host thread every call into it runs on.
//
// The driver manager, the driver and its client library were written for
// host threads with host-sized stacks, not for the room a service has below
// a guest's stack, so every call goes to one host thread of their own
// (`OnDriverThread`); the calling service waits for it.  The guest's
// memory is never handed to them: the entries copy arguments into host
// buffers first and results back afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace os2::cli {

// The types of the call-level interface on i386 (all handles are
// pointers; SQLLEN is a 32-bit long).
using SqlHandle = void *;
using SqlReturn = int16_t;
using SqlLen = int32_t;

enum : int16_t {
  SQL_SUCCESS = 0,
  SQL_SUCCESS_WITH_INFO = 1,
  SQL_NO_DATA = 100,
  SQL_ERROR = -1,
  SQL_INVALID_HANDLE = -2,
};
constexpr int32_t SQL_NTS = -3;

// The entries used, found in the library when it is first needed.
struct DriverManager {
  SqlReturn (*SQLAllocEnv)(SqlHandle *);
  SqlReturn (*SQLAllocConnect)(SqlHandle, SqlHandle *);
  SqlReturn (*SQLConnect)(SqlHandle, const char *, int16_t, const char *, int16_t, const char *, int16_t);
  SqlReturn (*SQLDisconnect)(SqlHandle);
  SqlReturn (*SQLFreeConnect)(SqlHandle);
  SqlReturn (*SQLFreeEnv)(SqlHandle);
  SqlReturn (*SQLAllocStmt)(SqlHandle, SqlHandle *);
  SqlReturn (*SQLFreeStmt)(SqlHandle, uint16_t);
  SqlReturn (*SQLExecDirect)(SqlHandle, const char *, int32_t);
  SqlReturn (*SQLNumResultCols)(SqlHandle, int16_t *);
  SqlReturn (*SQLDescribeCol)(SqlHandle, uint16_t, char *, int16_t, int16_t *, int16_t *, uint32_t *, int16_t *,
                              int16_t *);
  SqlReturn (*SQLFetch)(SqlHandle);
  SqlReturn (*SQLGetData)(SqlHandle, uint16_t, int16_t, void *, SqlLen, SqlLen *);
  SqlReturn (*SQLGetCursorName)(SqlHandle, char *, int16_t, int16_t *);
  SqlReturn (*SQLError)(SqlHandle, SqlHandle, SqlHandle, char *, int32_t *, char *, int16_t, int16_t *);
  SqlReturn (*SQLRowCount)(SqlHandle, SqlLen *);
  SqlReturn (*SQLPrimaryKeys)(SqlHandle, const char *, int16_t, const char *, int16_t, const char *, int16_t);
  SqlReturn (*SQLSpecialColumns)(SqlHandle, uint16_t, const char *, int16_t, const char *, int16_t, const char *,
                                 int16_t, uint16_t, uint16_t);
};

// The loaded driver manager, or nullptr with the reason in `why` (the
// reason also goes to standard error, once).  Call on the driver thread.
const DriverManager *LoadDriverManager(std::string *why);

// Runs `call` on the driver thread and returns its result.  Calls from
// several guest threads take turns.
int32_t OnDriverThread(const std::function<int32_t()> &call);

}  // namespace os2::cli
