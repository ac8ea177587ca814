// Atom tables: WinQuerySystemAtomTable, WinCreateAtomTable,
// WinDestroyAtomTable, WinAddAtom, WinFindAtom, WinDeleteAtom,
// WinQueryAtomName, WinQueryAtomLength, WinQueryAtomUsage.
//
// A string atom is a number from 0xC000 up with a use count; "#ddddd"
// names an integer atom (1 .. 0xBFFF), which is its own value.  Names
// match without regard to case.
#include <cctype>
#include <map>
#include <string>

#include "guest/api.h"
#include "pm/pm_state.h"

namespace os2::pm {
namespace {

// Serves the atom calls from one map of tables keyed by handle. A call resolves its handle with
// TableOf and then either works out an integer atom from its number alone or searches the table's
// map for a string atom. Adding a name that is already there raises its use count, deleting lowers
// it, and the entry goes when the count reaches zero. All calls but WinQuerySystemAtomTable, which
// returns a constant, hold PmLock while they touch the tables.
constexpr uint32_t kSystemTable = 0x00030001;
constexpr uint32_t kFirstString = 0xC000, kMaxInteger = 0xBFFF;

struct Atom {
  std::string name;
  uint32_t uses = 0;
};
struct AtomTable {
  std::map<uint32_t, Atom> atoms;
  // Only grows, so the value of a deleted atom is not given out again and a table can hand out at
  // most 0x4000 string atoms in its life.
  uint32_t next = kFirstString;
};

std::map<uint32_t, AtomTable> &Tables() {
  static auto *t = new std::map<uint32_t, AtomTable>{{kSystemTable, AtomTable{}}};
  return *t;
}
uint32_t gNextTable = kSystemTable + 1;

// The pointer is good only while the lock is held and the table is not erased. An unknown handle
// sets the error here, so callers just return their own failure value.
AtomTable *TableOf(uint32_t h) {
  auto it = Tables().find(h);
  if (it == Tables().end()) SetError(PMERR_INVALID_HATOMTBL);
  return it == Tables().end() ? nullptr : &it->second;
}

bool SameName(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(uint8_t(a[i])) != tolower(uint8_t(b[i]))) return false;
  return true;
}

// "#ddddd": an integer atom; 0 when the text is no such name, with
// `bad` set for a number out of range.
uint32_t IntegerAtom(const std::string &name, bool *bad) {
  *bad = false;
  if (name.size() < 2 || name[0] != '#') return 0;
  uint32_t v = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    // Testing v before the multiplication keeps it from overflowing: a sixth digit after "#99999"
    // stops here. A character that is no digit, as in "#12a", makes the name bad too.
    if (!isdigit(uint8_t(name[i])) || v > 0xFFFF) {
      *bad = true;
      return 0;
    }
    v = v * 10 + uint32_t(name[i] - '0');
  }
  // "#49151" gives 0xBFFF, while "#0" and "#49152" are out of range.
  if (v == 0 || v > kMaxInteger) *bad = true;
  return *bad ? 0 : v;
}

bool ReadName(uint32_t psz, std::string &name) {
  if (!GuestString(psz, name, 255) || name.empty()) {
    SetError(PMERR_INVALID_ATOM_NAME);
    return false;
  }
  return true;
}

}  // namespace

OS2API uint32_t WinQuerySystemAtomTable() { return kSystemTable; }

OS2API uint32_t WinCreateAtomTable(uint32_t cbInitial, uint32_t cBuckets) {
  PmLock lock;
  uint32_t h = gNextTable++;
  Tables()[h] = AtomTable{};
  return h;
}

OS2API uint32_t WinDestroyAtomTable(uint32_t table) {
  PmLock lock;
  // Success is 0 and failure gives the handle back. The system table cannot be destroyed.
  if (table == kSystemTable || !TableOf(table)) return table;
  Tables().erase(table);
  return 0;
}

OS2API uint32_t WinAddAtom(uint32_t table, uint32_t psz) {
  PmLock lock;
  AtomTable *t = TableOf(table);
  std::string name;
  if (!t || !ReadName(psz, name)) return 0;
  bool bad;
  if (uint32_t v = IntegerAtom(name, &bad)) return v;
  // A 0 from IntegerAtom has two meanings, and `bad` separates them: "#abc" is refused, while a
  // lone "#" goes on as a string name.
  if (bad) {
    SetError(PMERR_INVALID_INTEGER_ATOM);
    return 0;
  }
  for (auto &[id, a] : t->atoms)
    if (SameName(a.name, name)) {
      // The first spelling stays: adding "Foo" and then "FOO" gives the same atom with two uses,
      // and its name still reads "Foo".
      ++a.uses;
      return id;
    }
  if (t->next > 0xFFFF) return 0;
  uint32_t id = t->next++;
  t->atoms[id] = Atom{name, 1};
  return id;
}

OS2API uint32_t WinFindAtom(uint32_t table, uint32_t psz) {
  PmLock lock;
  AtomTable *t = TableOf(table);
  std::string name;
  if (!t || !ReadName(psz, name)) return 0;
  bool bad;
  if (uint32_t v = IntegerAtom(name, &bad)) return v;
  // A bad number such as "#99999" also gets here, but WinAddAtom never stores one, so it ends as
  // not found.
  for (auto &[id, a] : t->atoms)
    if (SameName(a.name, name)) return id;
  SetError(PMERR_ATOM_NAME_NOT_FOUND);
  return 0;
}

OS2API uint32_t WinDeleteAtom(uint32_t table, uint32_t atom) {
  PmLock lock;
  AtomTable *t = TableOf(table);
  if (!t) return atom;
  // Integer atoms have no entry and no count, so there is nothing to delete.
  if (atom >= 1 && atom <= kMaxInteger) return 0;
  auto it = t->atoms.find(atom);
  if (it == t->atoms.end()) {
    SetError(PMERR_INVALID_ATOM);
    return atom;
  }
  if (--it->second.uses == 0) t->atoms.erase(it);
  return 0;
}

OS2API uint32_t WinQueryAtomName(uint32_t table, uint32_t atom, char *buffer, uint32_t cbMax) {
  PmLock lock;
  AtomTable *t = TableOf(table);
  // Refusing a size of 0 keeps cbMax - 1 below from wrapping.
  if (!t || cbMax == 0) return 0;
  std::string name;
  if (atom >= 1 && atom <= kMaxInteger) {
    name = "#" + std::to_string(atom);
  } else {
    auto it = t->atoms.find(atom);
    if (it == t->atoms.end()) {
      SetError(PMERR_INVALID_ATOM);
      return 0;
    }
    name = it->second.name;
  }
  // Leaves room for the terminator: "Hello" with cbMax 4 is written as "Hel" and returns 3.
  name = name.substr(0, cbMax - 1);
  return guest::Write(buffer, name.c_str(), name.size() + 1) ? uint32_t(name.size()) : 0;
}

OS2API uint32_t WinQueryAtomLength(uint32_t table, uint32_t atom) {
  PmLock lock;
  AtomTable *t = TableOf(table);
  if (!t) return 0;
  // The extra 1 is the "#": atom 123 has length 4, as WinQueryAtomName writes it.
  if (atom >= 1 && atom <= kMaxInteger) return uint32_t(std::to_string(atom).size() + 1);
  auto it = t->atoms.find(atom);
  return it == t->atoms.end() ? 0 : uint32_t(it->second.name.size());
}

OS2API uint32_t WinQueryAtomUsage(uint32_t table, uint32_t atom) {
  PmLock lock;
  AtomTable *t = TableOf(table);
  if (!t) return 0;
  if (atom >= 1 && atom <= kMaxInteger) return 0xFFFF;
  auto it = t->atoms.find(atom);
  return it == t->atoms.end() ? 0 : it->second.uses;
}

namespace {
const ApiEntry kEntries[] = {
    OS2_ENTRY(830, WinQuerySystemAtomTable), OS2_ENTRY(714, WinCreateAtomTable), OS2_ENTRY(724, WinDestroyAtomTable),
    OS2_ENTRY(700, WinAddAtom),              OS2_ENTRY(744, WinFindAtom),        OS2_ENTRY(721, WinDeleteAtom),
    OS2_ENTRY(802, WinQueryAtomName),        OS2_ENTRY(801, WinQueryAtomLength), OS2_ENTRY(803, WinQueryAtomUsage),
};
const ApiRegistrar kRegistrar("PMWIN", kEntries);
}  // namespace

}  // namespace os2::pm
