// The linked image of a Win32 program or library as the PE writer takes
// it, and its atomic write.
#pragma once

#include <cstdint>
#include <string>

#include "formats/pe/pe_image.h"
#include "link/link_output.h"

namespace tv::link {

// The image after the Win32 passes of the link: code and data, kind-7
// fixups of code fields, one kind-8 record per import thunk, DLL names,
// exports, resources and, under -D, the FB09 block writer.  A fixup of
// another kind is assembler error 255 "Illegal fixup type".
pe::PeImage BuildPeImage(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                         AsmErrorSink &errors);

// Writes "<dir>/<base>.EXE" or ".DLL" under a temporary name renamed into
// place; returns the path.  A failure is a fatal error and leaves no file.
std::string WritePeExecutable(const SymbolTables &tables, const LinkStreams &streams, const ExecutableInputs &in,
                              AsmErrorSink &errors, Diagnostics &diag);

}  // namespace tv::link
