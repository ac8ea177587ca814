// The unit SYSTEM that every module but SYSTEM uses: tests that run whole
// compilations compile it from the run-time library's source first.
#pragma once

#include <cstdio>
#include <filesystem>

#include "tvdll20.h"

namespace testunits {

// Compiles rtl/System.pas into `dir`; true when System.TVU was written.
// `options` "-W32" builds the Win32 unit System.TVW.
inline bool BuildSystemUnit(const std::filesystem::path &dir, MessageCallback callback, const char *options = "") {
  namespace fs = std::filesystem;
  fs::create_directories(dir);
  fs::copy_file(fs::path(TV_SOURCE_DIR) / "rtl" / "System.pas", dir / "System.pas", fs::copy_options::overwrite_existing);
  // The include files System.pas reads sit beside it.
  for (const fs::directory_entry &e : fs::directory_iterator(fs::path(TV_SOURCE_DIR) / "rtl"))
    if (e.path().extension() == ".inc") fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
  InvokeParamRecord p{};
  std::snprintf(p.SourceFile, sizeof p.SourceFile, "%s", (dir / "System.pas").c_str());
  std::snprintf(p.OutDir, sizeof p.OutDir, "%s", dir.c_str());
  std::snprintf(p.LibDir, sizeof p.LibDir, "%s", dir.c_str());
  std::snprintf(p.Options, sizeof p.Options, "%s", options);
  p.Mode = TV_MODE_EXTENDED;
  p.Callback = callback;
  InvokeResultRecord r{};
  InvokeTVC(&p, &r);
  TvFreeNames(r.Names);
  return fs::exists(dir / (std::string(options).find("W32") != std::string::npos ? "System.TVW" : "System.TVU"));
}

}  // namespace testunits
