#!/usr/bin/env python3
"""Benchmarks of the debugger engine (not tests), through the scripted host:

  load to the first breakpoint of a program of 200,000 lines (four units
  and a program, all compiled with -D -L): its debug information read,
  the program started, the lists built, a breakpoint set in the last unit
  and reached;
  source-level steps per second in a loop of two lines.
"""
import argparse
import os
import re
import subprocess
import tempfile
import time

UNITS = 4
PROCS = 5000  # per unit, of 10 lines each: a module holds at most 65,535 line records


def big_program(work):
    """Writes the units and the program; returns the number of lines."""
    lines = 0
    for u in range(UNITS):
        with open(os.path.join(work, f"part{u}.pas"), "w") as f:
            f.write(f"UNIT Part{u};\nINTERFACE\nPROCEDURE Run{u}(A: LongInt);\nIMPLEMENTATION\nVAR Total: LongInt;\n")
            for i in range(PROCS):
                f.write(f"PROCEDURE P{i}(A: LongInt);\nVAR L: LongInt;\nBEGIN\n  L := A + {i};\n"
                        f"  L := L * 2;\n  Total := Total + L;\n  IF Total > 1000000 THEN\n    Total := 0;\n"
                        f"  L := 0;\nEND;\n")
            f.write(f"PROCEDURE Run{u}(A: LongInt);\nBEGIN\n  P{PROCS - 1}(A);\nEND;\nEND.\n")
            lines += 5 + PROCS * 10 + 5
    with open(os.path.join(work, "big.pas"), "w") as f:
        f.write("PROGRAM Big;\nUSES " + ", ".join(f"Part{u}" for u in range(UNITS)) + ";\nBEGIN\n")
        for u in range(UNITS):
            f.write(f"  Run{u}(1);\n")
        f.write("END.\n")
        lines += 4 + UNITS
    return lines


LOOP = """PROGRAM Steps;
VAR I, A, B: LongInt;
BEGIN
  A := 0; B := 0;
  FOR I := 1 TO 1000000 DO BEGIN
    A := A + I;
    B := B XOR A;
  END;
END.
"""


def compile_program(args, source, work, options=("-T2",)):
    r = subprocess.run([args.tvc, source, work + "/", work + ";" + args.units, *options, "-D", "-L"],
                       capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(r.stdout + r.stderr)


def host(args, work, script):
    path = os.path.join(work, "bench.dbg")
    with open(path, "w") as f:
        f.write(script)
    env = dict(os.environ, TVDBG20_OS2RUN=args.os2run)
    r = subprocess.run([args.dbghost, "--engine", args.engine, "--timeout", "300", path], cwd=work, env=env,
                       capture_output=True, text=True)
    return [int(m) for m in re.findall(r"^time (\d+) ms$", r.stdout, re.M)], r.stdout


def main():
    p = argparse.ArgumentParser()
    for name in ("tvc", "units", "dbghost", "engine", "os2run"):
        p.add_argument("--" + name, required=True)
    args = p.parse_args()
    for name in ("tvc", "units", "dbghost", "engine", "os2run"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    with tempfile.TemporaryDirectory() as work:
        lines = big_program(work)
        start = time.time()
        for u in range(UNITS):
            compile_program(args, os.path.join(work, f"part{u}.pas"), work, ())
        compile_program(args, os.path.join(work, "big.pas"), work)
        compiled = time.time() - start
        times, out = host(args, work, f"load BIG.EXE\nstart 2\ngo\nbreak PART{UNITS - 1}.PAS:{5 + PROCS * 10 - 6}\n"
                                       f"continue\ntime\nunload\n")
        if len(times) != 1 or "Breakpoint Exception" not in out.split("continue")[-1]:
            raise SystemExit("load benchmark failed:\n" + out)
        print(f"debugger: {lines} lines (compiled in {compiled:.1f} s): load to the first breakpoint {times[0]} ms")
        with open(os.path.join(work, "steps.pas"), "w") as f:
            f.write(LOOP)
        compile_program(args, os.path.join(work, "steps.pas"), work)
        steps = 2000
        times, out = host(args, work, f"load STEPS.EXE\nstart 2\ngo\nbreak STEPS.PAS:6\ncontinue\ntime\n"
                                       f"repeat {steps} step\ntime\nunload\n")
        if len(times) != 2 or times[1] == 0:
            raise SystemExit("step benchmark failed:\n" + out)
        print(f"debugger: {steps} source steps in {times[1]} ms: {steps * 1000 // times[1]} steps per second")


if __name__ == "__main__":
    main()
