#!/bin/sh
# Compiles the sample program with tvc20 as a text-window program (-T2:
# it writes to standard output) and runs it under os2run; when Wine is
# installed, builds it for Win32 (-W32) too and runs it under Wine, in the
# build directory's prefix.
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
if command -v wine >/dev/null 2>&1; then
  mkdir -p "$OUT/w32"
  echo "\$ tvc20 examples/hello.pas $OUT/w32/ $BUILD/rtl/ -T2 -W32"
  "$BUILD/tvc/tvc20" examples/hello.pas "$OUT/w32/" "$BUILD/rtl/" -T2 -W32
  status=$?
  if [ -f "$OUT/w32/HELLO.EXE" ]; then
    echo "\$ wine $OUT/w32/HELLO.EXE"
    # Wine's first run in a new prefix sets the prefix up (a few seconds).
    # The output goes through a file: Wine's services would hold a pipe.
    WINEPREFIX="$(cd "$BUILD" && pwd)/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' \
      timeout 300 wine "$OUT/w32/HELLO.EXE" </dev/null >"$OUT/w32/out.txt" 2>/dev/null
    cat "$OUT/w32/out.txt"
  fi
  echo "(tvc20 -W32 exit code $status)"
fi
exit 0
