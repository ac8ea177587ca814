// The named resource blocks a module binds (icons, bitmaps, string
// tables) and the start-up calls that register them with the run-time.
// The blocks are pseudo-procedures in the code, emitted just before the
// main body opens; the calls stand in the start-up code behind the
// run-time's initialisation.
#include "codegen/gen/gen.h"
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

// Form data is registered before the resource blocks; a form file read
// from a .DFM passes its size too.
void CodeGenerator::GenResourceRegistration() {
  if (!resources_) return;
  EmitterResourceSink sink(as_.Raw());
  if (!resources_->form.bytes.empty()) {
    as_.Raw().EmitMDataOffset(mnPUSH, ModuleName() + ".!UFDDATA!", 0);
    if (resources_->form.dfm) as_.EmitI(mnPUSH, int32_t(resources_->form.bytes.size()), 4);
    sink.CallNear(resources_->form.dfm ? "SYSTEM.ADDDFMDATA" : "SYSTEM.ADDUFDDATA");
  }
  GenResourceInit(*resources_, ModuleName(), sink);
}

}  // namespace tv
