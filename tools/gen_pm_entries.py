#!/usr/bin/env python3
"""Writes os2/pm/entries.h: the declarations of every OS2API entry point
that the window system's files define (for its own files and its tests).
Run it after adding or changing an entry point.  The drawing layer's and
drag and drop's files (their entries in namespace os2, on their own
types) are left out."""
import glob, os, re
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'os2', 'pm')
decls = []
for path in sorted(glob.glob(os.path.join(here, '*.cpp'))):
    text = open(path).read()
    name = os.path.basename(path)
    if name.startswith('gpi_') or name in ('win_drawing.cpp', 'drag.cpp'):
        continue
    for m in re.finditer(r'^OS2API ([^{;]+?)\)\s*\{', text, re.M):
        decls.append('OS2API ' + ' '.join(m.group(1).split()) + ');')
out = ['// The entry points of the window system, declared for its own files',
       '// and its tests (written by tools/gen_pm_entries.py from the definitions).',
       '#pragma once', '', '#include <cstdint>', '', '#include "guest/api.h"', '#include "pm/pm_types.h"', '',
       'namespace os2::pm {', '']
out += decls
out += ['', '}  // namespace os2::pm', '']
open(os.path.join(here, 'entries.h'), 'w').write('\n'.join(out))
