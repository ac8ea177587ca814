// Writing the built file: under a temporary name in the target directory,
// renamed into place only when every byte is on disk.
#include <cstdio>
#include <string>

#include "formats/pe/pe_image.h"
#include "support/hostpath.h"

namespace tv::pe {

bool WritePeFile(const PeImage &image, const std::string &path, PeWriteError &error) {
  std::vector<uint8_t> bytes;
  bool ok = BuildPeFile(image, bytes, error);
  if (ok && !hostpath::WriteFileAtomic(path, bytes.data(), bytes.size())) {
    error = PeWriteError{kPeErrFileWrite, path, kPeAsmFileWrite};
    ok = false;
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
