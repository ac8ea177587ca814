// The call-level interface (X/Open SQL CLI, as ODBC publishes it) that the
// database layer's driver libraries offer, served by the host's ODBC
// driver manager.  One table stands behind every driver library name the
// class library knows (DB2CLI, WOD502, ODBC), imported by name.
//
// Every entry works on copies: texts are read from the program into host
// strings, results are written back after the driver manager returned, and
// handles are the numbers of handles.h.  Scalar arguments arrive in 32-bit
// stack slots; those the interface declares 16-bit are taken from the low
// half.  Results are the interface's 16-bit codes, sign-extended.
#include <cstring>
#include <string>
#include <vector>

#include "cli/driver_manager.h"
#include "cli/handles.h"
#include "guest/api.h"
#include "guest/guestmem.h"

namespace os2::cli {
namespace {

constexpr size_t kMaxStatement = 1 << 20;  // characters of a zero-terminated statement
constexpr size_t kMaxName = 4096;          // of a name, a user or a password
constexpr int16_t SQL_DROP = 1;

const DriverManager &Manager() { return *LoadDriverManager(nullptr); }

int32_t BadPointer(uint32_t id) {
  PostRecord(id, "HY009", "an argument points outside the program's memory");
  return SQL_ERROR;
}

int32_t BadLength(uint32_t id) {
  PostRecord(id, "HY090", "invalid string or buffer length");
  return SQL_ERROR;
}

// A text argument: null, or its characters.
struct Text {
  bool null = true;
  std::string chars;
  const char *Data() const { return null ? nullptr : chars.c_str(); }
  int16_t Length16() const { return null ? 0 : static_cast<int16_t>(SQL_NTS); }
};

// Reads a text given with its length or zero-terminated (SQL_NTS).
bool ReadText(const char *p, int32_t length, size_t max, Text &text) {
  text = Text{};
  if (!p) return length == 0 || length == SQL_NTS;
  text.null = false;
  if (length == SQL_NTS) return guest::ReadString(p, max, text.chars) == guest::StrResult::Ok;
  if (length < 0 || static_cast<size_t>(length) > max) return false;
  text.chars.resize(static_cast<size_t>(length));
  if (!guest::Read(text.chars.data(), p, text.chars.size())) return false;
  // The driver gets it zero-terminated; an embedded zero would end it early.
  return text.chars.find('\0') == std::string::npos;
}

// Writes a result when the program asked for it (p not null).
template <class T> bool Give(T *p, const T &value) { return !p || guest::Store(p, value); }
bool GiveBytes(void *p, const void *bytes, size_t n) { return !p || !n || guest::Write(p, bytes, n); }

// A text result into a buffer of `size` bytes: cut and zero-terminated
// there; the full length goes to `length`.
bool GiveText(char *buffer, int32_t size, const std::string &text, int16_t *length) {
  if (buffer && size > 0) {
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::string cut = text.substr(0, n);
    if (!guest::Write(buffer, cut.c_str(), n + 1)) return false;
  }
  return Give(length, static_cast<int16_t>(std::min<size_t>(text.size(), 0x7FFF)));
}

template <class F> int32_t WithHandle(uint32_t id, Kind kind, F call) {
  SqlHandle host;
  if (!FindHandle(id, kind, &host)) return SQL_INVALID_HANDLE;
  return OnDriverThread([&] { return static_cast<int32_t>(call(Manager(), host)); });
}

bool Succeeded(int32_t rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// A handle is checked before anything else of a call, as the interface
// has it: a number that names nothing gets SQL_INVALID_HANDLE, never a
// record.
bool Live(uint32_t id, Kind kind) {
  SqlHandle host;
  return FindHandle(id, kind, &host);
}

// Allocates a child of `parent` through `alloc` and hands its number out.
template <class F> int32_t AllocChild(uint32_t parent, Kind parentKind, Kind kind, uint32_t *out, F alloc) {
  if (!Live(parent, parentKind)) return SQL_INVALID_HANDLE;
  if (!Give(out, 0u) || !out) return BadPointer(parent);
  SqlHandle child = nullptr;
  int32_t rc = WithHandle(parent, parentKind, [&](const DriverManager &m, SqlHandle h) { return alloc(m, h, &child); });
  if (Succeeded(rc)) guest::Store(out, AddHandle(kind, child, parent));
  return rc;
}

// --- Environments and connections --------------------------------------------

OS2API int32_t cli_SQLAllocEnv(uint32_t *env) {
  if (!Give(env, 0u) || !env) return BadPointer(0);
  SqlHandle host = nullptr;
  int32_t rc = OnDriverThread([&] {
    std::string why;
    const DriverManager *m = LoadDriverManager(&why);
    if (!m) {
      PostRecord(0, "IM003", why);
      return static_cast<int32_t>(SQL_ERROR);
    }
    return static_cast<int32_t>(m->SQLAllocEnv(&host));
  });
  if (Succeeded(rc)) guest::Store(env, AddHandle(Kind::Environment, host, 0));
  return rc;
}

OS2API int32_t cli_SQLAllocConnect(uint32_t env, uint32_t *dbc) {
  return AllocChild(env, Kind::Environment, Kind::Connection, dbc,
                    [](const DriverManager &m, SqlHandle h, SqlHandle *c) { return m.SQLAllocConnect(h, c); });
}

OS2API int32_t cli_SQLConnect(uint32_t dbc, const char *dsn, int32_t dsnLength, const char *user, int32_t userLength,
                              const char *password, int32_t passwordLength) {
  if (!Live(dbc, Kind::Connection)) return SQL_INVALID_HANDLE;
  Text d, u, p;
  if (!ReadText(dsn, static_cast<int16_t>(dsnLength), kMaxName, d) ||
      !ReadText(user, static_cast<int16_t>(userLength), kMaxName, u) ||
      !ReadText(password, static_cast<int16_t>(passwordLength), kMaxName, p))
    return BadLength(dbc);
  return WithHandle(dbc, Kind::Connection, [&](const DriverManager &m, SqlHandle h) {
    return m.SQLConnect(h, d.Data(), d.Length16(), u.Data(), u.Length16(), p.Data(), p.Length16());
  });
}

OS2API int32_t cli_SQLDisconnect(uint32_t dbc) {
  int32_t rc =
      WithHandle(dbc, Kind::Connection, [](const DriverManager &m, SqlHandle h) { return m.SQLDisconnect(h); });
  if (Succeeded(rc)) DropChildren(dbc);
  return rc;
}

OS2API int32_t cli_SQLFreeConnect(uint32_t dbc) {
  int32_t rc =
      WithHandle(dbc, Kind::Connection, [](const DriverManager &m, SqlHandle h) { return m.SQLFreeConnect(h); });
  if (Succeeded(rc)) DropHandle(dbc);
  return rc;
}

OS2API int32_t cli_SQLFreeEnv(uint32_t env) {
  int32_t rc = WithHandle(env, Kind::Environment, [](const DriverManager &m, SqlHandle h) { return m.SQLFreeEnv(h); });
  if (Succeeded(rc)) DropHandle(env);
  return rc;
}

// --- Statements ------------------------------------------------------------------

OS2API int32_t cli_SQLAllocStmt(uint32_t dbc, uint32_t *stmt) {
  return AllocChild(dbc, Kind::Connection, Kind::Statement, stmt,
                    [](const DriverManager &m, SqlHandle h, SqlHandle *c) { return m.SQLAllocStmt(h, c); });
}

OS2API int32_t cli_SQLFreeStmt(uint32_t stmt, int32_t option) {
  int32_t rc = WithHandle(stmt, Kind::Statement,
                          [&](const DriverManager &m, SqlHandle h) { return m.SQLFreeStmt(h, uint16_t(option)); });
  if (Succeeded(rc) && static_cast<int16_t>(option) == SQL_DROP) DropHandle(stmt);
  return rc;
}

OS2API int32_t cli_SQLExecDirect(uint32_t stmt, const char *text, int32_t length) {
  if (!Live(stmt, Kind::Statement)) return SQL_INVALID_HANDLE;
  Text t;
  if (!text) return BadPointer(stmt);
  if (!ReadText(text, length, kMaxStatement, t)) return BadLength(stmt);
  return WithHandle(stmt, Kind::Statement,
                    [&](const DriverManager &m, SqlHandle h) { return m.SQLExecDirect(h, t.Data(), SQL_NTS); });
}

OS2API int32_t cli_SQLNumResultCols(uint32_t stmt, int16_t *count) {
  int16_t n = 0;
  int32_t rc =
      WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) { return m.SQLNumResultCols(h, &n); });
  return Give(count, n) ? rc : BadPointer(stmt);
}

OS2API int32_t cli_SQLDescribeCol(uint32_t stmt, int32_t column, char *name, int32_t nameSize, int16_t *nameLength,
                                  int16_t *type, uint32_t *size, int16_t *decimals, int16_t *nullable) {
  char buffer[kMaxName] = {};
  int16_t length = 0, t = 0, d = 0, n = 0;
  uint32_t s = 0;
  int32_t rc = WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) {
    return m.SQLDescribeCol(h, uint16_t(column), buffer, sizeof buffer, &length, &t, &s, &d, &n);
  });
  std::string text(buffer, strnlen(buffer, sizeof buffer));
  bool given = GiveText(name, static_cast<int16_t>(nameSize), text, nullptr) && Give(nameLength, length) &&
               Give(type, t) && Give(size, s) && Give(decimals, d) && Give(nullable, n);
  return given ? rc : BadPointer(stmt);
}

OS2API int32_t cli_SQLFetch(uint32_t stmt) {
  return WithHandle(stmt, Kind::Statement, [](const DriverManager &m, SqlHandle h) { return m.SQLFetch(h); });
}

// The bytes a driver writes for a C type whatever the buffer length says;
// 0 for the types that fill the buffer (characters, bytes), -1 for a type
// not offered (SQL_C_DEFAULT among them: its size depends on the column).
int32_t FixedSize(int16_t cType) {
  switch (cType) {
    case 1:
    case -2:
      return 0;  // SQL_C_CHAR, SQL_C_BINARY
    case -7:
    case -6:
    case -26:
    case -28:
      return 1;  // bit, tiny integers
    case 5:
    case -15:
    case -17:
      return 2;  // short integers
    case 4:
    case -16:
    case -18:
    case 7:
      return 4;  // long integers, float
    case 8:
    case -25:
    case -27:
      return 8;  // double, big integers
    case 9:
    case 91:
    case 10:
    case 92:
      return 6;  // date, time
    case 11:
    case 93:
      return 16;  // timestamp
    default:
      return -1;
  }
}

OS2API int32_t cli_SQLGetData(uint32_t stmt, int32_t column, int32_t cType, void *buffer, int32_t size,
                              int32_t *indicator) {
  if (!Live(stmt, Kind::Statement)) return SQL_INVALID_HANDLE;
  int32_t fixed = FixedSize(static_cast<int16_t>(cType));
  if (fixed < 0) {
    PostRecord(stmt, "HY003", "program type out of range");
    return SQL_ERROR;
  }
  if (size < 0) return BadLength(stmt);
  std::vector<char> data(static_cast<size_t>(fixed ? fixed : size) + 1);
  SqlLen got = 0;
  int32_t rc = WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) {
    return m.SQLGetData(h, uint16_t(column), int16_t(cType), data.data(), fixed ? fixed : size, &got);
  });
  bool given = !Succeeded(rc) || (GiveBytes(buffer, data.data(), data.size() - 1) && Give(indicator, got));
  return given ? rc : BadPointer(stmt);
}

OS2API int32_t cli_SQLGetCursorName(uint32_t stmt, char *buffer, int32_t size, int16_t *length) {
  char name[kMaxName] = {};
  int16_t n = 0;
  int32_t rc = WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) {
    return m.SQLGetCursorName(h, name, sizeof name, &n);
  });
  if (!Succeeded(rc)) return rc;
  std::string text(name, strnlen(name, sizeof name));
  if (!GiveText(buffer, static_cast<int16_t>(size), text, length)) return BadPointer(stmt);
  return static_cast<int16_t>(size) <= static_cast<int32_t>(text.size()) ? SQL_SUCCESS_WITH_INFO : rc;
}

OS2API int32_t cli_SQLRowCount(uint32_t stmt, int32_t *count) {
  SqlLen n = 0;
  int32_t rc =
      WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) { return m.SQLRowCount(h, &n); });
  return Give(count, n) ? rc : BadPointer(stmt);
}

OS2API int32_t cli_SQLPrimaryKeys(uint32_t stmt, const char *catalog, int32_t catalogLength, const char *schema,
                                  int32_t schemaLength, const char *table, int32_t tableLength) {
  if (!Live(stmt, Kind::Statement)) return SQL_INVALID_HANDLE;
  Text c, s, t;
  if (!ReadText(catalog, static_cast<int16_t>(catalogLength), kMaxName, c) ||
      !ReadText(schema, static_cast<int16_t>(schemaLength), kMaxName, s) ||
      !ReadText(table, static_cast<int16_t>(tableLength), kMaxName, t))
    return BadLength(stmt);
  return WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) {
    return m.SQLPrimaryKeys(h, c.Data(), c.Length16(), s.Data(), s.Length16(), t.Data(), t.Length16());
  });
}

OS2API int32_t cli_SQLSpecialColumns(uint32_t stmt, int32_t identifierType, const char *catalog, int32_t catalogLength,
                                     const char *schema, int32_t schemaLength, const char *table, int32_t tableLength,
                                     int32_t scope, int32_t nullable) {
  if (!Live(stmt, Kind::Statement)) return SQL_INVALID_HANDLE;
  Text c, s, t;
  if (!ReadText(catalog, static_cast<int16_t>(catalogLength), kMaxName, c) ||
      !ReadText(schema, static_cast<int16_t>(schemaLength), kMaxName, s) ||
      !ReadText(table, static_cast<int16_t>(tableLength), kMaxName, t))
    return BadLength(stmt);
  return WithHandle(stmt, Kind::Statement, [&](const DriverManager &m, SqlHandle h) {
    return m.SQLSpecialColumns(h, uint16_t(identifierType), c.Data(), c.Length16(), s.Data(), s.Length16(), t.Data(),
                               t.Length16(), uint16_t(scope), uint16_t(nullable));
  });
}

// --- Diagnostics -----------------------------------------------------------------

// The next record of the most specific handle given: os2run's own first,
// then the driver manager's.
OS2API int32_t cli_SQLError(uint32_t env, uint32_t dbc, uint32_t stmt, char *state, int32_t *native, char *message,
                            int32_t messageSize, int16_t *messageLength) {
  uint32_t target = stmt ? stmt : dbc ? dbc : env;
  int16_t size = static_cast<int16_t>(messageSize);
  OwnRecord own;
  if (TakeRecord(target, &own)) {
    bool given = GiveBytes(state, own.state.c_str(), 6) && Give(native, int32_t{0}) &&
                 GiveText(message, size, own.message, messageLength);
    if (!given) return SQL_ERROR;
    return size <= static_cast<int32_t>(own.message.size()) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
  }
  SqlHandle e = nullptr, c = nullptr, s = nullptr;
  if ((env && !FindHandle(env, Kind::Environment, &e)) || (dbc && !FindHandle(dbc, Kind::Connection, &c)) ||
      (stmt && !FindHandle(stmt, Kind::Statement, &s)) || !(e || c || s))
    return target ? SQL_INVALID_HANDLE : SQL_NO_DATA;
  char st[6] = {}, text[4096] = {};
  int32_t code = 0;
  int16_t length = 0;
  int32_t rc =
      OnDriverThread([&] { return int32_t(Manager().SQLError(e, c, s, st, &code, text, sizeof text, &length)); });
  if (!Succeeded(rc)) return rc;
  std::string full(text, strnlen(text, sizeof text));
  if (!GiveBytes(state, st, 6) || !Give(native, code) || !GiveText(message, size, full, messageLength))
    return SQL_ERROR;
  return size <= static_cast<int32_t>(full.size()) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// The C functions carry a prefix, so that they can never stand in for the
// driver manager's own entries of the same names.
#define CLI_ENTRY(name) \
  ::os2::ApiEntry { 0, #name, reinterpret_cast<void *>(&cli_##name) }

// One table, under every name a driver library of the class library has.
const ApiEntry kEntries[] = {
    CLI_ENTRY(SQLAllocConnect),  CLI_ENTRY(SQLAllocEnv),       CLI_ENTRY(SQLAllocStmt),     CLI_ENTRY(SQLConnect),
    CLI_ENTRY(SQLDescribeCol),   CLI_ENTRY(SQLDisconnect),     CLI_ENTRY(SQLError),         CLI_ENTRY(SQLExecDirect),
    CLI_ENTRY(SQLFetch),         CLI_ENTRY(SQLFreeConnect),    CLI_ENTRY(SQLFreeEnv),       CLI_ENTRY(SQLFreeStmt),
    CLI_ENTRY(SQLGetCursorName), CLI_ENTRY(SQLGetData),        CLI_ENTRY(SQLNumResultCols), CLI_ENTRY(SQLPrimaryKeys),
    CLI_ENTRY(SQLRowCount),      CLI_ENTRY(SQLSpecialColumns),
};
const ApiRegistrar kDb2Cli("DB2CLI", kEntries);
const ApiRegistrar kWod502("WOD502", kEntries);
const ApiRegistrar kOdbc("ODBC", kEntries);

}  // namespace
}  // namespace os2::cli
