// Hand-built units and programs for the linker tests: code is emitted
// straight through the emitter, units are written as real unit files and
// linked back from them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/emit/emitter.h"
#include "codegen/tests/fixture.h"
#include "link/link_debug.h"
#include "link/link_output.h"
#include "link/linker.h"
#include "support/diag.h"
#include "support/memory.h"
#include "support/settings.h"
#include "units/link_section.h"
#include "formats/lx/lx_reader.h"
#include "units/unit_file.h"

namespace tv::test {

using link::MapUnitSource;

// One compiled module: emitter, linker and the module's own link steps.
struct ModuleFixture : link::LinkModuleHooks {
  enum Kind { kUnit, kProgram, kLibrary };
  Diagnostics diag;
  Settings settings = DefaultSettings();
  Arena heap{8u << 20};
  Emitter as{diag, settings, heap};
  MapUnitSource &source;
  std::string name;
  std::string outDir, unitDirs;
  std::unique_ptr<link::Linker> linker;
  std::function<void(uint32_t &tls)> variables;  // the module's data, emitted at link time
  std::vector<std::string> listed;

  ModuleFixture(MapUnitSource &src, std::string moduleName, Kind kind, const std::string &dir,
                Target target = Target::OS2)
      : source(src), name(std::move(moduleName)), outDir(dir), unitDirs(dir) {
    settings.listing = false;
    diag.SetConsole(stderr);
    as.InitCodeStreams(dir + "/" + name + ".PAS", outDir, unitDirs);
    as.ResetCodeGen();
    as.SetModule(kind == kUnit, kind == kLibrary, target);
    as.SetSegment(SegmentState::Code);
    linker = std::make_unique<link::Linker>(as.Symbols(), Streams(), as, diag, source);
  }

  link::LinkStreams Streams() {
    CodeStreams &s = as.Streams();
    return link::LinkStreams{s.code, s.codeOffset, s.dataBase, s.unitMode, s.library, s.target};
  }

  // LinkModuleHooks
  void ListLine(std::string_view text) override { listed.emplace_back(text); }
  void OpenDataSegment() override { as.SetSegment(SegmentState::InitData); }
  void EmitModuleVariables(uint32_t &tls, uint32_t) override {
    if (variables) variables(tls);
  }
  void CloseDataSegment() override { as.SetSegment(SegmentState::Code); }

  // A procedure "<MODULE>.<proc>" whose code `body` emits.
  LabelRecord *Proc(const std::string &proc, const std::function<void()> &body) {
    LabelRecord *label = as.Symbols().DefineLabel(name + "." + proc, int32_t(as.CodeOffset()));
    as.OpenProcedure(label);
    body();
    as.CloseProcedure();
    return label;
  }

  // A marker string inside the current procedure, behind a RET.
  void Marker(const std::string &text) {
    as.EmitS(mnRETN32);
    as.EmitDBString(text);
  }

  // The main body: calls `callee` (when given), then DosExit(exitCode);
  // returns its offset, the entry point.
  uint32_t MainCalling(const std::string &callee, int exitCode) {
    uint32_t entry = as.CodeOffset();
    Proc("!MAIN!", [&] {
      if (!callee.empty()) as.EmitCallLabel(callee);
      as.EmitI(mnPUSH, exitCode, 4);
      as.EmitI(mnPUSH, 1, 4);
      as.EmitCallDll("DOSCALLS", 234);
    });
    return entry;
  }

  void Link(const std::string &unitName) { linker->LinkUnit(unitName, *this); }

  // Links and writes the unit file "<dir>/<NAME>.TVU"; registers it.
  // `debugPart`: the unit's debug part (-D).
  std::string WriteUnit(const std::vector<std::string> &uses = {}, const std::vector<uint8_t> *debugPart = nullptr) {
    for (const std::string &u : uses) Link(u);
    std::vector<link::LinkExport> none;
    linker->Run(none, *this);
    unit::LinkSection section = link::BuildUnitLinkSection(as.Symbols(), as.Streams().code, as.Streams().codeOffset,
                                                           *linker, as, debugPart);
    unit::InterfacePools pools;
    pools.names = {0};
    pools.types = {0, 0xFF, 0xFF, 0xFF, 0xFF};
    pools.decls = {0, 0xFF, 0xFF, 0xFF, 0xFF};
    unit::UnitFileParts parts;
    parts.target = as.Streams().target;
    parts.name = name;
    parts.mixedName = name;
    parts.pools = &pools;
    parts.link = &section;
    std::vector<uint8_t> image = unit::BuildUnitFileImage(parts, diag);
    std::string path = outDir + "/" + name + ".TVU";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
    source.units[name] = link::LinkUnitInfo{name, path, uses};
    return path;
  }

  // Links and writes "<dir>/<NAME>.EXE" or ".DLL" in the module's target
  // format; `debug` makes the linked debug modules of these records.
  std::string WriteExecutable(uint32_t entry, std::vector<link::LinkExport> exports = {},
                              const debug::DebugModuleRecords *debug = nullptr) {
    linker->Run(exports, *this);
    link::ExecutableInputs in;
    in.moduleName = name;
    in.baseName = name;
    in.outputDir = outDir;
    in.entryOffset = entry;
    in.exports = exports;
    if (debug) in.debug = link::LinkDebugInfo(as.Symbols(), *linker, name, *debug, diag);
    return link::WriteExecutable(as.Symbols(), Streams(), in, as, diag);
  }
};

inline size_t CountOf(const std::vector<uint8_t> &bytes, const std::string &text) {
  size_t n = 0;
  for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it) ++n;
  return n;
}

inline std::vector<uint8_t> ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh directory under the build's temporary area.
inline std::string TempDir(const std::string &tag) {
  auto dir = std::filesystem::temp_directory_path() / ("tvlink_" + tag + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Writes the pstring behind local label `text` to standard output through
// DosWrite (an APIENTRY call: the caller removes the arguments).
inline void EmitWrite(Emitter &as, int32_t text, uint32_t length) {
  as.EmitRI(mnSUB, rESP, 4);
  as.EmitRR(mnMOV, rEAX, rESP);
  as.EmitR(mnPUSH, rEAX);
  as.EmitI(mnPUSH, int32_t(length), 4);
  as.EmitRLabelOffset(rEAX, text);
  as.EmitRI(mnADD, rEAX, 1);
  as.EmitR(mnPUSH, rEAX);
  as.EmitI(mnPUSH, 1, 4);
  as.EmitCallDll("DOSCALLS", 282);
  as.EmitRI(mnADD, rESP, 20);
}

// A procedure that prints its marker line and returns.
inline LabelRecord *Printing(ModuleFixture &m, const std::string &proc, const std::string &marker,
                      const std::vector<std::string> &calls = {}) {
  return m.Proc(proc, [&] {
    int32_t text = m.as.NewLocalLabel();
    for (const std::string &c : calls) m.as.EmitCallLabel(c);
    EmitWrite(m.as, text, uint32_t(marker.size()));
    m.as.EmitS(mnRETN32);
    m.as.DefineLocalLabel(text);
    m.as.EmitDBString(marker);
  });
}

inline void EmitExit(Emitter &as, int code) {
  as.EmitI(mnPUSH, code, 4);
  as.EmitI(mnPUSH, 1, 4);
  as.EmitCallDll("DOSCALLS", 234);
}

inline void ExpectStrictLx(const std::string &path) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  lx::LxReadOptions options;
  options.strict = true;
  lx::LxFileView view;
  std::string error;
  EXPECT_TRUE(lx::ReadLxFile(bytes.data(), bytes.size(), options, view, error)) << path << ": " << error;
}

// Runs an OS/2 program; its standard output and exit code.
inline int RunOs2(const std::string &program, std::string &out, const std::string &libpath = "") {
  std::string command = std::string(TV_OS2RUN) + (libpath.empty() ? "" : " -L " + libpath) + " " + program;
  out.clear();
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tv::test
