/*
 * Turns the argument list into a filled parameter block, a refusal with its reason, or a request
 * for the usage text. The first argument picks the path: a project file name leads to the settings
 * read from that file, anything else is taken as a source file followed by directories. Both paths
 * copy their texts into fixed slots, gather options into one string and end in the same step,
 * which hands out the block only if no problem was recorded on the way.
 */
#include "command_line.h"

#include <cstring>
#include <optional>

#include "support/hostpath.h"
#include "project.h"
#include "project_options.h"

namespace tvc {

namespace {

constexpr size_t kMaxSlot = 255;    // characters of a 256-byte slot
constexpr size_t kMaxOptions = 255; // longer option texts are cut

// A refusal under construction: the first problem found wins.
struct Problem {
  std::optional<std::string> message;
  void Set(std::string text) {
    if (!message) message = std::move(text);
  }
};

// Copies the text with its terminator: 255 characters put the NUL at index 255, the last byte of
// the slot, and 256 are refused. A refused text leaves the slot as it was, which is harmless
// because the recorded problem keeps the block from being used.
void Store(char (&slot)[256], const std::string &text, const char *what, Problem &problem) {
  if (text.size() > kMaxSlot) {
    problem.Set(std::string(what) + " is too long (more than 255 characters): " + text);
    return;
  }
  std::memcpy(slot, text.data(), text.size());
  slot[text.size()] = '\0';
}

bool IsOption(const std::string &arg) { return !arg.empty() && arg[0] == '-'; }

// Appends the parameters from `first` on to the option text; each must be
// an option (empty parameters add nothing).
void AppendOptions(std::string &options, const std::vector<std::string> &args, size_t first,
                   Problem &problem) {
  // In command-line mode `first` is the first argument not taken as a directory, in project mode
  // it is 1. So a fifth word, or a second word after a project file, arrives here and is refused.
  for (size_t i = first; i < args.size(); ++i) {
    if (args[i].empty()) continue;
    if (!IsOption(args[i])) {
      problem.Set("Parameter is neither a directory nor an option (options begin with '-'): " + args[i]);
      return;
    }
    options += args[i];
  }
  // Cutting here, before the caller stores the text, means the length check in Store cannot refuse
  // an option text.
  if (options.size() > kMaxOptions) options.resize(kMaxOptions);
}

void FinishParams(InvokeParamRecord &p, const HostContext &host) {
  p.Callback = host.callback;
  p.Mode = TV_MODE_EXTENDED;
  p.Reserved2 = 0;
  p.MessageTable = nullptr;
}

// The shared last step of both modes. The callback and the mode fields are filled in only when no
// problem was recorded, so a refusal carries a message and an untouched params record.
Invocation Result(InvokeParamRecord &p, const Problem &problem, const HostContext &host) {
  Invocation inv;
  if (problem.message) {
    inv.action = Invocation::Action::Refuse;
    inv.message = *problem.message;
    return inv;
  }
  FinishParams(p, host);
  inv.action = Invocation::Action::Compile;
  inv.params = p;
  return inv;
}

Invocation CommandLineMode(const std::vector<std::string> &args, const HostContext &host) {
  // Zero-filled, so a slot that receives no text reads as an empty string.
  InvokeParamRecord p{};
  Problem problem;
  Store(p.SourceFile, ExpandProjectPath(args[0], host.env, host.currentDir), "Source file", problem);
  // Directories are passed as typed; the compiler resolves them.
  struct DirSlot {
    char (*slot)[256];
    const char *what;
  };
  const DirSlot dirSlots[3] = {{&p.OutDir, "Output directory"},
                               {&p.LibDir, "Unit directory list"},
                               {&p.IncSrcDir, "Include directory list"}};
  size_t next = 1;
  // Stops at the first option, at the end of the arguments or after three directories. With "A.PAS
  // OUT -B", OUT fills OutDir, the loop ends with next at 2, and -B starts the options. An empty
  // argument is not an option, so it uses up its slot: "A.PAS" "" "LIB" leaves OutDir empty and
  // sets LibDir.
  for (int i = 0; i < 3 && next < args.size() && !IsOption(args[next]); ++i, ++next)
    Store(*dirSlots[i].slot, args[next], dirSlots[i].what, problem);
  std::string options;
  AppendOptions(options, args, next, problem);
  Store(p.Options, options, "Option text", problem);
  return Result(p, problem, host);
}

// The form directory: the directory of the form data file, without a
// trailing separator.
std::string FormDirectory(const TProjectRec &rec, const ProjectPaths &paths) {
  std::string dir = tv::hostpath::DirOf(GetProjectUFDName(rec, paths));
  return paths.Expand(dir);
}

Invocation ProjectMode(const std::vector<std::string> &args, const HostContext &host) {
  ProjectPaths paths{host.env, host.currentDir};
  std::string fileName = paths.Expand(args[0]);
  TProjectRec rec;
  // Must come before reading: a key that the file lacks keeps the value already in the record.
  SetProjectDefaults(rec);
  Invocation refused;
  if (!ReadProjectFile(rec, fileName)) {
    refused.message = "Could not read project file: " + fileName;
    return refused;
  }
  std::string primary = GetProjectPrimary(rec, paths);
  if (primary.empty()) {
    refused.message = "The project file names no primary source file: " + fileName;
    return refused;
  }
  InvokeParamRecord p{};
  Problem problem;
  Store(p.SourceFile, primary, "Primary file", problem);
  Store(p.OutDir, GetProjectOutDir(rec, paths), "OutDir", problem);
  Store(p.LibDir, GetProjectLibDir(rec, paths), "LibDir", problem);
  Store(p.LibSrcDir, GetProjectLibSrcDir(rec, paths), "LibSrcDir", problem);
  Store(p.IncSrcDir, GetProjectIncSrcDir(rec, paths), "IncSrcDir", problem);
  Store(p.UFDDir, FormDirectory(rec, paths), "Form directory", problem);
  // The options of the project file come first and the typed ones follow, so if the joined text
  // exceeds 255 characters, the typed ones are cut first.
  std::string options = "-M" + BuildOptionString(rec);
  AppendOptions(options, args, 1, problem);
  Store(p.Options, options, "Option text", problem);
  Store(p.Defines, BuildDefineString(rec), "Define text", problem);
  return Result(p, problem, host);
}

}  // namespace

bool IsProjectFileName(const std::string &firstParameter) {
  std::string ext = tv::hostpath::ToUpper(tv::hostpath::Split(firstParameter).ext);
  return ext.find(".TVR") != std::string::npos;
}

Invocation PrepareInvocation(const std::vector<std::string> &args, const HostContext &host) {
  Invocation inv;
  if (args.empty()) {
    inv.action = Invocation::Action::Usage;
    return inv;
  }
  // No action is set here because an Invocation starts out as Refuse.
  if (args[0].empty() || IsOption(args[0])) {
    inv.message = "A source file or project file must come first: tvc20 Source[.PAS] ... or tvc20 PrjFile.TVR ...";
    return inv;
  }
  return IsProjectFileName(args[0]) ? ProjectMode(args, host) : CommandLineMode(args, host);
}

}  // namespace tvc
