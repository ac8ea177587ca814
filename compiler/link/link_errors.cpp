// The linker's failure rows and their report.
#include "link/link_errors.h"

#include <string>

namespace tv {

// Turns a LinkError into its assembler error: the enumerators and the rows here expand from one
// list, so the enumerator's value indexes its row, and LinkFail appends the name.
const LinkErrorRow &LinkErrorRowOf(LinkError error) {
  static const LinkErrorRow kRows[] = {
#define TV_LINK_ERROR_ROW(name, code, text) {code, text},
      TV_LINK_ERRORS(TV_LINK_ERROR_ROW)
#undef TV_LINK_ERROR_ROW
  };
  return kRows[size_t(error)];
}

void LinkFail(AsmErrorSink &errors, LinkError error, std::string_view name, int line) {
  const LinkErrorRow &row = LinkErrorRowOf(error);
  errors.AsmErrorAtLine(row.code, std::string(row.text) + std::string(name), line);
}

}  // namespace tv
