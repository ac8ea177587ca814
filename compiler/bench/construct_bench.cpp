// Growth of the front end in the size of one construct: a CASE with many
// labels, a procedure with many parameters called with as many arguments,
// one WriteLn with many arguments, a long chain of "+", and nested WITH
// statements up to their limit.  Each program is parsed at n and 4n; the
// time ratio is near 4 when the work is linear and near 16 when it is
// quadratic.
//
//   construct_bench [n]     (default 25000)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "frontend/parse/module_parser.h"

namespace {

std::string CaseProgram(long n) {
  std::string text = "program P;\r\nvar x, y: LongInt;\r\nbegin\r\n  case y of\r\n";
  // Labels in an order that is neither ascending nor descending.
  for (long i = 0; i < n; ++i) text += "    " + std::to_string((i * 7919) % n) + ": x := 1;\r\n";
  return text + "  end;\r\nend.\r\n";
}

std::string ParameterProgram(long n) {
  std::string text = "program P;\r\nprocedure Q(";
  for (long i = 0; i < n; ++i) text += (i ? "; a" : "a") + std::to_string(i) + ": LongInt";
  text += ");\r\nbegin\r\nend;\r\nbegin\r\n  Q(";
  for (long i = 0; i < n; ++i) text += i ? ", 1" : "1";
  return text + ");\r\nend.\r\n";
}

std::string WriteProgram(long n) {
  std::string text = "program P;\r\nvar x: LongInt;\r\nbegin\r\n  WriteLn(x";
  for (long i = 1; i < n; ++i) text += ", x + " + std::to_string(i);
  return text + ");\r\nend.\r\n";
}

std::string PlusProgram(long n) {
  std::string text = "program P;\r\nvar x, y: LongInt;\r\nbegin\r\n  y := x";
  for (long i = 1; i < n; ++i) text += " + x * " + std::to_string(i);
  return text + ";\r\nend.\r\n";
}

// WITH statements nested to their limit, one nest after the other.
std::string WithProgram(long n) {
  std::string nest;
  for (int d = 0; d < 64; ++d) nest += "with r do ";
  nest += "a := 1;\r\n";
  std::string text = "program P;\r\ntype TR = record a: LongInt; end;\r\nvar r: TR;\r\nbegin\r\n";
  for (long i = 0; i < n / 64; ++i) text += nest;
  return text + "end.\r\n";
}

double Measure(const std::string &source) {
  bench::SourceBench b(source, "P.PAS");
  return b.BestOf(3, "construct_bench", [&] {
    tv::CodeGenHandover codegen;
    tv::UnitLoader units;
    tv::ModuleCompilation mc(b.ctx, codegen, units);
    mc.Run("P.PAS");
  });
}

}  // namespace

int main(int argc, char **argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 25000;
  struct {
    const char *name;
    std::string (*make)(long);
  } constructs[] = {
      {"CASE labels", CaseProgram},     {"parameters and arguments", ParameterProgram},
      {"WriteLn arguments", WriteProgram}, {"chain of +", PlusProgram},
      {"nested WITH", WithProgram},
  };
  std::printf("construct_bench: time at n = %ld and 4n, and their ratio (4 linear, 16 quadratic)\n", n);
  for (const auto &c : constructs) {
    double small = Measure(c.make(n)), large = Measure(c.make(4 * n));
    std::printf("  %-26s %8.3f s %8.3f s  ratio %5.1f\n", c.name, small, large, large / small);
  }
  return 0;
}
