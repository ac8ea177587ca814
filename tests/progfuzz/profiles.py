"""Which language features a seed's program uses, and which known faults it steers around.

Seeds take turns over a focus: all features at once, or the core (integers of every size,
Booleans, IF, assignments, writes) with one feature added, so that failures can be counted
per feature.  The check profile (the fixed seeds of `make check`) avoids the constructs that
meet the faults pinned in cases/known_failures.txt; the full profile avoids nothing.
"""
from gen import ALL_FEATURES, Features

NEEDS = {'with': ['records'], 'sets': ['enums', 'chars']}
FOCI = ('all',) + ALL_FEATURES

# Constructs the check profile leaves out, each until the fault it meets is mended.
CHECK_AVOID = ()


# Constructs the generator itself leaves out (no rewrite rule): for-late (a FOR limit that reads
# its control variable or a variable its body changes).
GENERATOR_ONLY = ('for-late',)


def profile_features(profile, seed, allow=()):
    focus = FOCI[seed % len(FOCI)]
    on = ALL_FEATURES if focus == 'all' else [focus] + NEEDS.get(focus, [])
    f = Features(on, [r for r in CHECK_AVOID if r not in allow] if profile == 'check' else ())
    f.focus = focus
    return f
