// Shared set-up of the front-end benchmarks: one generated source held as
// a host buffer, the settings of a plain call, and the first counted error
// kept so that a benchmark never reports the speed of a broken parse.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/context.h"

namespace bench {

class SourceBench {
 public:
  SourceBench(std::string source, const char *name) : source_(std::move(source)) {
    ctx.settings = tv::DefaultSettings();
    ctx.fileSettings = ctx.settings;
    ctx.currentFile = name;
    ctx.diag.Configure(&SourceBench::Collect, 0, tv::MessageTable());
    std::snprintf(mem_.Name, sizeof mem_.Name, "%s", name);
    mem_.Data = source_.data();
    mem_.Size = uint32_t(source_.size());
    ctx.memFiles = &mem_;
  }

  // Runs `body` `runs` times on fresh heaps; the best time in seconds.  A
  // fatal or counted error ends the program with its message.
  template <class Body>
  double BestOf(int runs, const char *bench, Body body) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
      ctx.compilerHeap.Reset();
      ctx.nodeHeap.Reset();
      auto start = std::chrono::steady_clock::now();
      try {
        body();
      } catch (const tv::FatalErrorException &e) {
        std::printf("%s: stopped: %s (line %d)\n", bench, e.message.c_str(), e.line);
        std::exit(1);
      }
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (seconds < best) best = seconds;
    }
    if (!FirstError().empty()) {
      std::printf("%s: error: %s\n", bench, FirstError().c_str());
      std::exit(1);
    }
    return best;
  }

  double SourceMegabytes() const { return double(source_.size()) / 1e6; }
  static std::string &FirstError() {
    static std::string first;
    return first;
  }

  tv::CompileContext ctx;

 private:
  static void Collect(const char *text, const char *, int32_t kind, int32_t line, int32_t) {
    if (kind >= TV_MSG_ERROR && FirstError().empty()) FirstError() = std::string(text) + " at line " + std::to_string(line);
  }
  std::string source_;
  MemFileRecord mem_{};
};

}  // namespace bench
