// A code generator set up for one compiled file, for the tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "codegen/emit/emitter.h"
#include "x86/tests/mem_operands.h"
#include "support/diag.h"
#include "support/memory.h"
#include "support/settings.h"

namespace tv::test {

struct AsmFixture {
  Diagnostics diag;
  Settings settings = DefaultSettings();
  Arena heap{4u << 20};
  Emitter as{diag, settings, heap};
  std::string outDir = "/tmp";
  std::string unitDirs = "/tmp";

  explicit AsmFixture(bool cache = true, bool listing = true) {
    settings.optimiseAll = cache;
    settings.peepholeOnly = false;
    settings.subexpressionsOnly = false;
    settings.listing = listing;
    diag.SetConsole(stderr);
    as.InitCodeStreams("/tmp/TESTMOD.PAS", outDir, unitDirs);
    as.Streams().listingPath.clear();  // the listing stays in memory
    as.ResetCodeGen();
    as.SetSegment(SegmentState::Code);
    as.OpenProcedure(as.Symbols().DefineLabel("TESTMOD.P", int32_t(as.CodeOffset())));
  }

  const uint8_t *Code() const { return as.Streams().code.Data(); }
  uint32_t CodeSize() const { return as.Streams().code.Position(); }
  std::vector<uint8_t> Bytes(uint32_t from = 0) const {
    return std::vector<uint8_t>(Code() + from, Code() + CodeSize());
  }
  std::vector<std::string> ListingLines() const {
    std::vector<std::string> lines;
    const MemoryPool &pool = as.Streams().listing;
    if (!pool.Valid()) return lines;
    std::string text(reinterpret_cast<const char *>(pool.Data()), pool.Position());
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  // Pads the code with NOP-free filler (INT3 is never emitted by the
  // encoder) up to `offset`.
  void FillTo(uint32_t offset) {
    while (as.CodeOffset() < offset) as.EmitS(mnCLC);
  }
};

// Runs `body`; returns the message of the fatal error it ended in, or "".
template <class F>
std::string FatalOf(F &&body) {
  try {
    body();
  } catch (const FatalErrorException &e) {
    return e.message;
  }
  return "";
}

inline std::vector<uint8_t> ParseHex(const std::string &hex) {
  std::vector<uint8_t> out;
  std::istringstream in(hex);
  std::string b;
  while (in >> b) out.push_back(uint8_t(std::strtoul(b.c_str(), nullptr, 16)));
  return out;
}

}  // namespace tv::test
