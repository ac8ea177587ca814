/*
 * Loads a whole 32-bit ELF file into memory and looks up a given set of names in its symbol
 * tables. ReadElfSymbols checks the header, copies out the section headers and passes each symbol
 * table with its linked string table to Scan. Reads of structures are bounds-checked, so a
 * truncated file yields a failure or skipped symbols.
 */
#include "elf_symbols.h"

#include <elf.h>

#include <cstdio>
#include <cstring>

namespace tvdbg {

namespace {

// A file that cannot be opened leaves bytes_ empty, so the first At fails and no separate error is
// needed.
class Image {
 public:
  explicit Image(const std::string &path) {
    if (FILE *f = fopen(path.c_str(), "rb")) {
      char buffer[65536];
      for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes_.insert(bytes_.end(), buffer, buffer + n);
      fclose(f);
    }
  }
  template <typename T>
  bool At(uint64_t offset, T *out) const {
    if (offset + sizeof(T) > bytes_.size()) return false;
    memcpy(out, bytes_.data() + offset, sizeof(T));
    return true;
  }
  // A zero-terminated name inside [start, start + size).
  std::string Name(uint64_t start, uint64_t size, uint32_t at) const {
    std::string s;
    for (uint64_t i = start + at; i < start + size && i < bytes_.size() && bytes_[i]; ++i) s.push_back(char(bytes_[i]));
    return s;
  }

 private:
  std::vector<char> bytes_;
};

void Scan(const Image &f, const Elf32_Shdr &symtab, const Elf32_Shdr &strtab, const std::vector<std::string> &names,
          ElfSymbols *out) {
  // A different entry size would make the indexing below misread the table.
  if (symtab.sh_entsize != sizeof(Elf32_Sym)) return;
  for (uint32_t i = 0; i < symtab.sh_size / sizeof(Elf32_Sym); ++i) {
    Elf32_Sym s;
    if (!f.At(uint64_t(symtab.sh_offset) + i * sizeof s, &s) || s.st_shndx == SHN_UNDEF) continue;
    std::string name = f.Name(strtab.sh_offset, strtab.sh_size, s.st_name);
    // The first value found for a name is kept.
    for (const std::string &wanted : names)
      if (name == wanted && !out->values.count(name)) out->values[name] = s.st_value;
  }
}

}  // namespace

bool ReadElfSymbols(const std::string &path, const std::vector<std::string> &names, ElfSymbols *out) {
  Image f(path);
  Elf32_Ehdr h;
  if (!f.At(0, &h) || memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS32 ||
      h.e_shentsize != sizeof(Elf32_Shdr))
    return false;
  out->entry = h.e_entry;
  std::vector<Elf32_Shdr> sections(h.e_shnum);
  for (uint32_t i = 0; i < h.e_shnum; ++i)
    if (!f.At(uint64_t(h.e_shoff) + i * sizeof(Elf32_Shdr), &sections[i])) return false;
  // Dynamic symbols are scanned first, so they win over the full table for the same name. sh_link
  // is the index of the string table.
  for (uint32_t type : {uint32_t(SHT_DYNSYM), uint32_t(SHT_SYMTAB)})
    for (const Elf32_Shdr &s : sections)
      if (s.sh_type == type && s.sh_link < sections.size()) Scan(f, s, sections[s.sh_link], names, out);
  return true;
}

}  // namespace tvdbg
