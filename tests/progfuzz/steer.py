"""Rewrites of a generated program that steer it around compiler faults not mended yet.

The check profile (the fixed seeds of `make check`) must pass today, so its
programs avoid the constructs that meet the faults pinned in
cases/known_failures.txt.  Each rule below rewrites one such construct into
a neighbour the compiler gets right; the interpreter then computes the
rewritten program's output as for any other.  Whoever mends a fault takes
its rule's name out of profiles.CHECK_AVOID, and the check seeds cover the
construct again (the full profile never steers).
"""
import prog as P
import stmts as S
from ptypes import BYTE, LONGINT, Reject, literal_fits
from reduce import roots, walk_list

TERM_OPS = ('*', 'div', 'mod', 'and', 'or', 'xor', 'shl', 'shr')


def rewrite(program, rule):
    """Applies rule(node) -> replacement or None to every sub-tree, children first."""
    def visit(node):
        if not isinstance(node, P.Node):
            return node
        for name in node.KIDS:
            x = getattr(node, name)
            if isinstance(x, list):
                for i, k in enumerate(x):
                    x[i] = visit(k)
            else:
                setattr(node, name, visit(x))
        new = rule(node)
        return node if new is None else new
    for body in roots(program):
        for i, s in enumerate(body):
            body[i] = visit(s)


def is_int_operation(n):
    return isinstance(n, (P.Bin, P.Rel)) and n.l.t.kind == 'int' and n.r.t.kind == 'int' and n.op != '/'


def widened(e):
    return P.Cast(LONGINT, e)


def const_left(n):
    """A constant left of a multiplying operator is computed at the narrow width of the other side."""
    if is_int_operation(n) and isinstance(n, P.Bin) and n.op in TERM_OPS and n.l.is_const and n.r.t.size < 4:
        n.r = widened(n.r)


def mixed_sign(n):
    """An unsigned operand of 1 or 2 bytes is sign-extended when the other side is signed."""
    if not is_int_operation(n) or n.l.t.signed == n.r.t.signed:
        return
    if not n.l.t.signed and n.l.t.size < 4 and not n.l.is_const:
        n.l = widened(n.l)
    if not n.r.t.signed and n.r.t.size < 4 and not n.r.is_const:
        n.r = widened(n.r)


def bool_const(n):
    """AND, OR or XOR of a Boolean constant (True, not False) stores a byte that is neither True nor
    False, and a relation with one stops the compiler ("GenCompare error 2"): the constant goes."""
    if isinstance(n, (P.Bin, P.Rel)) and n.l.t.kind == 'bool' and n.op in ('and', 'or', 'xor', '=', '<>'):
        for const, other in ((n.l, n.r), (n.r, n.l)):
            if const.is_const:
                true = bool(const.ev(None).v)
                flip = {'and': False, 'or': False, 'xor': true, '<>': true, '=': not true}[n.op]
                return P.Un('not', other) if flip else other


def is_shortcut(x):
    while isinstance(x, P.Un):
        x = x.e
    return isinstance(x, P.Bin) and x.op in ('and', 'or') and x.l.t.kind == 'bool'


def bool_xor_shortcut(n):
    """XOR, = and <> of Booleans where an operand is a short-circuit AND or OR take the wrong branch
    (XOR) or end in "Undefined Label in Make_Undefs" (the relations): a xor b becomes
    (a and not b) or (not a and b), and a relation of Booleans that form of its XOR."""
    if not isinstance(n, (P.Bin, P.Rel)) or n.l.t.kind != 'bool' or not any(is_shortcut(x) for x in (n.l, n.r)):
        return None
    if isinstance(n, P.Rel):
        differ = exclusive(n.l, n.r)
        return differ if n.op == '<>' else P.Un('not', differ)
    if n.op == 'xor':
        return exclusive(n.l, n.r)
    return None


def exclusive(a, b):
    return P.Bin('or', P.Bin('and', a, P.Un('not', b)), P.Bin('and', P.Un('not', a), b))


def first_place(e):
    for n in walk_list([e]):
        if isinstance(n, (P.VarRef, P.Field, P.Index, P.ObjField, P.WithField)) and n.t.kind == e.t.kind:
            return n
    return None


def simple_element(e, set_t):
    """An element that is a constant, a place or a place AND a mask."""
    if e.is_const or isinstance(e, (P.VarRef, P.Field, P.WithField)):
        return e
    if set_t.base is None:
        inner = e.e.l if isinstance(e, P.Cast) and isinstance(e.e, P.Bin) else e
        place = first_place(inner) if inner.t.kind == 'int' else None
        if place is not None and not isinstance(place, P.Index):
            return P.Cast(BYTE, P.Bin('and', place, P.Lit(set_t.hi)))
        return P.Lit(0)
    place = first_place(e)
    if place is not None and not isinstance(place, P.Index):
        return place
    return P.EnumLit(set_t.base, 0) if set_t.base.kind == 'enum' else P.CharLit(97)


def set_computed(n):
    """Include, Exclude and IN with an element computed by DIV, MOD or a cast of one lose it."""
    if isinstance(n, S.InclExcl):
        n.elem = simple_element(n.elem, n.target.t)
    if isinstance(n, P.SetCons):
        n.elems = distinct([x if isinstance(x, P.Range) else simple_element(x, n.t) for x in n.elems])


def distinct(elems):
    """Constant elements given once (Free Pascal refuses an element given twice)."""
    out, seen = [], set()
    for x in elems:
        parts = x.pair if isinstance(x, P.Range) else [x]
        if all(p.is_const for p in parts):
            members = set(range(parts[0].ev(None).v, parts[-1].ev(None).v + 1))
            if members & seen:
                continue
            seen |= members
        out.append(x)
    return out


def variable_elements(c):
    return isinstance(c, P.SetCons) and not c.is_const


def is_place(e):
    return isinstance(e, (P.VarRef, P.Field, P.Index, P.ObjField, P.WithField))


def set_constructor_mix(n):
    """A set operator or comparison between a constructor with variable elements and a set constant
    stops the compiler (GenSetAssign Error); an empty set on the right of * gives the left set."""
    if isinstance(n, (P.Bin, P.Rel)) and n.l.t.kind == 'set':
        for c, other in ((n.l, n.r), (n.r, n.l)):
            if variable_elements(c) and not is_place(other):
                c.elems = [x for x in c.elems if isinstance(x, P.Range) or x.is_const]
        if n.op == '*' and isinstance(n.r, P.SetCons) and not n.r.elems:
            n.r.elems = [P.Lit(0)] if n.r.t.base is None else []
            if not n.r.elems:
                return n.l


def const_dividend(n):
    """A constant dividend of DIV or MOD comes out 3 too large (0 becomes 3, 16 becomes 19):
    c div x is written ((x and 0) + c) div x."""
    if isinstance(n, P.Bin) and n.op in ('div', 'mod') and n.l.is_const and n.l.t.kind == 'int':
        n.l = P.Bin('+', P.Bin('and', n.r, P.Lit(0)), n.l)


def const_cast(n):
    """A cast of a constant keeps the constant's value whatever the type (Word(-1) is 4294967295):
    the cast is folded here, to a literal of the value cut to the type."""
    if isinstance(n, P.Cast) and n.t.kind == 'int' and n.e.is_const and isinstance(n.e, P.Lit):
        v = n.t.wrap(n.e.v)
        return P.Lit(v) if literal_fits(v) else P.Lit(abs(v) % 256)


def longword_constant_real(n):
    """A LongWord constant above 2147483647 becomes a negative real (in an expression or stored into
    a real): such constants lose their top bit there."""
    def small(e):
        return P.Lit(e.v - (1 << 31)) if isinstance(e, P.Lit) and e.v >= 1 << 31 else e
    if isinstance(n, P.Bin) and n.family() == 'real':
        n.l, n.r = small(n.l), small(n.r)
    if isinstance(n, S.Assign) and n.target.t.kind == 'real':
        n.e = small(n.e)


def narrowing_cast(n):
    """At -O3 a cast of a variable to a narrower type can ask for the byte view of a register that
    has none ("Illegal instruction (3)" or "(4)"): such casts are left out."""
    if isinstance(n, P.Cast) and n.t.kind == 'int' and n.t.size < n.e.t.size:
        return n.e


def block_copy(n):
    """At -O3 a whole array or record assignment leaves stale values in the register cache: it is
    written as one assignment per element and field."""
    if isinstance(n, S.Assign) and n.target.t.kind in ('array', 'record'):
        return S.Block(piecewise(n.target, n.e))


def piecewise(target, source):
    t = target.t
    if t.kind == 'record':
        return [a for name, _ in t.fields for a in piecewise(P.Field(target, name), P.Field(source, name))]
    if t.kind == 'array':
        return [a for i in range(t.lo, t.hi + 1) for a in piecewise(P.Index(target, P.Lit(i)), P.Index(source, P.Lit(i)))]
    return [S.Assign(target, source)]


def case_table(n):
    """A CASE whose labels need a jump table jumps to address 0 for some values: labels are kept
    within a window of 16 values (-3..12, 'a'..'p')."""
    if isinstance(n, S.Case) and n.sel.t.kind in ('int', 'char'):
        lo, hi = (-3, 12) if n.sel.t.kind == 'int' else (97, 112)
        for arm in n.arms:
            arm.labels = [(a, b) for a, b in arm.labels if lo <= a and b <= hi]
        n.arms = [arm for arm in n.arms if arm.labels]
        if not n.arms:
            return n.other or S.Block([])


def small_record_value(n):
    """A record of 1 to 4 bytes passed by value arrives as its address: such parameters become VAR."""
    if isinstance(n, P.Call):
        for prm in n.routine.params:
            if prm.t.kind == 'record' and record_size(prm.t) <= 4 and prm.mode != 'var':
                prm.mode = 'var'


def record_size(t):
    sizes = {'int': None, 'bool': 1, 'char': 1, 'enum': 4}
    total = 0
    for _, ft in t.fields:
        size = ft.size if ft.kind == 'int' else sizes.get(ft.kind)
        if size is None:
            return 99
        total += size
    return total


def temporaries(program):
    """More than 100 temporaries in one routine end in "Internal error 255 (Too many temporaries in
    one routine)": a main body with many string operations and calls is left out."""
    count = sum(1 for n in walk_list(program.body)
                if isinstance(n, P.Bin) and n.family() == 'str' or isinstance(n, (P.Pos, P.Call)) or
                isinstance(n, P.Std) and n.name == 'Copy')
    if count > 45:
        raise Reject('too many temporaries for the compiler today')


RULES = {'const-left': const_left, 'mixed-sign': mixed_sign, 'bool-const': bool_const,
         'bool-xor-shortcut': bool_xor_shortcut, 'set-computed': set_computed,
         'set-constructor-mix': set_constructor_mix, 'const-dividend': const_dividend, 'const-cast': const_cast,
         'longword-constant-real': longword_constant_real,
         'narrowing-cast': narrowing_cast, 'block-copy': block_copy, 'case-table': case_table,
         'small-record-value': small_record_value}


WHOLE = {'temporaries': temporaries}


def steer(program, avoid):
    """Applies the rules until none changes anything (one rule's rewrite can make another's case)."""
    for _ in range(4):
        before = program.text()
        for name in avoid:
            if name in WHOLE:
                WHOLE[name](program)
            elif name in RULES:
                rewrite(program, RULES[name])
        if program.text() == before:
            break
    return program


# The fault each rule steers around, as the compiler issue numbers them (new: not listed there).
FAULTS = {'const-left': 'item 2', 'mixed-sign': 'item 3', 'bool-xor-shortcut': 'item 6',
          'bool-const': 'new: Boolean operator with a constant operand', 'set-computed': 'item 7',
          'set-constructor-mix': 'item 18 (GenSetAssign)', 'const-dividend': 'item 5', 'case-table': 'item 1',
          'small-record-value': 'item 8', 'temporaries': 'new: temporaries limit as internal error',
          'narrowing-cast': 'item 18 (Illegal instruction at -O3)', 'block-copy': 'item 16 (-O3 register cache)',
          'const-cast': 'item 14', 'for-late': 'item 12',
          'longword-constant-real': 'new: LongWord constant converted to a real as signed'}


def suspects(program):
    """The rules whose rewrite changes the program: the known faults it may meet."""
    import copy
    base = program.text()
    out = []
    for name in sorted(RULES) + sorted(WHOLE):
        trial = copy.deepcopy(program)
        try:
            steer(trial, [name])
        except Reject:
            out.append(name)
            continue
        if trial.text() != base:
            out.append(name)
    if late_for_limit(program):
        out.append('for-late')
    return out


def late_for_limit(program):
    """A FOR whose limit reads its control variable or a variable its body assigns."""
    for body in roots(program):
        for n in walk_list(body):
            if not isinstance(n, S.For):
                continue
            read = {x.var for x in walk_list([n.lo, n.hi]) if isinstance(x, P.VarRef)}
            written = {x.target.var for x in walk_list([n.body]) if isinstance(x, (S.Assign, S.IncDec)) and
                       isinstance(x.target, P.VarRef)}
            if n.var.var in read or read & written:
                return True
    return False
