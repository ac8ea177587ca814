#!/usr/bin/env python3
"""Runs one debugger session script through the scripted host.

The script's first comment lines name what it needs:
    # program: values.pas          compiled with -T2 -D -L into the work folder
    # program-nodebug: values.pas  compiled with -T2 only, into nodebug/
    # library: dbglib.pas          compiled with -D -L
    # file: cut.exe = VALUES.EXE cut 100        a copy of a built file, cut short
    # file: bad.exe = VALUES.EXE poke -13 255    or with one byte changed (from the end)
The transcript dbghost prints (addresses masked) must equal NAME.out
beside the script.
"""
import argparse
import difflib
import os
import shutil
import subprocess
import sys


def compile_program(args, source, outdir, options):
    os.makedirs(outdir, exist_ok=True)
    cmd = [args.tvc, os.path.join(args.programs, source), outdir + "/", args.units + "/"] + options
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"cannot compile {source}:\n{r.stdout}{r.stderr}")


def make_file(work, spec):
    name, _, recipe = spec.partition("=")
    words = recipe.split()
    source = os.path.join(work, words[0])
    data = open(source, "rb").read()
    if len(words) == 3 and words[1] == "cut":
        data = data[: len(data) - int(words[2])]
    elif len(words) == 4 and words[1] == "poke":
        data = bytearray(data)
        data[int(words[2])] = int(words[3])
        data = bytes(data)
    with open(os.path.join(work, name.strip()), "wb") as f:
        f.write(data)


def main():
    p = argparse.ArgumentParser()
    for name in ("tvc", "units", "dbghost", "engine", "os2run", "programs", "work"):
        p.add_argument("--" + name, required=True)
    p.add_argument("script")
    args = p.parse_args()
    for name in ("tvc", "units", "dbghost", "engine", "os2run", "programs", "work", "script"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    if os.path.isdir(args.work):
        shutil.rmtree(args.work)
    os.makedirs(args.work)
    with open(args.script) as f:
        header = [line[1:].strip() for line in f if line.startswith("#")]
    for line in header:
        kind, _, value = line.partition(":")
        value = value.strip()
        if kind == "program":
            compile_program(args, value, args.work, ["-T2", "-D", "-L"])
        elif kind == "program-nodebug":
            compile_program(args, value, os.path.join(args.work, "nodebug"), ["-T2"])
        elif kind == "library":
            compile_program(args, value, args.work, ["-D", "-L"])
        elif kind == "file":
            make_file(args.work, value)
    env = dict(os.environ, TVDBG20_OS2RUN=args.os2run)
    r = subprocess.run([args.dbghost, "--engine", args.engine, "--mask", "--timeout", "30", args.script],
                       cwd=args.work, env=env, capture_output=True, text=True, timeout=240)
    expected_path = os.path.splitext(args.script)[0] + ".out"
    expected = open(expected_path).read().splitlines()
    actual = r.stdout.splitlines()
    if actual != expected or r.returncode != 0:
        sys.stdout.writelines(line + "\n" for line in difflib.unified_diff(expected, actual, "expected", "actual",
                                                                           lineterm=""))
        sys.stdout.write(r.stderr)
        sys.exit(f"transcript differs (dbghost exit code {r.returncode})")


if __name__ == "__main__":
    main()
