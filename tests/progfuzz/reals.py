"""The text Write gives for a real with :0:6, from the exact value (tests/reals_decimal.py)."""
import os
import sys
from fractions import Fraction as Q

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from reals_decimal import reference  # noqa: E402
from reals_fuzz import image_of  # noqa: E402


def real_text(q):
    return reference(image_of(Q(q)), 0, 6)


def text_is_exact(q):
    """Six decimals show the value exactly, so every correct formatter writes the same text."""
    return (Q(q) * 10 ** 6).denominator == 1
