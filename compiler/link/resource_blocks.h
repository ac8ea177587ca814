// The blocks a module's start-up registers with the run-time: the named
// icon, bitmap and string-table lists, and the bitmap of each exported
// component.  They are emitted as pseudo-procedures through a sink that the
// code generator implements with its emitter, so this folder needs no
// encoder.
#pragma once

#include <string>
#include <vector>

#include "link/exports.h"
#include "link/resources.h"

namespace tv {

class ResourceCodeSink {
 public:
  virtual ~ResourceCodeSink() = default;
  virtual void OpenCodeSegment() = 0;
  virtual void OpenPseudoProcedure(const std::string &name) = 0;
  virtual void EmitBytes(const std::vector<uint8_t> &bytes) = 0;
  virtual void ClosePseudoProcedure() = 0;  // with the usual epilogue
  virtual void PushAddress(const std::string &label) = 0;
  virtual void CallNear(const std::string &routine) = 0;
};

// block = { size:32 name:short-string data } size 0
std::vector<uint8_t> NamedBlockBytes(const std::vector<NamedResource> &list);

// "<module>.!ICONRES!", "<module>.!BITMAPRES!", "<module>.!STRINGTABLERES!"
struct NamedBlock {
  const std::vector<NamedResource> *list;
  std::string label;
  const char *registerRoutine;
};
std::vector<NamedBlock> NamedBlocks(const ModuleResources &res, const std::string &module);

void GenResourceData(const ModuleResources &res, const std::string &module, ResourceCodeSink &sink);
void GenResourceInit(const ModuleResources &res, const std::string &module, ResourceCodeSink &sink);

struct ComponentContext {
  Diagnostics *diag = nullptr;
  ResourceCodeSink *sink = nullptr;
  bool isUnit = false;
  std::string module;     // upper case
  std::string sourceDir;  // of the unit's source
  bool codeSegmentOpen = false;
  std::vector<std::string> *usedFiles = nullptr;
};

void EmbedBitmapFile(ComponentContext &ctx, std::vector<ExportedComponent> &components,
                     const std::string &className, const std::string &paletteText, const std::string &bitmapFile);

}  // namespace tv
