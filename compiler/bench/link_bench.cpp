// The smart linker: a program using many large units.  Each unit holds
// `procs` procedures (a call into the unit before, an address, a data
// reference, a DLL call and 200 bytes of code each) and some data; the
// program reaches every second procedure of the last unit, and through
// them half of every unit.  Reported: link time (reading the link
// sections, placing, copying and patching, data, references, the LX image
// and its write) and the peak memory of the linking process.
//
//   link_bench [units] [procedures-per-unit]   (default 60 and 400)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "codegen/emit/emitter.h"
#include "link/link_output.h"
#include "link/linker.h"

using namespace tv;
using Clock = std::chrono::steady_clock;

namespace {

using Source = link::MapUnitSource;

struct Hooks : link::LinkModuleHooks {
  Emitter &as;
  std::string name;
  Hooks(Emitter &e, std::string n) : as(e), name(std::move(n)) {}
  void OpenDataSegment() override { as.SetSegment(SegmentState::InitData); }
  // The name TABLE has to match the one EmitProc refers to, or its data reference finds no label.
  // TABLE carries 64 bytes, the first 1 and the rest zero; COUNT has a size of 4 and a null
  // pointer in place of contents.
  void EmitModuleVariables(uint32_t &, uint32_t) override {
    static const uint8_t bytes[64] = {1};
    as.EmitDataBlock(name + ".TABLE", sizeof bytes, bytes);
    as.EmitDataBlock(name + ".COUNT", 4, nullptr);
  }
  void CloseDataSegment() override { as.SetSegment(SegmentState::Code); }
};

// What one compilation needs to emit and link a module. The member order matters: `as` is built
// from diag, settings and heap, and hooks from `as`, so each has to be declared after what it
// refers to.
struct Module {
  Diagnostics diag;
  Settings settings = DefaultSettings();
  Arena heap{64u << 20};
  Emitter as{diag, settings, heap};
  std::string outDir, unitDirs;
  Hooks hooks{as, ""};
  link::Linker *linker = nullptr;

  // InitCodeStreams copies the listing switch into fresh streams, so listing is turned off before
  // it. SetModule stores its flags in those same streams and would be undone if it ran first.
  Module(const std::string &dir, const std::string &name, bool unit) : outDir(dir), unitDirs(dir) {
    settings.listing = false;
    as.InitCodeStreams(dir + "/" + name + ".PAS", outDir, unitDirs);
    as.ResetCodeGen();
    as.SetModule(unit, false, Target::OS2);
    as.SetSegment(SegmentState::Code);
    hooks.name = name;
  }
  link::LinkStreams Streams() {
    CodeStreams &s = as.Streams();
    return link::LinkStreams{s.code, s.codeOffset, s.dataBase, s.unitMode, s.library, s.target};
  }
};

// Defines the label at the current code offset, the same offset OpenProcedure then records as the
// start. An empty callee leaves the call out, as in unit 0, which has no unit before it.
void EmitProc(Emitter &as, const std::string &label, const std::string &callee, const std::string &unit) {
  as.OpenProcedure(as.Symbols().DefineLabel(label, int32_t(as.CodeOffset())));
  if (!callee.empty()) as.EmitCallLabel(callee);
  // The address is taken before the label is defined, which makes it a forward reference; the
  // label ends up on the return instruction.
  int32_t local = as.NewLocalLabel();
  as.EmitRLabelOffset(rEAX, local);
  as.EmitRDataOffset(mnMOV, rECX, unit + ".TABLE", 4);
  as.EmitCallDll("DOSCALLS", 282);
  for (int i = 0; i < 50; ++i) as.EmitRR(mnADD, rEAX, rECX);
  as.DefineLocalLabel(local);
  as.EmitS(mnRETN32);
  as.CloseProcedure();
}

// Units form a chain: procedure p of unit i calls procedure p of unit i-1. They must therefore be
// written in ascending order, so that the unit before is already in `source` when LinkUnit asks
// for it.
void WriteUnit(const std::string &dir, int index, int procs, Source &source) {
  std::string name = "BIG" + std::to_string(index);
  std::string previous = index > 0 ? "BIG" + std::to_string(index - 1) : "";
  Module m(dir, name, true);
  link::Linker linker(m.as.Symbols(), m.Streams(), m.as, m.diag, source);
  for (int p = 0; p < procs; ++p)
    EmitProc(m.as, name + ".P" + std::to_string(p), previous.empty() ? "" : previous + ".P" + std::to_string(p), name);
  // Used units are linked at the module body, after the procedures.
  if (!previous.empty()) linker.LinkUnit(previous, m.hooks);
  std::vector<link::LinkExport> none;
  linker.Run(none, m.hooks);
  // Built after Run, because the section is drawn from the linker's results as well as from the
  // symbols and code.
  unit::LinkSection section =
      link::BuildUnitLinkSection(m.as.Symbols(), m.as.Streams().code, m.as.Streams().codeOffset, linker, m.as);
  unit::InterfacePools pools{{0}, {0, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0xFF, 0xFF, 0xFF, 0xFF}};
  unit::UnitFileParts parts;
  parts.name = parts.mixedName = name;
  // parts holds plain pointers to these locals, so they have to live until BuildUnitFileImage
  // returns.
  parts.pools = &pools;
  parts.link = &section;
  std::vector<uint8_t> image = unit::BuildUnitFileImage(parts, m.diag);
  std::string path = dir + "/" + name + ".TVU";
  // The stream is a temporary and closes at the end of the statement, so the file is complete when
  // main asks for its size.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
  source.units[name] = link::LinkUnitInfo{name, path, previous.empty() ? std::vector<std::string>{}
                                                                        : std::vector<std::string>{previous}};
}

// The link in a process of its own, so that its peak memory is its own.
double LinkProgram(const std::string &dir, int units, int procs, Source &source, uint32_t &size) {
  Module m(dir, "BIGPROG", false);
  link::Linker linker(m.as.Symbols(), m.Streams(), m.as, m.diag, source);
  // Setting up the module and linker is left out of the time; emitting the main procedure is
  // included.
  auto start = Clock::now();
  std::string last = "BIG" + std::to_string(units - 1);
  m.as.OpenProcedure(m.as.Symbols().DefineLabel("BIGPROG.!MAIN!", 0));
  // With 400 procedures this calls P0, P2 to P398, 200 in all. Each calls its namesake one unit
  // down, so the same 200 are reached in every unit.
  for (int p = 0; p < procs; p += 2) m.as.EmitCallLabel(last + ".P" + std::to_string(p));
  m.as.EmitS(mnRETN32);
  m.as.CloseProcedure();
  linker.LinkUnit(last, m.hooks);
  std::vector<link::LinkExport> none;
  linker.Run(none, m.hooks);
  link::ExecutableInputs in;
  in.moduleName = in.baseName = "BIGPROG";
  in.outputDir = dir;
  std::string path = link::WriteLxExecutable(m.as.Symbols(), m.Streams(), in, m.as, m.diag);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  size = uint32_t(std::filesystem::file_size(path));
  return seconds;
}

}  // namespace

int main(int argc, char **argv) {
  int units = argc > 1 ? std::atoi(argv[1]) : 60;
  int procs = argc > 2 ? std::atoi(argv[2]) : 400;
  std::string dir = (std::filesystem::temp_directory_path() / ("link_bench_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  Source source;
  uint64_t unitBytes = 0;
  for (int i = 0; i < units; ++i) {
    WriteUnit(dir, i, procs, source);
    unitBytes += std::filesystem::file_size(dir + "/BIG" + std::to_string(i) + ".TVU");
  }
  // The child's memory is its own after the fork, so its time and image size come back as a line
  // of text through this pipe.
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    uint32_t size = 0;
    double seconds = LinkProgram(dir, units, procs, source, size);
    char line[128];
    int n = std::snprintf(line, sizeof line, "%.3f %u", seconds, size);
    // _exit leaves without running the exit handlers or flushing stdio buffers inherited from the
    // parent.
    if (write(pipeFd[1], line, size_t(n)) != n) _exit(1);
    _exit(0);
  }
  // While the parent kept its write end open, read would wait forever for a child that ended
  // without writing.
  close(pipeFd[1]);
  char line[128] = {};
  // Reading one byte less than the buffer keeps the final zero in place for sscanf.
  ssize_t got = read(pipeFd[0], line, sizeof line - 1);
  int status = 0;
  struct rusage usage {};
  // wait4 hands back the resource usage of this one child, from which the peak memory is taken.
  wait4(child, &status, 0, &usage);
  std::filesystem::remove_all(dir);
  double seconds = 0;
  unsigned size = 0;
  if (got <= 0 || std::sscanf(line, "%lf %u", &seconds, &size) != 2) {
    std::fprintf(stderr, "link_bench: the link failed\n");
    return 1;
  }
  std::printf("link: %d units x %d procedures (%.1f MB of unit files), half reached: %.3f s, executable %u KB, "
              "peak memory %ld MB\n",
              units, procs, double(unitBytes) / 1e6, seconds, size / 1024, usage.ru_maxrss / 1024);
  return 0;
}
