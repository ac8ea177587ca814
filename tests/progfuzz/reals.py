"""The text Write gives for a real with :0:6, from the exact value (tests/reals_decimal.py)."""
import os
import sys
from fractions import Fraction as Q

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from reals_decimal import reference  # noqa: E402
from reals_fuzz import image_of  # noqa: E402


def real_text(q):
    return reference(image_of(Q(q)), 0, 6)


def text_is_exact(q, t=None):
    """Six decimals show the value exactly, so every correct formatter writes the same text; Free
    Pascal writes a Single with 7 significant digits only (a Double with 15)."""
    q = Q(q)
    if (q * 10 ** 6).denominator != 1:
        return False
    digits = len(str(abs(q.numerator * 10 ** 6 // q.denominator)).strip('0'))
    limit = {'Single': 7, 'Double': 15}.get(getattr(t, 'name', ''), 18)
    return digits <= limit
