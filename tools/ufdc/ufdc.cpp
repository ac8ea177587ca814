// ufdc: compiles forms kept as text into a form data file (.UFD).
//
//   ufdc [-30] [-u Unit] [-s SourcePath] -t Classes.ufdtypes ... -o OUT.UFD FORM.form ...
//
// Every form of the text files becomes one block, in order.  -30 writes
// the older build's blocks (UFD30).  The unit that declares the forms'
// classes defaults to the output file's name, its source path to the
// unit's name with ".PAS".  A bad form or description is reported as
// file:line:column: message, with exit code 1 and no output file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "form_codec.h"
#include "formats/ufd/ufd_writer.h"
#include "support/hostpath.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ufdc [-30] [-u Unit] [-s SourcePath] -t Classes.ufdtypes ... -o OUT.UFD FORM.form ...\n");
  return 2;
}

bool ReadText(const std::string &path, std::string &text) {
  if (tv::hostpath::ReadFile(path, text)) return true;
  std::fprintf(stderr, "ufdc: cannot read %s\n", path.c_str());
  return false;
}

}  // namespace

int Compile(const ufdc::EncodeOptions &options, const std::vector<std::string> &typeFiles,
            const std::vector<std::string> &forms, const std::string &output);

int main(int argc, char **argv) {
  ufdc::EncodeOptions options;
  std::vector<std::string> typeFiles, forms;
  std::string output, unit, source;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "-30") options.flavor = tv::ufd::Flavor::k30;
    else if (a == "-t" && more) typeFiles.push_back(argv[++i]);
    else if (a == "-o" && more) output = argv[++i];
    else if (a == "-u" && more) unit = argv[++i];
    else if (a == "-s" && more) source = argv[++i];
    else if (!a.empty() && a[0] == '-') return Usage();
    else forms.push_back(a);
  }
  if (output.empty() || forms.empty()) return Usage();
  options.unitName = unit.empty() ? tv::hostpath::Split(tv::hostpath::Normalize(output)).name : unit;
  options.sourcePath = source.empty() ? ufdc::Upper(options.unitName) + ".PAS" : source;
  int status = Compile(options, typeFiles, forms, output);
  // A failed compilation must not leave an older file that a later link
  // would bind as if it were these forms'.
  if (status != 0) std::remove(output.c_str());
  return status;
}

int Compile(const ufdc::EncodeOptions &options, const std::vector<std::string> &typeFiles,
            const std::vector<std::string> &forms, const std::string &output) {
  try {
    ufdc::TypeDb types;
    for (const std::string &f : typeFiles) {
      std::string text;
      if (!ReadText(f, text)) return 1;
      types.Read(f, text);
    }
    types.Finish();
    std::vector<tv::ufd::Block> blocks;
    for (const std::string &f : forms) {
      std::string text;
      if (!ReadText(f, text)) return 1;
      for (const ufdc::TextObject &form : ufdc::ParseFormText(f, text))
        blocks.push_back(ufdc::EncodeForm(form, types, options, f));
    }
    std::vector<uint8_t> bytes = tv::ufd::WriteFormFile(blocks);
    if (!tv::hostpath::WriteFileAtomic(output, bytes.data(), bytes.size())) {
      std::fprintf(stderr, "ufdc: cannot write %s\n", output.c_str());
      return 1;
    }
  } catch (const ufdc::TextError &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const tv::ufd::FormatError &e) {
    std::fprintf(stderr, "ufdc: %s\n", e.what());
    return 1;
  }
  return 0;
}
