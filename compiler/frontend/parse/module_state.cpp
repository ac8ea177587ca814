/*
 * Reads one token in a chosen look-up mode, always leaving Lookup set, and compares identifier
 * tokens with upper-case words.
 */
#include "frontend/parse/module_state.h"

namespace tv {

int ModuleEnv::NextIn(LookupMode mode) {
  fe.scanner.SetMode(mode);
  int t = fe.scanner.GetToken();
  fe.scanner.SetMode(LookupMode::Lookup);
  return t;
}

bool ModuleEnv::IsWord(const char *upper) const {
  return fe.scanner.Token() == tkName && NameText(fe.scanner.CurrentName()) == upper;
}

}  // namespace tv
