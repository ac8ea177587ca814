// The link step of a compiled library: its EXPORTS clause reaches the
// written DLL, which goes to the output directory under the source's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver/link_step.h"
#include "formats/lx/lx_reader.h"
#include "frontend/tests/module_helpers.h"

namespace tv::test {
namespace {

// Takes a small library through the link step without generating its code: the parsed source
// supplies the symbols and the EXPORTS clause, an Emitter is filled by hand, and ModuleLink writes
// the DLL, which is read back to look for the export. The emitter's streams, module kind and
// segment are set before the first procedure is opened, and both procedures are closed before
// linking.
TEST(ModuleLink, LibraryWithExportsIsWritten) {
  auto parsed = modtest::Parse(
      "library Shapes;\nprocedure Area; begin end;\nexports Area index 3;\nbegin\nend.\n", "SHAPES.PAS");
  ASSERT_FALSE(parsed->stopped) << modtest::Describe(*parsed);
  std::string dir = (std::filesystem::temp_directory_path() / ("modlink_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  CompileContext &ctx = parsed->ctx;
  ctx.outDir = dir;
  ctx.currentFile = dir + "/SHAPES.PAS";
  Settings settings = DefaultSettings();
  settings.listing = false;
  Arena heap{1u << 20};
  Emitter as{ctx.diag, settings, heap};
  std::string outDir = dir, unitDirs = dir;
  as.InitCodeStreams(ctx.currentFile, outDir, unitDirs);
  as.SetModule(false, true, Target::OS2);
  as.SetSegment(SegmentState::Code);
  // Stands in for the compiled bodies: the main block and Area each get a label at the current
  // code offset and a single return instruction.
  for (const char *label : {"SHAPES.!MAIN!", "SHAPES.AREA"}) {
    as.OpenProcedure(as.Symbols().DefineLabel(label, int32_t(as.CodeOffset())));
    as.EmitS(mnRETN32);
    as.CloseProcedure();
  }
  unit::UnitInfoList infos;
  ModuleLink link(ctx, as, parsed->st(), parsed->fe().symbols.ModuleScope()->Table, infos);
  std::string path = link.WriteExecutable();
  EXPECT_EQ(path, dir + "/SHAPES.DLL");
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lx::LxReadOptions options;
  options.strict = true;
  lx::LxFileView view;
  std::string error;
  ASSERT_TRUE(lx::ReadLxFile(bytes.data(), bytes.size(), options, view, error)) << error;
  bool found = false;
  // Name and ordinal must match in the same entry: "Area index 3" comes back as AREA with ordinal
  // 3.
  for (const lx::LxNameView &n : view.residentNames) found |= n.name == "AREA" && n.ordinal == 3;
  EXPECT_TRUE(found);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tv::test
