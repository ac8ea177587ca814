// The set-up and run that the parser test helpers share: a source text as
// an in-memory host file, messages collected, options as on the command
// line, and the fatal error of the run recorded.
#pragma once

#include <cstdio>
#include <string>

#include "driver/options.h"
#include "message_log.h"
#include "support/context.h"

namespace testcompile {

// `p` has ctx, source and mem.
template <class Parsed>
void PrepareSource(Parsed &p, const std::string &text, const std::string &fileName, const std::string &options,
                   const std::string &mainDir) {
  testlog::Messages().clear();
  p.ctx.diag.Configure(testlog::Collect, TV_MODE_EXTENDED, tv::MessageTable());
  p.ctx.settings = options.empty() ? tv::DefaultSettings() : tv::ParseOptions(options);
  p.ctx.fileSettings = p.ctx.settings;
  p.ctx.diag.SetLimits(p.ctx.settings.warningLimit, p.ctx.settings.errorLimit);
  p.source = text;
  std::snprintf(p.mem.Name, sizeof p.mem.Name, "%s", fileName.c_str());
  p.mem.Data = p.source.data();
  p.mem.Size = static_cast<uint32_t>(p.source.size());
  p.ctx.memFiles = &p.mem;
  p.ctx.mainDir = mainDir;
  p.ctx.currentFile = fileName;
  tv::g_breakFlag.store(0);
}

// `p` has mc, stopped and fatal.
template <class Parsed>
void RunModule(Parsed &p, const std::string &fileName) {
  try {
    p.mc->Run(fileName);
  } catch (const tv::FatalErrorException &e) {
    p.stopped = true;
    p.fatal = e;
  }
}

}  // namespace testcompile
