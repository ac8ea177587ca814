// tvudump: shows what a unit file (.TVU / .TVW) holds: the header fields,
// the used-unit list with the header checksums it was compiled against,
// the names of the name pool, the type and declaration pools as
// offset-annotated bytes, and the link section: linked units, labels with
// their references, data symbols, DLL and import names, fixups and
// component registrations.  The file is checked as the compiler checks it;
// a damaged file is reported with the reason and exit code 1.
//
//   tvudump [-x] FILE...      -x: also dump the pools in hex
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "units/link_section.h"
#include "units/unit_file.h"

using namespace tv::unit;

namespace {

// Prints the contents of each unit file named on the command line. For each file, Dump loads the
// bytes, picks the target and has ParseUnitFile parse them before Header, Names and, on request,
// Hex print the result. Link then parses the link section out of the same image and passes it to
// Labels and Symbols, which take the names of linked units from it. A UnitFormatError raised on
// this path ends in Dump, so what was printed before it stays on stdout.
void Hex(const char *title, const std::vector<uint8_t> &pool) {
  std::printf("%s (%zu bytes):\n", title, pool.size());
  for (size_t at = 0; at < pool.size(); at += 16) {
    std::printf("  %06zx ", at);
    for (size_t i = at; i < at + 16 && i < pool.size(); ++i) std::printf(" %02x", pool[i]);
    std::printf("\n");
  }
}

// Prints each name with its offset in the pool, starting at offset 1. The bounded length keeps an
// unterminated last name inside the pool, and the extra 1 steps over the terminator: "AB" at 1
// puts the next name at 4.
void Names(const std::vector<uint8_t> &pool) {
  std::printf("names:\n");
  for (size_t at = 1; at < pool.size();) {
    size_t n = strnlen(reinterpret_cast<const char *>(pool.data() + at), pool.size() - at);
    std::printf("  %6zu  %.*s\n", at, int(n), reinterpret_cast<const char *>(pool.data() + at));
    at += n + 1;
  }
}

void Header(const UnitHeaderRecord &h) {
  // The precision stops the magic after five characters, so it needs no terminator there.
  std::printf("magic      %.5s\nunit       %s (%s)\n", h.Magic, h.Name, h.MixedName);
  std::printf("used units %u   linked units %u\n", h.UsedCount, h.LinkedCount);
  std::printf("checksum   %08x\n", h.Checksum);
  std::printf("pools      names %u  types %u  declarations %u\n", h.NamePoolSize, h.TypePoolSize, h.DeclPoolSize);
  std::printf("link       at %u, %u bytes (link pool %u, labels %u, fixups %u, code image at %u)\n", h.LinkPos,
              h.LinkLength, h.LinkPoolLength, h.LabelCount, h.FixupCount, h.CodeImagePos);
  std::printf("data       initialised %u at %u, uninitialised %u, thread-local %u\n", h.InitDataSize,
              h.InitDataOffset, h.UninitDataSize, h.ThreadVarSize);
  std::printf("symbols    at %u\n", h.SymbolInfoPos);
}

const char *EntryText(LinkEntry e) {
  return e == LinkEntry::kOwn ? "own" : e == LinkEntry::kExternal ? "external" : "absent";
}

void Labels(const LinkSectionData &d) {
  for (size_t i = 0; i < d.labels.size(); ++i) {
    const StoredLabel &l = d.labels[i];
    // An absent label still takes its number, so the numbers printed remain positions in the
    // table, counted from 1.
    if (l.entry == LinkEntry::kAbsent) {
      std::printf("  %5zu  absent\n", i + 1);
      continue;
    }
    if (l.entry == LinkEntry::kExternal) {
      // unitIndex counts from 1, so 1 selects linkedNames[0]. A name that starts with a dot is
      // joined to the unit name, as in "Unit.Name"; another name is set off by a space.
      std::printf("  %5zu  external %s%s\n", i + 1, d.linkedNames[l.unitIndex - 1].c_str(),
                  l.name[0] == '.' ? l.name.c_str() : (" " + l.name).c_str());
      continue;
    }
    std::printf("  %5zu  %s at %u, %u bytes, %zu references\n", i + 1, l.name.c_str(), l.offset, l.size,
                l.refs.size());
    for (const StoredRef &r : l.refs)
      std::printf("           kind %u at +%u target %u flag %u\n", r.kind, r.offset, r.target, r.flag);
  }
}

void Symbols(const char *title, const std::vector<StoredSymbol> &list, const LinkSectionData &d) {
  std::printf("%s:\n", title);
  for (size_t i = 0; i < list.size(); ++i) {
    const StoredSymbol &s = list[i];
    std::string unit = s.entry == LinkEntry::kExternal ? d.linkedNames[s.unitIndex - 1] + " " : "";
    std::printf("  %5zu  %-8s %s%s", i + 1, EntryText(s.entry), unit.c_str(), s.name.c_str());
    if (s.entry != LinkEntry::kAbsent) std::printf(" offset %u flags %u", s.offset, s.flags);
    std::printf("\n");
  }
}

void Link(const std::vector<uint8_t> &image, const UnitHeaderRecord &h, tv::Target target) {
  // The parser gets everything from LinkPos to the end of the image, not just LinkLength bytes.
  LinkSectionData d = ParseLinkSection(image.data() + h.LinkPos, image.size() - h.LinkPos, h, target, false);
  for (size_t i = 0; i < d.linkedNames.size(); ++i) std::printf("linked     %zu %s\n", i + 1, d.linkedNames[i].c_str());
  std::printf("resources  %zu files\nlabels:\n", d.resourceFiles.size());
  Labels(d);
  Symbols("uninitialised data", d.uninitSymbols, d);
  Symbols("initialised data", d.initSymbols, d);
  for (size_t i = 0; i < d.dllNames.size(); ++i) std::printf("dll        %zu %s\n", i + 1, d.dllNames[i].c_str());
  // Imports are numbered from 0x10000, so the second one prints as 0x10001, while DLLs and linked
  // units count from 1.
  for (size_t i = 0; i < d.importNames.size(); ++i)
    std::printf("import     %#zx %s\n", i + 0x10000, d.importNames[i].c_str());
  for (const StoredFixup &f : d.fixups) {
    std::printf("fixup      kind %u target %#x object %u at %u", f.kind, f.target, f.object, f.offset);
    for (uint32_t o : f.extraOffsets) std::printf(" %u", o);
    std::printf("\n");
  }
  if (d.hasDebugInfo) std::printf("debug      %zu bytes\n", d.debugInfo.size());
  if (d.expert) std::printf("expert     registered\n");
  for (const StoredRegistration &r : d.registrations)
    std::printf("component  %s on %s\n", r.className.c_str(), r.page.c_str());
  std::printf("code image %u bytes\n", CodeImageSize(h));
}

int Dump(const std::string &path, bool hex) {
  std::vector<uint8_t> image;
  // The cast makes the shift happen in size_t, which must be wider than 32 bits to hold the 4 GiB
  // limit.
  if (!ReadFilePrefix(path, size_t(1) << 32, image)) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    return 1;
  }
  // The target has to be known before parsing. A third byte of 'W' selects Win32; anything else,
  // including a file under four bytes, is parsed as OS2.
  tv::Target target = image.size() >= 4 && image[2] == 'W' ? tv::Target::Win32 : tv::Target::OS2;
  try {
    ParsedUnitFile f = ParseUnitFile(image, target);
    std::printf("%s\n", path.c_str());
    Header(f.header);
    // Each entry holds the used unit's header as raw bytes, which are decoded here just for the
    // checksum.
    for (const UsedUnitEntry &u : f.used)
      std::printf("uses       %s (checksum %08x)\n", u.name.c_str(), HeaderFromBytes(u.header.data()).Checksum);
    Names(f.pools.names);
    if (hex) {
      Hex("type pool", f.pools.types);
      Hex("declaration pool", f.pools.decls);
    }
    Link(image, f.header, target);
  } catch (const UnitFormatError &e) {
    std::fprintf(stderr, "%s: %s%s (%s)\n", path.c_str(), kIllegalUnitFile, path.c_str(), e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  bool hex = false;
  int status = 0, files = 0;
  for (int i = 1; i < argc; ++i) {
    // The switch affects only the files after it: in "A.TVU -x B.TVU" the pools of B alone are
    // dumped in hex.
    if (std::strcmp(argv[i], "-x") == 0) {
      hex = true;
      continue;
    }
    // Or-ing keeps a 1 from an earlier file while the remaining files are still dumped.
    status |= Dump(argv[i], hex);
    ++files;
  }
  // Unreadable files count too, so the usage text and status 2 appear only when no file was named,
  // as with "-x" alone.
  if (files == 0) {
    std::fprintf(stderr, "usage: tvudump [-x] FILE...\n");
    return 2;
  }
  return status;
}
