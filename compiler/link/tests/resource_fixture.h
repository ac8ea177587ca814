// Shared set-up of the resource binding tests: a fresh directory per test,
// resource files compiled by the resource compiler from small scripts, and
// a binder over the module's records that reports into its own diagnostics.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "link/resources.h"
#include "support/hostpath.h"
#include "support/diag.h"

namespace tv::test {

inline std::vector<uint8_t> ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void WriteAll(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}
inline void WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}
inline uint16_t U16At(const std::vector<uint8_t> &b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t U32At(const std::vector<uint8_t> &b, size_t at) {
  return U16At(b, at) | uint32_t(U16At(b, at + 2)) << 16;
}

inline FatalErrorException FatalOf(const std::function<void()> &f) {
  try {
    f();
  } catch (const FatalErrorException &e) {
    return e;
  }
  ADD_FAILURE() << "no fatal error";
  return {};
}

// A BMP of `pixels` bytes behind its 14-byte file header.
inline std::string Bmp(const std::string &pixels) { return std::string(14, 'h') + pixels; }

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/restestXXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    env_.diag = &diag_;
    env_.moduleName = "MAIN";
    env_.findResourceFile = [this](const std::string &name) -> std::optional<std::string> {
      return hostpath::FindFile(hostpath::Join(dir_, hostpath::Normalize(name)));
    };
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string &name) const { return dir_ + "/" + name; }

  // Compiles `script` as <name>.RC into <name>.KRF (or .KRW with win32).
  std::vector<uint8_t> Compile(const std::string &name, const std::string &script, bool win32 = false) {
    WriteAll(Path(name + ".RC"), script);
    std::string cmd = std::string("'") + TVRC20_PATH + "' '" + Path(name + ".RC") + "' '" + dir_ + "'" +
                      (win32 ? " -W95" : "") + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<uint8_t> bytes = ReadAll(Path(name + (win32 ? ".KRW" : ".KRF")));
    EXPECT_FALSE(bytes.empty()) << script;
    return bytes;
  }

  void Read(const std::string &directive, bool win32 = false) {
    env_.win32 = win32;
    ResourceBinder(res_, env_).ReadResourceFile(directive);
  }

  std::string dir_;
  Diagnostics diag_;
  ResourceEnvironment env_;
  ModuleResources res_;
};

}  // namespace tv::test
