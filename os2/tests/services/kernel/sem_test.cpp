// Mutex and event semaphores.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "guest/process.h"
#include "services_test.h"

namespace {

using namespace os2;
using Clock = std::chrono::steady_clock;

// Drives mutex and event semaphores from several host threads and checks ownership, nesting,
// timeouts, names and closing by their return codes. A handle is a 32-bit number that create
// stores through a pointer, and each successful create or open needs its own close. Timeouts are
// in milliseconds, and the two constants are their extremes: wait without limit, and do not wait.
// Results set inside a thread are read after its join, so they need no lock.
constexpr uint32_t kIndefinite = 0xFFFFFFFF, kImmediate = 0;

TEST(Mutex, IsRecursiveAndOwned) {
  uint32_t m;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &m, 0, 0), NO_ERROR);
  // The mutex was created without an owner, so even its creator may not release it.
  EXPECT_EQ(DosReleaseMutexSem(m), ERROR_NOT_OWNER);
  ASSERT_EQ(DosRequestMutexSem(m, kIndefinite), NO_ERROR);
  // The owner gets in again without waiting, but the count rises to 2 and two releases are now
  // due.
  ASSERT_EQ(DosRequestMutexSem(m, kImmediate), NO_ERROR);
  uint32_t pid, tid, count;
  ASSERT_EQ(DosQueryMutexSem(m, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(tid, CurrentThreadId());
  uint32_t other = 0;
  // This has to run on another thread, because the owner's own request would simply nest.
  std::thread([&] { other = DosRequestMutexSem(m, kImmediate); }).join();
  EXPECT_EQ(other, ERROR_TIMEOUT);
  std::thread([&] {
    auto start = Clock::now();
    other = DosRequestMutexSem(m, 50);
    // The bound lies slightly under the 50 ms timeout to leave room for timer granularity.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(45));
  }).join();
  EXPECT_EQ(other, ERROR_TIMEOUT);
  // A refused close leaves the handle valid, so the releases below still work.
  EXPECT_EQ(DosCloseMutexSem(m), ERROR_SEM_BUSY);
  EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);
  EXPECT_EQ(DosReleaseMutexSem(m), ERROR_NOT_OWNER);
  ASSERT_EQ(DosQueryMutexSem(m, &pid, &tid, &count), NO_ERROR);
  EXPECT_EQ(tid, 0u);
  EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);
  EXPECT_EQ(DosRequestMutexSem(m, 0), ERROR_INVALID_HANDLE);
}

TEST(Mutex, TwoThreadsContend) {
  uint32_t m;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &m, 0, 0), NO_ERROR);
  // A plain int on purpose of the check: only the mutex orders the increments, and 2 threads times
  // 2000 rounds must give 4000.
  int counter = 0;
  std::atomic<int> inside{0};
  bool overlap = false;
  auto work = [&] {
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(DosRequestMutexSem(m, kIndefinite), NO_ERROR);
      ASSERT_EQ(DosRequestMutexSem(m, kIndefinite), NO_ERROR);  // nested
      // fetch_add returns the value from before, so anything but 0 means the other thread is
      // between the request and the release.
      if (inside.fetch_add(1) != 0) overlap = true;
      ++counter;
      // This must precede the releases, or the next owner could still see a 1 and report an
      // overlap.
      inside.fetch_sub(1);
      ASSERT_EQ(DosReleaseMutexSem(m), NO_ERROR);
      ASSERT_EQ(DosReleaseMutexSem(m), NO_ERROR);
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 4000);
  EXPECT_FALSE(overlap);
  EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);
}

TEST(Mutex, OwnerThatEndedLeavesOwnerDied) {
  uint32_t m;
  ASSERT_EQ(DosCreateMutexSem(nullptr, &m, 0, 0), NO_ERROR);
  // The thread ends without a release, and the join makes sure it is gone before the next request.
  std::thread([&] { ASSERT_EQ(DosRequestMutexSem(m, kIndefinite), NO_ERROR); }).join();
  EXPECT_EQ(DosRequestMutexSem(m, 1000), ERROR_SEM_OWNER_DIED);
  EXPECT_EQ(DosReleaseMutexSem(m), NO_ERROR);  // the caller owns it now
  EXPECT_EQ(DosCloseMutexSem(m), NO_ERROR);
}

TEST(Semaphores, NamesAndArguments) {
  uint32_t a, b = 0, e;
  EXPECT_EQ(DosCreateMutexSem("\\SEM32\\OS2SVC\\M", &a, 0, 0), NO_ERROR);
  // Names are compared without regard to case, so this is the same name again.
  EXPECT_EQ(DosCreateMutexSem("\\sem32\\os2svc\\m", &b, 0, 0), ERROR_DUPLICATE_NAME);
  EXPECT_EQ(DosCreateMutexSem("NOSEM", &b, 0, 0), ERROR_INVALID_NAME);
  EXPECT_EQ(DosCreateMutexSem(nullptr, &b, 2, 0), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(DosCreateMutexSem(nullptr, Bad<uint32_t>(), 0, 0), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosCreateEventSem("\\SEM32\\OS2SVC\\M", &e, 0, 0), NO_ERROR);  // names are per kind
  // Opening by name passes a zero handle in and gets the existing one back. WakesWaitingThreads
  // uses the other form: no name, and the handle filled in.
  b = 0;
  ASSERT_EQ(DosOpenMutexSem("\\SEM32\\OS2SVC\\M", &b), NO_ERROR);
  EXPECT_EQ(b, a);
  EXPECT_EQ(DosOpenMutexSem("\\SEM32\\OS2SVC\\NONE", &b), ERROR_SEM_NOT_FOUND);
  EXPECT_EQ(DosCloseMutexSem(a), NO_ERROR);
  EXPECT_EQ(DosCloseMutexSem(a), NO_ERROR);  // the second open
  EXPECT_EQ(DosCloseMutexSem(a), ERROR_INVALID_HANDLE);
  EXPECT_EQ(DosCloseMutexSem(e), ERROR_INVALID_HANDLE);  // wrong kind
  EXPECT_EQ(DosCloseEventSem(e), NO_ERROR);
}

TEST(Event, PostResetWaitAndQuery) {
  uint32_t e, count;
  ASSERT_EQ(DosCreateEventSem(nullptr, &e, 0, 0), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(e, kImmediate), ERROR_TIMEOUT);
  EXPECT_EQ(DosResetEventSem(e, &count), ERROR_ALREADY_RESET);
  EXPECT_EQ(DosPostEventSem(e), NO_ERROR);
  EXPECT_EQ(DosPostEventSem(e), ERROR_ALREADY_POSTED);
  ASSERT_EQ(DosQueryEventSem(e, &count), NO_ERROR);
  // Both posts are counted, although the second one returned ERROR_ALREADY_POSTED.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosWaitEventSem(e, kIndefinite), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(e, kImmediate), NO_ERROR);  // stays posted
  ASSERT_EQ(DosResetEventSem(e, &count), NO_ERROR);
  // The reset hands back the number of posts made before it.
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(DosQueryEventSem(e, Bad<uint32_t>()), ERROR_INVALID_ADDRESS);
  EXPECT_EQ(DosCloseEventSem(e), NO_ERROR);
}

TEST(Event, WakesWaitingThreads) {
  uint32_t e;
  ASSERT_EQ(DosCreateEventSem(nullptr, &e, 0, 0), NO_ERROR);
  std::vector<std::thread> waiters;
  std::atomic<int> woke{0};
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      if (DosWaitEventSem(e, 5000) == NO_ERROR) ++woke;
    });
  // A second open keeps the semaphore alive while the close is tried until
  // the waiters are there.
  uint32_t again = e;
  ASSERT_EQ(DosOpenEventSem(nullptr, &again), NO_ERROR);
  uint32_t rc = NO_ERROR;
  // At most 500 tries of 10 ms. Each close that succeeds is followed by a new open, so two opens
  // remain when ERROR_SEM_BUSY ends the loop, and the two closes at the end match them.
  for (int i = 0; i < 500 && rc != ERROR_SEM_BUSY; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    rc = DosCloseEventSem(e);
    if (rc == NO_ERROR) {
      ASSERT_EQ(DosOpenEventSem(nullptr, &again), NO_ERROR);
    }
  }
  EXPECT_EQ(rc, ERROR_SEM_BUSY);
  EXPECT_EQ(DosPostEventSem(e), NO_ERROR);
  for (auto &t : waiters) t.join();
  EXPECT_EQ(woke, 3);
  EXPECT_EQ(DosCloseEventSem(e), NO_ERROR);
  EXPECT_EQ(DosCloseEventSem(e), NO_ERROR);
}

TEST(Event, AutoResetReleasesWaitersAndResets) {
  uint32_t e;
  // 0x1000 asks for automatic reset and the final 1 creates the semaphore posted, so the first
  // wait succeeds without a post.
  ASSERT_EQ(DosCreateEventSem(nullptr, &e, 0x1000, 1), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(e, kImmediate), NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(e, kImmediate), ERROR_TIMEOUT);  // reset by the first wait
  uint32_t rc = 1;
  std::thread t([&] { rc = DosWaitEventSem(e, 5000); });
  // The pause lets the thread block first. If it is late, the post stays until its wait takes it,
  // and the result is the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(DosPostEventSem(e), NO_ERROR);
  t.join();
  EXPECT_EQ(rc, NO_ERROR);
  EXPECT_EQ(DosWaitEventSem(e, kImmediate), ERROR_TIMEOUT);
  EXPECT_EQ(DosCloseEventSem(e), NO_ERROR);
}

}  // namespace
