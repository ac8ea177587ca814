// The loader's own view of a module (the published part is in guest/process_tables.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "loader/lx_reader.h"

namespace os2 {

struct LoadedModule {
  uint32_t handle = 0;
  bool builtin = false;        // a service module of os2run
  std::string name;            // upper case
  std::string path;
  uint32_t useCount = 1;
  LxModule lx;
  std::vector<uint32_t> bases;          // load address per object
  std::vector<uint32_t> ranges;         // arena ranges to free
  std::vector<uint32_t> importHandles;  // per import module
};

LoadedModule *LoadedModuleByHandle(uint32_t handle);
uint32_t ResolveImport(LoadedModule &m, uint32_t moduleIndex, bool byName, uint32_t value, LoadError *error);
uint32_t OwnEntryAddress(LoadedModule &m, uint32_t ordinal);

}  // namespace os2
