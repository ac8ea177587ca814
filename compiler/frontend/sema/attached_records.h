// The records the front end attaches to identifiers, which unit files,
// code generation and the inline assembler read: routine extras (message
// number, virtual index, import), class data (instance size, forward
// state), member information, property records and property accessors,
// initial data images with their address records.
//
// Attached records live in the compiler heap and are reached through the
// identifier's Further slots: [2] initial image (variables), [3] routine
// extras (routines) or class data (class and object type identifiers),
// [4] property record (properties).  [0] belongs to constant payloads and
// [1] to the PropertyInfo of a property.
#pragma once

#include <cstdint>

#include "frontend/sema/scopes.h"
#include "frontend/sema/types.h"
#include "support/memory.h"

namespace tv {

// ---- procedure flags beyond those of scopes.h ----------------------------
constexpr uint32_t kProcVirtual = 0x8;
constexpr uint32_t kProcOverride = 0x10;
constexpr uint32_t kProcImplemented = 0x20;
constexpr uint32_t kProcAbstract = 0x40;
constexpr uint32_t kProcMessage = 0x80;
constexpr uint32_t kOperatorMask = 0x1FFE00;
constexpr uint32_t kComparisonMask = 0x7E000;

// Visibility of class members.
constexpr uint8_t kVisPublic = 1;
constexpr uint8_t kVisPrivate = 2;
constexpr uint8_t kVisProtected = 4;
constexpr uint8_t kVisPublished = 0x08;
constexpr uint8_t kVisStored = 0x10;

// ---- records ---------------------------------------------------------------

// Member information of a class member; starts as the scopes' MemberInfo
// (OwnerType, Visibility).
struct ClassMemberInfo : MemberInfo {
  IdentRecord *Ancestor;  // the declaring class's ancestor type identifier
  int32_t OwnerSerial;    // Serial of the declaring type identifier
};

struct ImportRecord {
  uint32_t DllNo;              // 1-based number in the DLL name table
  uint32_t Ordinal;            // 0: imported by name
  InternedName ImportedName;   // nil: imported by ordinal
};

// A typed constant or initialised variable inside a routine.
struct LocalInitItem {
  IdentRecord *Item;
  LocalInitItem *Next;
};

struct RoutineExtra {
  int32_t MessageNo;
  uint16_t VirtualIndex;
  ImportRecord *Import;
  LocalInitItem *LocalItems;  // in declaration order
  LocalInitItem *LocalItemsTail;
  IdentRecord *ClassType;     // methods: the class or object type identifier
};

struct ClassData {
  int32_t InstanceSize;       // at least 8
  int32_t FieldEnd;           // offset after the last field, at least 4 (0: unknown)
  uint16_t MaxVirtual;        // highest virtual index here and above (4: none)
  uint8_t Forward;            // declared by "T = CLASS;" and not completed
  uint8_t Complete;
  InternedName UnitName;      // the declaring module's mixed-case name
};

struct PropertyRecord {
  TypeRecord *Type;
  IdentRecord *TypeIdent;
  IdentRecord *IndexParams;   // first index parameter (NextDecl chain)
  int32_t IndexParamCount;
  int32_t IndexValue;         // -32768: no INDEX
  uint8_t ReadIsField, WriteIsField;
  InternedName ReadMethod, WriteMethod;
  int32_t ReadOffset, WriteOffset;   // field offset, or the method class's serial
  int32_t ReadSubField, WriteSubField;  // -1: none
  uint8_t IsDefault;
  IdentRecord *ReadIdent, *WriteIdent;  // the accessor members
};

// What the class declaration parser records for a property identifier
// (kind 104), reached through PropertyOf.  Readers and writers are field
// variables (ProcFlags 4) or methods.
struct PropertyInfo {
  IdentRecord *reader = nullptr;
  IdentRecord *writer = nullptr;
  IdentRecord *firstParam = nullptr;  // index parameters, chained by NextDecl
  int32_t paramCount = 0;
  int32_t index = -32768;             // INDEX specifier; -32768 = none
};

// One address-valued dword inside an initial image.
struct AddressInitRecord {
  IdentRecord *Constant;   // the typed constant it belongs to
  int32_t Offset;          // of the dword inside the constant
  IdentRecord *Source;     // routine, variable, class type or string literal
  InternedName AnsiText;   // text of an AnsiString literal (with length)
  int32_t Addend;
  AddressInitRecord *Next;
};

struct InitialImage {
  uint8_t *Data;
  uint32_t Size;
  AddressInitRecord *First;  // this constant's records, in image order
};

// ---- reaching the records --------------------------------------------------

InitialImage *ImageOf(const IdentRecord *v);
RoutineExtra *ExtraOf(const IdentRecord *routine);
RoutineExtra *EnsureExtra(Arena &heap, IdentRecord *routine);
ClassData *ClassDataOf(const IdentRecord *typeIdent);
PropertyRecord *PropertyRecordOf(const IdentRecord *property);
ClassMemberInfo *MemberOf(const IdentRecord *member);
PropertyInfo *PropertyOf(const IdentRecord *property);
void SetPropertyInfo(IdentRecord *property, PropertyInfo *info);
inline bool IsClassType(const TypeRecord *t) { return t && (t->Kind == tyClass || t->Kind == tyObject); }
// The identifier that declared a class or object type: an alias
// (TAlias = TBase) names the same type, whose tables are the declaring
// identifier's.
inline const IdentRecord *DeclaringClass(const IdentRecord *id) {
  return id && IsClassType(id->Type) && id->Type->TypeIdent ? id->Type->TypeIdent : id;
}

// ---- questions about classes and their members ------------------------------

// The class or object type identifier that declared a member.
IdentRecord *MemberOwner(const IdentRecord *member);
// A member found in `typeIdent`'s table or its ancestors' tables.
IdentRecord *FindMember(const IdentRecord *typeIdent, InternedName name);
// The highest virtual index in a class and its ancestors (4 when none).
uint16_t MaxVirtualIndex(const IdentRecord *classIdent);
// An inherited method with message number `number`, or nil.
IdentRecord *FindMessageMethod(const IdentRecord *classIdent, int32_t number);

}  // namespace tv
