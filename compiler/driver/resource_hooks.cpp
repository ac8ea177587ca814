#include "driver/resource_hooks.h"

#include "support/hostpath.h"

namespace tv {

ModuleResourceHooks::ModuleResourceHooks(CompileContext &ctx, const unit::UnitSearch &search,
                                         const ModuleRecords &module)
    : ctx_(ctx), module_(module), binder_(res_, env_) {
  env_.diag = &ctx.diag;
  env_.win32 = ctx.settings.target == Target::Win32;
  env_.findResourceFile = [&search](const std::string &name) { return search.FindResourceFile(name); };
  env_.findMemoryFile = [this](const std::string &nameExt) { return MemoryFile(nameExt); };
}

void ModuleResourceHooks::ResourceFile(const std::string &name) {
  // A form file named "*" stands for the module, known by now: the
  // directive follows the module heading.
  env_.moduleName = module_.name;
  binder_.ReadResourceFile(name);
}

// The host's in-memory file of that upper-case name and extension; its
// bytes are copied once, the binder keeps no pointer into the caller's
// buffers.
const std::vector<uint8_t> *ModuleResourceHooks::MemoryFile(const std::string &nameExt) {
  for (const MemFileRecord *m = ctx_.memFiles; m; m = m->Next) {
    std::string given(m->Name, strnlen(m->Name, sizeof m->Name));
    if (hostpath::ToUpper(hostpath::NameExtOf(given)) != nameExt) continue;
    auto [it, fresh] = memCopies_.try_emplace(nameExt);
    if (fresh && m->Data) it->second.assign(m->Data, m->Data + m->Size);
    return &it->second;
  }
  return nullptr;
}

}  // namespace tv
