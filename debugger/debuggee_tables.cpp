/*
 * Answers object, module and thread queries by reading fixed-layout tables from another process
 * through a caller-supplied reader. Each query checks the version and magic again before it reads
 * a record, and nothing is cached, so answers follow the tables as they change. A failed read
 * looks the same to the caller as an entry that is not there.
 */
#include "debuggee_tables.h"

#include <limits.h>
#include <stdlib.h>

#include <cstddef>
#include <cstring>

#include "guest/process_tables.h"

namespace tvdbg {

namespace {

constexpr char kTablesMagic[8] = {'O', 'S', '2', 'R', 'U', 'N', 'P', 'T'};

// Address of element index in an array of T that starts at offset: offset 16, a 20-byte T and
// index 2 give tables + 56.
template <typename T>
uint32_t At(uint32_t tables, size_t offset, uint32_t index = 0) {
  return tables + static_cast<uint32_t>(offset + index * sizeof(T));
}

}  // namespace

bool DebuggeeTables::Valid() const {
  char magic[8];
  uint32_t version = 0;
  return tables_ && read_(tables_ + offsetof(os2::ProcessTables, version), &version, 4) &&
         version == os2::kProcessTablesVersion && read_(tables_ + offsetof(os2::ProcessTables, magic), magic, 8) &&
         memcmp(magic, kTablesMagic, 8) == 0;
}

// Calls f on each record until it returns true, which becomes the result.
template <typename F>
bool DebuggeeTables::EachObject(F f) const {
  if (!Valid()) return false;
  uint32_t count = 0;
  if (!read_(tables_ + offsetof(os2::ProcessTables, objectCount), &count, 4)) return false;
  // The count comes from the other process; the cap keeps the index within the objects array.
  if (count > os2::kMaxObjects) count = os2::kMaxObjects;
  for (uint32_t i = 0; i < count; ++i) {
    os2::ObjectRecord o;
    if (!read_(At<os2::ObjectRecord>(tables_, offsetof(os2::ProcessTables, objects), i), &o, sizeof o)) return false;
    if (f(ObjectInfo{o.module, o.number, o.base, o.size, o.flags})) return true;
  }
  return false;
}

bool DebuggeeTables::ObjectByNumber(uint32_t module, uint32_t number, ObjectInfo *out) const {
  return EachObject([&](const ObjectInfo &o) {
    if (o.module != module || o.number != number) return false;
    *out = o;
    return true;
  });
}

bool DebuggeeTables::ObjectByAddress(uint32_t address, ObjectInfo *out) const {
  return EachObject([&](const ObjectInfo &o) {
    // Subtracting first avoids overflow in base + size; the end is exclusive.
    if (address < o.base || address - o.base >= o.size) return false;
    *out = o;
    return true;
  });
}

bool DebuggeeTables::ModuleName(uint32_t module, std::string *out) const {
  if (!Valid() || module == 0 || module > os2::kMaxModules) return false;
  os2::ModuleRecord m;
  if (!read_(At<os2::ModuleRecord>(tables_, offsetof(os2::ProcessTables, modules), module - 1), &m, sizeof m))
    return false;
  if (m.state == os2::kModuleFree || m.handle != module) return false;
  // Terminates both names before they are used as C strings.
  m.name[sizeof m.name - 1] = 0;
  m.os2Path[sizeof m.os2Path - 1] = 0;
  *out = m.os2Path[0] ? m.os2Path : m.name;
  return true;
}

uint32_t DebuggeeTables::ThreadBlock(uint32_t tid) const {
  if (!Valid() || tid == 0 || tid > os2::kMaxThreads) return 0;
  os2::ThreadRecord t;
  if (!read_(At<os2::ThreadRecord>(tables_, offsetof(os2::ProcessTables, threads), tid - 1), &t, sizeof t))
    return 0;
  return t.tid == tid ? t.tib : 0;
}

std::string Os2NameOfHostFile(const std::string &hostPath) {
  char full[PATH_MAX];
  // realpath fails for a file that does not exist; the path is then converted as given.
  // "/home/a.exe" becomes "C:\home\a.exe".
  std::string path = realpath(hostPath.c_str(), full) ? full : hostPath;
  for (char &c : path)
    if (c == '/') c = '\\';
  return !path.empty() && path[0] == '\\' ? "C:" + path : path;
}

}  // namespace tvdbg
