// Loading LX programs and DLLs into the arena: objects at their bases (a
// DLL moves when its base is taken), pages, fixups and imports against the
// service registry and other DLLs, and the DLL initialisation and
// termination calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "guest/process_tables.h"
#include "loader/lx_reader.h"

namespace os2 {

struct LoadError {
  int exitCode = 0;          // one of exit_codes.h
  uint32_t os2Error = 0;     // the OS/2 return code for DosLoadModule
  std::string module;        // the module that failed
  std::string message;
};

struct LoaderSettings {
  std::string programDirectory;          // searched first for DLLs
  std::vector<std::string> libraryPath;  // the LIBPATH directories, in order
};

void SetLoaderSettings(const LoaderSettings &settings);

// Loads the program file; returns its module handle or 0.
uint32_t LoadProgram(const std::string &path, LoadError *error);
// Loads a DLL by module name or path (and what it imports) and runs the
// initialisation of every library that is new; returns its handle or 0.
// A service module gives a handle as well.
uint32_t LoadLibrary(const std::string &name, LoadError *error);
// Runs the initialisation of the libraries loaded but not yet initialised,
// dependencies first.  False when one reports failure.
bool InitialiseLibraries(LoadError *error);
// Calls the termination routines of initialised libraries, newest first.
void TerminateLibraries();

// Entry lookup; 0 and an OS/2 error code when absent.
uint32_t EntryByOrdinal(uint32_t handle, uint32_t ordinal, uint32_t *os2Error);
uint32_t EntryByName(uint32_t handle, const std::string &name, uint32_t *os2Error);
// Handle of a loaded module by name (base name, with or without extension)
// or path; 0 when it is not loaded.
uint32_t FindModule(const std::string &name);
// Drops one reference; unloads the module at the last one.
uint32_t FreeModule(uint32_t handle);
// The record of a handle, or nullptr; take ProcessLock.
ModuleRecord *ModuleByHandle(uint32_t handle);
// The OS/2 spelling of a host file's path: drive C: is the host root.
std::string Os2PathOfHostFile(const std::string &hostPath);

}  // namespace os2
