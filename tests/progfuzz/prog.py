"""The tree of a random program: each node writes itself as Pascal and runs in the interpreter.

Expressions have a static type `t` (computed from their operands by the
dialect's rules, so an edit of the tree retypes what is above it), `text()`
and `ev(S)` giving a V.  Designators also have `ref(S)` giving the place
(a container and a key).  Statements have `lines(indent)` and `run(S)`.
`KIDS` names the attributes holding sub-trees (the reducer walks them).
"""
from fractions import Fraction as Q

from ptypes import (ANSI, BOOLEAN, BYTE, CHAR, EXTENDED, LONGINT, STRING, WORD, ArrVal, Obj, RecVal,
                    Reject, V, copy_value, in32, int_binop, int_compare, int_of, literal_type, mantissa_bits,
                    pascal_round, pascal_trunc, term_type, add_type, or_type, compare, to_real)


class Ref:
    __slots__ = ('c', 'k')

    def __init__(self, c, k):
        self.c, self.k = c, k

    def get(self):
        return self.c[self.k]

    def set(self, v):
        # records and arrays are stored into in place: a WITH or a VAR parameter holds their address
        old = self.c.get(self.k) if isinstance(self.c, dict) else self.c[self.k]
        if isinstance(old, RecVal) and isinstance(v, RecVal):
            old.f.update(v.f)
        elif isinstance(old, ArrVal) and isinstance(v, ArrVal):
            old.a[:] = v.a
        else:
            self.c[self.k] = v


class PasException(Exception):
    def __init__(self, obj):
        super().__init__(obj.cls.name)
        self.obj = obj


class BreakLoop(Exception):
    pass


class ContinueLoop(Exception):
    pass


class ExitRoutine(Exception):
    pass


class Node:
    KIDS = ()

    def kids(self):
        out = []
        for name in self.KIDS:
            x = getattr(self, name)
            if isinstance(x, list):
                out += [k for k in x if isinstance(k, Node)]
            elif isinstance(x, Node):
                out.append(x)
        return out


def portable(*vals):
    return all(v.p for v in vals)


# Expressions ----------------------------------------------------------------

class Expr(Node):
    is_const = False

    def text(self):
        raise NotImplementedError

    def ev(self, S):
        raise NotImplementedError


class Lit(Expr):
    """An integer literal (negative ones keep the type of their size, see literal_type)."""
    is_const = True

    def __init__(self, v):
        self.v = v

    @property
    def t(self):
        return literal_type(self.v)

    def text(self):
        return str(self.v) if self.v >= 0 else '(%d)' % self.v

    def ev(self, S):
        return V(self.v)


class BoolLit(Expr):
    is_const = True
    t = BOOLEAN

    def __init__(self, v):
        self.v = v

    def text(self):
        return 'True' if self.v else 'False'

    def ev(self, S):
        return V(1 if self.v else 0)


class CharLit(Expr):
    is_const = True
    t = CHAR

    def __init__(self, v):
        self.v = v

    def text(self):
        c = chr(self.v)
        return "'%s'" % c if 32 < self.v < 127 and c != "'" else '#%d' % self.v

    def ev(self, S):
        return V(self.v)


class RealLit(Expr):
    is_const = True
    t = EXTENDED

    def __init__(self, q):
        self.q = Q(q)

    def text(self):
        s = decimal_text(abs(self.q))
        return s if self.q >= 0 else '(-%s)' % s

    def ev(self, S):
        return V(self.q)


def decimal_text(q):
    """The exact decimal text of a dyadic value (a literal that converts without rounding)."""
    whole = q.numerator // q.denominator
    frac = q - whole
    digits = ''
    while frac:
        frac *= 10
        d = frac.numerator // frac.denominator
        digits += str(d)
        frac -= d
    return '%d.%s' % (whole, digits or '0')


class StrLit(Expr):
    is_const = True
    t = STRING

    def __init__(self, s):
        self.s = s

    def text(self):
        return "'%s'" % self.s.replace("'", "''")

    def ev(self, S):
        return V(self.s)


class EnumLit(Expr):
    is_const = True

    def __init__(self, t, i):
        self.t, self.i = t, i

    def text(self):
        return self.t.members[self.i]

    def ev(self, S):
        return V(self.i)


class VarRef(Expr):
    def __init__(self, var):
        self.var = var

    @property
    def t(self):
        return self.var.t

    def text(self):
        return self.var.name

    def ref(self, S):
        return S.lookup(self.var)

    def ev(self, S):
        return S.lookup(self.var).get()


class Field(Expr):
    KIDS = ('base',)

    def __init__(self, base, fname):
        self.base, self.fname = base, fname

    @property
    def t(self):
        return self.base.t.field(self.fname)

    def text(self):
        return '%s.%s' % (self.base.text(), self.fname)

    def ref(self, S):
        return Ref(self.base.ref(S).get().f, self.fname)

    def ev(self, S):
        return self.ref(S).get()


class Index(Expr):
    KIDS = ('base', 'idx')

    def __init__(self, base, idx):
        self.base, self.idx = base, idx

    @property
    def t(self):
        return self.base.t.elem

    def text(self):
        return '%s[%s]' % (self.base.text(), self.idx.text())

    def ref(self, S):
        arr = self.base.ref(S).get()
        i = self.idx.ev(S)
        at = self.base.t
        if not at.lo <= i.v <= at.hi:
            raise Reject('index out of range')
        if not i.p:
            S.diverge()
        return Ref(arr.a, i.v - at.lo)

    def ev(self, S):
        return self.ref(S).get()


class ObjField(Expr):
    """A field of a class instance (bare inside the class's methods)."""
    KIDS = ('base',)

    def __init__(self, base, fname, bare=False):
        self.base, self.fname, self.bare = base, fname, bare

    @property
    def t(self):
        return dict(self.base.t.all_fields())[self.fname]

    def text(self):
        return self.fname if self.bare else '%s.%s' % (self.base.text(), self.fname)

    def ref(self, S):
        o = self.base.ev(S)
        if o.v is None:
            raise Reject('nil instance')
        return Ref(o.v.f, self.fname)

    def ev(self, S):
        return self.ref(S).get()


class SelfRef(Expr):
    def __init__(self, cls):
        self.t = cls

    def text(self):
        return 'Self'

    def ev(self, S):
        return V(S.frame.self_obj)


class WithField(Expr):
    """A field named bare inside WITH r DO."""

    def __init__(self, with_stmt, fname):
        self.w, self.fname = with_stmt, fname

    @property
    def t(self):
        return self.w.rec.t.field(self.fname)

    def text(self):
        return self.fname

    def ref(self, S):
        return Ref(S.with_records[id(self.w)].f, self.fname)

    def ev(self, S):
        return self.ref(S).get()


class StrIdx(Expr):
    KIDS = ('base', 'idx')
    t = CHAR

    def __init__(self, base, idx):
        self.base, self.idx = base, idx

    def text(self):
        return '%s[%s]' % (self.base.text(), self.idx.text())

    def ev(self, S):
        s, i = self.base.ev(S), self.idx.ev(S)
        if not 1 <= i.v <= len(s.v):
            raise Reject('string index out of range')
        return V(ord(s.v[i.v - 1]), s.p and i.p)


def int_result_type(op, lt, rt):
    if op in ('+', '-'):
        return add_type(lt, rt)
    if op == 'or':
        return or_type(lt, rt)
    return term_type(op, lt, False, rt)[0]


def is_stringy(t):
    return t.kind in ('str', 'ansi', 'char')


class Bin(Expr):
    """A binary operator: integer, Boolean, real, string or set, by its operands."""
    KIDS = ('l', 'r')

    def __init__(self, op, l, r):
        self.op, self.l, self.r = op, l, r

    def family(self):
        lk, rk = self.l.t.kind, self.r.t.kind
        if lk == 'bool':
            return 'bool'
        if lk == 'set':
            return 'set'
        if lk in ('str', 'ansi', 'char'):
            return 'str'
        if lk == 'real' or rk == 'real' or self.op == '/':
            return 'real'
        return 'int'

    @property
    def t(self):
        f = self.family()
        if f == 'int':
            return int_result_type(self.op, self.l.t, self.r.t)
        if f == 'bool':
            return BOOLEAN
        if f == 'real':
            return EXTENDED
        if f == 'set':
            return self.l.t
        return ANSI if ANSI in (self.l.t, self.r.t) else STRING

    def text(self):
        return '(%s %s %s)' % (self.l.text(), self.op, self.r.text())

    def ev(self, S):
        return getattr(self, 'ev_' + self.family())(S)

    def ev_int(self, S):
        a, b = self.l.ev(S), self.r.ev(S)
        t, dv, mv = int_binop(self.op, self.l.t, self.r.t, self.r.is_const, a.v, b.v)
        p = a.p and b.p and mv is not None and dv == mv and in32(mv)
        p = p and not unsigned_meets_negative(self.l, self.r, a.v, b.v, mv)
        if self.op in ('shl', 'shr') and not 0 <= b.v < 8 * self.l.t.size:
            p = False   # Free Pascal shifts a narrow operand by its own rules past its width
        return V(dv, p)

    def ev_bool(self, S):
        a = self.l.ev(S)
        if self.op == 'and' and not a.v:
            return V(0, a.p)
        if self.op == 'or' and a.v:
            return V(1, a.p)
        b = self.r.ev(S)
        if self.op == 'xor':
            return V(int(bool(a.v) != bool(b.v)), a.p and b.p)
        return V(int(bool(b.v)), a.p and b.p)

    def ev_real(self, S):
        a, b = self.l.ev(S), self.r.ev(S)
        x, y = Q(a.v), Q(b.v)
        if self.op == '/' and y == 0:
            raise Reject('real division by zero')
        exact = {'+': x + y, '-': x - y, '*': x * y, '/': x / y if y else 0}[self.op]
        return real_result(exact, a.p and b.p)

    def ev_str(self, S):
        a, b = self.l.ev(S), self.r.ev(S)
        s = as_text(self.l.t, a.v) + as_text(self.r.t, b.v)
        if self.t is STRING:
            s = s[:255]
        if len(s) > 4000:
            raise Reject('strings grow too long')
        return V(s, a.p and b.p)

    def ev_set(self, S):
        a, b = self.l.ev(S), self.r.ev(S)
        v = {'+': a.v | b.v, '-': a.v - b.v, '*': a.v & b.v}[self.op]
        return V(frozenset(v), a.p and b.p)


def unsigned_meets_negative(l, r, *values):
    """Free Pascal computes with an unsigned operation result (not a variable's) as unsigned 64
    bits: where a negative value meets one, its result is its own."""
    return any(v < 0 for v in values) and any(not x.t.signed and not x.is_const and not isinstance(x, VarRef)
                                              for x in (l, r))


def as_text(t, v):
    return chr(v) if t.kind == 'char' else v


def real_result(exact, p):
    """An x87 result: rounded to Extended; portable only when exact in Single's 24 bits."""
    if exact == 0:
        raise Reject('a real result of zero (its sign is left out of the model)')
    r = to_real(EXTENDED, exact)
    bits = mantissa_bits(exact)
    return V(r, p and r == exact and bits is not None and bits <= 24)


class Rel(Expr):
    KIDS = ('l', 'r')
    t = BOOLEAN

    @property
    def is_const(self):
        return self.l.is_const and self.r.is_const     # folded (two set constants)

    def __init__(self, op, l, r):
        self.op, self.l, self.r = op, l, r

    def text(self):
        return '(%s %s %s)' % (self.l.text(), self.op, self.r.text())

    def ev(self, S):
        a, b = self.l.ev(S), self.r.ev(S)
        lt, rt = self.l.t, self.r.t
        p = a.p and b.p
        if lt.kind == 'int' and rt.kind == 'int':
            dv, mv = int_compare(self.op, lt, rt, a.v, b.v)
            p = p and dv == mv and not unsigned_meets_negative(self.l, self.r, a.v, b.v)
            return V(int(dv), p)
        if is_stringy(lt) and is_stringy(rt):
            return V(int(compare(self.op, as_text(lt, a.v), as_text(rt, b.v))), p)
        if lt.kind == 'set':
            return V(int(compare(self.op, a.v, b.v)), p)
        if lt.kind == 'bool':
            return V(int(compare(self.op, bool(a.v), bool(b.v))), p)
        return V(int(compare(self.op, Q(a.v), Q(b.v))), p)


class In(Expr):
    KIDS = ('e', 's')
    t = BOOLEAN

    def __init__(self, e, s):
        self.e, self.s = e, s

    def text(self):
        return '(%s in %s)' % (self.e.text(), self.s.text())

    def ev(self, S):
        a, b = self.e.ev(S), self.s.ev(S)
        lo, hi = self.s.t.base_range()
        if not lo <= a.v <= hi:
            raise Reject('IN with an element outside the set type')
        return V(int(a.v in b.v), a.p and b.p)


class SetCons(Expr):
    """[a, b..c]: elements are expressions or (low, high) pairs of them."""
    KIDS = ('elems',)

    def __init__(self, t, elems):
        self.t, self.elems = t, elems

    @property
    def is_const(self):
        return all(isinstance(e, Lit) or isinstance(e, (CharLit, EnumLit)) for e in self.flat())

    def flat(self):
        out = []
        for e in self.elems:
            out += list(e.pair) if isinstance(e, Range) else [e]
        return out

    def text(self):
        return '[%s]' % ', '.join(e.text() for e in self.elems)

    def ev(self, S):
        lo, hi = self.t.base_range()
        members, p = set(), True
        for e in self.elems:
            vals = [x.ev(S) for x in (e.pair if isinstance(e, Range) else [e])]
            p = p and portable(*vals)
            for v in vals:
                if not lo <= v.v <= hi:
                    raise Reject('set element outside the set type')
            members |= set(range(vals[0].v, vals[-1].v + 1))
        return V(frozenset(members), p)


class Range(Node):
    KIDS = ('pair',)

    def __init__(self, a, b):
        self.pair = [a, b]

    def text(self):
        return '%s..%s' % (self.pair[0].text(), self.pair[1].text())


class Un(Expr):
    """-x, NOT x (integer or Boolean)."""
    KIDS = ('e',)

    @property
    def is_const(self):
        return self.e.is_const

    def __init__(self, op, e):
        self.op, self.e = op, e

    @property
    def t(self):
        if self.e.t.kind == 'real':
            return EXTENDED
        return self.e.t

    def text(self):
        return '(-%s)' % self.e.text() if self.op == '-' else '(not %s)' % self.e.text()

    def ev(self, S):
        a = self.e.ev(S)
        t = self.e.t
        if t.kind == 'bool':
            return V(0 if a.v else 1, a.p)
        if t.kind == 'real':
            return real_result(-Q(a.v), a.p)
        if self.op == '-':
            dv = t.wrap(-a.v)
            return V(dv, a.p and dv == -a.v)
        return V(t.wrap(~a.v), a.p and t is LONGINT and isinstance(self.e, VarRef))


class Cast(Expr):
    """T(x) for an integer or enumeration type T."""
    KIDS = ('e',)

    @property
    def is_const(self):
        return self.e.is_const

    def __init__(self, t, e):
        self.t, self.e = t, e

    def text(self):
        return '%s(%s)' % (self.t.name, self.e.text())

    def ev(self, S):
        a = self.e.ev(S)
        if self.t.kind == 'enum':
            if not 0 <= a.v < len(self.t.members):
                raise Reject('enumeration cast out of range')
            return V(a.v, a.p)
        return V(self.t.wrap(a.v), a.p)


class Std(Expr):
    """A standard function of one or more arguments (of constants: folded, itself a constant)."""
    KIDS = ('args',)

    @property
    def is_const(self):
        return all(a.is_const for a in self.args) and self.name != 'Copy'

    def __init__(self, name, *args):
        self.name, self.args = name, list(args)

    @property
    def t(self):
        a = self.args[0].t
        n = self.name
        if n == 'Ord':
            return int_of(1 if a.kind in ('bool', 'char') else 4 if a.kind == 'enum' else a.size, False)
        if n in ('Chr', 'UpCase'):
            return CHAR
        if n in ('Odd',):
            return BOOLEAN
        if n in ('Abs', 'Succ', 'Pred'):
            return EXTENDED if a.kind == 'real' else a
        if n in ('Lo', 'Hi'):
            return BYTE if a.size == 2 else WORD
        if n == 'Length':
            return BYTE if a.kind in ('str', 'char') else LONGINT
        if n == 'Copy':
            return ANSI if a.kind == 'ansi' else STRING
        if n in ('Trunc', 'Round'):
            return LONGINT
        if n == 'Sqr':
            return EXTENDED
        raise ValueError(n)

    def text(self):
        if self.name == 'Sqr' and self.args[0].t.kind == 'int':
            # Sqr of an integer is Extended here, an integer in Free Pascal
            return 'Sqr({$IFDEF FPC}1.0 * {$ENDIF}%s)' % self.args[0].text()
        return '%s(%s)' % (self.name, ', '.join(x.text() for x in self.args))

    def ev(self, S):
        vals = [x.ev(S) for x in self.args]
        return getattr(self, 'ev_' + self.name)(S, *vals)

    def ev_Ord(self, S, a):
        dv = self.t.wrap(a.v)
        return V(dv, a.p and dv == a.v)

    def ev_Chr(self, S, a):
        return V(a.v & 255, a.p and 0 <= a.v <= 255)

    def ev_UpCase(self, S, a):
        return V(ord(chr(a.v).upper()) if 97 <= a.v <= 122 else a.v, a.p)

    def ev_Odd(self, S, a):
        return V(a.v & 1, a.p)

    def ev_Abs(self, S, a):
        t = self.args[0].t
        if t.kind == 'real':
            return real_result(abs(Q(a.v)), a.p)
        dv = t.wrap(abs(a.v)) if t.signed else a.v
        return V(dv, a.p and dv == abs(a.v))

    def succ_pred(self, a, d):
        t = self.args[0].t
        if t.kind == 'enum':
            if not 0 <= a.v + d < len(t.members):
                raise Reject('Succ or Pred out of the enumeration')
            return V(a.v + d, a.p)
        dv = (a.v + d) & 255 if t.kind == 'char' else t.wrap(a.v + d)
        return V(dv, a.p and dv == a.v + d)

    def ev_Succ(self, S, a):
        return self.succ_pred(a, 1)

    def ev_Pred(self, S, a):
        return self.succ_pred(a, -1)

    def lo_hi_portable(self, a):
        # Free Pascal sizes Lo and Hi by its own type of the argument: only a variable's is the same
        return a.p and a.v >= 0 and isinstance(self.args[0], (VarRef, Field, Index))

    def ev_Lo(self, S, a):
        t = self.args[0].t
        return V(a.v & (0xFF if t.size == 2 else 0xFFFF), self.lo_hi_portable(a))

    def ev_Hi(self, S, a):
        t = self.args[0].t
        pattern = a.v & ((1 << (8 * t.size)) - 1)
        return V(pattern >> 8 if t.size == 2 else pattern >> 16, self.lo_hi_portable(a))

    def ev_Length(self, S, a):
        return V(1 if self.args[0].t.kind == 'char' else len(a.v), a.p)

    def ev_Copy(self, S, s, i, n):
        if not 1 <= i.v <= len(s.v) + 1 or n.v < 0:
            raise Reject('Copy outside the string')
        return V(s.v[i.v - 1:i.v - 1 + n.v], portable(s, i, n))

    def ev_Trunc(self, S, a):
        r = pascal_trunc(Q(a.v))
        if not in32(r):
            raise Reject('Trunc out of range')
        return V(r, a.p)

    def ev_Round(self, S, a):
        q = Q(a.v)
        r = pascal_round(q)
        if not in32(r):
            raise Reject('Round out of range')
        return V(r, a.p and (q - int(q)) not in (Q(1, 2), Q(-1, 2)))

    def ev_Sqr(self, S, a):
        return real_result(Q(a.v) * Q(a.v), a.p)


class Pos(Expr):
    """Pos(sub, s), cast to LongInt where it meets integer operators."""
    KIDS = ('sub', 's')
    t = BYTE

    def __init__(self, sub, s):
        self.sub, self.s = sub, s

    def text(self):
        return 'Pos(%s, %s)' % (self.sub.text(), self.s.text())

    def ev(self, S):
        a, b = self.sub.ev(S), self.s.ev(S)
        sub = as_text(self.sub.t, a.v)
        return V(as_text(self.s.t, b.v).find(sub) + 1 if sub else 0, a.p and b.p)


class Call(Expr):
    """A call of a function (its arguments by the parameters' modes)."""
    KIDS = ('args',)

    def __init__(self, routine, args):
        self.routine, self.args = routine, args

    @property
    def t(self):
        return self.routine.result

    def text(self):
        return self.routine.name + (('(%s)' % ', '.join(a.text() for a in self.args)) if self.args else '')

    def ev(self, S):
        return S.call(self.routine, self.args, None)


class MethodCall(Expr):
    """obj.Method(args): a virtual method's body is found by the instance's class."""
    KIDS = ('obj', 'args')

    def __init__(self, obj, mname, args, inherited=None):
        self.obj, self.mname, self.args, self.inherited = obj, mname, args, inherited

    @property
    def t(self):
        return self.obj.t.find_method(self.mname).result

    def text(self):
        a = '(%s)' % ', '.join(x.text() for x in self.args) if self.args else ''
        if self.inherited:
            return 'inherited %s%s' % (self.mname, a)
        return '%s.%s%s' % (self.obj.text(), self.mname, a)

    def ev(self, S):
        o = self.obj.ev(S)
        if o.v is None:
            raise Reject('method of nil')
        cls = self.inherited or o.v.cls
        return S.call(cls.find_method(self.mname), self.args, o.v)


class PropRead(Expr):
    """obj.P of the property P (read through its getter)."""
    KIDS = ('obj',)

    def __init__(self, obj, prop):
        self.obj, self.prop = obj, prop

    @property
    def t(self):
        return self.prop.t

    def text(self):
        return '%s.%s' % (self.obj.text(), self.prop.name)

    def ev(self, S):
        o = self.obj.ev(S)
        if o.v is None:
            raise Reject('property of nil')
        return S.call(o.v.cls.find_method(self.prop.getter), [], o.v)


class Create(Expr):
    """TClass.Create(args): a new instance, its constructor run."""
    KIDS = ('args',)

    def __init__(self, cls, ctor, args):
        self.t, self.ctor, self.args = cls, ctor, args

    def text(self):
        return '%s.%s(%s)' % (self.t.name, self.ctor, ', '.join(a.text() for a in self.args))

    def ev(self, S):
        from ptypes import zero_value
        obj = Obj(self.t, {n: zero_value(ft) for n, ft in self.t.all_fields()})
        S.call(self.t.find_method(self.ctor), self.args, obj)
        return V(obj)


class FuncResult(Expr):
    """The function's name as the target of its result."""

    def __init__(self, routine):
        self.routine = routine

    @property
    def t(self):
        return self.routine.result

    def text(self):
        return self.routine.name

    def ref(self, S):
        return Ref(S.frame.vars, 'result')


# Values to text -------------------------------------------------------------

def value_text(t, v):
    """The text WriteLn gives for a value as the program writes it (see Write)."""
    from reals import real_text
    if t.kind in ('int', 'bool', 'char', 'enum'):
        return str(v)
    if t.kind == 'real':
        return real_text(v)
    if t.kind in ('str', 'ansi'):
        return '[%s]' % v
    if t.kind == 'set':
        return ''.join(' %d' % m for m in sorted(v))
    raise ValueError(t)


def assign_value(t, src_t, val):
    """A value converted for storing into a place of type t."""
    if t.kind == 'int':
        return V(t.wrap(val.v), val.p)
    if t.kind == 'real':
        q = Q(val.v)
        r = to_real(t, q)
        return V(r, val.p and r == q)
    if t.kind == 'str':
        s = as_text(src_t, val.v)
        return V(s[:t.cap], val.p)
    if t.kind == 'ansi':
        return V(as_text(src_t, val.v), val.p)
    if t.kind in ('record', 'array'):
        return copy_value(val)
    return val
