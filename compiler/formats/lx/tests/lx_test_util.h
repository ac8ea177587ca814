// Helpers of the LX writer and reader tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats/lx/lx_image.h"
#include "formats/lx/lx_reader.h"

namespace tv::lx::test {

// A program with `codeSize` bytes of code (0x90 ... 0xC3) and 16 bytes of data.
inline LxImage SmallProgram(uint32_t codeSize = 16) {
  LxImage image;
  image.moduleName = "HELLO";
  image.code.assign(codeSize, 0x90);
  image.code.back() = 0xC3;
  image.data.assign(16, 0x11);
  image.uninitSize = 32;
  return image;
}

inline std::vector<uint8_t> Build(const LxImage &image) {
  std::vector<uint8_t> bytes;
  LxWriteError error;
  EXPECT_TRUE(BuildLxFile(image, bytes, error)) << error.number << " " << error.context;
  return bytes;
}

inline LxWriteError BuildError(const LxImage &image) {
  std::vector<uint8_t> bytes;
  LxWriteError error;
  EXPECT_FALSE(BuildLxFile(image, bytes, error));
  return error;
}

// Reads a file of ours with all checks; fails the test on any complaint.
inline LxFileView ReadStrict(const std::vector<uint8_t> &bytes) {
  LxFileView view;
  std::string error;
  LxReadOptions options;
  options.strict = true;
  EXPECT_TRUE(ReadLxFile(bytes.data(), bytes.size(), options, view, error)) << error;
  return view;
}

inline uint16_t Word(const std::vector<uint8_t> &b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
inline uint32_t Dword(const std::vector<uint8_t> &b, size_t at) {
  return uint32_t(Word(b, at)) | uint32_t(Word(b, at + 2)) << 16;
}
inline std::vector<uint8_t> Slice(const std::vector<uint8_t> &b, size_t at, size_t n) {
  return std::vector<uint8_t>(b.begin() + at, b.begin() + at + n);
}
// File offset of a table whose header field (relative offset) is at `field`.
inline size_t TableAt(const std::vector<uint8_t> &b, size_t field) { return 0xA0 + Dword(b, 0xA0 + field); }

}  // namespace tv::lx::test

namespace tv::lx::test {

// A library with every table filled: exports with a gap, imports by
// ordinal and by name, internal fixups, a source list and a resource file.
inline LxImage RichLibrary() {
  LxImage image = SmallProgram(0x2100);
  image.kind = LxModuleKind::kLibrary;
  image.moduleName = "RICH";
  image.importModules = {"DOSCALLS", "KBDCALLS"};
  image.importProcs = {{0x10000, "ALPHA"}, {0x10001, "BETA"}};
  image.exports = {{"ONE", 1, 1, 0x10, false}, {"", 2, 1, 0x20, false}, {"VAR", 9, 2, 8, true}};
  image.fixups = {
      {LxSourceType::kOffset32, LxTargetKind::kImportOrdinal, 1, 0x400, {}, 0, 0, 2, 5},
      {LxSourceType::kSelfRelative32, LxTargetKind::kImportOrdinal, 1, 0x101, {0x201, 0x301}, 0, 0, 1, 234},
      {LxSourceType::kSelfRelative32, LxTargetKind::kImportName, 1, 0x1010, {}, 0, 0, 1, 0x10001},
      {LxSourceType::kOffset32, LxTargetKind::kInternal, 1, 0x2004, {}, 2, 4, 0, 0},
      {LxSourceType::kOffset32, LxTargetKind::kInternal, 2, 0, {}, 1, 0x100, 0, 0},
  };
  LxResourceFile res;
  res.data.assign(700, 0x5A);
  res.entries = {{1, 1, 300, 0, 0}, {2, 2, 400, 0, 300}};
  image.resources.push_back(res);
  image.debugBlock.assign(40, 0xDB);
  return image;
}

}  // namespace tv::lx::test
