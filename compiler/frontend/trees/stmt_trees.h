// The holders statements attach to their code nodes, read by the
// statement code generator beside the node codes of tree_interface.h.
//
// | node                      | Info member | holds                                   |
// |---------------------------|-------------|-----------------------------------------|
// | 12 IF                     | raw         | IfLabels *                              |
// | 29 WHILE, 27 UNTIL        | label       | the body label (jump there to continue) |
// | 8 FOR                     | raw         | ForInfo *                               |
// | 2 CASE                    | raw         | CaseTable *                             |
// | 114 TRY                   | raw         | TryRecord *                             |
// | 143 Try end               | raw         | nil: the protected part ends normally;  |
// |                           |             | TryLeave *: a jump leaves the TRY       |
// | 144 Excpt end             | raw         | TryRecord *: the handler part ends;     |
// |                           |             | nil: a jump leaves the handler part     |
// | 147 ExcptOn               | (right)     | the ON record: Level = handler label,   |
// |                           |             | Serial = label of the next ON test      |
//
// Leaving a TRY by EXIT, BREAK or CONTINUE.  For every TRY level the jump
// leaves, innermost first, the front end appends:
//  - in the protected part: 143 "Try end" (frame, handler node) with a
//    TryLeave, then LABEL(ReturnLabel).  For an EXCEPT the node only
//    unregisters the frame.  For a FINALLY the handler node is the FINALLY
//    node, so the code generator enters the FINALLY part as on the normal
//    path (no exception), after storing the leave's Number into the TRY's
//    LeaveSlot; the FINALLY part's 144 "Excpt end" then jumps to the
//    ReturnLabel of the leave whose number the slot holds (0: fall
//    through, the normal path clears the slot).  The frame is unregistered
//    by the FINALLY part's entry, as always.
//  - in the handler part (the frame is already unregistered and the
//    instance lies on the stack): 144 "Excpt end" with nil Info over the
//    level's handler node, which consumes the instance.
// So every frame a jump leaves is unregistered and every FINALLY part it
// leaves runs on the way out.
#pragma once

#include <cstdint>

#include "frontend/trees/tree_interface.h"

namespace tv {

struct IfLabels {
  uint32_t ElseLabel;  // target when the condition is false
  uint32_t EndLabel;   // 0 when there is no ELSE part
};

struct ForInfo {
  uint32_t BodyLabel;
  uint32_t TestLabel;
  uint8_t Ascending;  // 1 TO, 0 DOWNTO
  uint8_t Signed;     // control variable of kind 6, 7 or 8
};

// One arm value range Low..High (Low = High for a single value).  Ranges
// are kept whole: 0..$7FFFFFFF is one entry.
struct CaseRange {
  int32_t Low;
  int32_t High;
  uint32_t Label;
  CaseRange *Next;
};

// Ranges ascending (signed or unsigned by the selector), never
// overlapping.
struct CaseTable {
  int32_t Count;  // ranges
  uint32_t ElseLabel;
  CaseRange *First;
  uint8_t Signed;
};

struct TryLeave;

struct TryRecord {
  IdentRecord *FrameVar;   // the 44-byte frame of this level
  uint32_t HandlerLabel;   // placed before the EXCEPT or FINALLY node
  uint32_t EndLabel;
  int32_t HandlerKind;     // 115 EXCEPT, 116 FINALLY; 0 while the protected part is parsed
  CodeNode *HandlerNode;   // the 115 or 116 code node
  IdentRecord *LeaveSlot;  // FINALLY with leaves: 4-byte variable holding the leave number
  TryLeave *Leaves;        // in order of their numbers
  uint32_t LeaveCount;
};

struct TryLeave {
  TryRecord *Try;
  uint32_t Number;       // 1, 2, ... within its TRY
  uint32_t ReturnLabel;  // placed right after the 143 node
  CodeNode *TryEnd;      // its 143 node
  TryLeave *Next;
};

// The raw text of an ASM ... END block, handed to the inline assembler.
struct AsmRawBlock {
  const char *Text;  // from after ASM up to END, line ends as '\n'
  uint32_t Length;
  int32_t FirstLine;
  int32_t FirstColumn;  // of the text's first character
};

class SourceInput;
class Arena;
// The text from the current character to the END that closes the block
// (quoted operands and comments cannot close it; comments become blanks
// and line ends, so lines and columns stay the source's); the input is
// left after END.  Null when the text ends first.
AsmRawBlock *CollectAsmText(SourceInput &src, Arena &heap);

}  // namespace tv
