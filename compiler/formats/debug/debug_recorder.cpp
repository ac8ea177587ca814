/*
 * Gathers the debug records of one module while its code is generated. NewDbgProc opens a
 * procedure, and lines and locals go to the one opened last, so it has to be called before them.
 * Locals and globals get their type index from the type table, which creates user type records
 * along the way. Finish joins the two stores into one result and empties both.
 */
#include "formats/debug/debug_recorder.h"

#include "formats/debug/debug_error.h"

namespace tv::debug {

void DebugRecorder::NewDbgProc(std::string_view label, std::string_view displayName,
                               bool labelDefined) {
  if (!labelDefined) throw DebugError("Debug proc not found:" + std::string(label));
  records_.procs.push_back({std::string(label), std::string(displayName), {}, {}});
}

DebugProc &DebugRecorder::Current(const char *who) {
  if (records_.procs.empty()) throw DebugError(std::string(who) + ":No procedure for debug info");
  return records_.procs.back();
}

// Two statements without code between them share one record (the later
// line wins); a controlled statement that repeats the line of its loop or
// IF adds nothing.
void DebugRecorder::NewDbgLineInfo(uint32_t line, uint32_t codeOffset, bool &skipMark) {
  std::vector<DebugLine> &lines = Current("NewDbgLineInfo").lines;
  if (skipMark && !lines.empty() && lines.back().line == line) {
    skipMark = false;
    return;
  }
  if (!lines.empty() && lines.back().codeOffset == codeOffset)
    lines.back().line = line;
  else
    lines.push_back({codeOffset, line});
}

uint8_t LocalKindOf(const DebugLocalInput &local) {
  switch (local.storage) {
    case DebugStorage::LocalVariable:
    case DebugStorage::ValueParameter:
    case DebugStorage::CopiedValueParameter: return kLocalValue;
    case DebugStorage::BufferResult:
    case DebugStorage::VarParameter: return kLocalAddress;
    case DebugStorage::SelfParameter: return kLocalSelf;
    case DebugStorage::ConstParameter:
      return local.size > 4 || local.shortOrCString ? kLocalAddress : kLocalValue;
    default: throw DebugError("Illegal local variable for debug info");
  }
}

void DebugRecorder::NewDbgLocal(const DebugLocalInput &local) {
  DebugProc &proc = Current("NewDbgLocal");
  uint16_t index = types_.Index(local.type);
  // Index 0 means the local has no type; it is dropped silently, before its storage is checked,
  // whereas AddDbgGlobal throws on a null type.
  if (index == 0) return;
  proc.locals.push_back({std::string(local.name), index, LocalKindOf(local), local.frameOffset});
}

void DebugRecorder::AddDbgGlobal(std::string_view name, const DebugType *type) {
  if (!type) throw DebugError("Debug type descriptor missing for:" + std::string(name));
  uint16_t index = types_.Index(type);
  if (index != 0) records_.globals.push_back({std::string(name), index});
}

DebugModuleRecords DebugRecorder::Finish() {
  DebugModuleRecords out = std::move(records_);
  out.types = std::move(types_.Records());
  records_ = DebugModuleRecords();
  // A new table also drops the map from type addresses to indexes, so the next module numbers its
  // type records from 0 again.
  types_ = DebugTypeTable();
  return out;
}

}  // namespace tv::debug
