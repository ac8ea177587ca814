// The option and define texts of an InvokeTVC call, turned into Settings.
#pragma once

#include <string_view>

#include "support/settings.h"

namespace tv {

// Applies the option text to defaults; the text is upper-cased and searched
// by substring for each known option (see options.cpp for the table).
Settings ParseOptions(std::string_view optionText, std::string_view defineText = {});

}  // namespace tv
