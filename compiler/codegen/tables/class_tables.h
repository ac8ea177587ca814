// The tables the run-time library reads of every class and object type a
// module declares: the virtual method table with its dynamic (message)
// table, the class record with the published methods and fields, the
// published property table with its name table, the managed-type records
// through which records, arrays and objects holding AnsiStrings or
// Variants are finalised, and the stubs of abstract methods.
//
// Each table is emitted like a procedure into the module's code, so that
// the smart linker keeps or drops it like code; references between the
// tables are label references.
//
//   VMT "U.!VMT!<n>!"            +0 dynamic table, +4 class record,
//                                +8 instance size, +12 managed-type record
//                                or 0, +16 slot count, +20 slots
//                                (slot k = virtual index k + 5), then the
//                                dynamic table: count, message words,
//                                virtual indexes
//   class record "U.!CLASSINFO!<n>!"  +0 instance size, +4 parent VMT,
//                                +8 field table, +12 property table,
//                                +16 class name, unit name, published
//                                methods (address, name; 0), bitmap, then
//                                the field table (offset, name; 0)
//   managed type "U.!T!<NAME><serial>"  2 record, 3 object/class,
//                                4 array, 5 pointer
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "codegen/emit/emitter.h"
#include "frontend/sema/attached_records.h"
#include "frontend/sema/types.h"
#include "link/exports.h"

namespace tv {

class ClassTables {
 public:
  // `epilogue` emits a method's epilogue (the code generator's).
  // `moduleName`: the module's name in upper case.
  ClassTables(Emitter &as, Diagnostics &diag, std::string moduleName,
              std::function<void(IdentRecord *)> epilogue = {})
      : as_(as), diag_(diag), module_(std::move(moduleName)), epilogue_(std::move(epilogue)) {}

  // The module's outermost scope: its constants name the values of the
  // module's own integer and floating-point types in the type data.
  void SetModuleScope(ScopeTable *scope) { scope_ = scope; }

  // For each method of the module's classes without an implementation: an
  // ABSTRACT one gets a stub calling "SYSTEM.!ABSTRACT"; any other is
  // error 80 "<CLASS>.<METHOD>".
  void GenAbstractStubs(const std::vector<IdentRecord *> &classes);
  // VMT, dynamic table, class record, property table and name table of
  // each class and object type of the module.
  void GenClassTables(const std::vector<IdentRecord *> &classes);
  // A component of the palette the module exports, with its bitmap file
  // (empty for none): the bitmap is embedded now, once per file, and the
  // class record of the class points to it.  Errors: 40 outside a unit,
  // 41 for a class exported twice, 6 for a bitmap that cannot be read.
  struct PaletteComponent {
    const IdentRecord *classIdent;
    std::string page;
    std::string bitmapFile;
    bool inUnit;
    std::string sourceDir;  // tried for a relative bitmap name not found as given
    std::vector<std::string> *usedFiles;
  };
  void EmbedPaletteBitmap(const PaletteComponent &component);
  // The exported components, the last exported first.
  const std::vector<ExportedComponent> &PaletteComponents() const { return components_; }
  // The managed-type record of `type`, once.
  void CreateTypeInfo(TypeRecord *type);

  // Label names: "U.<METHOD>!O<n>!", "U.!VMT!<n>!", "U.!T!<NAME><serial>"
  // with U the declaring module's name and n the declaring class's serial.
  std::string MethodLabel(const IdentRecord *method) const;
  std::string VmtLabel(const IdentRecord *classIdent) const;
  std::string TypeInfoLabel(const IdentRecord *typeIdent) const;

 private:
  std::string DeclaringUnit(const IdentRecord *typeIdent) const;
  void EmitVmt(IdentRecord *cls);
  void EmitClassInfo(IdentRecord *cls);
  void EmitPropertyTables(IdentRecord *cls);
  // property tables (property_tables.cpp)
  void EmitPropertyList(IdentRecord *cls, std::vector<std::pair<IdentRecord *, int32_t>> &details);
  void EmitDetail(IdentRecord *cls, IdentRecord *property, int32_t label);
  void EmitAccess(IdentRecord *cls, const PropertyRecord &pr, bool read);
  void EmitTypeData(const TypeRecord *type);
  void EmitNameRef(std::string_view name);
  void EmitNamedConstants(const TypeRecord *type, bool real);
  void EmitManagedFields(const TypeRecord *type);
  void EmitElementRef(TypeRecord *type);
  void Open(const std::string &label);
  void Close();
  std::string UnitOf(const IdentRecord *classIdent) const;
  // A class's VMT slots by virtual index (the first method of an index in
  // the class, in declaration order, else the ancestor's) and its instance
  // size, each made once from its ancestor's: a module of long
  // inheritance chains or of classes with many virtual methods stays
  // linear in their size.
  const std::vector<IdentRecord *> &VirtualSlots(const IdentRecord *cls);
  int32_t InstanceSize(const IdentRecord *cls);
  // "U.<CLASSNAME>!BMPData!" of an exported component's class, else empty.
  std::string PaletteBitmapLabel(const IdentRecord *cls) const;

  Emitter &as_;
  Diagnostics &diag_;
  std::string module_;
  std::function<void(IdentRecord *)> epilogue_;
  ScopeTable *scope_ = nullptr;
  // The names the current class's type data uses, in first-use order.
  std::vector<std::pair<std::string, uint32_t>> names_;
  uint32_t nextNameOffset_ = 1;
  std::unordered_map<const IdentRecord *, std::vector<IdentRecord *>> slots_;
  std::unordered_map<const IdentRecord *, int32_t> instanceSizes_;
  std::vector<ExportedComponent> components_;
  std::unordered_map<const IdentRecord *, std::string> paletteBitmaps_;
};

// Helpers shared with the code generator.
constexpr uint8_t kPublishedBits = kVisPublished | kVisStored;
constexpr int kErrInternal = 256;
bool IsPublished(const IdentRecord *member);
std::string_view Declared(const IdentRecord *id);
template <class F>
void ForEachMember(const IdentRecord *classIdent, F f) {
  const TypeRecord *t = classIdent ? classIdent->Type : nullptr;
  if (!t || !t->Members) return;
  for (IdentRecord *m = t->Members->FirstDecl(); m; m = m->NextDecl) f(m);
}
uint16_t VirtualIndexOf(const IdentRecord *method);

}  // namespace tv
