// Reading a resource file (res_format.h) in two steps, so that a caller
// can act on the named lists before the numbered part is read.  Reads are
// bounded: a field behind the end throws tv::BytesError naming it.
#pragma once

#include "formats/res/res_format.h"
#include "support/bytes.h"

namespace tv::res {

// The header and the named lists; false when the magic is not there.
bool ReadResourceHead(ByteReader &r, NamedLists &lists);

enum class BodyRead {
  kRead,          // counts, directory and data are in the record
  kEmpty,         // every count is 0: nothing numbered follows
  kNamedEntries,  // a Win32 tree with named entries, which no file of ours has
  kNoData,        // counts but a data total of 0
};

// The counts, the directory for the target and the data, behind the head.
BodyRead ReadResourceBody(ByteReader &r, bool win32, ResourceFileRecord &file);

}  // namespace tv::res
