// The module loader: files, objects, pages, imports and the module table.
#include "loader/loader.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "guest/api.h"
#include "guest/arena.h"
#include "guest/debug_events.h"
#include "guest/exit_codes.h"
#include "guest/guest_call.h"
#include "guest/host_gate.h"
#include "guest/os2_types.h"
#include "guest/process.h"
#include "guest/process_info.h"
#include "loader/fixups.h"
#include "loader/loaded_module.h"

namespace os2 {
namespace {

using namespace tv::lx;

// Turns LX module files into guest memory the program can run in, and keeps two views of them: the
// private LoadedModule table here and the records in Tables() that other code reads. A load reads
// and checks the file, places the objects, copies the pages, loads the imports recursively,
// applies the fixups and only then sets the final page protection. Libraries loaded on the way
// queue up in g_pendingInit until InitialiseLibraries calls their entry points, and
// TerminateLibraries later walks the finished ones backwards. The loader lock guards the private
// state and ProcessLock the writes to the shared tables; where both are needed, the loader lock is
// taken first.
constexpr uint64_t kMaxFileSize = 256u << 20;

// Recursive because the entry points nest: LoadLibrary reaches FindModule, FreeModule calls
// itself, and a library's entry routine may load modules on the same thread. Timed so that
// TerminateLibraries can give up waiting.
std::recursive_timed_mutex g_loaderLock;
// A handle is the index plus one, so 0 can mean "no module". The array owns the modules on the
// heap, so a LoadedModule reference survives further loads and ends when ReleaseModule resets its
// slot.
std::unique_ptr<LoadedModule> g_modules[kMaxModules];
// LoadLx appends a library after its imports have been loaded, which is what gives this order.
// Programs are not queued.
std::vector<uint32_t> g_pendingInit;  // libraries to initialise, dependencies first
std::vector<uint32_t> g_initialised;  // in the order their initialisation ran
LoaderSettings g_settings;

// The cast to unsigned char matters: toupper is undefined for negative values, which a signed char
// holding a byte above 0x7F would give.
std::string Upper(std::string s) {
  for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// Cuts at the last separator, then at the last dot: "C:\OS2\FOO.DLL" gives "FOO" and "a.b.dll"
// gives "a.b".
std::string BaseName(const std::string &path) {
  size_t slash = path.find_last_of("/\\:");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

// Returns false in every case, so that a bool function can report and leave with "return
// Fail(...)". The error pointer must not be null.
bool Fail(LoadError *error, int exitCode, uint32_t os2Error, const std::string &module, const std::string &text) {
  error->exitCode = exitCode;
  error->os2Error = os2Error;
  error->module = module;
  error->message = text;
  return false;
}

// Reads a module file whole; false with the reason when it cannot.  The
// file is opened without waiting (a FIFO would wait for a writer for ever)
// and must be a regular file.
bool ReadFile(const std::string &path, std::vector<uint8_t> *bytes, std::string *why) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = strerror(errno);
    return false;
  }
  struct stat st;
  bool ok = false;
  if (fstat(fd, &st) != 0)
    *why = strerror(errno);
  else if (!S_ISREG(st.st_mode))
    *why = "not a regular file";
  else if (static_cast<uint64_t>(st.st_size) > kMaxFileSize)
    *why = "the file has " + std::to_string(st.st_size) + " bytes, more than a module may have (256 MB)";
  else {
    // The size was checked against the limit first, so a huge file is refused before memory is
    // taken for it.
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // read may deliver less than asked for, so it is repeated until the size from fstat is
    // reached. A file that shrinks meanwhile makes read return 0, which ends the loop with ok
    // still false.
    while (done < bytes->size()) {
      ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ok = done == bytes->size();
    if (!ok) *why = "the file ended before its " + std::to_string(st.st_size) + " bytes";
  }
  close(fd);
  return ok;
}

// Returns a handle, not an index; 0 means the table is full. The slot is not reserved, so the
// caller must fill it before anything else asks for one.
uint32_t FreeSlot() {
  for (uint32_t i = 0; i < kMaxModules; ++i)
    if (!g_modules[i]) return i + 1;
  return 0;
}

void PublishModule(LoadedModule &m, uint32_t state, const std::string &path) {
  // Worked out before ProcessLock is taken, so that realpath does not run under that lock.
  std::string os2Path = path.empty() ? "" : Os2PathOfHostFile(path);
  std::lock_guard<std::mutex> guard(ProcessLock());
  ModuleRecord &r = Tables().modules[m.handle - 1];
  // Clears what an earlier module left in the slot. Entry address, stack and flags stay unset
  // until MarkLoaded fills them in.
  r = ModuleRecord{};
  r.state = state;
  r.handle = m.handle;
  r.useCount = 1;
  snprintf(r.name, sizeof r.name, "%s", m.name.c_str());
  snprintf(r.path, sizeof r.path, "%s", path.c_str());
  snprintf(r.os2Path, sizeof r.os2Path, "%s", os2Path.c_str());
}

// Appends the module's objects as one run of the shared table, described by firstObject and
// objectCount. When the table is full the rest get no record, and objectCount counts only those
// stored.
void PublishObjects(LoadedModule &m) {
  std::lock_guard<std::mutex> guard(ProcessLock());
  ModuleRecord &r = Tables().modules[m.handle - 1];
  ProcessTables &t = Tables();
  r.firstObject = t.objectCount;
  for (size_t i = 0; i < m.lx.objects.size() && t.objectCount < kMaxObjects; ++i) {
    ObjectRecord &o = t.objects[t.objectCount++];
    o = ObjectRecord{m.handle, static_cast<uint32_t>(i + 1), m.bases[i], m.lx.objects[i].virtualSize,
                     m.lx.objects[i].flags};
    ++r.objectCount;
  }
}

void UnpublishModule(uint32_t handle) {
  std::lock_guard<std::mutex> guard(ProcessLock());
  ProcessTables &t = Tables();
  uint32_t kept = 0;
  // Closes the gap in place and keeps the order, so the records of one module stay next to each
  // other. With owners 1, 1, 2, 3, removing module 2 leaves 1, 1, 3, and the firstObject of module
  // 3 goes from 3 to 2.
  for (uint32_t i = 0; i < t.objectCount; ++i)
    if (t.objects[i].module != handle) t.objects[kept++] = t.objects[i];
  t.objectCount = kept;
  t.modules[handle - 1] = ModuleRecord{};
  // Object indexes of the other modules moved; recount them.
  for (uint32_t m = 0; m < kMaxModules; ++m) {
    ModuleRecord &r = t.modules[m];
    // Free and builtin slots own no object records, so there is nothing to recount for them.
    if (r.state == kModuleFree || r.state == kModuleBuiltin) continue;
    r.objectCount = 0;
    r.firstObject = 0;
    for (uint32_t i = 0; i < kept; ++i)
      if (t.objects[i].module == r.handle) {
        if (r.objectCount++ == 0) r.firstObject = i;
      }
  }
}

// Takes a module down at once, whatever its use count, and leaves its imports alone; FreeModule
// counts those down. Also used for loads that failed halfway. Pointers and references to the
// LoadedModule are dead afterwards.
void ReleaseModule(uint32_t handle) {
  LoadedModule *m = g_modules[handle - 1].get();
  if (!m) return;
  // Raised while the record and the memory still exist. A module that did not reach kModuleLoaded
  // had no load event, so it gets no unload event either.
  if (DebuggerAttached() && Tables().modules[handle - 1].state == kModuleLoaded)
    RaiseDebugEvent(kEventModuleUnload, CurrentThreadId(), handle);
  for (uint32_t range : m->ranges) FreeArenaRange(range);
  UnpublishModule(handle);
  g_modules[handle - 1].reset();
}

// Gives a service module a slot the first time it is asked for and finds the same one later. It
// has no file, objects or arena ranges, and its use count is not raised by further imports.
uint32_t BuiltinHandle(const std::string &name) {
  std::string upper = Upper(name);
  for (auto &m : g_modules)
    if (m && m->builtin && m->name == upper) return m->handle;
  uint32_t handle = FreeSlot();
  if (!handle) return 0;
  auto m = std::make_unique<LoadedModule>();
  m->handle = handle;
  m->builtin = true;
  m->name = upper;
  g_modules[handle - 1] = std::move(m);
  PublishModule(*g_modules[handle - 1], kModuleBuiltin, "");
  return handle;
}

uint32_t ObjectProtection(uint32_t flags) {
  uint32_t p = kProtRead;
  if (flags & kObjWrite) p |= kProtWrite;
  if (flags & kObjExecute) p |= kProtExecute;
  return p;
}

// Expands an iterated (EXEPACK 1) page: records of a repeat count, a data
// length and the data to repeat.
bool ExpandIteratedPage(const uint8_t *src, uint32_t size, uint8_t *dest) {
  uint32_t in = 0, out = 0;
  // Fewer than four bytes left cannot hold a record header and end the loop. The bytes 02 00 03 00
  // followed by "abc" mean repeat 2, length 3, and write "abcabc".
  while (in + 4 <= size) {
    uint32_t repeat = src[in] | src[in + 1] << 8;
    uint32_t length = src[in + 2] | src[in + 3] << 8;
    in += 4;
    if (repeat == 0) break;
    // Checks the record against both ends before copying: its data must lie in the source and the
    // repeated data must fit in what is left of the page. The subtractions cannot wrap, since in
    // and out stay within size and kPageSize.
    if (length > size - in || uint64_t(repeat) * length > kPageSize - out) return false;
    for (uint32_t r = 0; r < repeat; ++r, out += length) memcpy(dest + out, src + in, length);
    in += length;
  }
  return true;
}

bool LoadPages(LoadedModule &m, LoadError *error) {
  for (size_t i = 0; i < m.lx.objects.size(); ++i) {
    const LxObject &o = m.lx.objects[i];
    for (uint32_t p = 0; p < o.pageCount; ++p) {
      // Page numbers start at 1 and p counts from the start of the object: with firstPage 5, p = 0
      // reads pages[4]. Pages with other flags are not written and keep what CommitPages left
      // there.
      const LxPage &page = m.lx.pages[o.firstPage - 1 + p];
      uint8_t *dest = static_cast<uint8_t *>(ArenaPointer(m.bases[i] + p * kPageSize));
      const uint8_t *src = m.lx.file.data() + page.fileOffset;
      if (page.flags == kPagePlain || page.flags == kPageRange) {
        memcpy(dest, src, page.size);
      } else if (page.flags == kPageIterated && !ExpandIteratedPage(src, page.size, dest)) {
        char text[96];
        snprintf(text, sizeof text, "page %u: iterated data expand beyond the page", o.firstPage + p);
        return Fail(error, kExitBadFormat, kErrorBadExeFormat, m.name, text);
      }
    }
  }
  return true;
}

// Gives each object an address range and commits it. With fixedBases an object that has a base
// must get exactly that one, because references to it may no longer be adjustable; otherwise any
// free range will do.
bool PlaceObjects(LoadedModule &m, bool fixedBases, LoadError *error) {
  for (size_t i = 0; i < m.lx.objects.size(); ++i) {
    const LxObject &o = m.lx.objects[i];
    // Rounded up to whole pages: a virtualSize of kPageSize + 1 takes two pages, and 0 stays 0.
    uint32_t size = (o.virtualSize + kPageSize - 1) / kPageSize * kPageSize;
    uint32_t base = o.base;
    if (size == 0) {
      // An empty object takes no range, but it needs its entry here because bases is indexed by
      // object number.
      m.bases.push_back(base);
      continue;
    }
    bool placed = base && ClaimArenaRange(base, size);
    // Resource objects (base 0) go anywhere, in a program as well.
    if (!placed && (!fixedBases || base == 0 || (o.flags & kObjResource))) {
      base = AllocateArenaRange(size, false);
      placed = base != 0;
    }
    if (!placed) {
      char text[160];
      snprintf(text, sizeof text, "object %zu (0x%08X-0x%08X) cannot be placed: the addresses are in use or outside the arena",
               i + 1, o.base, o.base + size);
      return Fail(error, kExitLoadFailed, ERROR_NOT_ENOUGH_MEMORY, m.name, text);
    }
    // Recorded before the commit, so that ReleaseModule also frees this range when the commit
    // fails.
    m.ranges.push_back(base);
    m.bases.push_back(base);
    // Writable for now, whatever the object's flags say, because LoadPages and ApplyFixups still
    // have to store into it. ProtectObjects sets the real protection.
    if (!CommitPages(base, size, kProtRead | kProtWrite))
      return Fail(error, kExitLoadFailed, ERROR_NOT_ENOUGH_MEMORY, m.name, "cannot commit the object's pages");
  }
  return true;
}

void ProtectObjects(LoadedModule &m) {
  for (size_t i = 0; i < m.lx.objects.size(); ++i) {
    const LxObject &o = m.lx.objects[i];
    if (o.virtualSize) ProtectPages(m.bases[i], o.virtualSize, ObjectProtection(o.flags));
  }
}

// Compares the names in the directory without regard to case, and returns the spelling found
// there, since the host's file names may be case sensitive. The directory part itself is used as
// given.
bool ExistsCaseless(const std::string &dir, const std::string &file, std::string *found) {
  DIR *d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::string want = Upper(file);
  bool ok = false;
  while (dirent *e = readdir(d)) {
    if (Upper(e->d_name) == want) {
      *found = (dir.empty() ? std::string(".") : dir) + "/" + e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

// Host path of a DLL named in an import table or given to DosLoadModule.
bool FindDllFile(const std::string &name, std::string *path) {
  std::string host = name;
  std::replace(host.begin(), host.end(), '\\', '/');
  // Drops the drive letter, so "D:\APP\X.DLL" is looked up as X.DLL in /APP.
  if (host.size() >= 2 && host[1] == ':') host = host.substr(2);
  if (host.find('/') != std::string::npos) {
    size_t slash = host.rfind('/');
    // A slash at position 0 means the root directory; an empty string would be taken as the
    // current one.
    return ExistsCaseless(host.substr(0, slash ? slash : 1), host.substr(slash + 1), path);
  }
  // Import tables usually give a bare name: "MYLIB" becomes "MYLIB.DLL", while a name with a dot
  // is used as it stands. The program's directory comes before the library path.
  std::string file = host.find('.') == std::string::npos ? host + ".DLL" : host;
  if (ExistsCaseless(g_settings.programDirectory, file, path)) return true;
  for (const std::string &dir : g_settings.libraryPath)
    if (ExistsCaseless(dir, file, path)) return true;
  return false;
}

uint32_t LoadLx(const std::string &path, bool isProgram, LoadError *error);

// Tries builtin modules first, then modules already loaded, then files, so a file with a builtin's
// name does not replace it. Returns 0 with the error filled in on failure. An empty importer means
// a load at run time rather than an import.
uint32_t LoadImportedModule(const std::string &name, const std::string &importer, LoadError *error) {
  if (IsBuiltinModule(name)) return BuiltinHandle(name);
  if (IsBuiltinModule(BaseName(name))) return BuiltinHandle(BaseName(name));  // "DOSCALLS.DLL"
  uint32_t loaded = FindModule(name);
  if (loaded) {
    // One count for each importer or load call, taken back by FreeModule. A module loaded fresh
    // starts at 1 instead.
    ++g_modules[loaded - 1]->useCount;
    return loaded;
  }
  std::string path;
  if (!FindDllFile(name, &path)) {
    Fail(error, kExitMissingImport, ERROR_MOD_NOT_FOUND, Upper(BaseName(name)),
         "cannot find the DLL " + Upper(name) + (importer.empty() ? "" : " imported by " + importer));
    return 0;
  }
  return LoadLx(path, false, error);
}

// Reads and checks the file of a module; nullptr and the error when it is
// not a module of the wanted kind.
std::unique_ptr<LoadedModule> ReadModuleFile(const std::string &path, bool isProgram, LoadError *error) {
  std::vector<uint8_t> bytes;
  std::string display = Upper(BaseName(path));
  std::string cause;
  if (!ReadFile(path, &bytes, &cause)) {
    Fail(error, kExitCannotRead, ERROR_FILE_NOT_FOUND, display, "cannot read " + path + ": " + cause);
    return nullptr;
  }
  auto m = std::make_unique<LoadedModule>();
  std::string why;
  if (!LooksLikeLx(bytes)) {
    Fail(error, kExitBadFormat, kErrorBadExeFormat, display, path + " is not an LX module");
    return nullptr;
  }
  if (!ReadLxModule(std::move(bytes), &m->lx, &why)) {
    Fail(error, kExitBadFormat, kErrorBadExeFormat, display, path + ": " + why);
    return nullptr;
  }
  // Wrong when both are true (a DLL given as the program) or both are false (a program given as a
  // DLL).
  if (m->lx.IsLibrary() == isProgram) {
    Fail(error, kExitBadFormat, kErrorBadExeFormat, display,
         path + (isProgram ? " is a DLL, not a program" : " is a program, not a DLL"));
    return nullptr;
  }
  // The name stored in the module wins over the file name. Later imports are matched against it by
  // FindModule, which is why it is kept in upper case.
  m->name = m->lx.moduleName.empty() ? display : Upper(m->lx.moduleName);
  m->path = path;
  return m;
}

void MarkLoaded(LoadedModule &mod) {
  const LxHeader &h = mod.lx.header;
  std::lock_guard<std::mutex> guard(ProcessLock());
  ModuleRecord &r = Tables().modules[mod.handle - 1];
  r.state = kModuleLoaded;
  r.flags = mod.lx.IsLibrary() ? uint32_t(kModuleIsLibrary) : 0u;
  if (h.moduleFlags & kModLibraryTermPerProcess) r.flags |= kModuleTermWanted;
  // Object numbers start at 1 and 0 means none. The entry address then stays 0, and
  // InitialiseLibraries and the termination code make no call.
  if (h.eipObject) r.entryAddress = mod.bases[h.eipObject - 1] + h.eip;
  if (h.espObject) r.stackAddress = mod.bases[h.espObject - 1] + h.esp;
}

uint32_t LoadLx(const std::string &path, bool isProgram, LoadError *error) {
  std::unique_ptr<LoadedModule> m = ReadModuleFile(path, isProgram, error);
  if (!m) return 0;
  uint32_t handle = FreeSlot();
  if (!handle) {
    Fail(error, kExitLoadFailed, ERROR_NOT_ENOUGH_MEMORY, m->name, "too many modules");
    return 0;
  }
  m->handle = handle;
  // Entered in the table before its imports are loaded. When A imports B and B imports A, the
  // inner lookup finds A here instead of loading it again without end.
  g_modules[handle - 1] = std::move(m);
  LoadedModule &mod = *g_modules[handle - 1];
  PublishModule(mod, kModuleLoading, path);
  bool ok = PlaceObjects(mod, isProgram || (mod.lx.header.moduleFlags & kModInternalFixupsRemoved), error) &&
            LoadPages(mod, error);
  if (ok) PublishObjects(mod);
  for (size_t i = 0; ok && i < mod.lx.importModules.size(); ++i) {
    // Handles are appended in the order of the import table, so import module number n is
    // importHandles[n - 1]. Fixups and forwarders rely on that.
    uint32_t imported = LoadImportedModule(mod.lx.importModules[i], mod.name, error);
    mod.importHandles.push_back(imported);
    ok = imported != 0;
  }
  // Needs the handles and addresses of the imports, so it comes after them, and it needs writable
  // pages, so it comes before ProtectObjects.
  ok = ok && ApplyFixups(mod, error);
  if (!ok) {
    ReleaseModule(handle);
    return 0;
  }
  ProtectObjects(mod);
  MarkLoaded(mod);
  if (DebuggerAttached()) RaiseDebugEvent(kEventModuleLoad, CurrentThreadId(), handle);
  // Its imports were queued during the recursion above, so they stand before it.
  if (mod.lx.IsLibrary()) g_pendingInit.push_back(handle);
  return handle;
}

// Entry address of a module's ordinal, following forwarders.
uint32_t EntryAddress(LoadedModule &m, uint32_t ordinal, int depth, uint32_t *os2Error);

// Looks the name up as it is spelt, then goes on by ordinal so that forwarders are followed in one
// place.
uint32_t NamedEntryAddress(LoadedModule &m, const std::string &name, int depth, uint32_t *os2Error) {
  if (m.builtin) {
    const ApiExport *e = FindExportByName(m.name, name);
    *os2Error = e ? NO_ERROR : ERROR_PROC_NOT_FOUND;
    return e ? GuestEntryOf(e) : 0;
  }
  auto it = m.lx.exportNames.find(name);
  if (it == m.lx.exportNames.end()) {
    *os2Error = ERROR_PROC_NOT_FOUND;
    return 0;
  }
  return EntryAddress(m, it->second, depth, os2Error);
}

// Returns 0 when there is no usable entry; *os2Error starts as "not found" and changes to NO_ERROR
// only once an address or export is known.
uint32_t EntryAddress(LoadedModule &m, uint32_t ordinal, int depth, uint32_t *os2Error) {
  *os2Error = ERROR_PROC_NOT_FOUND;
  if (m.builtin) {
    // FindExport takes 16 bits. Without the range check ordinal 0x10001 would be cut to 1 and find
    // the wrong entry.
    const ApiExport *e = ordinal <= 0xFFFF ? FindExport(m.name, static_cast<uint16_t>(ordinal)) : nullptr;
    if (e) *os2Error = NO_ERROR;
    return e ? GuestEntryOf(e) : 0;
  }
  auto it = m.lx.entries.find(ordinal);
  // The depth limit ends forwarders that point at each other. Depth starts at 0, so a lookup among
  // LX modules can pass through eight forwards, and the ninth step gives 0.
  if (it == m.lx.entries.end() || it->second.kind == EntryKind::kUnused || depth > 8) return 0;
  const LxEntry &e = it->second;
  if (e.kind != EntryKind::kForwarder) {
    if (e.offset > m.lx.objects[e.object - 1].virtualSize) return 0;
    *os2Error = NO_ERROR;
    return m.bases[e.object - 1] + e.offset;
  }
  // While modules that import each other are loading, this list may still be short; a forwarder to
  // an import not yet entered then counts as not found.
  if (e.forwardModule == 0 || e.forwardModule > m.importHandles.size()) return 0;
  LoadedModule *target = g_modules[m.importHandles[e.forwardModule - 1] - 1].get();
  if (!target) return 0;
  // For a forwarder the offset field holds either the ordinal in the target module or the position
  // of a name in this module's import name table.
  if (e.forwardByOrdinal) return EntryAddress(*target, e.offset, depth + 1, os2Error);
  std::string name;
  if (!m.lx.ImportProcName(e.offset, &name)) return 0;
  return NamedEntryAddress(*target, name, depth + 1, os2Error);
}

uint32_t GuestStackForCalls();

}  // namespace

// Used by the fixup code: the address an import refers to, or 0 with a
// message naming module and entry.
uint32_t ResolveImport(LoadedModule &m, uint32_t moduleIndex, bool byName, uint32_t value, LoadError *error) {
  char text[256];
  if (moduleIndex == 0 || moduleIndex > m.importHandles.size()) {
    snprintf(text, sizeof text, "a fixup names import module %u, which the import module table lacks", moduleIndex);
    Fail(error, kExitBadFormat, kErrorBadExeFormat, m.name, text);
    return 0;
  }
  LoadedModule &target = *g_modules[m.importHandles[moduleIndex - 1] - 1];
  uint32_t os2Error;
  std::string name;
  if (byName && !m.lx.ImportProcName(value, &name)) {
    snprintf(text, sizeof text, "a fixup names import procedure name offset 0x%X, outside the table", value);
    Fail(error, kExitBadFormat, kErrorBadExeFormat, m.name, text);
    return 0;
  }
  uint32_t address = byName ? NamedEntryAddress(target, name, 0, &os2Error) : EntryAddress(target, value, 0, &os2Error);
  // Address 0 stands for failure throughout, so *os2Error is not looked at here. The message below
  // blames the target module, while the two above blame the importer.
  if (address) return address;
  const char *what = target.builtin ? ", which os2run does not provide" : ", which that module does not export";
  if (byName)
    snprintf(text, sizeof text, "%s imports %s.%s%s", m.name.c_str(), target.name.c_str(), name.c_str(), what);
  else
    snprintf(text, sizeof text, "%s imports %s.%u%s", m.name.c_str(), target.name.c_str(), value, what);
  Fail(error, kExitMissingImport, ERROR_PROC_NOT_FOUND, target.name, text);
  return 0;
}

uint32_t OwnEntryAddress(LoadedModule &m, uint32_t ordinal) {
  uint32_t os2Error;
  return EntryAddress(m, ordinal, 0, &os2Error);
}

LoadedModule *LoadedModuleByHandle(uint32_t handle) {
  return handle && handle <= kMaxModules ? g_modules[handle - 1].get() : nullptr;
}

void SetLoaderSettings(const LoaderSettings &settings) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  g_settings = settings;
}

// Leaves the program's libraries in g_pendingInit without running them; InitialiseLibraries has to
// follow. It also sets programModule, from which GuestStackForCalls gets its stack.
uint32_t LoadProgram(const std::string &path, LoadError *error) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  uint32_t handle = LoadLx(path, true, error);
  if (handle) {
    std::lock_guard<std::mutex> tables(ProcessLock());
    Tables().programModule = handle;
  }
  return handle;
}

uint32_t LoadLibrary(const std::string &name, LoadError *error) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  uint32_t handle = LoadImportedModule(name, "", error);
  // Runs the entry points of the library and of the imports that came with it. If the module was
  // already loaded and nothing is pending, this does nothing.
  if (handle && !InitialiseLibraries(error)) return 0;
  return handle;
}

namespace {

uint32_t g_programStackTop = 0;

uint32_t GuestStackForCalls() {
  if (os2_host_esp) return 0;  // already on a guest stack
  // Stays 0 until a program is known, so the lookup is tried again on later calls.
  if (!g_programStackTop) {
    std::lock_guard<std::mutex> guard(ProcessLock());
    uint32_t program = Tables().programModule;
    if (program) g_programStackTop = Tables().modules[program - 1].stackAddress;
  }
  return g_programStackTop;
}

// The reason is 0 for initialisation and 1 for termination. The result counts only for
// initialisation, where 0 means failure.
uint32_t CallLibraryEntry(uint32_t handle, uint32_t entry, uint32_t reason) {
  uint32_t args[2] = {handle, reason};
  return CallGuest(entry, GuestStackForCalls(), args, 2);
}

}  // namespace

bool InitialiseLibraries(LoadError *error) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  while (!g_pendingInit.empty()) {
    uint32_t handle = g_pendingInit.front();
    // Taken off the queue before its entry runs. If that routine loads another library, the nested
    // call goes on with the rest and does not start this one again.
    g_pendingInit.erase(g_pendingInit.begin());
    LoadedModule *m = LoadedModuleByHandle(handle);
    if (!m) continue;
    uint32_t entry = Tables().modules[handle - 1].entryAddress;
    // ProcessLock is not held here: the guest routine may call back into the loader, and that
    // mutex cannot be taken twice by one thread. A library without an entry point counts as
    // initialised.
    if (entry && CallLibraryEntry(handle, entry, 0) == 0) {
      // Unload it and whatever was loaded with it and not initialised yet,
      // so that a later load tries again.
      Fail(error, kExitLoadFailed, ERROR_INIT_ROUTINE_FAILED, m->name, "the initialisation of " + m->name + " failed");
      // The error text is built first because this destroys the module m points to.
      ReleaseModule(handle);
      for (uint32_t pending : g_pendingInit) ReleaseModule(pending);
      g_pendingInit.clear();
      return false;
    }
    std::lock_guard<std::mutex> tables(ProcessLock());
    Tables().modules[handle - 1].flags |= kModuleInitDone;
    g_initialised.push_back(handle);
  }
  return true;
}

void TerminateLibraries() {
  // A thread that ends the process while another one loads a module (and
  // may never finish) skips the termination rather than wait forever.
  std::unique_lock<std::recursive_timed_mutex> guard(g_loaderLock, std::chrono::seconds(2));
  if (!guard.owns_lock()) return;
  // Last initialised goes first, so a library is normally terminated while the ones it imports
  // still work. The handle is removed before the call, so a nested call cannot terminate it twice.
  while (!g_initialised.empty()) {
    uint32_t handle = g_initialised.back();
    g_initialised.pop_back();
    ModuleRecord &r = Tables().modules[handle - 1];
    if ((r.flags & kModuleTermWanted) && r.entryAddress) CallLibraryEntry(handle, r.entryAddress, 1);
  }
}

uint32_t EntryByOrdinal(uint32_t handle, uint32_t ordinal, uint32_t *os2Error) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  LoadedModule *m = LoadedModuleByHandle(handle);
  if (!m) {
    *os2Error = ERROR_INVALID_HANDLE;
    return 0;
  }
  return EntryAddress(*m, ordinal, 0, os2Error);
}

uint32_t EntryByName(uint32_t handle, const std::string &name, uint32_t *os2Error) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  LoadedModule *m = LoadedModuleByHandle(handle);
  if (!m) {
    *os2Error = ERROR_INVALID_HANDLE;
    return 0;
  }
  return NamedEntryAddress(*m, name, 0, os2Error);
}

// Returns the handle without raising the use count. A name with a slash or backslash is compared
// with the base name of the loaded file, other names with the module's own name; directories are
// ignored in both cases.
uint32_t FindModule(const std::string &name) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  std::string base = Upper(BaseName(name));
  bool isPath = name.find_first_of("/\\") != std::string::npos;
  for (auto &m : g_modules) {
    if (!m) continue;
    if (isPath ? Upper(BaseName(m->path)) == base && !m->builtin : m->name == base) return m->handle;
  }
  return 0;
}

// Drops one use. The last one runs the termination routine, unloads the module and then drops the
// use it held on each import, which may unload those in turn. Builtins stay, and the program
// itself is refused.
uint32_t FreeModule(uint32_t handle) {
  std::lock_guard<std::recursive_timed_mutex> guard(g_loaderLock);
  LoadedModule *m = LoadedModuleByHandle(handle);
  if (!m) return ERROR_INVALID_HANDLE;
  if (m->builtin) return NO_ERROR;
  if (!m->lx.IsLibrary()) return ERROR_INVALID_ACCESS;
  if (m->useCount > 1) {
    --m->useCount;
    return NO_ERROR;
  }
  ModuleRecord &r = Tables().modules[handle - 1];
  auto it = std::find(g_initialised.begin(), g_initialised.end(), handle);
  if (it != g_initialised.end()) {
    // Removed first, so that TerminateLibraries will not call the routine again. The call has to
    // come before ReleaseModule, while the code is still in memory.
    g_initialised.erase(it);
    if ((r.flags & kModuleTermWanted) && r.entryAddress) CallLibraryEntry(handle, r.entryAddress, 1);
  }
  // Copied because ReleaseModule destroys the module and its list.
  std::vector<uint32_t> imports = m->importHandles;
  ReleaseModule(handle);
  for (uint32_t imported : imports)
    if (imported) FreeModule(imported);
  return NO_ERROR;
}

std::string Os2PathOfHostFile(const std::string &hostPath) {
  char full[PATH_MAX];
  // An absolute result gets drive C: in front, so "/tmp/a.exe" becomes "C:\tmp\a.exe". If realpath
  // fails the path is used as given, and a relative one gets no drive.
  std::string path = realpath(hostPath.c_str(), full) ? full : hostPath;
  for (char &c : path)
    if (c == '/') c = '\\';
  return !path.empty() && path[0] == '\\' ? "C:" + path : path;
}

// Finds modules still being loaded too, since only free slots are refused. The pointer refers to
// the shared slot, which is cleared on unload and can then be used for another module.
ModuleRecord *ModuleByHandle(uint32_t handle) {
  if (handle == 0 || handle > kMaxModules || Tables().modules[handle - 1].state == kModuleFree) return nullptr;
  return &Tables().modules[handle - 1];
}

}  // namespace os2
