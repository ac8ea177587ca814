// ufddump: prints a form data file (.UFD) back as form text, or with -l
// where its blocks' parts lie.  A damaged file is reported with the block,
// the offset and the field, and exit code 1.
//
//   ufddump [-l] [-t Classes.ufdtypes ...] FILE.UFD
#include <cstdio>
#include <string>
#include <vector>

#include "form_codec.h"
#include "formats/ufd/ufd_reader.h"
#include "support/hostpath.h"

namespace {

// Relies on two parallel orders kept by the reader: layouts[i] describes blocks[i], and
// entryOffsets[f] belongs to forms[f] of the same block. Blocks are numbered from 1 in the output
// although the index starts at 0.
void Layout(const tv::ufd::FormFile &file) {
  for (size_t i = 0; i < file.blocks.size(); ++i) {
    const tv::ufd::BlockLayout &l = file.layouts[i];
    const tv::ufd::Block &b = file.blocks[i];
    std::printf("block %zu at %u: %s\n", i + 1, l.start, tv::ufd::Signature(b.flavor));
    std::printf("  first entry %u, entries %u, name table %u (%u), resource area %u (%u), forms %u, edited %u, chain %08X\n",
                l.firstEntry, l.entriesSize, l.nameTable, l.nameTableSize, l.resourceArea, l.resourceAreaSize,
                l.formCount, l.editedForm, l.chain);
    for (size_t f = 0; f < b.forms.size(); ++f) {
      const tv::ufd::Form &form = b.forms[f];
      std::printf("  form %s unit %s class %s flags %02X, entry at %u: %s %s %s\n", form.formName.c_str(),
                  form.unitName.c_str(), form.className.c_str(), form.flags, l.entryOffsets[f],
                  form.designingClass.c_str(), form.root.className.c_str(), form.sourcePath.c_str());
      // An empty extra or designer part prints no line, so a missing line here means zero bytes.
      if (!form.extra.empty()) std::printf("    extra block %zu bytes\n", form.extra.size());
      if (!form.designer.empty()) std::printf("    designer block %zu bytes\n", form.designer.size());
    }
    // The directory belongs to the block, not to one form, so it is listed once after all the
    // forms.
    for (const tv::ufd::DirectoryEntry &e : l.directory)
      std::printf("  resource %s at %u, %u bytes\n", e.name.c_str(), e.dataOffset, e.size);
  }
}

}  // namespace

// Exit code 2 means the command line was wrong, 1 that a file could not be read or was rejected, 0
// that the output is complete.
int main(int argc, char **argv) {
  bool layout = false;
  std::vector<std::string> typeFiles;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // As the last argument, -t has no file name to take, fails the i + 1 < argc test and ends in
    // the usage branch like an unknown option. A second input name ends there too.
    if (a == "-l") layout = true;
    else if (a == "-t" && i + 1 < argc) typeFiles.push_back(argv[++i]);
    else if (a.empty() || a[0] == '-' || !input.empty()) {
      std::fprintf(stderr, "usage: ufddump [-l] [-t Classes.ufdtypes ...] FILE.UFD\n");
      return 2;
    } else input = a;
  }
  if (input.empty()) {
    std::fprintf(stderr, "usage: ufddump [-l] [-t Classes.ufdtypes ...] FILE.UFD\n");
    return 2;
  }
  try {
    ufdc::TypeDb types;
    for (const std::string &f : typeFiles) {
      std::string text;
      if (!tv::hostpath::ReadFile(f, text)) {
        std::fprintf(stderr, "ufddump: cannot read %s\n", f.c_str());
        return 1;
      }
      types.Read(f, text);
    }
    // Runs once, after the last type file has been added, and also when no type file was given.
    types.Finish();
    std::string bytes;
    if (!tv::hostpath::ReadFile(input, bytes)) {
      std::fprintf(stderr, "ufddump: cannot read %s\n", input.c_str());
      return 1;
    }
    // The whole file is parsed before anything is printed, so when this throws, stdout is still
    // empty.
    tv::ufd::FormFile file = tv::ufd::ReadFormFile(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    if (layout) {
      Layout(file);
      return 0;
    }
    // Without -t a null pointer is passed instead of the empty database. Text goes out block by
    // block, so earlier blocks are already written if decoding a later one throws.
    for (const tv::ufd::Block &b : file.blocks)
      std::fputs(ufdc::DecodeBlock(b, typeFiles.empty() ? nullptr : &types).c_str(), stdout);
  } catch (const ufdc::TextError &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const tv::ufd::FormatError &e) {
    std::fprintf(stderr, "ufddump: %s: %s\n", input.c_str(), e.what());
    return 1;
  }
  return 0;
}
