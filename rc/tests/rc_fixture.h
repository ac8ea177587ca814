// Shared set-up of the resource compiler tests: a fresh directory per test
// with the script (and any image files) in it, one compile with a fixed
// time stamp, and the bytes of the file written.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver.h"

namespace tv::rc::test {

constexpr uint32_t kStamp = 0x12345678;

inline std::string MakeTempDir() {
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/rctestXXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  // No fallback directory: the fixture removes its directory at the end.
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

inline void WriteText(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint16_t U16At(const std::vector<uint8_t> &b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t U32At(const std::vector<uint8_t> &b, size_t at) { return U16At(b, at) | uint32_t(U16At(b, at + 2)) << 16; }

class RcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    if (dir_.empty()) GTEST_FAIL() << "cannot make a scratch directory";
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string &name) const { return dir_ + "/" + name; }

  // Compiles `script` as TEST.RC; the outcome, and the file in bytes_.
  CompileOutcome Run(const std::string &script, Target target = Target::Os2) {
    WriteText(Path("TEST.RC"), script);
    CompileRequest r;
    r.paths = ResolveScript(Path("TEST.RC"));
    r.target = target;
    r.outputPath = OutputPathFor(dir_, r.paths.name, target);
    r.timeStamp = kStamp;
    CompileOutcome out = Compile(r);
    bytes_ = out.ok ? ReadBytes(r.outputPath) : std::vector<uint8_t>{};
    return out;
  }
  // Compiles and expects success.
  const std::vector<uint8_t> &Bytes(const std::string &script, Target target = Target::Os2) {
    CompileOutcome out = Run(script, target);
    EXPECT_TRUE(out.ok) << out.message << " on line " << out.line;
    return bytes_;
  }
  // Offset of the directory: behind header, the three empty named lists,
  // counts and total.
  static constexpr size_t kDirAt = 8 + 6 + 16 + 4;

  std::string dir_;
  std::vector<uint8_t> bytes_;
};

inline std::vector<uint8_t> Slice(const std::vector<uint8_t> &b, size_t at, size_t n) {
  return std::vector<uint8_t>(b.begin() + long(at), b.begin() + long(at + n));
}

}  // namespace tv::rc::test

namespace tv::rc::test {

// "43 00 08" -> {0x43, 0x00, 0x08}
inline std::vector<uint8_t> Hex(const std::string &text) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Parses a script without writing; the context holds the results.
inline CompileOutcome ParseScriptText(const std::string &dir, const std::string &script, CompileContext &ctx,
                                      Target target = Target::Os2) {
  WriteText(dir + "/TEST.RC", script);
  CompileRequest r;
  r.paths = ResolveScript(dir + "/TEST.RC");
  r.target = target;
  return ParseOnly(r, ctx);
}

}  // namespace tv::rc::test

namespace tv::rc::test {

struct ProgramRun {
  int exitCode;
  std::string output;
};

// Runs a shell command; its exit code and what it printed.
inline ProgramRun RunCommand(const std::string &cmd) {
  ProgramRun r{-1, {}};
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline bool HaveTool(const std::string &name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").exitCode == 0;
}

}  // namespace tv::rc::test
