// Shared set-up of the source and token reader tests: a context whose
// messages are collected, a source text held as a host buffer, and
// helpers that run until a fatal error.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/context.h"
#include "frontend/scan/names.h"
#include "frontend/scan/scanner.h"

namespace scantest {

struct Message {
  std::string text, file;
  int kind, line, column;
};

inline std::vector<Message> &Messages() {
  static std::vector<Message> messages;
  return messages;
}

inline void Collect(const char *text, const char *file, int32_t kind, int32_t line, int32_t column) {
  Messages().push_back({text, file, kind, line, column});
}

inline std::string FixtureDir() {
  return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "scan").string();
}

// A scanner over one text given as a host buffer named TEST.PAS.
class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Messages().clear();
    ctx.diag.Configure(Collect, TV_MODE_EXTENDED, tv::MessageTable());
    ctx.settings = tv::DefaultSettings();
    ctx.fileSettings = ctx.settings;
    ctx.mainDir = FixtureDir();
    tv::g_breakFlag.store(0);
  }

  void Open(const std::string &text, tv::IdentifierResolver *resolver = nullptr,
            tv::DirectiveHooks *hooks = nullptr) {
    source = text;
    mem = MemFileRecord{};
    std::snprintf(mem.Name, sizeof mem.Name, "TEST.PAS");
    mem.Data = source.data();
    mem.Size = static_cast<uint32_t>(source.size());
    ctx.memFiles = &mem;
    scanner = std::make_unique<tv::Scanner>(ctx, names, resolver, hooks);
    scanner->Open("TEST.PAS");
  }

  // Every token up to the end of the text.
  std::vector<int> Tokens() {
    std::vector<int> codes;
    for (int t = scanner->GetToken(); t != tv::tkEndOfText; t = scanner->GetToken()) codes.push_back(t);
    return codes;
  }

  // The written names of the identifiers up to the end, blank-separated.
  std::string Identifiers() {
    std::string out;
    for (int t = scanner->GetToken(); t != tv::tkEndOfText; t = scanner->GetToken())
      if (t == tv::tkName) out += (out.empty() ? "" : " ") + std::string(scanner->WrittenName());
    return out;
  }

  // Reads to the end and returns the fatal error raised on the way (number
  // 0 when none came).
  tv::FatalErrorException FatalOf(const std::string &text, tv::IdentifierResolver *resolver = nullptr) {
    try {
      Open(text, resolver);
      Tokens();
      scanner->CheckSourceEnd();
    } catch (const tv::FatalErrorException &fatal) {
      return fatal;
    }
    return tv::FatalErrorException{0, "", "", 0, 0, ""};
  }

  tv::CompileContext ctx;
  tv::NameTable names{ctx.compilerHeap};
  std::unique_ptr<tv::Scanner> scanner;
  std::string source;
  MemFileRecord mem{};
};

}  // namespace scantest
