// The built-in texts of the numbered errors, from the error table.
#include "support/errors.h"

#include <array>

namespace tv {

namespace {

// Index = error number.
constexpr std::array<const char *, kLastNumberedError + 1> MakeErrorTexts() {
  std::array<const char *, kLastNumberedError + 1> texts{};
#define TV_ERROR_TEXT(number, name, text) texts[number] = text;
  TV_ERRORS(TV_ERROR_TEXT)
#undef TV_ERROR_TEXT
  return texts;
}

constexpr std::array<const char *, kLastNumberedError + 1> kErrorTexts = MakeErrorTexts();

}  // namespace

const char *BuiltinErrorText(int number) {
  if (number < 1 || number > kLastNumberedError) return nullptr;
  return kErrorTexts[number];
}

}  // namespace tv
