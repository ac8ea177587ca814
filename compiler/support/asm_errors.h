// Where the encoder, the emitter and reference resolution send assembler
// errors.  The emitter implements Raise (it writes the listing so far, then
// reports the error as a fatal error); Raise ends the compilation by
// throwing and never returns.
#pragma once

#include <cstdlib>
#include <string_view>

namespace tv {

class AsmErrorSink {
 public:
  // At the line of the code being generated.
  [[noreturn]] void AsmError(int code, std::string_view detail) { AsmErrorAtLine(code, detail, 0); }
  // At a given source line (the line a reference was recorded on; 0: the
  // current line).
  [[noreturn]] void AsmErrorAtLine(int code, std::string_view detail, int line) {
    Raise(code, detail, line);
    std::abort();  // Raise throws
  }

 protected:
  ~AsmErrorSink() = default;
  virtual void Raise(int code, std::string_view detail, int line) = 0;
};

}  // namespace tv
