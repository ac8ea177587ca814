// Encoding throughput of the instruction encoder: a mix of register,
// memory, immediate and scaled forms, with the register-content cache and
// the listing off and on.
#include <chrono>
#include <cstdio>
#include <string>

#include "codegen/emit/emitter.h"

namespace {

using namespace tv;

MemOperand Mem(int reg, int32_t disp, int size = 4) {
  MemOperand m;
  m.Reg = reg;
  m.Disp = disp;
  m.Size = size;
  return m;
}

// Ten instructions of the kinds expression code emits most.
void EmitMix(Emitter &a, int i) {
  MemOperand scaled = Mem(rECX, 0);
  scaled.Scale = 4;
  scaled.BaseReg = rEBX;
  a.EmitRM(mnMOV, rEAX, Mem(rEBP, -8 - (i & 15) * 4));
  a.EmitRI(mnADD, rEAX, i & 0x3FF);
  a.EmitMR(mnMOV, Mem(rEBP, -4), rEAX);
  a.EmitRR(mnXOR, rEDX, rEDX);
  a.EmitRM(mnMOV, rECX, scaled);
  a.EmitMI(mnMOV, Mem(rEBP, -12), i);
  a.EmitR(mnPUSH, rEAX);
  a.EmitI(mnPUSH, i & 0x7F, 1);
  a.EmitRI(mnSHL, rECX, 2);
  a.EmitM(mnINC, Mem(rESI, 4));
}

double Run(bool cache, bool listing, int batches, int perBatch) {
  Diagnostics diag;
  Settings settings = DefaultSettings();
  settings.optimiseAll = cache;
  settings.listing = listing;
  Arena heap;
  Emitter a(diag, settings, heap);
  std::string out = "/tmp", units = "/tmp";
  auto start = std::chrono::steady_clock::now();
  for (int b = 0; b < batches; ++b) {
    a.InitCodeStreams("/tmp/BENCH.PAS", out, units);
    a.ResetCodeGen();
    a.SetSegment(SegmentState::Code);
    a.OpenProcedure(a.Symbols().DefineLabel("BENCH.P", 0));
    for (int i = 0; i < perBatch; ++i) EmitMix(a, i);
    heap.Reset();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return double(batches) * perBatch * 10 / seconds;
}

}  // namespace

int main() {
  const int batches = 200, perBatch = 2000;  // 4 million instructions per run
  std::printf("instructions per second (millions):\n");
  std::printf("  cache off, listing off: %8.1f\n", Run(false, false, batches, perBatch) / 1e6);
  std::printf("  cache on,  listing off: %8.1f\n", Run(true, false, batches, perBatch) / 1e6);
  std::printf("  cache on,  listing on : %8.1f\n", Run(true, true, batches / 4, perBatch) / 1e6);
  return 0;
}
