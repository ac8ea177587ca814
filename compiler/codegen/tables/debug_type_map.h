// The debug layer's description of each compiler type a debug record
// names: one description per TypeRecord, made on first use and kept for
// the file, so a type used twice gets one type record.
//
// | compiler kind                         | description            |
// |---------------------------------------|------------------------|
// | Boolean .. LongWord, Single .. Extended, Internal | Primitive  |
// | ShortString, AnsiString, CString      | String (Short, Ansi, C)|
// | Pointer                               | Pointer (untyped: UntypedPointer) |
// | procedural kinds                      | Procedural             |
// | Array (not open)                      | Array: element, index bounds |
// | Set                                   | Set: element           |
// | Record                                | Record: fields in order |
// | Object, Class                         | Object / Class: own fields, ancestor; size of the instance |
// | Enumeration                           | Enumeration: elements  |
// | anything else                         | Other                  |
#pragma once

#include <memory>
#include <unordered_map>

#include "formats/debug/debug_types.h"
#include "frontend/sema/types.h"

namespace tv {

class DebugTypeMap {
 public:
  const debug::DebugType *Of(const TypeRecord *type);

 private:
  void Describe(const TypeRecord &type, debug::DebugType &out);
  void DescribeFields(const TypeRecord &type, debug::DebugType &out);
  std::unordered_map<const TypeRecord *, std::unique_ptr<debug::DebugType>> made_;
};

}  // namespace tv
