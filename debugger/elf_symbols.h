// The few symbols the tracer needs from the os2run executable (its
// process tables and event hook), read from the file's dynamic symbol
// table (or its full one), and its entry point, which gives the load
// address of a position-independent image.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tvdbg {

struct ElfSymbols {
  uint32_t entry = 0;                       // e_entry
  std::map<std::string, uint32_t> values;   // the names asked for that were found
};

// False when the file is not a 32-bit ELF file.
bool ReadElfSymbols(const std::string &path, const std::vector<std::string> &names, ElfSymbols *out);

}  // namespace tvdbg
