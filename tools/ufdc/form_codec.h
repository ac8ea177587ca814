// Between form text and form data blocks: EncodeForm types every line by
// the class descriptions and makes the block's records (UFD01, or the
// older build's UFD30); DecodeBlock prints a block back as form text, by
// the descriptions when it has them and by the value codes otherwise.
#pragma once

#include <string>

#include "class_types.h"
#include "form_text.h"
#include "formats/ufd/ufd_format.h"

namespace ufdc {

struct EncodeOptions {
  tv::ufd::Flavor flavor = tv::ufd::Flavor::k01;
  std::string unitName;    // the unit that declares the form's class
  std::string sourcePath;  // its source file, whose name is the unit name
};

// One form as one block; a fault throws TextError at its line.
tv::ufd::Block EncodeForm(const TextObject &form, const TypeDb &types, const EncodeOptions &options,
                          const std::string &file);

// The forms of a block as form text; `types` may be nullptr.
std::string DecodeBlock(const tv::ufd::Block &block, const TypeDb *types);

// Shortest decimal spellings that read back to the same value.
std::string RealText(float v);
std::string RealText(double v);
std::string RealText(long double v);

}  // namespace ufdc
