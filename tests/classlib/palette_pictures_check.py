#!/usr/bin/env python3
"""The palette pictures the palette units embed: netpbm's bmptopnm decodes
each classlib/palette/<CLASS>.BMP as a 24 x 24 picture whose pels are the
colours PaletteBitmaps.py draws, and every drawn picture has its file.

    palette_pictures_check.py CLASSLIB_SOURCE_DIR"""
import importlib.util
import os
import subprocess
import sys


def main():
    source = sys.argv[1]
    spec = importlib.util.spec_from_file_location('pictures', os.path.join(source, 'PaletteBitmaps.py'))
    pictures = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(pictures)
    failures = []
    folder = os.path.join(source, 'palette')
    files = sorted(f[:-4] for f in os.listdir(folder) if f.upper().endswith('.BMP'))
    if files != sorted(pictures.PICTURES):
        failures.append(f'files {files} differ from the drawn pictures {sorted(pictures.PICTURES)}')
    for name, draw in sorted(pictures.PICTURES.items()):
        path = os.path.join(folder, name + '.BMP')
        if not os.path.exists(path):
            continue
        run = subprocess.run(['bmptopnm', path], capture_output=True)
        if run.returncode != 0:
            failures.append(f'{name}: bmptopnm failed: {run.stderr.decode(errors="replace")}')
            continue
        header, _, pels = run.stdout.partition(b'\n255\n')
        if header.split() != [b'P6', b'24', b'24']:
            failures.append(f'{name}: not a 24 x 24 colour picture: {header!r}')
            continue
        drawn = b''.join(bytes(pictures.COLOURS[c]) for row in draw().pels for c in row)
        if pels != drawn:
            failures.append(f'{name}: the pels differ from the drawing')
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
