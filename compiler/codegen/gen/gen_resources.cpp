// The named resource blocks a module binds (icons, bitmaps, string
// tables) and the start-up calls that register them with the run-time.
// The blocks are pseudo-procedures in the code, emitted just before the
// main body opens; the calls stand in the start-up code behind the
// run-time's initialisation.
#include "codegen/gen/gen.h"
#include "formats/ufd/ufd_reader.h"
#include "support/hostpath.h"
#include "frontend/sema/scopes.h"
#include "link/resource_blocks.h"

namespace tv {

namespace {

class EmitterResourceSink : public ResourceCodeSink {
 public:
  explicit EmitterResourceSink(Emitter &as) : as_(as) {}
  void OpenCodeSegment() override {}
  void OpenPseudoProcedure(const std::string &name) override {
    as_.ClearRegCache();
    LabelRecord *label = as_.Symbols().DefineLabel(name, int32_t(as_.CodeOffset()));
    as_.OpenProcedure(label);
    as_.ListLine(name + " PROC NEAR32");
  }
  void EmitBytes(const std::vector<uint8_t> &bytes) override {
    SegmentState saved = as_.Streams().segment;
    as_.SetSegment(SegmentState::Code);
    as_.EmitDataBlock("", uint32_t(bytes.size()), bytes.data());
    as_.SetSegment(saved);
  }
  // A data block has no frame: nothing to tear down.
  void ClosePseudoProcedure() override { as_.CloseProcedure(); }
  void PushAddress(const std::string &label) override { as_.EmitOpNamedLabel(mnPUSH, label); }
  void CallNear(const std::string &routine) override { as_.EmitCallLabel(routine); }

 private:
  Emitter &as_;
};

}  // namespace

// The named blocks.  (The form data block goes with the module's
// variables: the run-time links form blocks through a dword inside each,
// so it lives in the writable data, not in the read-only code.)
void CodeGenerator::GenResourceBlocks() {
  if (!resources_) return;
  EmitterResourceSink sink(as_.Raw());
  GenResourceData(*resources_, ModuleName(), sink);
}

// The form variable an automatically created form names: a class-typed
// variable of the program itself or of the unit the form data gives.
const IdentRecord *CodeGenerator::AutoFormVariable(const std::string &unitName, const std::string &formName) {
  SymbolTable &sym = *module_.symbols;
  std::string unit = hostpath::ToUpper(unitName), name = hostpath::ToUpper(formName);
  const IdentRecord *v = nullptr;
  if (unit.empty() || unit == hostpath::ToUpper(ModuleName())) v = sym.FindIn(sym.ModuleScope()->Table, sym.Intern(name));
  else v = sym.FindUnitIdent(sym.Intern(unit), sym.Intern(name));
  if (!v || v->Kind != tkVariable || !v->Type || v->Type->Kind != tyClass || !v->Type->TypeIdent) return nullptr;
  return v;
}

// A program that uses the class library registers each form its form
// data marks for automatic creation, in the order of the blocks: the
// form class's VMT and the address of the form variable.  A form whose
// variable the program cannot see is left out.
void CodeGenerator::GenAutoFormRegistration() {
  if (Outcome() != 3 || !module_.symbols || resources_->form.dfm) return;
  SymbolTable &sym = *module_.symbols;
  const IdentRecord *forms = sym.LookupIdent(sym.Intern("FORMS"), false);
  if (!forms || forms->Kind != tkUnitId) return;
  if (!sym.FindUnitIdent(sym.Intern("FORMS"), sym.Intern("REGISTERAUTOMATICFORM"))) return;
  const std::vector<uint8_t> &bytes = resources_->form.bytes;
  EmitterResourceSink sink(as_.Raw());
  for (const ufd::AutoCreatedForm &f : ufd::AutoCreatedForms(bytes.data(), bytes.size())) {
    const IdentRecord *v = AutoFormVariable(f.unitName, f.formName);
    if (!v) continue;
    as_.EmitOpNamedLabel(mnPUSH, VmtLabel(v->Type->TypeIdent));
    as_.Raw().EmitMDataOffset(mnPUSH, DataLabel(v), 0);
    sink.CallNear("FORMS.REGISTERAUTOMATICFORM");
  }
}

// Form data is registered before the resource blocks; a form file read
// from a .DFM passes its size too.
void CodeGenerator::GenResourceRegistration() {
  if (!resources_) return;
  EmitterResourceSink sink(as_.Raw());
  if (!resources_->form.bytes.empty()) {
    as_.Raw().EmitMDataOffset(mnPUSH, ModuleName() + ".!UFDDATA!", 0);
    if (resources_->form.dfm) as_.EmitI(mnPUSH, int32_t(resources_->form.bytes.size()), 4);
    sink.CallNear(resources_->form.dfm ? "SYSTEM.ADDDFMDATA" : "SYSTEM.ADDUFDDATA");
    GenAutoFormRegistration();
  }
  GenResourceInit(*resources_, ModuleName(), sink);
}

}  // namespace tv
