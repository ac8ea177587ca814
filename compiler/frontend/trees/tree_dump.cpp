// The code tree dumper.
#include "frontend/trees/tree_dump.h"

#include <unordered_map>

namespace tv {

namespace {

// Holds the state of one dump: the text so far and the numbers given to shared nodes, which have a
// meaning only within the same Dumper.
class Dumper {
 public:
  std::string out;

  // Writes the node, then its children one level deeper. Null children are skipped, so `nil`
  // appears only for a null root, and a lone child looks the same on either side.
  void Node(const CodeNode *n, int depth) {
    out.append(size_t(depth) * 2, ' ');
    if (!n) {
      out += "nil\n";
      return;
    }
    auto seen = numbers_.find(n);
    if (seen != numbers_.end()) {
      out += "-> #" + std::to_string(seen->second) + "\n";
      return;
    }
    const char *text = TokenText(n->Code);
    out += text ? text : "code " + std::to_string(n->Code);
    Info(*n);
    // The number is entered before the children are written, and numbers count from 1 in order of
    // first appearance.
    if (n->Shared) {
      int number = int(numbers_.size()) + 1;
      numbers_[n] = number;
      out += " #" + std::to_string(number) + " shared x" + std::to_string(n->Uses);
    }
    out += "\n";
    if (n->Left) Node(n->Left, depth + 1);
    if (n->Right) Node(n->Right, depth + 1);
  }

 private:
  // The leaf data that the code makes valid (see tree_interface.h).
  void Info(const CodeNode &n) {
    // Info is a union, so a code without a case here prints no data.
    switch (n.Code) {
      case tkConstant:
        out += " " + std::to_string(n.Info.value);
        break;
      case tkStringText:
        out += " '" + std::string(NameText(n.Info.text)) + "'";
        break;
      case tkVariable: case tkFloatVariable: case tkStringVariable: case tkCStringVariable:
      case tkAnsiStringVariable:
        if (n.Info.ident) out += " " + std::string(NameText(n.Info.ident->Name));
        break;
      default:
        break;
    }
  }

  std::unordered_map<const CodeNode *, int> numbers_;
};

}  // namespace

std::string DumpTree(const CodeNode *root) {
  Dumper d;
  d.Node(root, 0);
  return d.out;
}

std::string DumpStatements(const StatementBlock *head) {
  // One Dumper serves the whole list, so a node shared by two statements is written in full once
  // and then referred to by number.
  Dumper d;
  for (const StatementBlock *b = head; b; b = b->Next)
    for (const CodeNode *s = b->Chain; s; s = s->Next) d.Node(s, 0);
  return d.out;
}

}  // namespace tv
