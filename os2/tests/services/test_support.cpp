// What the service tests need from the loader side of os2run: the arena
// reserved before any test runs, thread ids and the process information
// block (stand-ins for the loader's own definitions).
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "guest/arena.h"
#include "guest/process.h"
#include "guest/process_info.h"

namespace os2 {

uint32_t CurrentThreadId() {
  static std::atomic<uint32_t> next{1};
  thread_local uint32_t id = next++;
  return id;
}

namespace {
ProcessInfoBlock *gPib = nullptr;
}
void SetProcessInfoBlock(ProcessInfoBlock *pib) { gPib = pib; }
ProcessInfoBlock *GetProcessInfoBlock() { return gPib; }

}  // namespace os2

namespace {

class ArenaEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(os2::ReserveArena(&error)) << error;
  }
};

const auto *const kArena = ::testing::AddGlobalTestEnvironment(new ArenaEnvironment);

}  // namespace
