// The module's variables in the data segment.
#include "codegen/tables/module_variables.h"

#include "frontend/sema/scopes.h"

namespace tv {

namespace {

// Decides for each variable of a module whether it becomes bytes in the initialised data or
// reserved space in the uninitialised data. EmitModuleVariables walks the scope and then the
// statics, and one Placer writes or reserves the storage and keeps a single running total for both
// kinds. Thread variables also advance the caller's tlsSize, which is why the TLS size dword comes
// last.
bool IsManagedType(const TypeRecord *t) {
  return t && (t->Kind == tyAnsiString || t->Kind == tyVariant || t->Managed);
}

struct Placer {
  Emitter &as;
  bool align;
  uint32_t total = 0;  // sizes of the variables so far, with their padding

  // Pads the running total to 4 in the segment the variable went to.
  void Pad(bool initialised) {
    // The shared total starts at 0 and is padded after every variable, so with alignment on, the
    // pad depends on the current size alone: a Byte makes the total 1, the pad is 3, and the next
    // variable starts at 4.
    if (!align || total % 4 == 0) return;
    uint32_t pad = 4 - total % 4;
    total += pad;
    if (initialised) {
      for (uint32_t i = 0; i < pad; ++i) as.EmitDB(0);
      as.Symbols().initSize += pad;  // raw bytes do not move the data size
    } else {
      as.Symbols().uninitSize += pad;
    }
  }
  // A variable takes at least one byte: a data symbol of size 0 is only
  // declared, and a variable of an empty record would stay undefined.
  void Initialised(const std::string &name, uint32_t size, const uint8_t *bytes) {
    static constexpr uint8_t kZero = 0;
    if (size == 0) size = 1, bytes = &kZero;
    as.EmitDataBlock(name, size, bytes);
    total += size;
    Pad(true);
  }
  void Uninitialised(const std::string &name, uint32_t size) {
    if (size == 0) size = 1;
    as.Symbols().DefineUninitVar(name, size);
    total += size;
    Pad(false);
  }
};

std::string NameOf(const IdentRecord *v) { return std::string(NameText(v->Name)); }

void EmitVariable(Placer &p, ClassTables &tables, const std::string &label, IdentRecord *v, uint32_t &tlsSize) {
  uint32_t size = v->Type && v->Type->Size > 0 ? uint32_t(v->Type->Size) : 0;
  // An initial image is tested first, so a variable that has one keeps its bytes even when its
  // type is managed.
  if (const InitialImage *image = ImageOf(v)) {
    p.Initialised(label, image->Size, image->Data);
    return;
  }
  if (v->Flags & kIdentThreadVar) {
    // The slot stores tlsSize before it grows, low byte first. A first LongInt gives offset 0 and
    // size 4, and the next thread variable gets offset 4.
    uint8_t slot[8] = {uint8_t(tlsSize), uint8_t(tlsSize >> 8), uint8_t(tlsSize >> 16), uint8_t(tlsSize >> 24),
                       uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    p.Initialised(label, 8, slot);
    // The flag can be set only after Initialised has created the symbol.
    p.as.Symbols().FindInitVar(label)->Flags |= 1;
    tlsSize += size;
    return;
  }
  if (IsManagedType(v->Type)) {
    if (v->Type->Kind != tyAnsiString && v->Type->Kind != tyVariant) tables.CreateTypeInfo(v->Type);
    std::vector<uint8_t> zeros(size / 4 * 4, 0);
    p.Initialised(label, uint32_t(zeros.size()), zeros.data());
    return;
  }
  p.Uninitialised(label, size);
}

}  // namespace

void EmitModuleVariables(Emitter &as, ClassTables &tables, const ModuleVariableInput &in, uint32_t &tlsSize,
                         uint32_t unitsTlsSize) {
  Placer p{as, in.align};
  for (IdentRecord *v = in.scope ? in.scope->FirstDecl() : nullptr; v; v = v->NextDecl) {
    if (v->Kind != tkVariable || v->UnitNo != 0 || IsAbsoluteVar(v)) continue;
    std::string name = NameOf(v);
    if (name.empty() || name[0] == '?') continue;
    EmitVariable(p, tables, in.moduleName + "." + name, v, tlsSize);
  }
  for (IdentRecord *v : in.statics) {
    std::string label = in.moduleName + "." + NameOf(v) + std::to_string(v->Serial);
    if (const InitialImage *image = ImageOf(v)) p.Initialised(label, image->Size, image->Data);
    else p.Uninitialised(label, v->Type && v->Type->Size > 0 ? uint32_t(v->Type->Size) : 0);
  }
  if (in.formData && !in.formData->empty()) p.Initialised(in.moduleName + ".!UFDDATA!", uint32_t(in.formData->size()), in.formData->data());
  if (in.unit) {
    // A unit returns here without a size dword; its thread variables are still reported through
    // tlsSize.
    as.Symbols().DefineUninitVar(in.moduleName + ".!FINALIZEPROC!", 4);
    return;
  }
  // Must follow the scope loop, which completes tlsSize: 4 bytes here and 8 from the units store
  // 12.
  uint32_t total = tlsSize + unitsTlsSize;
  uint8_t bytes[4] = {uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24)};
  as.EmitDataBlock(in.moduleName + ".!TLSSIZE!", 4, bytes);
}

}  // namespace tv
