"""Types and values of the random programs, with the dialect's integer typing.

Every value the interpreter computes is a V: the value itself (held in the
range of its static type) and `p`, whether Free Pascal computes the same
value for the same text ("portable").  A value is portable when its inputs
are and the operation gave the mathematical result on them, so the
dialect's own rules (narrow unsigned results, signed compares of unsigned
patterns, rounding in Extended) make a value non-portable exactly where
the two dialects part.
"""
from fractions import Fraction as Q


class Reject(Exception):
    """The program has no defined meaning (a zero divisor, an index out of range, too long a run)."""


class V:
    __slots__ = ('v', 'p')

    def __init__(self, v, p=True):
        self.v = v
        self.p = p

    def __repr__(self):
        return 'V(%r%s)' % (self.v, '' if self.p else ',np')


class Type:
    kind = ''
    name = ''

    def __deepcopy__(self, memo):
        return self     # types are shared: code compares the predefined ones by identity

    def __repr__(self):
        return self.name


class IntT(Type):
    kind = 'int'

    def __init__(self, name, size, signed):
        self.name, self.size, self.signed = name, size, signed
        bits = 8 * size
        self.lo = -(1 << (bits - 1)) if signed else 0
        self.hi = (1 << (bits - 1)) - 1 if signed else (1 << bits) - 1

    def wrap(self, v):
        m = 1 << (8 * self.size)
        v &= m - 1
        if self.signed and v >= m >> 1:
            v -= m
        return v


SHORTINT = IntT('ShortInt', 1, True)
INTEGER = IntT('Integer', 2, True)
SMALLINT = IntT('SmallInt', 2, True)
LONGINT = IntT('LongInt', 4, True)
BYTE = IntT('Byte', 1, False)
WORD = IntT('Word', 2, False)
LONGWORD = IntT('LongWord', 4, False)
INT_TYPES = [SHORTINT, INTEGER, SMALLINT, LONGINT, BYTE, WORD, LONGWORD]


def int_of(size, signed):
    """The predefined integer type of a size and signedness."""
    return {(1, True): SHORTINT, (2, True): INTEGER, (4, True): LONGINT,
            (1, False): BYTE, (2, False): WORD, (4, False): LONGWORD}[(size, signed)]


def s32(v):
    return LONGINT.wrap(v)


def u32(v):
    return LONGWORD.wrap(v)


def in32(v):
    return -(1 << 31) <= v < (1 << 31)


def literal_type(v):
    """A literal's type: BYTE, WORD or LONGWORD by value; a negated literal
    the type of the same size and the other signedness."""
    k = abs(v)
    t = BYTE if k <= 255 else WORD if k <= 65535 else LONGWORD
    return int_of(t.size, True) if v < 0 else t


def literal_fits(v):
    """Negated literals whose type (above) holds their value."""
    return v >= 0 or -128 <= v or -32768 <= v <= -256 or v <= -65536 and v >= -(1 << 31) + 1


class BoolT(Type):
    kind = 'bool'
    name = 'Boolean'


class CharT(Type):
    kind = 'char'
    name = 'Char'


class EnumT(Type):
    kind = 'enum'
    size = 4

    def __init__(self, name, members):
        self.name, self.members = name, members


class RealT(Type):
    """A real type by its significant bits: Single 24, Double 53, Extended 64."""
    kind = 'real'

    def __init__(self, name, bits, emax):
        self.name, self.bits, self.emax = name, bits, emax


SINGLE = RealT('Single', 24, 127)
DOUBLE = RealT('Double', 53, 1023)
EXTENDED = RealT('Extended', 64, 16383)


class StrT(Type):
    """A short string of a capacity (String is string[255])."""
    kind = 'str'

    def __init__(self, cap):
        self.cap = cap
        self.name = 'String' if cap == 255 else 'String[%d]' % cap


class AnsiT(Type):
    kind = 'ansi'
    name = 'AnsiString'


STRING = StrT(255)
ANSI = AnsiT()
BOOLEAN = BoolT()
CHAR = CharT()


class SetT(Type):
    """A set over 0..hi (an integer base), an enumeration or Char."""
    kind = 'set'

    def __init__(self, name, base, hi=0):
        self.name, self.base, self.hi = name, base, hi

    def base_range(self):
        if isinstance(self.base, EnumT):
            return 0, len(self.base.members) - 1
        if self.base is CHAR:
            return 0, 255
        return 0, self.hi


class ArrT(Type):
    kind = 'array'

    def __init__(self, name, lo, hi, elem):
        self.name, self.lo, self.hi, self.elem = name, lo, hi, elem


class RecT(Type):
    kind = 'record'

    def __init__(self, name, fields):
        self.name, self.fields = name, fields  # [(field name, type)]

    def field(self, fname):
        return dict(self.fields)[fname]


class ClassT(Type):
    kind = 'class'

    def __init__(self, name, parent=None):
        self.name, self.parent = name, parent
        self.fields = []       # [(name, type)] declared here
        self.methods = {}      # name -> Routine (this class's own bodies)

    def all_fields(self):
        return (self.parent.all_fields() if self.parent else []) + self.fields

    def find_method(self, name):
        c = self
        while c:
            if name in c.methods:
                return c.methods[name]
            c = c.parent
        return None

    def descends_from(self, other):
        c = self
        while c:
            if c is other:
                return True
            c = c.parent
        return False


# Composite values -------------------------------------------------------

class RecVal:
    __slots__ = ('f',)

    def __init__(self, f):
        self.f = f


class ArrVal:
    __slots__ = ('a',)

    def __init__(self, a):
        self.a = a


class Obj:
    """An instance of a class: its class and its fields."""

    def __init__(self, cls, f):
        self.cls, self.f = cls, f


def copy_value(x):
    if isinstance(x, RecVal):
        return RecVal({k: copy_value(v) for k, v in x.f.items()})
    if isinstance(x, ArrVal):
        return ArrVal([copy_value(v) for v in x.a])
    return x


def zero_value(t):
    """The value of a global nobody assigned (globals start zeroed)."""
    if t.kind == 'int' or t.kind in ('bool', 'char', 'enum'):
        return V(0)
    if t.kind == 'real':
        return V(Q(0))
    if t.kind in ('str', 'ansi'):
        return V('')
    if t.kind == 'set':
        return V(frozenset())
    if t.kind == 'record':
        return RecVal({n: zero_value(ft) for n, ft in t.fields})
    if t.kind == 'array':
        return ArrVal([zero_value(t.elem) for _ in range(t.hi - t.lo + 1)])
    if t.kind == 'class':
        return V(None)
    raise ValueError(t)


# Integer operand typing -------------------------------------------------
#
# The front end types an integer operation from its operands' types:
# multiplying operators widen the left operand to 4 bytes (but for AND),
# signed when either side is signed; adding operators compute one size
# wider than 1- and 2-byte operands; OR and the relations unify the
# sizes.  Every widening keeps the operand's value (it extends by the
# operand's own signedness).


def term_type(op, lt, lconst, rt):
    """Result type and signedness of *, DIV, MOD, AND, XOR, SHL, SHR."""
    signed = lt.signed or rt.signed
    if op != 'and' and lt.size != 4:
        lt = int_of(4, signed)
    if op not in ('shl', 'shr') and lt.size < rt.size:
        lt = int_of(rt.size, lt.signed)
    return lt, signed


def add_type(lt, rt):
    """Result type of + and -."""
    m = max(lt.size, rt.size)
    return int_of(4 if m == 4 else 2 * m, lt.signed or rt.signed)


def or_type(lt, rt):
    return int_of(max(lt.size, rt.size), lt.signed or rt.signed)


def trunc_div(x, y):
    q = abs(x) // abs(y)
    return q if (x >= 0) == (y >= 0) else -q


def int_binop(op, lt, rt, rconst, a, b):
    """(result type, dialect value, mathematical value or None) of an integer operator."""
    if op in ('+', '-'):
        t = add_type(lt, rt)
        m = a + b if op == '+' else a - b
        return t, t.wrap(m), m
    if op == 'or':
        t = or_type(lt, rt)
        return t, t.wrap(a | b), a | b
    t, signed = term_type(op, lt, False, rt)
    if op == '*':
        return t, t.wrap(a * b), a * b
    if op in ('div', 'mod'):
        x, y = (s32(a), s32(b)) if signed else (u32(a), u32(b))
        if y == 0:
            raise Reject('division by zero')
        if x == -(1 << 31) and y == -1:
            raise Reject('quotient overflow')
        q = trunc_div(x, y)
        r = x - q * y
        mq = trunc_div(a, b)
        return t, t.wrap(q if op == 'div' else r), mq if op == 'div' else a - mq * b
    if op == 'and':
        return t, t.wrap(a & b), a & b
    if op == 'xor':
        return t, t.wrap(a ^ b), a ^ b
    count = b & 31
    if op == 'shl':
        return t, t.wrap(u32(a) << count), (a << b) if 0 <= b < 32 and a >= 0 else None
    return t, t.wrap(u32(a) >> count), (a >> b) if 0 <= b < 32 and a >= 0 else None


def int_compare(op, lt, rt, a, b):
    """(dialect truth, mathematical truth) of a relation of two integers."""
    size = max(lt.size, rt.size)
    t = int_of(size, lt.signed or rt.signed)
    return compare(op, t.wrap(a), t.wrap(b)), compare(op, a, b)


def compare(op, x, y):
    return {'<': x < y, '>': x > y, '<=': x <= y, '>=': x >= y, '=': x == y, '<>': x != y}[op]


# Reals ------------------------------------------------------------------

def round_bits(q, bits):
    """q rounded to `bits` significant bits, to nearest, ties to even."""
    if q == 0:
        return q
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Q(2) ** e > a:
        e -= 1
    elif Q(2) ** (e + 1) <= a:
        e += 1
    scale = Q(2) ** (e - bits + 1)
    m = a / scale
    n = m.numerator // m.denominator
    rest = m - n
    if rest > Q(1, 2) or rest == Q(1, 2) and n % 2 == 1:
        n += 1
    return sign * n * scale


def mantissa_bits(q):
    """Significant bits of an exact dyadic value (None when not dyadic)."""
    if q == 0:
        return 0
    d = q.denominator
    if d & (d - 1):
        return None
    n = abs(q.numerator)
    while n % 2 == 0:
        n //= 2
    return n.bit_length()


def to_real(t, q):
    """q stored in a real type (rounded); Reject when out of the range kept by the programs."""
    r = round_bits(q, t.bits)
    if abs(r) > Q(10) ** 12 or r != 0 and abs(r) < Q(1, 2 ** 40):
        raise Reject('real out of the range the programs keep')
    return r


def pascal_round(q):
    """Round halves away from zero."""
    n = abs(q)
    r = int(n + Q(1, 2))
    return r if q >= 0 else -r


def pascal_trunc(q):
    n = int(abs(q))
    return n if q >= 0 else -n
