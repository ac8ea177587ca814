// Parse trees, their conversion into code trees with shared
// subexpressions, and the per-routine lists kept beside the trees
// (statement list, constant pools, temporaries, case labels, set
// constructor elements).  Everything lives in the node heap.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/diag.h"
#include "support/memory.h"
#include "frontend/sema/scopes.h"
#include "frontend/trees/tree_interface.h"

namespace tv {

// One node of a parse tree.  Leaves keep their data in the member that
// their code names (see tree_interface.h for the same table).
struct ParseNode {
  int32_t Code;
  CodeNode *Built;     // its code node once converted
  uint32_t BuiltEpoch; // the store epoch Built was made in
  TypeRecord *Type;    // result type
  void *Aux;           // e.g. the type identifier of a cast
  uint8_t Count;       // operands present
  ParseNode *Left;
  ParseNode *Right;
  IdentRecord *Ident;  // variable leaves and type identifier operands
  int32_t Value;       // Constant
  InternedName Text;   // String Text (length-prefixed)
  long double Real;    // Float number
  SetConstructor *Set; // Set constant
  const ConstBlockRecord *Block;
  uint32_t Label;      // label and goto nodes
  const void *AsmBlock;
};

inline bool IsConstLeaf(const ParseNode *n) {
  return n->Code == tkConstant || n->Code == tkStringText || n->Code == tkFloatNumber;
}
// The variable node code of a variable's type (47, 128, 138, ...).
int32_t VarNodeCode(const TypeRecord *type);
bool IsVarNodeCode(int32_t code);

// The name of a main-body slot that AllocLastingTemp made for a string.
inline constexpr const char *kKeptMainSlotName = "?_KEPT";
// The name of a main-body slot that AllocLastingTemp made for a Variant
// temporary: the body's exception handlers release what it holds.
inline constexpr const char *kMainVariantSlotName = "?_MVAR";

class TreeBuilder {
 public:
  static constexpr int kMaxTemporaries = 100;

  TreeBuilder(Arena &nodeHeap, Diagnostics &diag, const StdTypes &std);

  // Subexpression sharing (-O1, -O3).
  void SetSharing(bool on) { sharing_ = on; }
  bool Sharing() const { return sharing_; }
  // The routine being compiled (nil: the main program); temporaries
  // grow its frame.
  void SetRoutine(IdentRecord *routine) { routine_ = routine; }
  IdentRecord *Routine() const { return routine_; }
  // Numbered labels: the code generator draws from the same counter.
  uint32_t NewLabel() { return ++labelCounter_; }
  uint32_t &LabelCounter() { return labelCounter_; }

  // ---- parse nodes ----
  ParseNode *NewParseNode(int32_t code, ParseNode *left, ParseNode *right);
  ParseNode *NewParseNodeCount(int32_t code, ParseNode *left, ParseNode *right);
  ParseNode *NewConstNode(int32_t value);
  ParseNode *NewFloatConstNode(long double value);
  ParseNode *NewStringConstNode(InternedName text);
  ParseNode *NewSetConstNode(SetConstructor *set);
  ParseNode *NewConstBlockNode(const ConstBlockRecord *block);
  ParseNode *NewAsmNode(const void *block);
  ParseNode *NewLabelNode(uint32_t label);
  ParseNode *NewGotoNode(uint32_t label);
  ParseNode *NewVarNode(IdentRecord *ident);
  SetConstructor *NewSetConstructor();

  // ---- code nodes ----
  CodeNode *BuildCodeTree(ParseNode *node);
  // `type`: a node that only another node of that type may share (a
  // type cast: Byte(x) is not LongWord(x); a constant leaf the generators
  // read by its type: an ARRAY OF CONST tag, a written item).
  CodeNode *NewCodeTreeNode(int32_t code, CodeNode *left, CodeNode *right, TypeRecord *type = nullptr);
  CodeNode *NewCodeTreeLeaf(int32_t code, CodeInfo info, TypeRecord *type = nullptr);
  CodeNode *NewCodeTreeVar(int32_t code, IdentRecord *ident);
  CodeNode *NewCodeNode(int32_t code, CodeNode *left, CodeNode *right);
  CodeNode *NewEmptyCodeNode();
  void AppendStatement(CodeNode *node);
  void FlushStatements();
  void ClearSharing();
  // A store to the designator `target` (assignment target, Inc/Dec
  // target, a temporary's variable): withdraws every shared load the
  // store may change.  `requireVariable`: the target must be a variable
  // (else fatal error 256 "Inc/Dec expects variable").
  void WithdrawStore(ParseNode *target, bool requireVariable = false);
  void ResetTreeState(bool newHeap);
  int CodeNodesSinceFlush() const { return sinceFlush_; }

  // ---- temporaries and pools ----
  // Temporaries are taken in stack order: a statement's go back when it
  // ends, for the statements after it to take again.
  int TempCursor() const { return tempCursor_; }
  void SetTempCursor(int cursor) { tempCursor_ = cursor; }
  IdentRecord *AllocTemp(int32_t size, TypeRecord *type);
  // A main-body slot no temporary takes again (zero at start): a value
  // that outlives its statement.
  IdentRecord *AllocLastingTemp(int32_t size, TypeRecord *type, InternedName name);
  uint32_t StringConstLabel(InternedName text);
  uint32_t FloatConstLabel(long double value);
  uint32_t ConstBlockLabel(const void *data, uint32_t size);

  void AddCaseLabel(CaseList &list, int32_t value, uint32_t label, int32_t selectorKind);
  // Constant elements (code 45, unless `notConstant`) go into the sorted
  // value list; others are appended with their code tree.
  void AddSetElement(SetConstructor &set, ParseNode *element, bool notConstant);
  void AddSetValue(SetConstructor &set, int32_t value);
  void AppendArgument(ArgumentList &list, ParseNode *node, void *data);

  RoutineTrees Trees() const;
  StatementBlock *StatementList() const { return head_; }
  // The block the statements appended from now on follow.
  StatementBlock *MarkStatements();
  // `node` as a block of its own right after `after` (all flushed).
  void InsertStatementAfter(StatementBlock *after, CodeNode *node);
  // Statement-level GOTOs to `from` in the blocks after `after` go to `to`.
  void RetargetGotos(const StatementBlock *after, uint32_t from, uint32_t to);

 private:
  // What makes two shareable nodes equal: code and children, and for
  // leaves the Info word (real constants by value).
  struct ShareKey {
    int32_t code;
    const CodeNode *left, *right;
    uintptr_t raw;
    long double real;
    bool operator==(const ShareKey &o) const {
      return code == o.code && left == o.left && right == o.right && raw == o.raw && real == o.real;
    }
  };
  struct ShareKeyHash {
    size_t operator()(const ShareKey &k) const;
  };
  // Chains longer than this (one large statement group) are searched
  // through an index instead of one by one.
  static constexpr int kIndexFrom = 32;

  CodeNode *FindShared(int32_t code, CodeNode *left, CodeNode *right, const CodeInfo *info,
                       const TypeRecord *type = nullptr);
  CodeNode *FindInChain(int32_t code, CodeNode *left, CodeNode *right, const CodeInfo *info, const TypeRecord *type);
  static ShareKey KeyOf(const CodeNode *node);
  void BuildShareIndex();
  void DropShareIndex();
  void PushShared(CodeNode *node);
  CodeNode *BuildLeaf(ParseNode *node);
  CodeNode *BuildVariable(ParseNode *node);
  CodeNode *BuildAssignment(ParseNode *node);
  CodeNode *BuildCall(ParseNode *node);
  CodeNode *BuildIndex(ParseNode *node);
  CodeNode *BuildTempAssign(ParseNode *node);
  CodeNode *BuildGeneric(ParseNode *node);
  static bool IsSpineLink(const ParseNode *node);
  CodeNode *BuildLeftSpine(ParseNode *top);
  CodeNode *BuildRightSpine(ParseNode *top);
  CodeNode *MakeGeneric(ParseNode *node, CodeNode *left, CodeNode *right);
  CodeNode *Built(ParseNode *node, CodeNode *code);
  void WithdrawVariable(IdentRecord *var);
  void WithdrawCode(int32_t code);

  Arena &heap_;
  Diagnostics &diag_;
  const StdTypes &std_;
  bool sharing_ = false;
  IdentRecord *routine_ = nullptr;
  uint32_t labelCounter_ = 0;
  CodeNode *chains_[2] = {};
  // The newest node of every key on the chains, while they are long.
  std::unordered_map<ShareKey, CodeNode *, ShareKeyHash> shareIndex_;
  bool indexed_ = false;
  // Chains being converted (BuildLeftSpine, BuildRightSpine); nested
  // chains stack their entries above the outer ones.
  std::vector<ParseNode *> spine_;
  std::vector<CodeNode *> spineCodes_;
  // Nesting of BuildGeneric; short operands are converted by recursion.
  static constexpr int kSpineDepth = 64;
  int genericDepth_ = 0;
  // Counts stores and cleared sharing: a parse node converted before a
  // store is converted again, so that no load is reused across it.
  uint32_t epoch_ = 1;
  int sharedCount_ = 0;
  int sinceFlush_ = 0;
  CodeNode *openHead_ = nullptr;  // circular open chain: tail->Next = head
  CodeNode *openTail_ = nullptr;
  StatementBlock *head_ = nullptr;
  StatementBlock *tail_ = nullptr;
  IdentRecord *temps_[kMaxTemporaries] = {};
  int tempCount_ = 0;
  int tempCursor_ = 0;
  uint32_t globalTempSize_ = 0;
  StringConstRecord *strings_ = nullptr;
  StringConstRecord *stringsTail_ = nullptr;
  FloatConstRecord *floats_ = nullptr;
  FloatConstRecord *floatsTail_ = nullptr;
  // The pools by content, so that a routine of many thousand literals
  // finds each one without walking the list.
  std::unordered_map<std::string_view, uint32_t> stringLabels_;
  std::unordered_map<std::string, uint32_t> floatLabels_;  // the 10 bytes of the value
  ConstBlockRecord *blocks_ = nullptr;
};

}  // namespace tv
