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
#include <map>
#include <string>
#include <vector>

#include "link/resource_adapters.h"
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

inline std::string Shell(const std::string &cmd, int &status) {
  std::string out;
  status = -1;
  if (FILE *p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    status = pclose(p);
  }
  return out;
}

inline bool HaveTool(const std::string &tool) {
  int status;
  Shell("command -v " + tool + " >/dev/null 2>&1", status);
  return status == 0;
}

// Runs the Win32 checker (built with mingw beside `exe`) under Wine over
// `exe`: it loads each resource the arguments name (s<id> string, m<id>
// menu, b<id> bitmap) through the system's resource functions.  One prefix
// for the linker's tests, made once, with the null graphics driver (there
// is no display); each step waits for the prefix's server.
inline std::string RunResourceChecker(const std::string &exe, const std::string &args, int &status) {
  std::string checker = std::filesystem::path(exe).parent_path().string() + "/checker.exe";
  std::string cc = Shell("i686-w64-mingw32-gcc -O1 -o '" + checker + "' '" TV_SOURCE_DIR
                         "/compiler/link/tests/win32/module_checker.c' 2>&1", status);
  if (status != 0) return cc;
  std::string prefix = TV_BUILD_DIR "/compiler/link/wineprefix";
  std::string env = "WINEPREFIX='" + prefix + "' WINEDEBUG=-all ";
  if (!std::filesystem::exists(prefix + "/system.reg")) {
    Shell(env + "timeout 300 wineboot -i >/dev/null 2>&1; " + env + "wineserver -w", status);
    Shell(env + "timeout 120 wine reg add 'HKCU\\Software\\Wine\\Drivers' /v Graphics /d null /f >/dev/null 2>&1; " +
              env + "wineserver -w",
          status);
  }
  return Shell(env + "timeout 120 wine '" + checker + "' '" + exe + "' " + args + " 2>/dev/null", status);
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

// The numbered directory of a file without named items: header 8, three
// empty named lists 6, counts 16, total 4.
constexpr size_t kDirAt = 34;

// The resources of a resource section, found the way a loader finds them:
// root -> type -> id -> language -> data entry.
using Found = std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>>;

inline Found WalkSection(const std::vector<uint8_t> &s) {
  Found found;
  auto entries = [&](uint32_t dir) { return uint32_t(U16At(s, dir + 12)) + U16At(s, dir + 14); };
  for (uint32_t i = 0; i < entries(0); ++i) {
    uint32_t type = U32At(s, 16 + 8 * i), sub = U32At(s, 20 + 8 * i) & 0x7FFFFFFF;
    for (uint32_t j = 0; j < entries(sub); ++j) {
      uint32_t id = U32At(s, sub + 16 + 8 * j), lang = U32At(s, sub + 20 + 8 * j) & 0x7FFFFFFF;
      EXPECT_EQ(entries(lang), 1u);
      uint32_t dataEntry = U32At(s, lang + 20), at = U32At(s, dataEntry), size = U32At(s, dataEntry + 4);
      found[{type, id}] = std::vector<uint8_t>(s.begin() + at, s.begin() + at + size);
    }
  }
  return found;
}

// The section as the PE writer lays it out: the tree, each file's data at
// the next multiple of 4.
inline std::vector<uint8_t> Section(const ModuleResources &res) {
  std::vector<uint8_t> s;
  auto put = [&](const auto &a) { s.insert(s.end(), a.begin(), a.end()); };
  std::vector<pe::PeResourceFile> files = ToPeResourceFiles(res);
  for (const pe::PeResourceFile &f : files) {
    if (f.hasRoot) put(f.root);
    for (const pe::PeResourceType &t : f.types) put(t.entry);
    for (const pe::PeResourceType &t : f.types) {
      put(t.subdirectory);
      for (const pe::PeResourceLeaf &l : t.resources) put(l.entry);
      for (const pe::PeResourceLeaf &l : t.resources) put(l.parts);
    }
  }
  for (const pe::PeResourceFile &f : files) {
    s.resize((s.size() + 3) / 4 * 4);
    put(f.data);
  }
  return s;
}

inline Found WalkFile(const std::vector<uint8_t> &krw) {
  return WalkSection(std::vector<uint8_t>(krw.begin() + kDirAt, krw.end()));
}

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/restestXXXXXX";
    // Without a fresh directory the test must not run: removing a
    // fallback at the end would remove what others keep there.
    if (!mkdtemp(tmpl)) GTEST_FAIL() << "cannot make a scratch directory";
    dir_ = tmpl;
    env_.diag = &diag_;
    env_.moduleName = "MAIN";
    env_.findResourceFile = [this](const std::string &name) -> std::optional<std::string> {
      return hostpath::FindFile(hostpath::Join(dir_, hostpath::Normalize(name)));
    };
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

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
