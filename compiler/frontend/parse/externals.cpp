/*
 * Parses the parts of a module that tie names to places outside the current block: declared
 * labels, routines bound to a DLL, and exported symbols. An import runs from its heading through
 * the external specification, where the DLL name becomes a number and the routine receives an
 * ImportRecord. An export is classified by identifier kind, then filed either as an ordered
 * ExportEntry or as a class registered with the code generator. The shared state lives in env_.st,
 * and its DLL table, export list and component list grow as clauses are read. Errors go through
 * env_.Fatal, and the parsing relies on it not returning.
 */
#include "frontend/parse/externals.h"

#include <algorithm>
#include <string>

#include "frontend/parse/procs.h"

namespace tv {

namespace {

bool IsRoutineIdentKind(int32_t k) { return k == tkProcedureId || k == tkFunctionId; }

// Starts at the class itself, so a class with exactly this name counts as its own descendant. A
// null class, or one whose ident has no Type, ends the walk.
bool DescendsFromNamed(const IdentRecord *cls, std::string_view name) {
  for (const IdentRecord *t = cls; t && t->Type; t = t->Type->Ancestor)
    if (NameText(t->Name) == name) return true;
  return false;
}

// The text of a string literal, a string constant or a Char constant at
// the current token; false when the token is none of these.
bool StringTokenText(ModuleEnv &env, std::string &out) {
  IdentRecord *sym = env.sym();
  if (!sym) return false;
  if (env.tok() == tkStringText) {
    out = std::string(NameText(sym->Name));
    return true;
  }
  if (env.tok() != tkConstant) return false;
  // A Char constant carries its character in Value, so 65 yields the one-character text "A".
  if (sym->Type && sym->Type->Kind == tyChar) {
    out = std::string(1, static_cast<char>(sym->Value));
    return true;
  }
  if (sym->Type && IsStringLike(sym->Type) && ConstText(sym)) {
    out = std::string(NameText(ConstText(sym)));
    return true;
  }
  return false;
}

}  // namespace

// ---- LABEL -------------------------------------------------------------------------

void ExternalsParser::ParseLabelSection() {
  env_.fe.decl.CheckForwardPointers();
  LevelState &level = env_.st.levels[static_cast<size_t>(env_.st.level)];
  for (;;) {
    env_.NextIn(LookupMode::Declare);
    IdentRecord *label;
    if (env_.tok() == tkNumber) {
      // The "!" keeps numeric labels apart from ordinary identifiers in the symbol table: label 10
      // is entered as "!10".
      std::string name = "!" + std::string(NameText(env_.sym()->Name));
      label = env_.symbols().EnterID(env_.Intern(name));
      label->MixedName = env_.Intern(name);
    } else if (env_.tok() == tkName) {
      label = env_.sym();
      label->MixedName = env_.Intern(env_.scanner().WrittenName());
    } else {
      env_.Fatal(kErrIdentifierExpected);
    }
    label->Kind = tkLabelId;
    label->Flags |= kLabelDeclaredNotPlaced;
    level.labels.push_back(label);
    env_.next();
    if (env_.tok() != tkComma) break;
  }
  if (env_.tok() != tkEnd) env_.Expect(tkSemicolon);
}

// ---- EXTERNAL and IMPORTS ------------------------------------------------------------

uint32_t ExternalsParser::DllNumber(const std::string &name) {
  // DLL numbers are positions counted from 1: the first name gets 1, the next new one 2, and a
  // repeated name gets its earlier number back. The comparison is exact, so spellings that differ
  // in case count as two DLLs.
  std::vector<std::string> &names = env_.st.dllNames;
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<uint32_t>(it - names.begin() + 1);
  if (names.size() >= ModuleState::kMaxDllNames) env_.Fatal(kErrIllegalDll, "Too many DLL names: " + name);
  names.push_back(name);
  return static_cast<uint32_t>(names.size());
}

// INDEX and EXPORTS ordinals: a non-negative integer constant.
uint32_t ExternalsParser::ParseOrdinal() {
  if (env_.fe.ctx.fileSettings.target == Target::Win32) env_.Fatal(kErrIndexedImports);
  env_.next();
  ParseNode *value = env_.fe.expr.ParseExpression();
  if (value->Code != tkConstant || !value->Type || !IsIntegerKind(value->Type->Kind)) env_.Fatal(kErrNumericalConst);
  // Checked before the cast, which would turn -1 into 4294967295.
  if (value->Value < 0) env_.Fatal(kErrTypeConflict);
  return static_cast<uint32_t>(value->Value);
}

// Entered on the word before the string; leaves the token after the string.
std::string ExternalsParser::ParseStringValue(int error, std::string_view context) {
  env_.next();
  std::string text;
  if (!StringTokenText(env_, text)) env_.Fatal(error, context);
  env_.next();
  return text;
}

void ExternalsParser::ParseExternalSpec(IdentRecord *routine) {
  std::string dll;
  // A name is refused whether or not it is declared; the look-up only selects which error is
  // reported.
  if (env_.tok() == tkName) {
    bool known = env_.symbols().LookupIdent(env_.scanner().CurrentName(), false) != nullptr;
    env_.Fatal(known ? kErrDllOrApi : kErrIllegalDll, env_.scanner().WrittenName());
  }
  if (!StringTokenText(env_, dll)) env_.Fatal(kErrIllegalDll);
  // Tested before DllNumber so that an overlong name never enters the table.
  if (dll.size() > ModuleState::kMaxDllName) env_.Fatal(kErrIllegalDll, dll);
  auto *import = env_.heap().New<ImportRecord>();
  import->DllNo = DllNumber(dll);
  EnsureExtra(env_.heap(), routine)->Import = import;
  env_.NextRaw();
  // INDEX and NAME are matched by spelling. Any token other than a plain name leaves the word
  // empty and ends in kErrIndexOrName.
  std::string_view word = env_.tok() == tkName ? NameText(env_.scanner().CurrentName()) : std::string_view();
  if (word == "INDEX") {
    import->Ordinal = ParseOrdinal();
  } else if (word == "NAME") {
    std::string name = ParseStringValue(kErrStringConst, {});
    if (name.size() > ModuleState::kMaxExportName) env_.Fatal(kErrStringConst, name.substr(0, 64));
    import->ImportedName = env_.Intern(name);
  } else {
    env_.Fatal(kErrIndexOrName);
  }
}

void ExternalsParser::ParseImportsSection() {
  env_.next();
  while (env_.tok() != tkEnd) {
    if (env_.tok() != tkProcedure && env_.tok() != tkFunction) env_.Fatal(kErrProcOrFunc);
    env_.st.importHeading = true;
    IdentRecord *routine = procs_.ParseProcHeading();
    env_.st.importHeading = false;
    // An imported routine gets its code from the DLL, so no body will follow to resolve a forward
    // heading. The real kind is put back here and the saved one cleared.
    if (routine->Kind == tkNameForward) {
      routine->Kind = routine->SavedKind;
      routine->SavedKind = kNoSavedKind;
    }
    ParseExternalSpec(routine);
    env_.Expect(tkSemicolon);
  }
  env_.next();
  env_.Expect(tkSemicolon);
}

// ---- EXPORTS ---------------------------------------------------------------------------

std::string ExternalsParser::UnitNameOf(const IdentRecord *id) {
  // An empty unit name stands for the module being compiled.
  std::string name = env_.symbols().DeclaringUnitName(id);
  return name.empty() ? env_.st.name : name;
}

void ExternalsParser::AddExport(ExportEntry entry) {
  std::vector<ExportEntry> &list = env_.st.exports;
  if (entry.ordinal != 0) {
    for (const ExportEntry &e : list)
      if (e.ordinal == entry.ordinal) env_.Fatal(kErrDuplicateExport, std::to_string(entry.ordinal));
  }
  // Keeps numbered entries ascending and unnumbered ones (ordinal 0) behind them in source order.
  // With 2, 5, 0 in the list, 3 goes before 5; another 0 matches nothing and is appended.
  auto at = std::find_if(list.begin(), list.end(), [&](const ExportEntry &e) {
    return entry.ordinal != 0 && (e.ordinal == 0 || e.ordinal > entry.ordinal);
  });
  list.insert(at, std::move(entry));
}

void ExternalsParser::ExportRoutineOrVariable(IdentRecord *id) {
  int32_t kind = id->Kind == tkNameForward ? id->SavedKind : id->Kind;
  ExportEntry entry;
  // The internal label is built from this declared name first; a later NAME replaces only the
  // exported name.
  entry.exportedName = std::string(NameText(id->Name));
  std::string unit = UnitNameOf(id);
  if (IsRoutineIdentKind(kind)) {
    entry.internalLabel = unit + "." + entry.exportedName;
    entry.object = 1;
  } else if (kind == tkVariable) {
    entry.internalLabel = unit + "." + entry.exportedName;
    // A variable with an image carries its serial in the label: V in unit U with serial 12 becomes
    // "U.V12".
    if (ImageOf(id)) entry.internalLabel += std::to_string(id->Serial);
    entry.object = 2;
  } else {
    const RoutineExtra *x = ExtraOf(id);
    const IdentRecord *cls = x && x->ClassType ? x->ClassType : nullptr;
    if (!cls) env_.Fatal(kErrIllegalExport, entry.exportedName);
    // The class serial separates methods of the same name: M of a class with serial 7 in unit U
    // gives "U.M!O7!".
    entry.internalLabel = UnitNameOf(cls) + "." + entry.exportedName + "!O" + std::to_string(cls->Serial) + "!";
    entry.object = 1;
  }
  entry.ordinal = 0;
  env_.NextRaw();
  std::string_view word = env_.tok() == tkName ? NameText(env_.scanner().CurrentName()) : std::string_view();
  if (word == "INDEX") {
    entry.ordinal = static_cast<uint16_t>(ParseOrdinal() & 0xFFFF);
  } else if (word == "NAME") {
    entry.exportedName = ParseStringValue(kErrStringConst, {});
  } else if (env_.tok() != tkComma && env_.tok() != tkSemicolon) {
    env_.Fatal(kErrIndexOrName);
  }
  if (entry.exportedName.size() > ModuleState::kMaxExportName || entry.internalLabel.size() > ModuleState::kMaxExportName)
    env_.Fatal(kErrIllegalExport, entry.exportedName.substr(0, 64));
  AddExport(std::move(entry));
}

void ExternalsParser::ExportComponent(IdentRecord *id) {
  ModuleState &st = env_.st;
  if (!id->Type || id->Type->Kind != tyClass) env_.Fatal(kErrTypeConflict, "Class type expected");
  // Experts and components exclude each other within a module. This branch catches an expert after
  // a component, the expertsExported test below the reverse order. An expert takes no page or
  // bitmap.
  if (DescendsFromNamed(id, "TIEXPERT")) {
    if (!st.components.empty()) env_.Fatal(kErrComponentExperts);
    st.expertsExported = true;
    env_.next();
    return;
  }
  if (st.expertsExported) env_.Fatal(kErrExpertComponents);
  env_.next();
  env_.Expect(tkComma);
  std::string page, bitmap;
  if (!StringTokenText(env_, page)) env_.Fatal(kErrTypeConflict, "Navigator page string expected");
  env_.next();
  env_.Expect(tkComma);
  if (!StringTokenText(env_, bitmap)) env_.Fatal(kErrTypeConflict, "Component bitmap filename expected");
  if (!bitmap.empty() && id->UnitNo != 0) env_.Fatal(kErrForeignBitmap);
  st.components.push_back({id, page, bitmap});
  // The segment is opened once per module, at the first component with a bitmap, and before the
  // code generator handles that component.
  if (!bitmap.empty() && !st.codeSegmentOpen) {
    env_.codegen.OpenCodeSegment();
    st.codeSegmentOpen = true;
  }
  env_.codegen.ExportComponent(id, page, bitmap);
  env_.next();
}

void ExternalsParser::ParseExportsClause() {
  for (;;) {
    env_.next();
    IdentRecord *id = env_.sym();
    int t = env_.tok();
    // A routine declared only by a forward heading can be exported too, judged by its saved kind.
    int32_t kind = t == tkNameForward && id ? id->SavedKind : t;
    if (IsRoutineIdentKind(kind) || kind == tkVariable || IsMethodKind(kind)) ExportRoutineOrVariable(id);
    else if (t == tkTypDesc) ExportComponent(id);
    else env_.Fatal(kErrIllegalExport, env_.scanner().WrittenName());
    // Each export helper must stop just after its own entry. The commas before a component's page
    // and bitmap are consumed inside ExportComponent, so a comma seen here starts another export.
    if (env_.tok() != tkComma) break;
  }
  env_.Expect(tkSemicolon);
}

}  // namespace tv
