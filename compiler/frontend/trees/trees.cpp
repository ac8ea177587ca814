/*
 * Turns parse trees into code trees in which equal subexpressions become one node, and gathers the
 * resulting statements, constants and temporaries of a routine. BuildCodeTree picks a builder by
 * node code; the builders convert operands first, then make a fresh node or ask FindShared for an
 * equal one, and Built stores the result in the parse node with the current epoch_. Stores, calls
 * and labels move epoch_ on and withdraw nodes, so that a load made before them is not reused
 * after them. AppendStatement collects statements in an open chain, which FlushStatements closes
 * into a block, ending all sharing. ResetTreeState must run before a new routine's trees are
 * built.
 */
#include "frontend/trees/trees.h"

#include <cstring>

namespace tv {

namespace {

// MakeGeneric makes nodes with these codes without looking for an equal one, and BuildCodeTree
// converts them once. A statement code left out here could be merged with an earlier equal
// statement and so lose one execution.
bool IsStatementCode(int32_t code) {
  switch (code) {
    case 114: case 115: case 116: case 143: case 144: case 145: case 147: case 153:
    case tkFail: case tkReleaseLocals: return true;
    default: return false;
  }
}

bool IsAssignmentCode(int32_t code) {
  return code == tkAssign || code == tkBooleanAssign || code == tkVariantAssign || code == tkSetAssign;
}

// The default case relies on the numbering: every code from tkObjectProcedure to tkClassFunction
// counts as a call.
bool IsCallCode(int32_t code) {
  switch (code) {
    case tkFunction: case tkProcedureId: case tkFunctionId: case tkStdProc: case tkStdFunc:
    case tkConstructor: case tkDestructor: return true;
    default: return code >= tkObjectProcedure && code <= tkClassFunction;
  }
}

bool IsTempAssignCode(int32_t code) {
  return code == tkTempStringAssign || code == tkTempFloatAssign || code == tkTempVariantAssign ||
         code == tkSetTemporary || code == tkTempObjProcAssign;
}

// List nodes differ from operators in two ways: MakeGeneric adds nothing of its own to their Need,
// and BuildGeneric tries their right child first as the long side.
bool IsListCode(int32_t code) {
  return code == tkConst || code == tkVar || (code >= tkConst4 && code <= tkBoolConst) || code == tkObject;
}

uint8_t NeedOf(const CodeNode *n) { return n ? n->Need : 0; }
// Need is a single byte. A sum of 300 is kept as 255, where a plain cast would wrap it to 44 and
// make a costly tree look cheap.
uint8_t Clamp(int v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }

// Standard routines whose call cannot change a variable: only the
// standard functions.  Every standard procedure may write through its
// arguments (STR, VAL, INCLUDE, READ, INC ...).
bool CallKeepsSharing(const ParseNode *call) { return call->Code == tkStdFunc; }

}  // namespace

int32_t VarNodeCode(const TypeRecord *type) {
  if (!type) return tkVariable;
  switch (type->Kind) {
    case tySingle: case tyReal: case tyExtended: return tkFloatVariable;
    case tyComp: return tkCompVariable;
    case tyCurrency: return tkCurrencyVariable;
    case tyShortString: return tkStringVariable;
    case tyCString: return tkCStringVariable;
    case tyAnsiString: return tkAnsiStringVariable;
    case tyMethodProc: case tyMethodFunc: return tkObjProcVariable;
    default: return tkVariable;
  }
}

bool IsVarNodeCode(int32_t code) {
  switch (code) {
    case tkVariable: case tkFloatVariable: case tkStringVariable: case tkCStringVariable:
    case tkAnsiStringVariable: case tkObjProcVariable: case tkCompVariable: case tkCurrencyVariable:
      return true;
    default: return false;
  }
}

TreeBuilder::TreeBuilder(Arena &nodeHeap, Diagnostics &diag, const StdTypes &std)
    : heap_(nodeHeap), diag_(diag), std_(std) {
  // Makes the head block, which FlushStatements needs because it links through tail_ without a
  // null test. The heap is not reset, as it belongs to the caller.
  ResetTreeState(false);
}

// ---- parse nodes --------------------------------------------------------

ParseNode *TreeBuilder::NewParseNode(int32_t code, ParseNode *left, ParseNode *right) {
  auto *n = heap_.New<ParseNode>();
  n->Code = code;
  n->Left = left;
  n->Right = right;
  return n;
}

ParseNode *TreeBuilder::NewParseNodeCount(int32_t code, ParseNode *left, ParseNode *right) {
  ParseNode *n = NewParseNode(code, left, right);
  n->Count = static_cast<uint8_t>((left != nullptr) + (right != nullptr));
  return n;
}

ParseNode *TreeBuilder::NewConstNode(int32_t value) {
  ParseNode *n = NewParseNode(tkConstant, nullptr, nullptr);
  n->Value = value;
  n->Type = std_.longInt;
  return n;
}

ParseNode *TreeBuilder::NewFloatConstNode(long double value) {
  ParseNode *n = NewParseNode(tkFloatNumber, nullptr, nullptr);
  n->Real = value;
  n->Type = std_.extended;
  return n;
}

ParseNode *TreeBuilder::NewStringConstNode(InternedName text) {
  ParseNode *n = NewParseNode(tkStringText, nullptr, nullptr);
  n->Text = text;
  n->Type = std_.string;
  return n;
}

ParseNode *TreeBuilder::NewSetConstNode(SetConstructor *set) {
  ParseNode *n = NewParseNode(tkSetConstant, nullptr, nullptr);
  n->Set = set;
  return n;
}

ParseNode *TreeBuilder::NewConstBlockNode(const ConstBlockRecord *block) {
  ParseNode *n = NewParseNode(tkConstBlock, nullptr, nullptr);
  n->Block = block;
  return n;
}

ParseNode *TreeBuilder::NewAsmNode(const void *block) {
  ParseNode *n = NewParseNode(tkAsm, nullptr, nullptr);
  n->AsmBlock = block;
  return n;
}

ParseNode *TreeBuilder::NewLabelNode(uint32_t label) {
  ParseNode *n = NewParseNode(tkLabel, nullptr, nullptr);
  n->Label = label;
  return n;
}

ParseNode *TreeBuilder::NewGotoNode(uint32_t label) {
  ParseNode *n = NewParseNode(tkGoto, nullptr, nullptr);
  n->Label = label;
  return n;
}

// An identifier that is not a variable, such as a type used as an operand, gets the plain
// tkVariable code whatever its type, so a float type does not turn into a float load. The
// identifier must not be null.
ParseNode *TreeBuilder::NewVarNode(IdentRecord *ident) {
  int32_t code = ident->Kind == tkVariable ? VarNodeCode(ident->Type) : tkVariable;
  ParseNode *n = NewParseNode(code, nullptr, nullptr);
  n->Ident = ident;
  n->Type = ident->Type;
  return n;
}

SetConstructor *TreeBuilder::NewSetConstructor() { return heap_.New<SetConstructor>(); }

// ---- sharing --------------------------------------------------------------

// A match is the newest node on the chain with the same code, children
// and (for leaves) Info that is still shareable.  Only a failed search
// adds a node, and a withdrawn node never becomes shareable again, so the
// newest node of a key is the only one that can match: the index keeps
// just that one.
CodeNode *TreeBuilder::FindShared(int32_t code, CodeNode *left, CodeNode *right, const CodeInfo *info,
                                  const TypeRecord *type) {
  // With a null result the caller makes the node itself. A hit counts one more use: a node starts
  // with Uses 1, so its second user brings it to 2.
  if (!sharing_) return nullptr;
  CodeNode *c = nullptr;
  // A node with neither children nor Info must be looked up on the chain. There a null info
  // matches any Info word, whereas the index keys leaves by that word and would compare it with
  // zero.
  if (!indexed_ || (!info && !left && !right)) {
    c = FindInChain(code, left, right, info, type);
  } else {
    ShareKey key{code, left, right, 0, 0};
    if (info && code == tkFloatNumber) key.real = *info->real;
    else if (info) key.raw = info->raw;
    auto it = shareIndex_.find(key);
    if (it != shareIndex_.end() && it->second->Shareable && (!type || it->second->Type == type)) c = it->second;
  }
  if (!c || (type && c->Type != type)) return nullptr;
  c->Shared = 1;
  ++c->Uses;
  return c;
}

CodeNode *TreeBuilder::FindInChain(int32_t code, CodeNode *left, CodeNode *right, const CodeInfo *info,
                                   const TypeRecord *type) {
  // The low bit of the code selects one of two chains, so about half of the nodes need not be
  // visited. PushShared and WithdrawCode must choose the chain the same way.
  for (CodeNode *c = chains_[code & 1]; c; c = c->NextShare) {
    if (c->Code != code || !c->Shareable || c->Left != left || c->Right != right) continue;
    if (type && c->Type != type) continue;
    if (info) {
      if (code == tkFloatNumber) {
        // Real constants are compared by value, because Info.real points into the parse node each
        // one came from and equal constants have different addresses. A NaN is unequal to itself
        // and so never matches.
        if (*c->Info.real != *info->real) continue;
      } else if (c->Info.raw != info->raw) {
        continue;
      }
    }
    return c;
  }
  return nullptr;
}

size_t TreeBuilder::ShareKeyHash::operator()(const ShareKey &k) const {
  uint64_t bits[2] = {0, 0};
  // Equal keys must hash alike, and +0 and -0 compare equal although their bits differ, so both
  // hash as zero bits. NaN is put with them. Only 10 bytes are copied since the rest of an x87
  // long double is padding with no defined content.
  if (k.real != 0 && k.real == k.real) std::memcpy(bits, &k.real, 10);  // sign, exponent, mantissa
  // Each word is mixed in whole, so that aligned pointers, which differ
  // in their middle bits only, still spread over all buckets.
  auto mix = [](uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDu;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53u;
    return x ^ (x >> 33);
  };
  uint64_t h = mix(uint64_t(k.code));
  for (uint64_t part : {uint64_t(uintptr_t(k.left)), uint64_t(uintptr_t(k.right)), uint64_t(k.raw), bits[0], bits[1]})
    h = mix(h ^ part);
  return size_t(h);
}

// Leaves (no children) are keyed by their Info, inner nodes by their
// children only, as the chain search compares them.
TreeBuilder::ShareKey TreeBuilder::KeyOf(const CodeNode *node) {
  ShareKey key{node->Code, node->Left, node->Right, 0, 0};
  if (node->Left || node->Right) return key;
  if (node->Code == tkFloatNumber) key.real = *node->Info.real;
  else key.raw = node->Info.raw;
  return key;
}

void TreeBuilder::BuildShareIndex() {
  for (CodeNode *chain : chains_)
    for (CodeNode *c = chain; c; c = c->NextShare) shareIndex_.emplace(KeyOf(c), c);  // newest first: kept
  indexed_ = true;
}

void TreeBuilder::DropShareIndex() {
  if (!indexed_) return;
  // Swapped out rather than cleared: a cleared table keeps its buckets,
  // and every later clear would pay for them.
  std::unordered_map<ShareKey, CodeNode *, ShareKeyHash>().swap(shareIndex_);
  indexed_ = false;
}

// The node must be complete in code, children and Info, since KeyOf reads them here. The push that
// brings sharedCount_ to 32 builds the index from both chains, this node included; later pushes
// replace the older node of the same key.
void TreeBuilder::PushShared(CodeNode *node) {
  if (!sharing_) return;
  CodeNode *&chain = chains_[node->Code & 1];
  node->NextShare = chain;
  chain = node;
  ++sharedCount_;
  if (indexed_) shareIndex_.insert_or_assign(KeyOf(node), node);
  else if (sharedCount_ >= kIndexFrom) BuildShareIndex();
}

// Makes a node without searching for an equal one or entering it on a chain. Calls, stores and
// statements use it directly, which is what keeps two of them from being merged.
CodeNode *TreeBuilder::NewCodeNode(int32_t code, CodeNode *left, CodeNode *right) {
  auto *n = heap_.New<CodeNode>();
  n->Code = code;
  n->Reg = kRegNone;
  n->Uses = 1;
  n->Shareable = 1;
  n->Left = left;
  n->Right = right;
  ++sinceFlush_;
  return n;
}

CodeNode *TreeBuilder::NewEmptyCodeNode() {
  ++sinceFlush_;
  return heap_.New<CodeNode>();
}

// Children are compared by address, so sharing grows from the leaves up. A second a + b finds the
// same two loads and hence the same sum. After a store to a, its next load is a new node, and the
// old sum no longer matches even though nobody marked it.
CodeNode *TreeBuilder::NewCodeTreeNode(int32_t code, CodeNode *left, CodeNode *right, TypeRecord *type) {
  if (CodeNode *shared = FindShared(code, left, right, nullptr, type)) return shared;
  CodeNode *n = NewCodeNode(code, left, right);
  if (type) n->Type = type;
  PushShared(n);
  return n;
}

CodeNode *TreeBuilder::NewCodeTreeLeaf(int32_t code, CodeInfo info, TypeRecord *type) {
  if (CodeNode *shared = FindShared(code, nullptr, nullptr, &info, type)) return shared;
  CodeNode *n = NewCodeNode(code, nullptr, nullptr);
  // Info has to be set before PushShared, which keys a leaf by it.
  n->Info = info;
  if (type) n->Type = type;
  PushShared(n);
  return n;
}

CodeNode *TreeBuilder::NewCodeTreeVar(int32_t code, IdentRecord *ident) {
  // The whole Info word takes part in the comparison, so it is cleared before one member is filled
  // in.
  CodeInfo info{};
  info.ident = ident;
  CodeNode *n = NewCodeTreeLeaf(code, info);
  // Variables remember their current shared load so that a store can
  // withdraw it.  Type identifiers used as operands keep their unit-file
  // reference in the same word and are never written.
  if (ident->Kind == tkVariable && sharing_) ident->UnitTypeIndex = reinterpret_cast<uintptr_t>(n);
  return n;
}

void TreeBuilder::ClearSharing() {
  // The epoch moves even when the chains are empty, because parse nodes also remember their
  // results in Built, and the epoch is what stops BuildCodeTree from reusing those.
  ++epoch_;
  if (sharedCount_ == 0) return;
  for (CodeNode *&chain : chains_) {
    for (CodeNode *c = chain; c;) {
      CodeNode *next = c->NextShare;
      c->NextShare = nullptr;
      c = next;
    }
    chain = nullptr;
  }
  sharedCount_ = 0;
  DropShareIndex();
}

// Marks just the variable's load. Sums, fields and indexed elements built on that load need no
// mark: the next load is a new node with another address, so they cannot match again. A null or
// non-variable identifier still moves the epoch.
void TreeBuilder::WithdrawVariable(IdentRecord *var) {
  ++epoch_;
  if (!var || var->Kind != tkVariable) return;
  if (auto *node = reinterpret_cast<CodeNode *>(var->UnitTypeIndex)) node->Shareable = 0;
  var->UnitTypeIndex = 0;
}

// The index needs no update, since FindShared tests Shareable on whatever it finds there.
void TreeBuilder::WithdrawCode(int32_t code) {
  ++epoch_;
  for (CodeNode *c = chains_[code & 1]; c; c = c->NextShare)
    if (c->Code == code) c->Shareable = 0;
}

// A store through a pointer, a VAR parameter or an aliased variable may
// change any load: everything is withdrawn.  A store to a plain variable
// withdraws its load and the loads through pointers, which may point at
// it.
void TreeBuilder::WithdrawStore(ParseNode *target, bool requireVariable) {
  bool throughPointer = false;
  ParseNode *n = target;
  while (n) {
    if (n->Code == tkPeriod) {
      // The field's own load is withdrawn too, as its identifier can be a shared leaf independent
      // of the record's.
      if (n->Right && n->Right->Ident) WithdrawVariable(n->Right->Ident);
      n = n->Left;
    } else if (n->Code == tkCaret) {
      throughPointer = true;
      n = n->Left;
    } else if (n->Code == tkLBracket || n->Code == tkNestedVariable || n->Code == tkTypeCast ||
               n->Code == tkConst || n->Code == tkAnsiStringCopyClear) {
      n = n->Left;
    } else {
      break;
    }
  }
  bool isVariable = n && IsVarNodeCode(n->Code) && n->Ident && n->Ident->Kind == tkVariable;
  // A dereference reaches memory whatever its base: PLongWord(b + 4)^.
  if (requireVariable && !isVariable && !throughPointer) diag_.FatalError(kErrInternal256, "Inc/Dec expects variable");
  // The base is not a known variable, or the target is null, so there is no telling which loads
  // the store changes.
  if (!isVariable) {
    ClearSharing();
    return;
  }
  IdentRecord *var = n->Ident;
  if (throughPointer || IsAbsoluteVar(var) || (var->Flags & kIdentAliased) || var->ProcFlags == pmVar) {
    ClearSharing();
    return;
  }
  WithdrawVariable(var);
  WithdrawCode(tkCaret);
}

// ---- conversion -----------------------------------------------------------

CodeNode *TreeBuilder::Built(ParseNode *node, CodeNode *code) {
  if (code && !code->Type) code->Type = node->Type;
  node->Built = code;
  node->BuiltEpoch = epoch_;
  return code;
}

CodeNode *TreeBuilder::BuildLeaf(ParseNode *node) {
  CodeInfo info{};
  switch (node->Code) {
    case tkStringText: info.text = node->Text; break;
    case tkConstant: info.value = node->Value; break;
    // The pointer leads into the parse node, which must therefore live as long as the code leaf.
    case tkFloatNumber: info.real = &node->Real; break;
    case tkSetConstant: info.set = node->Set; break;
    default: info.block = node->Block; break;
  }
  // The set leaf has no children, so its non-constant elements are converted here and keep their
  // trees in the element records. Elements that already have a tree are passed over.
  if (node->Code == tkSetConstant && node->Set) {
    for (SetElement *e = node->Set->First; e; e = e->Next)
      if (e->Expr && !e->Tree) e->Tree = BuildCodeTree(e->Expr);
  }
  CodeNode *n = NewCodeTreeLeaf(node->Code, info, node->Code == tkConstant ? node->Type : nullptr);
  if (node->Code == tkSetConstant || node->Code == tkConstBlock) n->Type = node->Type;
  return n;
}

CodeNode *TreeBuilder::BuildVariable(ParseNode *node) {
  CodeNode *n = NewCodeTreeVar(node->Code, node->Ident);
  if (node->Ident && node->Ident->Kind == tkVariable && node->Ident->ProcFlags == pmVar) n->Need = 1;
  return n;
}

// The right side is converted before the left. For x := x + 1 the load of x must be withdrawn
// after both sides are built; withdrawn earlier, the load made for the right side would stay
// shareable and be reused after the store. The node goes straight into the open chain, so the
// caller gets null and has nothing to append.
CodeNode *TreeBuilder::BuildAssignment(ParseNode *node) {
  CodeNode *right = BuildCodeTree(node->Right);
  CodeNode *left = BuildCodeTree(node->Left);
  CodeNode *n = NewCodeNode(node->Code, left, right);
  n->Need = Clamp(NeedOf(left) + NeedOf(right) + 1);
  AppendStatement(n);
  WithdrawStore(node->Left);
  return nullptr;
}

// Arguments are converted while earlier loads can still be shared, as they are evaluated before
// the call takes effect. Sharing is cleared afterwards, except for tkStdFunc.
CodeNode *TreeBuilder::BuildCall(ParseNode *node) {
  CodeNode *left = node->Left ? BuildCodeTree(node->Left) : nullptr;
  CodeNode *right = node->Right ? BuildCodeTree(node->Right) : nullptr;
  // A call is never shared: two calls are two evaluations.
  CodeNode *n = NewCodeNode(node->Code, left, right);
  n->Info.ident = node->Ident;
  n->Need = Clamp(NeedOf(left) + NeedOf(right) + 1);
  if (node->Code == tkStdProc && node->Ident && (node->Ident->Value == 35 || node->Ident->Value == 36)) {
    // INC and DEC: the first argument (the tail of the list) is the target.
    ParseNode *arg = node->Right;
    while (arg && arg->Right) arg = arg->Right;
    // For Inc(x, 5) the loop steps past the node of 5 and stops at the one holding x, whose Right
    // is null. An empty list passes null and ends in the fatal error.
    WithdrawStore(arg ? arg->Left : nullptr, true);
  }
  if (!CallKeepsSharing(node)) ClearSharing();
  return n;
}

// An indexed element becomes tkLBracket(array, tkVariable(index, element type)). The inner node
// merely pairs the two and is no variable leaf. With the type inside it, elements of differently
// named types are not merged. An index with Need 2 gives the inner node 3, while the outer one
// counts the array alone plus 1.
CodeNode *TreeBuilder::BuildIndex(ParseNode *node) {
  CodeNode *array = BuildCodeTree(node->Left);
  CodeNode *index = BuildCodeTree(node->Right);
  CodeNode *elem = nullptr;
  if (node->Type && node->Type->TypeIdent) elem = NewCodeTreeVar(tkVariable, node->Type->TypeIdent);
  CodeNode *w = NewCodeTreeNode(tkVariable, index, elem);
  w->Need = Clamp(NeedOf(index) + 1);
  CodeNode *n = NewCodeTreeNode(tkLBracket, array, w);
  n->Need = Clamp(NeedOf(array) + 1);
  return n;
}

// Unlike BuildAssignment, this returns its node instead of appending it, so it can stand as an
// operand inside an expression.
CodeNode *TreeBuilder::BuildTempAssign(ParseNode *node) {
  CodeNode *left = node->Left ? BuildCodeTree(node->Left) : nullptr;
  CodeNode *right = node->Right ? BuildCodeTree(node->Right) : nullptr;
  CodeNode *n = NewCodeNode(node->Code, left, right);
  n->Need = Clamp(NeedOf(left) + NeedOf(right) + 1);
  // The temporary now holds a new value; its earlier load is stale.
  if (node->Left && node->Left->Ident) WithdrawVariable(node->Left->Ident);
  return n;
}

CodeNode *TreeBuilder::BuildGeneric(ParseNode *node) {
  int32_t code = node->Code;
  if (code == tkAsm) {
    CodeInfo info{};
    info.raw = reinterpret_cast<uintptr_t>(node->AsmBlock);
    // The assembler block's address travels in a child with code 0. Both nodes bypass sharing, so
    // equal blocks are each emitted from their own node.
    CodeNode *holder = NewCodeNode(0, nullptr, nullptr);
    holder->Info = info;
    return NewCodeNode(tkAsm, holder, nullptr);
  }
  // FAIL is bare; with Self as its child it is the check behind a parent
  // constructor's call.
  if (code == tkFail && !node->Left) return NewCodeNode(tkFail, nullptr, nullptr);
  // Up to 64 nested levels plain recursion is used. Beyond that, a node with a convertible long
  // side is handed to a loop; one without it still recurses, which goes no deeper on that side.
  if (genericDepth_ >= kSpineDepth) {
    // Lists chain to the right, operators to the left.
    if (IsListCode(code) && IsSpineLink(node->Right)) return BuildRightSpine(node);
    if (IsSpineLink(node->Left)) return BuildLeftSpine(node);
    if (IsSpineLink(node->Right)) return BuildRightSpine(node);
  }
  ++genericDepth_;
  CodeNode *left = node->Left ? BuildCodeTree(node->Left) : nullptr;
  CodeNode *right = node->Right ? BuildCodeTree(node->Right) : nullptr;
  --genericDepth_;
  return MakeGeneric(node, left, right);
}

// Long chains, such as a + b + c ... (each operator the left operand of
// the next) and argument lists (each list node the right child of the
// one before), are converted along their spine in a loop once the
// recursion is kSpineDepth deep, in the order the recursion would take,
// so that their length costs no stack.  A link
// is a child not converted yet that goes to BuildGeneric with children to
// convert; this mirrors the dispatch of BuildCodeTree.
bool TreeBuilder::IsSpineLink(const ParseNode *node) {
  // A child that is already built ends the chain, because BuildCodeTree has to decide whether its
  // old result may be reused.
  if (!node || node->Built) return false;
  int32_t code = node->Code;
  if (code == tkStringText || code == tkConstant || code == tkFloatNumber || code == tkSetConstant ||
      code == tkConstBlock || code == tkLabel || code == tkGoto || code == tkLBracket || code == tkAsm ||
      (code == tkFail && !node->Left))
    return false;
  if (IsVarNodeCode(code) && !node->Left && !node->Right) return false;
  return !IsAssignmentCode(code) && !IsCallCode(code) && !IsTempAssignCode(code);
}

// For a + b + c + d the stack holds the + of d, then of c, then of b. It converts a, then b and
// joins them, then c, then d, as recursion would. Converting an operand may push a nested chain
// and reallocate spine_, so entries are fetched by index, and those from base upwards belong to
// this call.
CodeNode *TreeBuilder::BuildLeftSpine(ParseNode *top) {
  size_t base = spine_.size();
  ParseNode *n = top;
  for (spine_.push_back(n); IsSpineLink(n->Left); spine_.push_back(n)) n = n->Left;
  CodeNode *acc = n->Left ? BuildCodeTree(n->Left) : nullptr;
  for (size_t i = spine_.size(); i-- > base;) {
    ParseNode *link = spine_[i];
    CodeNode *right = link->Right ? BuildCodeTree(link->Right) : nullptr;
    // Inner links bypass BuildCodeTree, so each is recorded here; otherwise another reference to
    // the same parse node would convert it again.
    acc = Built(link, MakeGeneric(link, acc, right));
  }
  spine_.resize(base);
  return acc;
}

// For list nodes holding x, y and z it converts x, y and z in that order, then makes the nodes
// from the last to the first, since each needs its right child. Left results wait in spineCodes_,
// where the entry for spine_[i] is at codeBase + (i - base).
CodeNode *TreeBuilder::BuildRightSpine(ParseNode *top) {
  size_t base = spine_.size(), codeBase = spineCodes_.size();
  ParseNode *n = top;
  for (spine_.push_back(n); IsSpineLink(n->Right); spine_.push_back(n)) n = n->Right;
  for (size_t i = base; i < spine_.size(); ++i) {
    ParseNode *left = spine_[i]->Left;
    spineCodes_.push_back(left ? BuildCodeTree(left) : nullptr);
    // A parse node shared with that left operand is converted already:
    // the chain ends before it, as the recursion would find it built.
    if (i + 1 < spine_.size() && spine_[i + 1]->Built) spine_.resize(i + 1);
  }
  // If the chain was cut short, Right is the node built meanwhile, and BuildCodeTree settles
  // whether it can be reused.
  n = spine_.back();
  CodeNode *acc = n->Right ? BuildCodeTree(n->Right) : nullptr;
  for (size_t i = spine_.size(); i-- > base;)
    acc = Built(spine_[i], MakeGeneric(spine_[i], spineCodes_[codeBase + (i - base)], acc));
  spine_.resize(base);
  spineCodes_.resize(codeBase);
  return acc;
}

// Makes the node once both operands are converted; the recursion and both spine loops end here.
// With operand needs of 1 and 2, a list node gets 3 and an operator 4, because the operator's own
// result adds one.
CodeNode *TreeBuilder::MakeGeneric(ParseNode *node, CodeNode *left, CodeNode *right) {
  int32_t code = node->Code;
  int sum = NeedOf(left) + NeedOf(right);
  if (IsStatementCode(code)) {
    // Exception and marker statements need what their operands need.
    CodeNode *n = NewCodeNode(code, left, right);
    n->Need = Clamp(sum);
    return n;
  }
  CodeNode *n = NewCodeTreeNode(code, left, right, code == tkTypeCast ? node->Type : nullptr);
  if (IsListCode(code) || code == tkPeriod || code == tkSlash || code == tkFloatTimes || code == tkTryEnd) {
    n->Need = Clamp(sum);
  } else if (code == tkCaret) {
    n->Need = Clamp(NeedOf(left) + 1);
  } else if (left || right) {
    n->Need = Clamp(sum + 1);
  } else {
    // Neither operand produced a code node, and the code is not one that may stand without
    // operands.
    diag_.FatalError(kErrInternal256, "Fatal code tree error");
  }
  return n;
}

// The order of the tests matters: constants and childless variables are leaves, while a variable
// code with children falls through to BuildGeneric. IsSpineLink repeats these tests, so a new
// special case here must be added there as well, or long chains would treat it as generic.
CodeNode *TreeBuilder::BuildCodeTree(ParseNode *node) {
  if (!node) return nullptr;
  if (node->Built) {
    // Calls, stores and statements are converted once, whatever happened
    // since; loads are converted anew after a store.
    int32_t c = node->Code;
    bool once = IsCallCode(c) || IsAssignmentCode(c) || IsTempAssignCode(c) || IsStatementCode(c) ||
                c == tkLabel || c == tkGoto || c == tkAsm;
    if (!sharing_ || once) return node->Built;
    // A result made in epoch 5 is returned while epoch_ is still 5. Once a store has moved it to
    // 6, control falls through, the node is converted again and Built overwrites the old result.
    if (node->BuiltEpoch == epoch_ && node->Built->Shareable) {
      node->Built->Shared = 1;
      ++node->Built->Uses;
      return node->Built;
    }
  }
  int32_t code = node->Code;
  if (code == tkStringText || code == tkConstant || code == tkFloatNumber || code == tkSetConstant ||
      code == tkConstBlock)
    return Built(node, BuildLeaf(node));
  if (IsVarNodeCode(code) && !node->Left && !node->Right) return Built(node, BuildVariable(node));
  if (IsAssignmentCode(code)) return BuildAssignment(node);
  if (IsCallCode(code)) return Built(node, BuildCall(node));
  if (code == tkLabel || code == tkGoto) {
    CodeNode *n = NewCodeNode(code, nullptr, nullptr);
    n->Info.label = node->Label;
    n->Shareable = 0;
    // A jump can arrive here without having run the code above, so no value computed before the
    // label may be reused after it.
    if (code == tkLabel) ClearSharing();
    return Built(node, n);
  }
  if (code == tkLBracket) return Built(node, BuildIndex(node));
  if (IsTempAssignCode(code)) return Built(node, BuildTempAssign(node));
  return Built(node, BuildGeneric(node));
}

// ---- statements ---------------------------------------------------------

void TreeBuilder::AppendStatement(CodeNode *node) {
  // A node with Next set is already in a chain. The chain is circular so that this holds for its
  // last node too: a lone statement points to itself, and appending it twice has no effect.
  if (!node || node->Next) return;
  if (!openHead_) {
    openHead_ = openTail_ = node;
  } else {
    openTail_->Next = node;
    openTail_ = node;
  }
  openTail_->Next = openHead_;  // circular until flushed
}

// The circle must be cut before the block is handed on, as readers of a block stop at a null Next.
// With nothing open no block is added, but sharing still ends.
void TreeBuilder::FlushStatements() {
  if (openHead_) {
    openTail_->Next = nullptr;
    auto *block = heap_.New<StatementBlock>();
    block->Kind = kBlockStatements;
    block->Chain = openHead_;
    block->Prev = tail_;
    tail_->Next = block;
    tail_ = block;
    openHead_ = openTail_ = nullptr;
  }
  sinceFlush_ = 0;
  ClearSharing();
}

// Open statements are flushed first, so that they lie before the mark and whatever is appended
// next starts a block after it.
StatementBlock *TreeBuilder::MarkStatements() {
  if (openHead_) FlushStatements();
  return tail_;
}

void TreeBuilder::InsertStatementAfter(StatementBlock *after, CodeNode *node) {
  auto *block = heap_.New<StatementBlock>();
  block->Kind = kBlockStatements;
  block->Chain = node;
  // The node becomes a chain of one; an old link would pull other statements into this block.
  node->Next = nullptr;
  block->Prev = after;
  block->Next = after->Next;
  // Inserting after the last block must move tail_, or the next flush would overwrite the link and
  // lose this block.
  if (after->Next) after->Next->Prev = block;
  else tail_ = block;
  after->Next = block;
}

// Looks through closed blocks alone; statements still in the open chain belong to none of them, so
// flush before calling.
void TreeBuilder::RetargetGotos(const StatementBlock *after, uint32_t from, uint32_t to) {
  for (StatementBlock *b = after->Next; b; b = b->Next)
    for (CodeNode *s = b->Chain; s; s = s->Next)
      if (s->Code == tkGoto && s->Info.label == from) s->Info.label = to;
}

// The heap is reset before the new head block is allocated from it, and every list that pointed
// into it is dropped. labelCounter_ and epoch_ run on, so labels stay distinct from one routine to
// the next.
void TreeBuilder::ResetTreeState(bool newHeap) {
  if (newHeap) heap_.Reset();
  chains_[0] = chains_[1] = nullptr;
  sharedCount_ = 0;
  DropShareIndex();
  sinceFlush_ = 0;
  openHead_ = openTail_ = nullptr;
  head_ = tail_ = heap_.New<StatementBlock>();
  head_->Kind = kBlockHead;
  tempCount_ = tempCursor_ = 0;
  globalTempSize_ = 0;
  strings_ = stringsTail_ = nullptr;
  floats_ = floatsTail_ = nullptr;
  stringLabels_.clear();
  floatLabels_.clear();
  blocks_ = nullptr;
  spine_.clear();
  spineCodes_.clear();
  // A depth left over from an unfinished conversion would send shorter chains into the spine
  // loops.
  genericDepth_ = 0;
}

// ---- temporaries ----------------------------------------------------------

IdentRecord *TreeBuilder::AllocTemp(int32_t size, TypeRecord *type) {
  // Sizes are rounded up to a multiple of 4, so 5 becomes 8. Short and C strings get at least 256
  // bytes.
  size = (size + 3) & ~3;
  if (type && (type->Kind == tyShortString || type->Kind == tyCString) && size < 256) size = 256;
  // Takes the first slot from the cursor on that is large enough. With slots of 4, 8 and 256 bytes
  // and the cursor at 0, a request for 8 takes the second and moves the cursor to 2. The skipped
  // first slot stays idle until the cursor is set back.
  for (int i = tempCursor_; i < tempCount_; ++i) {
    IdentRecord *t = temps_[i];
    if (static_cast<int32_t>(t->Locals.word) < size) continue;
    tempCursor_ = i + 1;
    if (static_cast<int32_t>(t->Locals.word) == size && t->Type == type) return t;
    // The copy names the same storage with its own size and type. Earlier trees still refer to the
    // original record, so that must not change. The copied shared load is cleared, since it
    // belongs to the original.
    auto *copy = heap_.New<IdentRecord>(*t);
    copy->Locals.word = static_cast<uint32_t>(size);
    copy->Type = type;
    copy->UnitTypeIndex = 0;
    return copy;
  }
  if (tempCount_ == kMaxTemporaries) diag_.FatalError(kErrInternal255, "Too many temporaries in one routine");
  auto *t = heap_.New<IdentRecord>();
  t->Kind = tkVariable;
  t->Type = type;
  t->SavedKind = kNoSavedKind;
  t->Locals.word = static_cast<uint32_t>(size);
  if (routine_) {
    // Frame slots grow downwards: with Value2 at 16, a request for 8 raises it to 24 and the slot
    // lies at -24. Main-program slots grow upwards from the old total instead, so the same request
    // there would get offset 16.
    routine_->Value2 += static_cast<uint32_t>(size);
    t->Value = static_cast<uint32_t>(-static_cast<int32_t>(routine_->Value2));
    t->Level = routine_->Level + 1;
    t->Owner = routine_;
  } else {
    t->Value = globalTempSize_;
    globalTempSize_ += static_cast<uint32_t>(size);
    t->Level = 1;
  }
  temps_[tempCount_++] = t;
  tempCursor_ = tempCount_;
  return t;
}

// The slot is not entered in temps_, so moving the cursor back cannot hand it out again. It draws
// on globalTempSize_ like the main program's temporaries, which keeps their offsets apart, and
// does so even while a routine is set.
IdentRecord *TreeBuilder::AllocLastingTemp(int32_t size, TypeRecord *type, InternedName name) {
  size = (size + 3) & ~3;
  auto *t = heap_.New<IdentRecord>();
  t->Kind = tkVariable;
  t->Name = name;
  t->Type = type;
  t->SavedKind = kNoSavedKind;
  t->Locals.word = static_cast<uint32_t>(size);
  t->Value = globalTempSize_;
  globalTempSize_ += static_cast<uint32_t>(size);
  t->Level = 1;
  return t;
}

// ---- pools ------------------------------------------------------------------

uint32_t TreeBuilder::StringConstLabel(InternedName text) {
  // The map key is a view of the interned text, which must stay in place until ResetTreeState
  // clears the map. The 0 is a placeholder, replaced below once the label is drawn.
  auto [at, added] = stringLabels_.try_emplace(NameText(text), 0);
  if (!added) return at->second;
  auto *s = heap_.New<StringConstRecord>();
  s->Text = text;
  s->Label = NewLabel();
  if (stringsTail_) stringsTail_->Next = s;
  else strings_ = s;
  stringsTail_ = s;
  at->second = s->Label;
  return s->Label;
}

uint32_t TreeBuilder::FloatConstLabel(long double value) {
  // Constants are pooled by their bytes and not by value, so +0 and -0 get separate labels and
  // NaNs with equal bits share one.
  uint8_t bytes[16] = {};
  std::memcpy(bytes, &value, sizeof value);
  auto [at, added] = floatLabels_.try_emplace(std::string(reinterpret_cast<const char *>(bytes), 10), 0);
  if (!added) return at->second;
  auto *f = heap_.New<FloatConstRecord>();
  std::memcpy(f->Bytes, bytes, 10);
  f->Label = NewLabel();
  if (floatsTail_) floatsTail_->Next = f;
  else floats_ = f;
  floatsTail_ = f;
  at->second = f->Label;
  return f->Label;
}

uint32_t TreeBuilder::ConstBlockLabel(const void *data, uint32_t size) {
  for (ConstBlockRecord *b = blocks_; b; b = b->Next)
    if (b->Size == size && std::memcmp(b->Data, data, size) == 0) return b->Label;
  auto *b = heap_.New<ConstBlockRecord>();
  // The data is copied, so the caller may reuse its buffer. An empty block still gets one byte of
  // its own, and all empty blocks share one label.
  auto *copy = static_cast<uint8_t *>(heap_.Allocate(size ? size : 1, 4));
  if (size) std::memcpy(copy, data, size);
  b->Data = copy;
  b->Size = size;
  b->Label = NewLabel();
  b->Next = blocks_;
  blocks_ = b;
  return b->Label;
}

// ---- lists ------------------------------------------------------------------

void TreeBuilder::AddCaseLabel(CaseList &list, int32_t value, uint32_t label, int32_t selectorKind) {
  // Values are ordered as the selector compares them: -1 comes before 0 when signed, but last as
  // an unsigned value. All calls for one list must agree on this, or the list would not stay
  // sorted.
  bool isSigned = IsSignedKind(selectorKind);
  auto before = [&](int32_t a, int32_t b) {
    return isSigned ? a < b : static_cast<uint32_t>(a) < static_cast<uint32_t>(b);
  };
  // Following the address of the link lets an entry be inserted at the front, in the middle or at
  // the end in the same way.
  CaseLabel **link = &list.First;
  while (*link && before((*link)->Value, value)) link = &(*link)->Next;
  if (*link && (*link)->Value == value) diag_.FatalError(kErrSyntax, "Overlapping case selector(s)");
  auto *entry = heap_.New<CaseLabel>();
  entry->Value = value;
  entry->Label = label;
  entry->Next = *link;
  *link = entry;
  ++list.Count;
}

// A binary search finds the first value not below the new one, keeping the array sorted and free
// of duplicates. With 2, 5, 9, adding 5 stops at index 1 and changes nothing; adding 7 stops at
// index 2 and moves 9 up.
void TreeBuilder::AddSetValue(SetConstructor &set, int32_t value) {
  uint32_t lo = 0, hi = set.Count;
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    if (set.Values[mid] < value) lo = mid + 1;
    else hi = mid;
  }
  if (lo < set.Count && set.Values[lo] == value) return;
  // Capacity goes 16, 32, 64 and so on. The outgrown array is not released singly but stays in the
  // heap until that is reset.
  if (set.Count == set.Capacity) {
    uint32_t capacity = set.Capacity ? set.Capacity * 2 : 16;
    auto *values = static_cast<int32_t *>(heap_.Allocate(capacity * sizeof(int32_t), 4));
    if (set.Count) std::memcpy(values, set.Values, set.Count * sizeof(int32_t));
    set.Values = values;
    set.Capacity = capacity;
  }
  std::memmove(set.Values + lo + 1, set.Values + lo, (set.Count - lo) * sizeof(int32_t));
  set.Values[lo] = value;
  ++set.Count;
}

void TreeBuilder::AddSetElement(SetConstructor &set, ParseNode *element, bool notConstant) {
  if (element && element->Code == tkConstant && !notConstant) {
    AddSetValue(set, element->Value);
    return;
  }
  auto *e = heap_.New<SetElement>();
  // The expression is only stored here; BuildLeaf converts it when the set constant itself is
  // converted.
  e->Expr = element;
  if (set.Last) set.Last->Next = e;
  else set.First = e;
  set.Last = e;
}

void TreeBuilder::AppendArgument(ArgumentList &list, ParseNode *node, void *data) {
  auto *e = heap_.New<ArgumentEntry>();
  e->Data = data;
  // The argument is converted at once, so the order of these calls fixes the order in which side
  // effects and withdrawals happen.
  e->Tree = BuildCodeTree(node);
  if (list.Last) list.Last->Next = e;
  else list.First = e;
  list.Last = e;
  ++list.Count;
}

// Hands out the builder's own lists without copying them, so the result holds until
// ResetTreeState. Statements that are still open are missing from it, which calls for
// FlushStatements beforehand.
RoutineTrees TreeBuilder::Trees() const {
  return RoutineTrees{head_, strings_, floats_, blocks_, temps_, tempCount_, globalTempSize_};
}

}  // namespace tv
