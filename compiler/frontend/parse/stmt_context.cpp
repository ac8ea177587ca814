// Appending statements and the hidden frame slots of statements.
#include "frontend/parse/stmt_context.h"

namespace tv {

namespace {

bool IsAssignment(int32_t code) {
  return code == tkAssign || code == tkBooleanAssign || code == tkVariantAssign || code == tkSetAssign;
}

// A nil child counts as 0. The sum is capped at 255 because Need is one byte: 200 + 100 is kept as
// 255, where a plain cast would wrap it to 44.
uint8_t NeedSum(const CodeNode *a, const CodeNode *b, int extra) {
  int v = (a ? a->Need : 0) + (b ? b->Need : 0) + extra;
  return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

// pendingLine is spent by the first node that asks for a line; later nodes of the same statement
// fall back to statementLine, and the scanner's position serves only when neither is set.
uint16_t StmtEnv::LineForNode() {
  int line = st.pendingLine ? st.pendingLine : st.statementLine;
  if (line == 0) line = pc.scanner.ErrorLine();
  st.pendingLine = 0;
  return static_cast<uint16_t>(line);
}

// The nested-statement flag moves onto the first statement appended after
// it was set: the debug line recorder reads it when that statement's code
// is generated.
uint8_t StmtEnv::TakeNested() {
  uint8_t nested = st.nestedStatement;
  st.nestedStatement = 0;
  return nested;
}

void StmtEnv::Append(ParseNode *node) {
  if (!node) return;
  TreeBuilder &t = pc.trees;
  if (IsAssignment(node->Code)) {
    // Built here rather than by the tree builder so that the statement
    // node is known (its line is set).
    CodeNode *right = t.BuildCodeTree(node->Right);
    CodeNode *left = t.BuildCodeTree(node->Left);
    CodeNode *n = t.NewCodeNode(node->Code, left, right);
    n->Need = NeedSum(left, right, 1);
    n->Type = node->Type;
    n->Line = LineForNode();
    n->Nested = TakeNested();
    node->Built = n;
    t.AppendStatement(n);
    t.WithdrawStore(node->Left);
    return;
  }
  CodeNode *n = t.BuildCodeTree(node);
  // A tree that builds to nothing returns before the pending line and nested flag are taken, so
  // both wait for the next statement.
  if (!n) return;
  if (n->Line == 0) n->Line = LineForNode();
  n->Nested = TakeNested();
  t.AppendStatement(n);
}

CodeNode *StmtEnv::AppendNode(int32_t code, ParseNode *left, ParseNode *right, uintptr_t info) {
  TreeBuilder &t = pc.trees;
  CodeNode *l = left ? t.BuildCodeTree(left) : nullptr;
  CodeNode *r = right ? t.BuildCodeTree(right) : nullptr;
  CodeNode *n = t.NewCodeNode(code, l, r);
  n->Need = NeedSum(l, r, 0);
  n->Info.raw = info;
  n->Shareable = 0;
  n->Line = LineForNode();
  n->Nested = TakeNested();
  t.AppendStatement(n);
  return n;
}

// In a routine Value2 is the running size of the locals and grows before it is negated: at 8, a
// 4-byte slot raises it to 12 and lies at -12. In the main body offsets count upwards, so the slot
// takes the old total, 8.
IdentRecord *StmtEnv::NewFrameVariable(int32_t size, TypeRecord *type) {
  auto *v = pc.symbols.Heap().New<IdentRecord>();
  v->Kind = tkVariable;
  v->Name = HiddenName();
  v->Type = type;
  v->SavedKind = kNoSavedKind;
  v->Locals.word = static_cast<uint32_t>(size);
  v->Flags = kIdentDefined;
  if (IdentRecord *r = routine().Current()) {
    r->Value2 += static_cast<uint32_t>(size);
    v->Value = static_cast<uint32_t>(-static_cast<int32_t>(r->Value2));
    v->Level = r->Level + 1;
    v->Owner = r;
  } else {
    v->Value = routine().mainFrameSize;
    routine().mainFrameSize += static_cast<uint32_t>(size);
    v->Level = 1;
  }
  return v;
}

IdentRecord *StmtEnv::FrameSlot(FrameSlotTable &table, int depth, int32_t size, TypeRecord *type, const char *what) {
  if (depth < 1 || depth > FrameSlotTable::kSlots) Fatal(kErrSyntax, what);
  while (table.count < depth) table.slot[table.count++] = NewFrameVariable(size, type);
  IdentRecord *slot = table.slot[depth - 1];
  if (slot->Type == type) return slot;
  // Retyping the slot in place would change trees that already refer to it. The copy keeps Value,
  // so both records name the same frame bytes.
  auto *copy = pc.symbols.Heap().New<IdentRecord>(*slot);
  copy->Type = type;
  return copy;
}

}  // namespace tv
