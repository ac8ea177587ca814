// The unit SYSTEM that every module but SYSTEM uses: tests that run whole
// compilations compile it from the run-time library's source first.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "tvdll20.h"

namespace testunits {

// Compiles rtl/System.pas into `dir`; true when System.TVU was written.
// `options` "-W32" builds the Win32 unit System.TVW.  The platform's
// include folder comes first, then the portable and assembler parts.
inline bool BuildSystemUnit(const std::filesystem::path &dir, MessageCallback callback, const char *options = "") {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  fs::path rtl = fs::path(TV_SOURCE_DIR) / "rtl";
  bool win32 = std::string(options).find("W32") != std::string::npos;
  std::string folders = (rtl / (win32 ? "win32" : "os2")).string() + ";" + (rtl / "inc").string() + ";" +
                        (rtl / "i386").string();
  InvokeParamRecord p{};
  std::snprintf(p.SourceFile, sizeof p.SourceFile, "%s", (rtl / "System.pas").c_str());
  std::snprintf(p.OutDir, sizeof p.OutDir, "%s", dir.c_str());
  std::snprintf(p.LibDir, sizeof p.LibDir, "%s", dir.c_str());
  std::snprintf(p.IncSrcDir, sizeof p.IncSrcDir, "%s", folders.c_str());
  std::snprintf(p.Options, sizeof p.Options, "%s", options);
  p.Mode = TV_MODE_EXTENDED;
  p.Callback = callback;
  InvokeResultRecord r{};
  InvokeTVC(&p, &r);
  TvFreeNames(r.Names);
  return fs::exists(dir / (win32 ? "System.TVW" : "System.TVU"));
}

}  // namespace testunits
