// Text dump of a checked LX file, one section per table.
#pragma once

#include <cstdint>
#include <cstdio>

#include "formats/lx/lx_reader.h"

namespace lxdump {

struct PrintOptions {
  bool fixups = true;  // one line per fixup record
};

void PrintLxFile(const tv::lx::LxFileView &view, const uint8_t *data, const PrintOptions &options,
                 std::FILE *out);

}  // namespace lxdump
