// What the code generator receives from the front end: code trees, the
// statement list of a routine, the constant pools, temporaries, case label
// lists and set constructor element lists.
//
// Every node code is a TokenCode (tokens.h).  Leaves carry their data in
// `Info`; which member is valid follows from the code:
//
// | Code                                   | Info member | holds                                      |
// |----------------------------------------|-------------|--------------------------------------------|
// | 45 Constant                            | value       | 32-bit value (ordinal, Char, Boolean, NIL) |
// | 44 String Text                         | text        | length-prefixed text (NameLength/NameText) |
// | 125 Float number                       | real        | the extended value (10 significant bytes)  |
// | 159 Set constant                       | set         | the set constructor record                 |
// | 168 constant block                     | block       | the pooled data block                      |
// | 47, 128, 138-140, 173, 177, 182 leaves | ident       | the variable (or type identifier in pairs) |
// | 14 label, 11 goto                      | label       | the label number                           |
// | 149 ASM (left child)                   | raw         | the assembler block                        |
//
// Texts always come with their length: #0 and #255 are distinct bytes and
// a text may contain zero bytes.
#pragma once

#include <cstdint>

#include "frontend/sema/ident_record.h"
#include "frontend/scan/tokens.h"
#include "frontend/sema/types.h"

namespace tv {

struct CodeNode;
struct ParseNode;
struct ConstBlockRecord;

// Elements of a set constructor: the constant values (ascending, no
// duplicates) and the other elements in source order.  A range whose
// bounds are not both constant is three entries: lower bound, an empty
// entry (Expr and Tree nil), upper bound.
struct SetElement {
  ParseNode *Expr;
  CodeNode *Tree;
  SetElement *Next;
};
struct SetConstructor {
  int32_t *Values;
  uint32_t Count;
  uint32_t Capacity;
  SetElement *First;  // non-constant elements
  SetElement *Last;
  bool HasVariable() const { return First != nullptr; }
};

union CodeInfo {
  uintptr_t raw;
  int32_t value;
  InternedName text;
  const long double *real;
  const SetConstructor *set;
  const ConstBlockRecord *block;
  IdentRecord *ident;
  uint32_t label;
};

// One node of a code tree.
struct CodeNode {
  int32_t Code;
  CodeNode *Next;       // next statement in a statement chain
  int32_t Reg;          // register holding the value; kRegNone = none
  int32_t Uses;         // 1 at creation, +1 per further use of a shared node
  uint8_t Need;         // registers needed to evaluate the node
  uint8_t Shareable;    // cleared when the value may have changed
  uint8_t Shared;       // a second use found the node
  uint8_t Nested;       // statement: the first one after IF, a loop or REPEAT took control
  CodeNode *Left;
  CodeNode *Right;
  uint16_t Line;        // source line of a statement
  const char *Comment;  // listing text of a statement
  CodeInfo Info;
  CodeNode *NextShare;  // sharing chain
  TypeRecord *Type;     // result type of the expression it stands for
};

// The front end cannot see the register numbers of x86/; the code
// generator checks that this is their rNone.
constexpr int32_t kRegNone = 24;

// Statement list of a routine: a head entry of kind 5, then one entry of
// kind 6 per flushed statement chain.
struct StatementBlock {
  StatementBlock *Prev;
  StatementBlock *Next;
  int32_t Kind;
  CodeNode *Chain;  // first statement (chained through Next, nil-ended)
};
constexpr int32_t kBlockHead = 5;
constexpr int32_t kBlockStatements = 6;

// Constant pools: equal constants share one entry and one label.
struct StringConstRecord {
  InternedName Text;  // with its length
  uint32_t Label;
  StringConstRecord *Next;
};
struct FloatConstRecord {
  uint8_t Bytes[10];  // 80-bit extended, little endian
  uint32_t Label;
  FloatConstRecord *Next;
};
struct ConstBlockRecord {
  const uint8_t *Data;
  uint32_t Size;
  uint32_t Label;
  ConstBlockRecord *Next;
};

// Case label list: ascending by value (signed or unsigned by selector).
struct CaseLabel {
  int32_t Value;
  uint32_t Label;
  CaseLabel *Next;
};
struct CaseList {
  int32_t Count;
  CaseLabel *First;
};

// Argument list of the read and write routines.
struct ArgumentEntry {
  void *Data;
  CodeNode *Tree;
  ArgumentEntry *Next;
};
struct ArgumentList {
  int32_t Count;
  ArgumentEntry *First;
  ArgumentEntry *Last;
};

// The code generator's view of one routine's trees.
struct RoutineTrees {
  StatementBlock *Head;            // the statement list
  StringConstRecord *Strings;      // in order of first use
  FloatConstRecord *Floats;        // in order of first use
  ConstBlockRecord *Blocks;        // newest first
  IdentRecord *const *Temporaries; // the temporaries allocated
  int32_t TemporaryCount;
  uint32_t GlobalTempSize;         // the main program's temporary area
};

}  // namespace tv
