// A readable dump of code trees, for tests and for looking at what the
// front end hands to code generation: one line per node, children
// indented under it.  A shared node is written once with its number
// ("#2 shared x2") and referred to by that number afterwards.
#pragma once

#include <string>

#include "frontend/trees/tree_interface.h"

namespace tv {

// One tree.
std::string DumpTree(const CodeNode *root);
// Every statement of a routine's statement list, in order.
std::string DumpStatements(const StatementBlock *head);

}  // namespace tv
