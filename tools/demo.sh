#!/bin/sh
# Compiles the sample program with tvc20 as a text-window program (-T2:
# it writes to standard output) and runs it under os2run.
BUILD=${1:-build}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
echo "\$ tvc20 examples/hello.pas $OUT/ $BUILD/rtl/ -T2"
"$BUILD/tvc/tvc20" examples/hello.pas "$OUT/" "$BUILD/rtl/" -T2
status=$?
if [ -f "$OUT/HELLO.EXE" ] && [ -x "$BUILD/os2/os2run" ]; then
  echo "\$ os2run $OUT/HELLO.EXE"
  "$BUILD/os2/os2run" "$OUT/HELLO.EXE"
fi
echo "(tvc20 exit code $status)"
exit 0
