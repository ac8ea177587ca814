#include "frontend/sema/scopes.h"

#include "frontend/sema/attached_records.h"

#include <cstring>
#include <string>

namespace tv {

namespace {

bool IsMemberKind(const IdentRecord *id) {
  if (id->Kind >= tkObjectProcedure && id->Kind <= tkProperty) return true;
  return id->Kind == tkVariable && id->ClassInfo != nullptr;
}

bool IsPrivateForeign(const IdentRecord *id) {
  // A member of a unit read ahead (UnitNo 0, its cache slot in UnitRef)
  // is foreign too.
  if ((id->UnitNo == 0 && id->UnitRef == 0) || !IsMemberKind(id) || !id->ClassInfo) return false;
  return (static_cast<const MemberInfo *>(id->ClassInfo)->Visibility & 0x02) != 0;
}

// The object or class type identifier that a scope belongs to: the owner
// itself, or the owner's owner for a method's scope.
IdentRecord *ClassOwnerOf(IdentRecord *owner) {
  for (int step = 0; step < 2 && owner; ++step, owner = owner->Owner) {
    if (owner->Kind == tkTypDesc && owner->Type &&
        (owner->Type->Kind == tyObject || owner->Type->Kind == tyClass))
      return owner;
  }
  return nullptr;
}

}  // namespace

bool IsRoutineKind(int32_t kind) {
  return kind == tkProcedureId || kind == tkFunctionId || (kind >= tkObjectProcedure && kind <= tkClassFunction);
}
bool IsFunctionKind(int32_t kind) {
  return kind == tkFunctionId || kind == tkObjectFunction || kind == tkClassFunction;
}

// ---- constant payloads ------------------------------------------------

void SetConstText(IdentRecord *ident, InternedName text) { ident->Further[0] = reinterpret_cast<uintptr_t>(text); }
InternedName ConstText(const IdentRecord *ident) { return reinterpret_cast<InternedName>(ident->Further[0]); }

void SetConstFloat(IdentRecord *ident, long double value) {
  static_assert(sizeof(long double) >= 10, "the host must hold 80-bit extended values");
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);
  std::memcpy(&ident->Value, bytes, 4);
  std::memcpy(&ident->Value2, bytes + 4, 4);
  uint16_t top;
  std::memcpy(&top, bytes + 8, 2);
  ident->Locals.word = top;
}

long double ConstFloat(const IdentRecord *ident) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &ident->Value, 4);
  std::memcpy(bytes + 4, &ident->Value2, 4);
  uint16_t top = static_cast<uint16_t>(ident->Locals.word);
  std::memcpy(bytes + 8, &top, 2);
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void SetConstSet(IdentRecord *ident, const SetValue *value) { ident->Further[0] = reinterpret_cast<uintptr_t>(value); }
const SetValue *ConstSet(const IdentRecord *ident) { return reinterpret_cast<const SetValue *>(ident->Further[0]); }

// ---- scope index ---------------------------------------------------------

void ScopeIndex::Grow(TableIndex &ix) {
  std::vector<Slot> old = std::move(ix.slots);
  ix.slots.assign(old.empty() ? 256 : old.size() * 2, Slot{nullptr, nullptr});
  ix.used = 0;
  for (const Slot &s : old)
    if (s.key) Insert(ix, s.value);
}

void ScopeIndex::Insert(TableIndex &ix, IdentRecord *entry) {
  if ((ix.used + 1) * 2 > ix.slots.size()) Grow(ix);
  size_t mask = ix.slots.size() - 1;
  size_t i = (reinterpret_cast<uintptr_t>(entry->Name) * 0x9E3779B97F4A7C15ull) >> 40 & mask;
  while (ix.slots[i].key && ix.slots[i].key != entry->Name) i = (i + 1) & mask;
  if (!ix.slots[i].key) ++ix.used;
  ix.slots[i] = Slot{entry->Name, entry};  // the newest entry of a name wins
}

void ScopeIndex::CatchUp(ScopeTable *table, TableIndex &ix) {
  IdentRecord *next = ix.last ? ix.last->NextDecl : table->FirstDecl();
  for (; next; next = next->NextDecl) {
    ix.last = next;
    if (++ix.count == kIndexFrom) {
      for (IdentRecord *e = table->FirstDecl(); e; e = e->NextDecl) {
        Insert(ix, e);
        if (e == next) break;
      }
    } else if (ix.count > kIndexFrom) {
      Insert(ix, next);
    }
  }
}

IdentRecord *ScopeIndex::Find(ScopeTable *table, InternedName name) {
  TableIndex *ix = lastTable_ == table ? lastIndex_ : nullptr;
  if (!ix) {
    ix = &tables_[table];
    lastTable_ = table;
    lastIndex_ = ix;
  }
  if (ix->disabled) return table->Find(name);
  CatchUp(table, *ix);
  if (ix->count < kIndexFrom) return table->Find(name);
  size_t mask = ix->slots.size() - 1;
  size_t i = (reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15ull) >> 40 & mask;
  for (; ix->slots[i].key; i = (i + 1) & mask)
    if (ix->slots[i].key == name) return ix->slots[i].value;
  return nullptr;
}

void ScopeIndex::Disable(ScopeTable *table) { tables_[table].disabled = true; }

// ---- tables and scopes -------------------------------------------------

SymbolTable::SymbolTable(Arena &heap, NameTable &names, Diagnostics &diag)
    : heap_(heap), names_(names), diag_(diag) {}

ScopeTable *SymbolTable::NewScopeTable() {
  return static_cast<ScopeTable *>(heap_.Allocate(sizeof(ScopeTable), alignof(ScopeTable)));
}

void SymbolTable::InitSymbolTables() {
  serial_ = 0;
  tempCounter_ = 0;
  tempCounterW_ = 0;
  top_ = nullptr;
  depth_ = 0;
  instanceScopes_ = 0;
  moduleScope_ = nullptr;
  foundScope_ = nullptr;
  index_.Clear();
  memberHits_.clear();
  operatorChains_.clear();
  outermost_ = PushScope(nullptr, nullptr);
}

ScopeRecord *SymbolTable::PushScope(ScopeTable *table, IdentRecord *owner) {
  auto *scope = heap_.New<ScopeRecord>();
  scope->Owner = owner;
  scope->Table = table ? table : NewScopeTable();
  scope->Outer = top_;
  top_ = scope;
  ++depth_;
  return scope;
}

void SymbolTable::PopScope() {
  if (!top_) diag_.FatalError(kErrInternal255, "Pop from empty scopestack");
  top_ = top_->Outer;
  --depth_;
}

// ---- identifiers -------------------------------------------------------

IdentRecord *SymbolTable::NewIdent(int32_t kind, InternedName name, TypeRecord *type) {
  auto *id = heap_.New<IdentRecord>();
  id->Kind = kind;
  id->Name = name;
  id->Level = depth_;
  id->Owner = top_ ? top_->Owner : nullptr;
  id->Type = type;
  id->SavedKind = kNoSavedKind;
  return id;
}

IdentRecord *SymbolTable::NewDeclared(InternedName name) {
  IdentRecord *id = NewIdent(tkName, name, nullptr);
  id->Serial = ++serial_;
  return id;
}

IdentRecord *SymbolTable::EnterID(InternedName name) {
  ScopeTable *table = top_->Table;
  IdentRecord *found = index_.Find(table, name);
  if (!found) {
    IdentRecord *id = NewDeclared(name);
    table->Enter(id);
    return id;
  }
  if (found->Kind == tkNameForward) {
    found->Kind = tkName;
    return found;
  }
  if (found->UnitNo != 0) {
    if (found->Kind == tkUnitId) diag_.FatalError(kErrDuplicate, std::string(NameText(name)) + " used as unit identifier");
    IdentRecord *id = NewDeclared(name);
    table->Enter(id);
    return id;
  }
  IdentRecord *owner = found->Owner;
  if (owner && IsFunctionKind(owner->Kind)) {
    if (owner->ResultVar == found) {
      // A local named like the function hides its result variable.
      IdentRecord *id = NewDeclared(name);
      size_t bucket = ScopeTable::Bucket(name);
      IdentRecord **link = reinterpret_cast<IdentRecord **>(&table->slot[bucket]);
      while (*link && *link != found) link = &(*link)->NextInBucket;
      if (!*link) diag_.FatalError(kErrInternal256, "Fatal EnterID Error");
      id->NextInBucket = found;
      *link = id;
      auto *last = static_cast<IdentRecord *>(table->slot[ScopeTable::kLastDecl]);
      if (last) last->NextDecl = id;
      table->slot[ScopeTable::kLastDecl] = id;
      return id;
    }
    if (NameText(name) == "RESULT" && !owner->ResultVar) {
      IdentRecord *id = NewDeclared(name);
      IdentRecord *tail = found;
      while (tail->NextInBucket) tail = tail->NextInBucket;
      tail->NextInBucket = id;
      index_.Disable(table);  // the chain's head is no longer the newest entry
      auto *last = static_cast<IdentRecord *>(table->slot[ScopeTable::kLastDecl]);
      if (last) last->NextDecl = id;
      table->slot[ScopeTable::kLastDecl] = id;
      return id;
    }
  }
  diag_.FatalError(kErrDuplicate, NameText(name));
}

IdentRecord *SymbolTable::EnterGlobalName(InternedName name) {
  if (IdentRecord *found = index_.Find(top_->Table, name)) {
    if (found->Kind != tkNameForward) diag_.FatalError(kErrDuplicate, NameText(name));
    found->Kind = tkName;
    return found;
  }
  ScopeRecord *module = ModuleScope();
  IdentRecord *id = NewIdent(tkName, name, nullptr);
  id->Level = 2;
  id->Serial = ++serial_;
  id->Owner = module->Owner;
  module->Table->Enter(id);
  return id;
}

IdentRecord *SymbolTable::EnterTemp(InternedName name) {
  ScopeRecord *target = top_;
  while (target && target->Owner && target->Owner->Kind == tkVariable) target = target->Outer;
  if (!target) diag_.FatalError(kErrInternal255, "EnterTemp scopestack empty");
  IdentRecord *owner = target->Owner;
  IdentRecord *id = NewIdent(tkVariable, name, nullptr);
  id->Serial = ++serial_;
  id->Level = (owner ? owner->Level : 1) + 1;
  id->Locals.word = 4;
  uint32_t old = owner ? owner->Value2 : 0;
  if (owner) owner->Value2 = old + 4;
  id->Value = owner && owner->Level >= 2 ? static_cast<uint32_t>(-static_cast<int32_t>(old) - 4) : old;
  target->Table->Enter(id);
  return id;
}

void SymbolTable::NoteReadAheadUnit(uint8_t slot, std::string name) {
  if (readAheadUnits_.size() <= slot) readAheadUnits_.resize(size_t(slot) + 1);
  readAheadUnits_[slot] = std::move(name);
}

std::string SymbolTable::DeclaringUnitName(const IdentRecord *id) {
  if (!id) return {};
  if (id->UnitNo == 0) return id->UnitRef < readAheadUnits_.size() ? readAheadUnits_[id->UnitRef] : std::string();
  for (ScopeRecord *s = top_; s; s = s->Outer)
    for (IdentRecord *e = s->Table ? s->Table->FirstDecl() : nullptr; e; e = e->NextDecl)
      if (e->Kind == tkUnitId && e->UnitNo == id->UnitNo) return std::string(NameText(e->Name));
  return {};
}

InternedName SymbolTable::NewTempName(char letter) {
  uint32_t n = letter == 'W' ? ++tempCounterW_ : ++tempCounter_;
  std::string text = "?_" + std::to_string(n);
  text += letter;
  return names_.Intern(text);
}

// ---- lookup -------------------------------------------------------------

IdentRecord *SymbolTable::FindVisible(ScopeTable *table, InternedName name, bool &privateHit) {
  IdentRecord *id = index_.Find(table, name);
  privateHit = id && IsPrivateForeign(id);
  return privateHit ? nullptr : id;
}

namespace {

bool IsCompleteClass(const IdentRecord *t) {
  const ClassData *d = ClassDataOf(t);
  return d && d->Complete;
}

}  // namespace

// The first visible member of that name in the class or an ancestor; a
// private member of another unit's class ends the search.  Results are
// kept for complete classes (see memberHits_): the search stops at the
// first class it has a result for.
IdentRecord *SymbolTable::FindInMembers(IdentRecord *typeIdent, InternedName name, ScopeTable *&where) {
  chainPath_.clear();
  MemberHit hit{nullptr, nullptr};
  for (IdentRecord *t = typeIdent; t && t->Type; t = t->Type->Ancestor) {
    if (IsCompleteClass(t)) {
      auto known = memberHits_.find({t, name});
      if (known != memberHits_.end()) {
        hit = known->second;
        break;
      }
      chainPath_.push_back(t);
    } else {
      chainPath_.clear();  // what lies below a class still being declared may change
    }
    ScopeTable *members = t->Type->Members;
    if (!members) break;
    bool privateHit = false;
    if (IdentRecord *id = FindVisible(members, name, privateHit)) {
      hit = {id, members};
      break;
    }
    if (privateHit) break;
  }
  for (const IdentRecord *t : chainPath_) memberHits_[{t, name}] = hit;
  if (hit.ident) where = hit.where;
  return hit.ident;
}

// Whether the class or an ancestor declares operator functions; kept for
// complete classes.
bool SymbolTable::OperatorsInChain(const IdentRecord *classIdent) {
  chainPath_.clear();
  bool any = false;
  for (const IdentRecord *t = classIdent; t && t->Type && t->Type->Members; t = t->Type->Ancestor) {
    if (IsCompleteClass(t)) {
      auto known = operatorChains_.find(t);
      if (known != operatorChains_.end()) {
        any = known->second;
        break;
      }
      chainPath_.push_back(t);
    } else {
      chainPath_.clear();
    }
    if (t->Type->Members->slot[0]) {
      any = true;
      break;
    }
  }
  for (const IdentRecord *t : chainPath_) operatorChains_[t] = any;
  return any;
}

IdentRecord *SymbolTable::LookupIdent(InternedName name, bool mustExist, std::string_view written) {
  for (ScopeRecord *scope = top_; scope; scope = scope->Outer) {
    bool privateHit = false;
    if (IdentRecord *id = FindVisible(scope->Table, name, privateHit)) {
      foundScope_ = scope->Table;
      return id;
    }
    if (privateHit) continue;
    if (IdentRecord *classIdent = ClassOwnerOf(scope->Owner)) {
      ScopeTable *where = nullptr;
      if (IdentRecord *id = FindInMembers(classIdent, name, where)) {
        foundScope_ = where;
        return id;
      }
    }
  }
  if (mustExist) diag_.FatalError(kErrUndefined, written.empty() ? NameText(name) : written);
  return nullptr;
}

IdentRecord *SymbolTable::FindInChain(InternedName name, IdentRecord *first) {
  for (IdentRecord *e = first; e; e = e->NextInBucket)
    if (e->Name == name) return e;
  return nullptr;
}

IdentRecord *SymbolTable::FindUnitIdent(InternedName unitName, InternedName name) {
  IdentRecord *unit = LookupIdent(unitName, false);
  if (!unit || unit->Kind != tkUnitId) return nullptr;
  for (IdentRecord *e = unit->NextDecl; e; e = e->NextDecl)
    if (e->Name == name && e->UnitNo == unit->UnitNo) return e;
  return nullptr;
}

bool SymbolTable::CompilingSystem() const {
  const IdentRecord *module = moduleScope_ ? moduleScope_->Owner : nullptr;
  return module && module->Kind == tkUnitId && NameText(module->Name) == "SYSTEM";
}

IdentRecord *SymbolTable::FindSystemIdent(std::string_view upperName) {
  InternedName name = Intern(upperName);
  if (CompilingSystem()) return FindIn(moduleScope_->Table, name);
  return FindUnitIdent(Intern("SYSTEM"), name);
}

IdentRecord *SymbolTable::FindClassRoot() {
  IdentRecord *system = LookupIdent(Intern("SYSTEM"), false);
  if (CompilingSystem() || (system && system->Kind == tkUnitId)) return FindSystemIdent("TOBJECT");
  return FindIn(ModuleScope()->Table, Intern("TOBJECT"));
}

void SymbolTable::LinkToScope(IdentRecord *ident) {
  struct LinkNode {
    IdentRecord *ident;
    LinkNode *next;
  };
  auto *node = heap_.New<LinkNode>();
  node->ident = ident;
  node->next = static_cast<LinkNode *>(top_->Table->slot[0]);
  top_->Table->slot[0] = node;
}

IdentRecord *SymbolTable::MatchOperatorList(ScopeTable *table, uint32_t mask, const TypeRecord *left,
                                            const TypeRecord *right) const {
  struct LinkNode {
    IdentRecord *ident;
    LinkNode *next;
  };
  for (auto *n = static_cast<LinkNode *>(table->slot[0]); n; n = n->next) {
    IdentRecord *routine = n->ident;
    if (!(routine->ProcFlags & mask) || !routine->Locals.table) continue;
    IdentRecord *first = routine->Locals.table->FirstDecl();
    if (!first || TypeIdentOf(first->Type) != TypeIdentOf(left)) continue;
    if (routine->ProcFlags & kOpUnaryMinus) return routine;
    IdentRecord *second = first->NextDecl;
    if (second && second != routine->ResultVar && TypeIdentOf(second->Type) == TypeIdentOf(right)) return routine;
  }
  return nullptr;
}

IdentRecord *SymbolTable::FindOperator(uint32_t mask, const TypeRecord *left, const TypeRecord *right) {
  if (!left) return nullptr;
  for (ScopeRecord *scope = top_; scope; scope = scope->Outer) {
    if (IdentRecord *r = MatchOperatorList(scope->Table, mask, left, right)) return r;
    IdentRecord *classIdent = ClassOwnerOf(scope->Owner);
    if (!classIdent || !OperatorsInChain(classIdent)) continue;
    for (IdentRecord *t = classIdent; t && t->Type && t->Type->Members; t = t->Type->Ancestor)
      if (IdentRecord *r = MatchOperatorList(t->Type->Members, mask, left, right)) return r;
  }
  return nullptr;
}

}  // namespace tv
