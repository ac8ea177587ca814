// Shared helpers of the PE writer tests: small images, writing and reading
// back, and running objdump over a written file.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/pe/pe_image.h"
#include "formats/pe/pe_reader.h"

namespace tv::pe::test {

inline PeImage SmallProgram() {
  PeImage image;
  image.baseName = "HELLO";
  image.appType = PeAppType::kWindowCompatible;
  image.code = {0x90, 0x90, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x00};
  image.data = {1, 2, 3, 4};
  image.entryOffset = 0;
  return image;
}

// One resource type (10) with two resources from two bound files: 16-byte
// root, one root entry, the type's subdirectory, two entries and two 40-byte
// parts; 136 bytes of directory, then the files' data at multiples of 4.
inline PeResourceFile MergedResources() {
  auto put32 = [](uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); };
  PeResourceFile file;
  file.hasRoot = true;
  file.root[14] = 1;  // one id entry
  PeResourceType type;
  put32(type.entry.data(), 10);
  put32(type.entry.data() + 4, 0x80000000u | 24);
  type.subdirectory[14] = 2;
  for (uint32_t i = 0; i < 2; ++i) {
    PeResourceLeaf leaf;
    uint32_t at = 56 + 40 * i;
    put32(leaf.entry.data(), i + 1);
    put32(leaf.entry.data() + 4, 0x80000000u | at);
    leaf.parts[14] = 1;
    put32(leaf.parts.data() + 16, 0x409);
    put32(leaf.parts.data() + 20, at + 24);
    put32(leaf.parts.data() + 24, i == 0 ? 136 : 144);
    put32(leaf.parts.data() + 28, i == 0 ? 5 : 3);
    type.resources.push_back(leaf);
  }
  file.types.push_back(type);
  file.data = {'h', 'e', 'l', 'l', 'o'};
  return file;
}

inline std::vector<uint8_t> Build(const PeImage &image) {
  std::vector<uint8_t> bytes;
  PeWriteError error;
  EXPECT_TRUE(BuildPeFile(image, bytes, error)) << error.number << " " << error.context;
  return bytes;
}

inline PeFile BuildAndRead(const PeImage &image) { return ReadPeFile(Build(image)); }

inline uint32_t Dword(const std::vector<uint8_t> &bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

inline std::string WorkDir() {
  std::string dir = PE_TEST_WORK;
  std::filesystem::create_directories(dir);
  return dir;
}

inline void SaveFile(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

inline std::string RunCapture(const std::string &command, int &status) {
  std::string out;
  std::FILE *p = popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

inline bool HaveObjdump() { return std::string(PE_OBJDUMP).find("NOTFOUND") == std::string::npos; }

// objdump parses the file whole: exit 0 and no complaint.
inline void ExpectObjdumpParses(const std::vector<uint8_t> &bytes, const std::string &name) {
  if (!HaveObjdump()) return;
  // ctest runs the cases as parallel processes sharing the work folder.
  std::string path = WorkDir() + "/" + std::to_string(getpid()) + "_" + name;
  SaveFile(path, bytes);
  int status = 0;
  std::string out = RunCapture(std::string(PE_OBJDUMP) + " -p '" + path + "'", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("pei-i386"), std::string::npos) << out;
  for (const char *bad : {"warning", "Warning", "error", "corrupt", "not a multiple"})
    EXPECT_EQ(out.find(bad), std::string::npos) << name << ": " << out;
}

}  // namespace tv::pe::test
