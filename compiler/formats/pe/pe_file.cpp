// Writing the built file: under a temporary name in the target directory,
// renamed into place only when every byte is on disk.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "formats/pe/pe_image.h"

namespace tv::pe {

namespace {

bool WriteAll(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

bool WritePeFile(const PeImage &image, const std::string &path, PeWriteError &error) {
  std::vector<uint8_t> bytes;
  bool ok = BuildPeFile(image, bytes, error);
  if (ok) {
    std::string temp = path + ".tmp" + std::to_string(getpid());
    ok = WriteAll(temp, bytes) && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
      std::remove(temp.c_str());
      error = PeWriteError{kPeErrFileWrite, path, kPeAsmFileWrite};
    }
  }
  // An older file of the same name must not pass for the result.
  if (!ok) std::remove(path.c_str());
  return ok;
}

std::string PeOutputPath(PeModuleKind kind, const std::string &outputDir,
                         const std::string &baseName) {
  std::string path = outputDir;
  for (char &c : path)
    if (c == '\\') c = '/';
  if (!path.empty() && path.back() != '/') path += '/';
  return path + baseName + (kind == PeModuleKind::kLibrary ? ".DLL" : ".EXE");
}

}  // namespace tv::pe
