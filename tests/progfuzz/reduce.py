"""Delta debugging over a program tree: drops statements, flattens compound statements, replaces
expressions by their operands or by small constants, then drops what nobody uses.

`interesting(program)` must say whether a candidate still shows the failure; it recomputes the
expected output itself (an edit changes the program's meaning), so every step stays a valid test.
"""
import copy
import time
from fractions import Fraction as Q

import prog as P
import stmts as S
from ptypes import CHAR

# Kids that must stay places (assignment targets, VAR arguments are checked apart) or objects.
PLACE_KIDS = {'target', 'var', 'rec', 'base', 'obj'}


def routines_of(program):
    out = []

    def add(r):
        out.append(r)
        for n in r.nested:
            add(n)
    for r in program.routines:
        add(r)
    for c in program.classes:
        for m in c.methods.values():
            add(m)
    return out


def stmt_lists(program):
    """Every list of statements: the main body, routine bodies and those inside statements."""
    lists = [program.body] + [r.body for r in routines_of(program)]
    for root in list(lists):
        for node in walk_list(root):
            for name in node.KIDS:
                x = getattr(node, name)
                if isinstance(x, list) and x and all(isinstance(k, S.Stmt) for k in x):
                    lists.append(x)
    return lists


def walk_list(xs):
    for x in xs:
        yield from walk(x)


def walk(node):
    if not isinstance(node, P.Node):
        return
    yield node
    for name in node.KIDS:
        x = getattr(node, name)
        for k in (x if isinstance(x, list) else [x]):
            yield from walk(k)


def roots(program):
    return [program.body] + [r.body for r in routines_of(program)]


def slots(program):
    """(container, key) of every sub-tree: a node and attribute name, or a list and an index."""
    out = []

    def visit(node):
        if not isinstance(node, P.Node):
            return
        for name in node.KIDS:
            x = getattr(node, name)
            if isinstance(x, list):
                for i, k in enumerate(x):
                    if isinstance(k, P.Node):
                        out.append((x, i, name, node))
                        visit(k)
            elif isinstance(x, P.Node):
                out.append((node, name, name, node))
                visit(x)
    for body in roots(program):
        for i, s in enumerate(body):
            out.append((body, i, 'body', None))
            visit(s)
    return out


def get(container, key):
    return container[key] if isinstance(container, list) else getattr(container, key)


def put(container, key, value):
    if isinstance(container, list):
        container[key] = value
    else:
        setattr(container, key, value)


def folding_hazard(program):
    """An operator on constants only: the compiler folds it by rules of its own (32 bits, no cut to the
    operand types), which the interpreter does not model; such a candidate is no test.  So is a
    CASE label outside its selector's type, which an edit of the selector can leave."""
    for body in roots(program):
        for node in walk_list(body):
            if isinstance(node, S.Case) and node.sel.t.kind == 'int' and any(
                    not node.sel.t.lo <= v <= node.sel.t.hi for arm in node.arms for pair in arm.labels for v in pair):
                return True
            if isinstance(node, (P.Bin, P.Rel)) and node.l.is_const and node.r.is_const and node.l.t.kind != 'set':
                return True
            if isinstance(node, P.Un) and node.e.is_const and node.e.t.kind in ('int', 'real'):
                return True
            if isinstance(node, P.Std) and node.args and all(a.is_const for a in node.args) and \
                    node.args[0].t.kind in ('int', 'real'):
                return True
    return False


def simpler_statements(s):
    if isinstance(s, S.If):
        return [s.then] + ([s.other] if s.other else [])
    if isinstance(s, (S.For, S.While)):
        return [s.body]
    if isinstance(s, S.Repeat):
        return [S.Block(list(s.body))]
    if isinstance(s, S.TryExcept):
        return [S.Block(list(s.body))] + [h.stmt for h in s.handlers]
    if isinstance(s, S.TryFinally):
        return [S.Block(list(s.body) + list(s.fin)), S.Block(list(s.body))]
    if isinstance(s, S.Case):
        return [a.stmt for a in s.arms] + ([s.other] if s.other else [])
    if isinstance(s, S.Block) and len(s.body) == 1:
        return [s.body[0]]
    return []


def small_constants(e):
    k = e.t.kind
    if k == 'int':
        return [P.Lit(0), P.Lit(1)]
    if k == 'bool':
        return [P.BoolLit(False), P.BoolLit(True)]
    if k == 'real':
        return [P.RealLit(Q(1))]
    if k in ('str', 'ansi'):
        return [P.StrLit('ab')]
    if k == 'char':
        return [P.CharLit(97)]
    if k == 'set':
        return [P.SetCons(e.t, [])]
    return []


def simpler_expressions(e):
    """Operands of the same kind first, then small constants."""
    out = []
    k = e.t.kind
    for c in e.kids():
        if isinstance(c, P.Expr) and c.t.kind == k and (k != 'set' or c.t is e.t):
            out.append(c)
    if not e.is_const:
        out += small_constants(e)
    return out


class Reducer:
    def __init__(self, program, interesting, log=None, max_tests=3000, max_seconds=300):
        self.p, self.ok, self.log = program, interesting, log or (lambda m: None)
        self.tests, self.max_tests = 0, max_tests
        self.deadline = time.time() + max_seconds

    def check(self):
        if self.tests >= self.max_tests or time.time() > self.deadline:
            return False
        self.tests += 1
        return self.ok(self.p)

    def run(self):
        changed = True
        while changed and self.tests < self.max_tests and time.time() < self.deadline:
            changed = self.drop_statements()
            changed |= self.flatten_statements()
            changed |= self.simplify_expressions()
        self.drop_declarations()
        return self.p

    def drop_statements(self):
        changed = False
        for body in stmt_lists(self.p):
            n = max(1, len(body) // 2)
            while n >= 1:
                i = 0
                while i < len(body):
                    saved = body[i:i + n]
                    del body[i:i + n]
                    if self.check():
                        changed = True
                    else:
                        body[i:i] = saved
                        i += n
                n //= 2
        return changed

    def try_replace(self, container, key, candidates):
        old = get(container, key)
        for c in candidates:
            put(container, key, c)
            if self.check():
                return True
        put(container, key, old)
        return False

    def flatten_statements(self):
        changed = False
        for container, key, _, _ in slots(self.p):
            try:
                s = get(container, key)
            except (IndexError, AttributeError):
                continue
            if isinstance(s, S.Stmt) and self.try_replace(container, key, simpler_statements(s)):
                changed = True
        return changed

    def simplify_expressions(self):
        changed = False
        for container, key, name, parent in slots(self.p):
            if name in PLACE_KIDS:
                continue
            try:
                e = get(container, key)
            except (IndexError, AttributeError):
                continue
            if not isinstance(e, P.Expr) or e.t is None or self.is_var_argument(parent, container, key):
                continue
            if self.try_replace(container, key, simpler_expressions(e)):
                changed = True
        return changed

    def is_var_argument(self, parent, container, key):
        if isinstance(parent, P.Call) and isinstance(container, list):
            return parent.routine.params[key].mode == 'var'
        if isinstance(parent, (S.InclExcl, S.StrInsert, S.StrDelete, S.IncDec)) and not isinstance(container, list):
            return key == 'target'
        return False

    def attempt(self, change):
        """Applies change to a copy of the program and keeps it when the failure stays."""
        kept = copy.deepcopy(self.p)
        change(self.p)
        if self.check():
            return True
        self.p = kept
        return False

    def drop_declarations(self):
        """Leaves out routines, globals, printers and types nobody refers to, each step checked."""
        for r in list(self.p.routines):
            if r not in called_routines(self.p):
                self.attempt(lambda p, name=r.name: setattr(p, 'routines', [x for x in p.routines if x.name != name]))
        self.attempt(drop_unused_globals)
        self.attempt(drop_unused_types)


def called_routines(p):
    out = set()
    for body in roots(p):
        for node in walk_list(body):
            if isinstance(node, P.Call):
                out.add(node.routine)
    return out


def drop_unused_globals(p):
    used = {n.var for body in roots(p) for n in walk_list(body) if isinstance(n, P.VarRef)}
    p.globals = [v for v in p.globals if v in used]


def drop_unused_types(p):
    used = set()
    for v in p.globals + [x for r in routines_of(p) for x in r.params + r.locals]:
        mark_type(v.t, used)
    for r in routines_of(p):
        mark_type(r.result, used)
    for body in roots(p):
        for node in walk_list(body):
            if isinstance(node, (P.SetCons, P.EnumLit, P.Cast, P.Create)):
                mark_type(node.t, used)
            if isinstance(node, S.Raise):
                mark_type(node.cls, used)
            if isinstance(node, S.TryExcept):
                for h in node.handlers:
                    mark_type(h.cls, used)
    if any(t.name.startswith('EFuzz') for t in used):
        used |= {t for t in p.types if t.name.startswith('EFuzz')}
    p.types = [t for t in p.types if t in used]
    p.classes = [c for c in p.classes if c in used]
    p.printers = {t: n for t, n in p.printers.items() if t in used and printer_used(p, n)}


def printer_used(p, name):
    return any(isinstance(n, S.Write) and n.printer == name for body in roots(p) for n in walk_list(body))


def mark_type(t, used):
    if t is None or t in used:
        return
    used.add(t)
    if t.kind == 'record':
        for _, ft in t.fields:
            mark_type(ft, used)
    elif t.kind == 'array':
        mark_type(t.elem, used)
    elif t.kind == 'set' and t.base is not None and t.base is not CHAR:
        mark_type(t.base, used)
    elif t.kind == 'class':
        mark_type(t.parent, used)
        for _, ft in t.fields:
            mark_type(ft, used)
        for m in t.methods.values():
            for v in m.params:
                mark_type(v.t, used)
