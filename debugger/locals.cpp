// The locals at EIP, the type-information list of an expression, names of
// addresses and frame offsets, and the values of expressions.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine.h"
#include "evaluator.h"
#include "record_lists.h"
#include "shortstr.h"

namespace tvdbg {

namespace {

// The compiler's marker among a procedure's locals.
constexpr char kMarkerLocal[] = "HALVERNIK96";

std::string Hex8(uint32_t v) { return HexAddr(v).substr(1); }

// 8 digits, 4 below 0x10000, 2 below 0x100.
std::string OffsetHex(uint32_t v) {
  char text[12];
  snprintf(text, sizeof text, v < 0x100 ? "%02X" : v < 0x10000 ? "%04X" : "%08X", v);
  return text;
}

}  // namespace

// Locals are found by EIP and EBP, so the registers are fetched anew for each expression. Memory
// access and the type list are handed in as functions, which keeps the evaluator independent of
// the engine.
bool GetValueFromExpr(const std::string &expr, std::string *text, uint32_t *addr, uint32_t *typeIndex, uint8_t *flag,
                      bool collect) {
  Engine &e = E();
  TvDbgBuffer regs{};
  GetRegisterSet(&regs);
  EvalInput in;
  in.info = &e.info;
  in.eip = regs.EIP;
  in.ebp = regs.EBP;
  in.read = [](uint32_t a, void *out, uint32_t n) { return ReadDebuggee(a, out, n); };
  in.ansiDisplay = e.ansiDisplay;
  in.collect = collect;
  in.listEmpty = [] { return E().typeInfoList == nullptr; };
  in.add = [](const std::string &name, const std::string &t, uint8_t f) { AddTypeInfoNode(name, t, f); };
  EvalOutput out = Evaluate(in, expr);
  *text = out.text;
  *addr = out.addr;
  *typeIndex = out.typeIndex;
  *flag = out.flag;
  return out.ok;
}

bool SetValueFromExpr(const std::string &text, uint32_t addr, uint32_t size, uint8_t typeIndex) {
  std::vector<uint8_t> bytes;
  // Conversion comes before the write, so a refused text leaves the debuggee unchanged. The length
  // written is that of the converted bytes.
  if (!(typeIndex & 0x80) || !ConvertValue(text, size, typeIndex, &bytes)) return false;
  return WriteDebuggee(addr, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// ---- the type-information list ----

namespace {
// Counts the nodes made and not yet freed; AddTypeInfoNode raises it and FreeTypeList lowers it.
size_t g_typeInfoNodes = 0;
}

size_t TypeInfoNodesAlive() { return g_typeInfoNodes; }

void AddTypeInfoNode(const std::string &name, const std::string &text, uint8_t flag) {
  auto *n = NewRecord<TypeInfoNode>();
  n->Name = NewShort(name);
  n->Text = NewShort(text);
  n->Kind = flag;
  ++g_typeInfoNodes;
  AppendRecord(&E().typeInfoList, n);
}

void FreeTypeList() {
  // Name and Text are separate allocations, released along with their node. The head is cleared
  // afterwards because listEmpty and the next append start from it.
  FreeRecords(E().typeInfoList, [](TypeInfoNode *n) {
    free(n->Name);
    free(n->Text);
    --g_typeInfoNodes;
  });
  E().typeInfoList = nullptr;
}

// The list of an earlier expression is freed here: the host gets one list
// at a time.
TypeInfoNode *GetTypeInfoFromExpr(const std::string &expr, uint32_t *addr, uint8_t *flag) {
  FreeTypeList();
  std::string text;
  uint32_t type = 0;
  // A failed evaluation may already have added nodes, so the partial list is freed and the host
  // gets nullptr.
  if (!GetValueFromExpr(Upper(expr), &text, addr, &type, flag, true)) {
    FreeTypeList();
    return nullptr;
  }
  return E().typeInfoList;
}

// ---- locals ----

LocalNameNode *GetLocalVars(uint8_t *procName) {
  Engine &e = E();
  TvDbgBuffer regs{};
  if (!GetRegisterSet(&regs)) return nullptr;
  const SymbolRecord *p = ProcAt(e.info, regs.EIP);
  if (!p) return nullptr;
  std::string name = FromShort(p->Name);
  // The host passes in the name it already has. For the same procedure the result is nullptr and
  // procName stays as it is, so nullptr does not mean that there are no locals; it also comes back
  // when the registers or the procedure cannot be found.
  if (Upper(name) == Upper(FromShort(procName))) return nullptr;
  ToShort(procName, name);
  LocalNameNode *head = nullptr;
  Tail<LocalNameNode> tail(&head);
  for (const SymbolRecord *l = p->Locals; l; l = l->Next) {
    if (l->Address == 0 || FromShort(l->Name) == kMarkerLocal) continue;
    auto *n = NewRecord<LocalNameNode>();
    // Copies the length byte and the characters: 4 bytes for a name of 3.
    memcpy(n->Name, l->Name, l->Name[0] + 1);
    tail.Add(n);
  }
  return head;
}

void FreeLocalVars(LocalNameNode *list) {
  FreeRecords(list);
}

// ---- names of addresses ----

namespace {

// Only an exact match with a procedure's address gives its name; an address in the middle of one
// does not. Addresses above 0x1000000 that match no procedure are tried as system entries.
std::string CodeName(uint32_t addr) {
  Engine &e = E();
  for (const SourceModuleRecord *m = e.info.modules; m; m = m->Next) {
    if (!InModule(m, addr)) continue;
    for (const SymbolRecord *p = m->Procs; p; p = p->Next)
      if (static_cast<uint32_t>(p->Address) == addr) return FromShort(p->Name) + " (" + Hex8(addr) + ")";
  }
  if (addr <= 0x1000000) return "";
  // The system's entries: what os2run's services are called by.
  std::string module, entry;
  if (!QueryServiceName(addr, &module, &entry)) return "";
  // Modules other than PMWIN and PMGPI are shown under DOSCALLS.
  const char *table = module == "PMWIN" ? "PMWIN." : module == "PMGPI" ? "PMGPI." : "DOSCALLS.";
  return table + entry + " (" + Hex8(addr) + ")";
}

// Looks for a public symbol of object 2 with exactly this address. The name is cut at the first
// '!', so "abc!2" shows as ABC; without one, find gives npos and the whole name stays.
std::string DataName(uint32_t value) {
  for (const SourceModuleRecord *m = E().info.modules; m; m = m->Next)
    for (const PublicSymbolRecord *p = m->Publics; p; p = p->Next)
      if (p->Object == 2 && p->Address == value) {
        std::string name = Upper(FromShort(p->Name));
        return name.substr(0, name.find('!')) + " (" + Hex8(value) + ")";
      }
  return "";
}

std::string FrameName(uint32_t eip, int32_t value) {
  const SymbolRecord *p = ProcAt(E().info, eip);
  if (!p) return "";
  std::string name;
  for (const SymbolRecord *l = p->Locals; l && name.empty(); l = l->Next)
    if (l->Address == value) name = FromShort(l->Name);
  if (name.empty() && value < 0) {
    // With no exact match, a negative offset is taken as lying inside a local: the last one in
    // list order that starts below it, plus the distance. A local X at -16 and the value -12 give
    // "X+04 ([EBP-0C])".
    const SymbolRecord *below = nullptr;
    for (const SymbolRecord *l = p->Locals; l; l = l->Next)
      if (l->Address < value) below = l;
    if (below)
      name = FromShort(below->Name) + "+" + OffsetHex(static_cast<uint32_t>(int64_t(value) - below->Address));
  }
  if (name.empty()) return "";
  // Negated in 64 bits, since the smallest int32_t has no positive counterpart in 32.
  uint32_t magnitude = value < 0 ? static_cast<uint32_t>(-int64_t(value)) : static_cast<uint32_t>(value);
  return name + (value < 0 ? " ([EBP-" : " ([EBP+") + OffsetHex(magnitude) + "])";
}

}  // namespace

std::string GetNameFromAddr(uint32_t addr, int32_t mode, int32_t value) {
  switch (mode) {
    case 0: return CodeName(addr);
    case 1: return DataName(static_cast<uint32_t>(value));
    case 2: return FrameName(addr, value);
    default: return "";
  }
}

}  // namespace tvdbg
