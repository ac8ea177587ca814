// The driver manager, loaded on first use, and its thread.
#include "cli/driver_manager.h"

#include <dlfcn.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace os2::cli {
namespace {

// Resolves the driver manager's entry points once per process and passes calls, one at a time, to
// a single detached thread. A caller of OnDriverThread publishes a pointer to its function, sleeps
// until the thread has run it, and takes the result back. Both the load result and the thread
// object are function statics, created at first use.
constexpr const char *kLibrary = "libodbc.so.2";

template <class T> bool Find(void *library, const char *name, T &entry) {
  entry = reinterpret_cast<T>(dlsym(library, name));
  return entry != nullptr;
}

bool FindAll(void *l, DriverManager &m) {
  // The chain stops at the first missing name and leaves the later members null, so the table is
  // usable only when this returns true.
  return Find(l, "SQLAllocEnv", m.SQLAllocEnv) && Find(l, "SQLAllocConnect", m.SQLAllocConnect) &&
         Find(l, "SQLConnect", m.SQLConnect) && Find(l, "SQLDisconnect", m.SQLDisconnect) &&
         Find(l, "SQLFreeConnect", m.SQLFreeConnect) && Find(l, "SQLFreeEnv", m.SQLFreeEnv) &&
         Find(l, "SQLAllocStmt", m.SQLAllocStmt) && Find(l, "SQLFreeStmt", m.SQLFreeStmt) &&
         Find(l, "SQLExecDirect", m.SQLExecDirect) && Find(l, "SQLNumResultCols", m.SQLNumResultCols) &&
         Find(l, "SQLDescribeCol", m.SQLDescribeCol) && Find(l, "SQLFetch", m.SQLFetch) &&
         Find(l, "SQLGetData", m.SQLGetData) && Find(l, "SQLGetCursorName", m.SQLGetCursorName) &&
         Find(l, "SQLError", m.SQLError) && Find(l, "SQLRowCount", m.SQLRowCount) &&
         Find(l, "SQLPrimaryKeys", m.SQLPrimaryKeys) && Find(l, "SQLSpecialColumns", m.SQLSpecialColumns);
}

// One call at a time goes to the thread; `pending` is the call waiting for
// it, `result` its answer.
struct DriverThread {
  std::mutex turn;  // held by the caller whose call is under way
  std::mutex lock;
  std::condition_variable wake;
  // Points at the caller's own function object, which stays alive because Run does not return
  // before done is set.
  const std::function<int32_t()> *pending = nullptr;
  bool done = false;
  int32_t result = 0;

  DriverThread() {
    std::thread([this] { Serve(); }).detach();
  }

  void Serve() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
      // pending stays set until the caller wakes, so without the test of done the same call could
      // run twice.
      wake.wait(guard, [this] { return pending && !done; });
      result = (*pending)();
      done = true;
      wake.notify_all();
    }
  }

  int32_t Run(const std::function<int32_t()> &call) {
    // Held until the result is read, so a second caller cannot overwrite pending or result. A call
    // that itself used Run on the driver thread would wait here for ever.
    std::lock_guard<std::mutex> mine(turn);
    std::unique_lock<std::mutex> guard(lock);
    pending = &call;
    done = false;
    wake.notify_all();
    wake.wait(guard, [this] { return done; });
    pending = nullptr;
    return result;
  }
};

}  // namespace

const DriverManager *LoadDriverManager(std::string *why) {
  static DriverManager manager;
  static std::string failure;
  // The initialiser runs once, so a failed load is not retried: later calls get null and the same
  // saved text.
  static const DriverManager *loaded = []() -> const DriverManager * {
    void *library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
      failure = std::string("the ODBC driver manager cannot be loaded (") + dlerror() + ")";
    else if (!FindAll(library, manager))
      failure = std::string("the ODBC driver manager ") + kLibrary + " lacks an entry";
    else
      return &manager;
    fprintf(stderr, "os2run: %s\n", failure.c_str());
    return nullptr;
  }();
  if (!loaded && why) *why = failure;
  return loaded;
}

int32_t OnDriverThread(const std::function<int32_t()> &call) {
  // Not deleted, since the detached thread goes on using the object.
  static DriverThread *thread = new DriverThread;
  return thread->Run(call);
}

}  // namespace os2::cli
