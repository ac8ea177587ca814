// The module's own steps inside the link, done through the emitter: type
// information of managed variables and types, the data segment with the
// module's variables.  The compile loop hands one of these to
// link::Linker::LinkUnit and Run.
#pragma once

#include "codegen/tables/class_tables.h"
#include "codegen/tables/module_variables.h"
#include "link/linker.h"

namespace tv {

class EmitterLinkHooks : public link::LinkModuleHooks {
 public:
  EmitterLinkHooks(Emitter &as, ClassTables &tables, ModuleVariableInput variables)
      : as_(as), tables_(tables), variables_(std::move(variables)) {}

  void ListLine(std::string_view text) override;
  // Every variable or type identifier of the module whose type is managed,
  // or a pointer to a managed type, gets its type information.
  void CreateModuleTypeInfo() override;
  void OpenDataSegment() override { as_.SetSegment(SegmentState::InitData); }
  void EmitModuleVariables(uint32_t &tlsSize, uint32_t unitsTlsSize) override;
  void CloseDataSegment() override { as_.SetSegment(SegmentState::Code); }
  // The module's form data block, laid out with its variables.
  void SetFormData(const std::vector<uint8_t> *bytes) { variables_.formData = bytes; }

 private:
  Emitter &as_;
  ClassTables &tables_;
  ModuleVariableInput variables_;
};

// The emitter's streams as the linker moves them.
link::LinkStreams LinkStreamsOf(Emitter &as, uint32_t stackSize);

}  // namespace tv
