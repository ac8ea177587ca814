#!/bin/sh
# Compiles the sample program with tvc20 and shows the compiler's messages;
# runs the result under os2run once the toolchain writes executables.
BUILD=${1:-build}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
echo "\$ tvc20 examples/hello.pas $OUT/ $BUILD/rtl/"
"$BUILD/tvc/tvc20" examples/hello.pas "$OUT/" "$BUILD/rtl/"
status=$?
if [ -f "$OUT/HELLO.EXE" ] && [ -x "$BUILD/os2/os2run" ]; then
  echo "\$ os2run $OUT/HELLO.EXE"
  "$BUILD/os2/os2run" "$OUT/HELLO.EXE"
fi
echo "(tvc20 exit code $status)"
exit 0
