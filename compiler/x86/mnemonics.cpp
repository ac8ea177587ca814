/*
 * Translates between mnemonic ids and names through one array built from the same macro list as
 * the enum, which keeps both in step.
 */
#include "x86/mnemonics.h"

#include <cstring>

namespace tv {

namespace {
constexpr const char *kNames[kMnemonicCount] = {
#define TV_MNEMONIC_NAME(name) #name,
    TV_MNEMONICS(TV_MNEMONIC_NAME)
#undef TV_MNEMONIC_NAME
};
}  // namespace

const char *MnemonicName(int32_t id) {
  if (id < 0 || id >= kMnemonicCount) return "";
  return kNames[id];
}

MnemonicId FindMnemonic(std::string_view name) {
  // Skips both sentinels, so their names are not found.
  for (int32_t i = 1; i < mnEnde; ++i)
    if (name == kNames[i]) return MnemonicId(i);
  return mnNichts;
}

}  // namespace tv
