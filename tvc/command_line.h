// From the command line to the compiler's parameter block.
//
//   tvc20 Source[.PAS] [OutDir[ LibDir[ IncSrcDir]]] [Options]
//   tvc20 PrjFile.TVR [Options]
//
// Parameters 2 to 4 are directories unless they begin with '-'; the first
// parameter that begins with '-' starts the option text, and every later
// parameter is appended to it without a separator.  A parameter that is
// neither (a fifth word, a word after the options) is refused rather than
// glued into the options, where a name such as MY-DIR would read as -D.
#pragma once

#include <string>
#include <vector>

#include "path_expand.h"
#include "tvdll20.h"

namespace tvc {

struct HostContext {
  EnvLookup env;
  std::string currentDir;
  MessageCallback callback = nullptr;
};

struct Invocation {
  enum class Action { Usage, Compile, Refuse };
  Action action = Action::Refuse;
  InvokeParamRecord params{};  // complete for Compile
  std::string message;         // the reason for Refuse
};

// True when the first parameter names a project file: its extension,
// upper-cased, contains ".TVR".
bool IsProjectFileName(const std::string &firstParameter);

// `args` are the parameters without the program name.
Invocation PrepareInvocation(const std::vector<std::string> &args, const HostContext &host);

}  // namespace tvc
