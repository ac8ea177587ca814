#include "errors.h"

namespace tv::rc {

std::string_view ErrorText(Err code) {
  switch (code) {
#define TV_RC_CASE(num, name, text) \
  case Err::name:                   \
    return text;
    TV_RC_ERRORS(TV_RC_CASE)
#undef TV_RC_CASE
  }
  return "Internal error";
}

void Fail(Err code, std::string_view detail) {
  std::string message(ErrorText(code));
  message += detail;
  // The one message whose detail stands inside it.
  if (code == Err::CommandNotFound) message += " not found";
  throw RcFailure{code, std::move(message)};
}

}  // namespace tv::rc
