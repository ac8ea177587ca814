// Printing of a PE file that the checking reader has read.
#pragma once

#include <cstdio>

#include "formats/pe/pe_reader.h"

namespace pedump {

void PrintPeFile(const tv::pe::PeFile &file, std::FILE *out);

}  // namespace pedump
