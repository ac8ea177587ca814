// Printing a read block, one line per record, for the dumper.
#include <cstdio>
#include <ostream>

#include "formats/debug/debug_reader.h"
#include "formats/debug/field_reader.h"

namespace tv::debug {

namespace {

const auto Hex = HexText;

void PrintDirectory(std::ostream &out, const std::vector<DirectoryEntry> &dir) {
  out << "directory: " << dir.size() << " entries\n";
  // The switch back to std::dec is needed because std::hex stays in force on a stream and would
  // turn the module numbers and sizes hexadecimal.
  for (const DirectoryEntry &e : dir)
    out << "  type 0x" << std::hex << e.kind << std::dec << " module " << e.module << " offset "
        << Hex(e.offset) << " size " << e.size << "\n";
}

void PrintProcs(std::ostream &out, const Nb04Module &m) {
  for (const ProcSymbol &p : m.procs) {
    out << "  proc " << Hex(p.offset) << " size " << p.size << " " << p.name << "\n";
    for (const LocalSymbol &l : p.locals)
      out << "    local kind " << int(l.kind) << " frame " << l.frameOffset << " type "
          << l.typeIndex << " (" << DescribeType(m.types, l.typeIndex) << ") " << l.name << "\n";
  }
}

// Prints publics, types, procedures and lines in this fixed order, whatever order the subsections
// had in the block's directory.
void PrintModule(std::ostream &out, const Nb04Module &m) {
  out << "module " << m.index << " " << m.name << ": object " << m.object << " code "
      << Hex(m.codeOffset) << " size " << m.codeSize << "\n";
  // Nb04Reader lets through objects 1 and 2 only, so whatever is not code is data.
  for (const PublicSymbol &p : m.publics)
    out << "  public " << (p.object == 1 ? "code " : "data ") << Hex(p.offset) << " type "
        << p.typeIndex << " " << p.name << "\n";
  // Type records are shown under the index other records use for them, which is 512 plus their
  // number: record 3 appears as type 515.
  for (const DecodedType &t : m.types)
    out << "  type " << 512 + t.number << ": " << DescribeType(m.types, uint16_t(512 + t.number))
        << "\n";
  PrintProcs(out, m);
  // The reader sets lineFile only when there are lines, so without them there is no name to print.
  if (!m.lines.empty()) out << "  lines of " << m.lineFile << ":\n";
  for (const LineNumber &l : m.lines) out << "    " << l.line << " at " << Hex(l.address) << "\n";
}

}  // namespace

void PrintNb04(std::ostream &out, const Nb04Contents &block) {
  out << "NB04 block\n";
  PrintDirectory(out, block.directory);
  for (const Nb04Module &m : block.modules) PrintModule(out, m);
}

void PrintFb09(std::ostream &out, const Fb09Contents &block) {
  out << "FB09 block\n";
  PrintDirectory(out, block.directory);
  // names runs parallel to modules, so names[i] must exist for each module.
  for (size_t i = 0; i < block.modules.size(); ++i)
    out << "module " << block.modules[i].module << " " << block.names[i] << ": code "
        << Hex(block.modules[i].start) << " to " << Hex(block.modules[i].end) << "\n";
  // A line table carries its own module number and is not matched to the modules above by
  // position.
  for (const Fb09LineTable &t : block.lineTables) {
    out << "lines of module " << t.module << " (" << Hex(t.start) << " to " << Hex(t.end) << "):\n";
    // The line numbers and addresses are two parallel arrays; entry i of both forms one record.
    for (size_t i = 0; i < t.lines.size(); ++i)
      out << "  " << t.lines[i] << " at " << Hex(t.addresses[i]) << "\n";
  }
}

}  // namespace tv::debug
