// What the code generator calls while it compiles one module under -D/-L:
// one procedure record per BeginProc, a line record per statement, locals,
// globals and the type records they need.  All inputs are plain values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/debug/debug_records.h"
#include "formats/debug/debug_types.h"

namespace tv::debug {

// Where a local or parameter lives, as the frame layout decided it.
enum class DebugStorage : uint8_t {
  LocalVariable,
  BufferResult,      // function result returned through a buffer
  VarParameter,
  ValueParameter,
  SelfParameter,     // SELF of an object or class method
  CopiedValueParameter,  // frameOffset is the offset of the local copy
  ConstParameter,
  Other,
};

struct DebugLocalInput {
  std::string_view name;
  DebugStorage storage;
  int32_t frameOffset;
  const DebugType *type;
  uint32_t size = 0;               // CONST parameters: the type's byte size
  bool shortOrCString = false;     // CONST parameters: a ShortString or CString
};

class DebugRecorder {
 public:
  // A new procedure record; `labelDefined` false is error 256.
  void NewDbgProc(std::string_view label, std::string_view displayName, bool labelDefined = true);
  // A line at the current code offset; `skipMark` is the statement parser's
  // nested-statement flag, cleared when it suppresses a repeated line.
  void NewDbgLineInfo(uint32_t line, uint32_t codeOffset, bool &skipMark);
  void NewDbgLocal(const DebugLocalInput &local);
  void AddDbgGlobal(std::string_view name, const DebugType *type);
  uint16_t DebugTypeIndex(const DebugType *type) { return types_.Index(type); }

  // The module's records, type records included; the recorder starts over.
  DebugModuleRecords Finish();
  // The records so far, without the type records.
  const DebugModuleRecords &Records() const { return records_; }

 private:
  DebugProc &Current(const char *who);
  DebugModuleRecords records_;
  DebugTypeTable types_;
};

// The kind byte of a local by its storage (error 256 for other storage).
uint8_t LocalKindOf(const DebugLocalInput &local);

}  // namespace tv::debug
