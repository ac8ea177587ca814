"""Random well-typed programs, one per seed.

A program declares globals of every feature switched on, a few routines
(procedures with every parameter mode, pure functions, a nested procedure,
a recursive function), optionally two classes and two exception classes;
its body gives every global a value, runs random statements inside a
handler of the fuzz exceptions, and writes every global at the end.
Functions that expressions call are pure (they read only their parameters
and locals), so the order in which a compiler evaluates operands never
matters.  Divisors, indexes and shift counts mostly come in forms that
keep them defined; whatever is left undefined the interpreter rejects and
the seed's next attempt is drawn.

`Features` switches parts of the language on and off and lists the
constructs to avoid (named after the compiler faults they meet).
"""
import random

from prog import (Bin, BoolLit, Call, Cast, CharLit, Create, EnumLit, Field, FuncResult, In, Index, Lit, MethodCall,
                  ObjField, Pos, PropRead, Range, RealLit, Rel, SelfRef, SetCons, Std, StrIdx, StrLit, Un, VarRef,
                  WithField)
from ptypes import (ANSI, BOOLEAN, BYTE, CHAR, DOUBLE, EXTENDED, INT_TYPES, INTEGER, LONGINT, LONGWORD, SHORTINT,
                    SINGLE, STRING, WORD, ArrT, ClassT, EnumT, RecT, SetT, StrT, literal_fits)
from stmts import (Arm, Assign, Block, CallStmt, Case, For, Handler, IncDec, InclExcl, If, Program, Property,
                   PropWrite, Raise, Repeat, Routine, Simple, StrDelete, StrInsert, TryExcept, TryFinally, Var, While,
                   With, Write)

ALL_FEATURES = ('case', 'loops', 'records', 'arrays', 'sets', 'shortstr', 'ansistr', 'reals', 'classes',
                'exceptions', 'routines', 'with', 'chars', 'enums')

INT_LITERALS = [0, 1, 2, 3, 5, 7, 10, 16, 100, 127, 128, 200, 255, 256, 1000, 4096, 32767, 32768, 40000, 65535,
                65536, 100000, 1000000, 2147483647, 3000000000, 4294967295,
                -1, -2, -3, -7, -100, -127, -128, -256, -1000, -32767, -32768, -65536, -100000, -2147483647]
REAL_LITERALS = ['0.5', '1.5', '2.25', '3.0', '0.125', '10.0', '100.5', '0.75', '7.0', '1024.0']
LETTERS = 'abcdefghijklmnopqrstuvwxyz'


class Features:
    def __init__(self, on=ALL_FEATURES, avoid=()):
        self.on = set(on)
        self.avoid = set(avoid)

    def __contains__(self, name):
        return name in self.on


class Ctx:
    """What a piece of code may see and change."""

    def __init__(self, routine=None, pure=False, cls=None):
        self.routine, self.pure, self.cls = routine, pure, cls
        self.vars = []          # visible variables
        self.frozen = set()     # variables no statement may assign (FOR controls, loop guards)
        self.loops = 0
        self.withs = []
        self.funcs = []         # pure functions an expression may call
        self.procs = []         # routines a statement may call
        self.self_fields = cls.all_fields() if cls else []
        self.readonly_self = pure
        self.busy_loops = set()
        self.busy_guards = set()


class Generator:
    def __init__(self, seed, features=None, size=1.0):
        self.r = random.Random(seed)
        self.f = features or Features()
        self.size = size
        self.p = Program('PF%d' % seed)
        self.labels = 0
        self.names = 0
        self.guards = []

    # --- names and small helpers ---------------------------------------------

    def name(self, prefix):
        self.names += 1
        return '%s%d' % (prefix, self.names)

    def chance(self, x):
        return self.r.random() < x

    def pick(self, xs):
        return self.r.choice(xs)

    def label(self):
        self.labels += 1
        return 'w%d' % self.labels

    # --- declarations --------------------------------------------------------

    def build(self):
        self.declare_types()
        self.declare_globals()
        main = Ctx()
        main.vars = list(self.p.globals)
        main.frozen = set(self.loop_vars) | set(self.guards)
        if 'classes' in self.f:
            self.declare_classes(main)
        if 'exceptions' in self.f or 'classes' in self.f:
            self.declare_exceptions()
        if 'routines' in self.f:
            self.declare_routines(main)
        self.p.body = self.init_globals(main) + self.main_body(main) + self.dump_globals(main)
        return self.p

    def declare_types(self):
        p, f = self.p, self.f
        self.enum = None
        self.sets, self.records, self.arrays, self.small_records = [], [], [], []
        if 'enums' in f or 'sets' in f:
            n = self.r.randint(3, 7)
            self.enum = EnumT('TE', ['e%s%d' % (self.pick('abcxyz'), i) for i in range(n)])
            p.types.append(self.enum)
        if 'sets' in f:
            for hi in self.r.sample([15, 31, 63, 127, 255], 2):
                p.types.append(SetT(self.name('TSet'), None, hi))
                self.sets.append(p.types[-1])
            if self.enum:
                self.sets.append(SetT(self.name('TSetE'), self.enum))
                p.types.append(self.sets[-1])
            if 'chars' in f:
                self.sets.append(SetT(self.name('TSetC'), CHAR))
                p.types.append(self.sets[-1])
            for t in self.sets:
                p.printers[t] = 'Show' + t.name
        if 'records' in f:
            for _ in range(self.r.randint(1, 3)):
                self.records.append(self.record_type(nested=bool(self.records) and self.chance(0.5)))
            small = RecT(self.name('TSmall'), [])
            sizes = self.r.choice([[WORD, BOOLEAN, BYTE], [BYTE, BYTE], [INTEGER], [BYTE, SHORTINT, WORD],
                                   [LONGINT], [BYTE]])
            small.fields = [('%s%s' % (small.name[1:], i), t) for i, t in enumerate(sizes)]
            p.types.append(small)
            self.small_records.append(small)
        if 'arrays' in f:
            for _ in range(self.r.randint(1, 3)):
                n = self.pick([4, 8, 16])
                lo = self.pick([0, 1, -3, 10, -8])
                elems = [self.int_type()] * 3 + ([CHAR] if 'chars' in f else []) + self.records[:1] + \
                    ([DOUBLE] if 'reals' in f else [])
                t = ArrT(self.name('TArr'), lo, lo + n - 1, self.pick(elems))
                p.types.append(t)
                self.arrays.append(t)

    def record_type(self, nested):
        t = RecT(self.name('TRec'), [])
        kinds = [self.int_type() for _ in range(self.r.randint(1, 4))]
        if 'chars' in self.f and self.chance(0.5):
            kinds.append(CHAR)
        if self.chance(0.4):
            kinds.append(BOOLEAN)
        if 'shortstr' in self.f and self.chance(0.5):
            kinds.append(StrT(self.pick([8, 12, 255])))
        if 'reals' in self.f and self.chance(0.4):
            kinds.append(self.pick([DOUBLE, SINGLE, EXTENDED]))
        if 'sets' in self.f and self.sets and self.chance(0.3):
            kinds.append(self.pick(self.sets))
        if nested:
            kinds.append(self.records[-1])
        self.r.shuffle(kinds)
        t.fields = [('%s%s' % (t.name[1:], chr(97 + i)), k) for i, k in enumerate(kinds)]
        self.p.types.append(t)
        return t

    def int_type(self):
        return self.pick(INT_TYPES)

    def declare_globals(self):
        g = self.p.globals
        for t in INT_TYPES:
            for _ in range(self.r.randint(1, 2)):
                g.append(Var(self.name('G'), t))
        g += [Var(self.name('Bo'), BOOLEAN) for _ in range(2)]
        if 'chars' in self.f:
            g += [Var(self.name('C'), CHAR) for _ in range(2)]
        if self.enum and 'enums' in self.f:
            g += [Var(self.name('En'), self.enum) for _ in range(2)]
        if 'reals' in self.f:
            g += [Var(self.name('R'), t) for t in (SINGLE, DOUBLE, EXTENDED, DOUBLE)]
        if 'shortstr' in self.f:
            g += [Var(self.name('S'), t) for t in (STRING, StrT(8), StrT(20))]
        if 'ansistr' in self.f:
            g += [Var(self.name('A'), ANSI) for _ in range(2)]
        for t in self.sets:
            g += [Var(self.name('St'), t) for _ in range(2)]
        for t in self.records + self.small_records:
            g += [Var(self.name('Rc'), t) for _ in range(2)]
        for t in self.arrays:
            g.append(Var(self.name('Ar'), t))
        self.loop_vars = [Var(self.name('I'), t) for t in (INTEGER, LONGINT, BYTE, SHORTINT, WORD, LONGWORD)]
        self.guards = [Var(self.name('K'), LONGINT) for _ in range(4)]
        g += self.loop_vars + self.guards

    # --- classes and exceptions ---------------------------------------------

    def declare_classes(self, main):
        base = ClassT('TBase')
        der = ClassT('TDer', base)
        base.fields = [('FA', LONGINT), ('FB', self.int_type())]
        der.fields = [('FC', self.int_type())]
        self.classes = [base, der]
        for c in self.classes:
            self.p.types.append(c)
            self.p.classes.append(c)
        self.method_ctor(base, [('A', LONGINT), ('B', base.fields[1][1])], None)
        self.method_ctor(der, [('A', LONGINT), ('B', base.fields[1][1]), ('C', der.fields[0][1])], base)
        for c in self.classes:
            self.method_calc(c)
            self.method_bump(c)
        getter = Routine('GetP', [], LONGINT, cls=base)
        getter.body = [Assign(FuncResult(getter), Bin('+', ObjField(SelfRef(base), 'FA', True), Lit(1)))]
        setter = Routine('SetP', [], cls=base)
        v = Var('V', LONGINT, setter, 'val')
        setter.params = [v]
        setter.body = [Assign(ObjField(SelfRef(base), 'FA', True), Bin('-', VarRef(v), Lit(1)))]
        base.methods['GetP'], base.methods['SetP'] = getter, setter
        base.props = [Property('P', LONGINT, 'GetP', 'SetP')]
        self.objects = [Var('O1', base), Var('O2', base), Var('O3', der), Var('Al', base)]
        self.p.globals += self.objects
        main.vars += self.objects

    def method_ctor(self, cls, params, parent):
        m = Routine('Create', [], kind='constructor', cls=cls)
        m.params = [Var(n, t, m, 'val') for n, t in params]
        body = []
        if parent:
            body.append(CallStmt(MethodCall(SelfRef(cls), 'Create', [VarRef(v) for v in m.params[:2]],
                                            inherited=parent)))
            own = m.params[2:]
        else:
            own = m.params
        for (fname, _), v in zip(cls.fields, own):
            body.append(Assign(ObjField(SelfRef(cls), fname, True), VarRef(v)))
        m.body = body
        cls.methods['Create'] = m

    def method_calc(self, cls):
        m = Routine('Calc', [], LONGINT, cls=cls)
        x = Var('X', LONGINT, m, 'val')
        m.params = [x]
        m.directive = 'override' if cls.parent else 'virtual'
        ctx = Ctx(m, pure=True, cls=cls)
        ctx.vars = [x]
        e = self.int_expr(ctx, 2)
        if cls.parent and self.chance(0.7):
            e = Bin(self.pick(['+', 'xor', '-']), e, MethodCall(SelfRef(cls), 'Calc', [VarRef(x)],
                                                                inherited=cls.parent))
        m.body = [Assign(FuncResult(m), e)]
        cls.methods['Calc'] = m

    def method_bump(self, cls):
        m = Routine('Bump', [], cls=cls)
        n = Var('N', LONGINT, m, 'val')
        m.params = [n]
        m.directive = 'override' if cls.parent else 'virtual'
        ctx = Ctx(m, pure=False, cls=cls)
        ctx.vars = [n]
        ctx.readonly_self = False
        ctx.no_globals = True
        m.body = [self.assign_to(ctx, self.self_place(ctx, cls), 2) for _ in range(self.r.randint(1, 3))]
        if cls.parent and self.chance(0.6):
            m.body.insert(self.r.randint(0, len(m.body)),
                          CallStmt(MethodCall(SelfRef(cls), 'Bump', [VarRef(n)], inherited=cls.parent)))
        cls.methods['Bump'] = m

    def self_place(self, ctx, cls):
        fname, _ = self.pick(cls.all_fields())
        return ObjField(SelfRef(cls), fname, True)

    def declare_exceptions(self):
        from stmts import Assign as A
        e1 = ClassT('EFuzz', None)
        e1.fields = [('Code', LONGINT)]
        e1.ext_parent = 'SysException'
        e2 = ClassT('EFuzz2', e1)
        make = Routine('Make', [], kind='constructor', cls=e1)
        c = Var('C', LONGINT, make, 'val')
        make.params = [c]
        make.body = [Raw("inherited Create('fuzz');"), A(ObjField(SelfRef(e1), 'Code', True), VarRef(c))]
        e1.methods['Make'] = make
        self.excs = [e1, e2]
        for e in self.excs:
            self.p.types.append(e)
            self.p.classes.append(e)

    # --- routines -----------------------------------------------------------

    def declare_routines(self, main):
        self.funcs, self.procs = [], []
        for _ in range(self.r.randint(1, 3)):
            self.funcs.append(self.pure_function())
        if self.chance(0.5):
            self.funcs.append(self.recursive_function())
        for _ in range(self.r.randint(1, 3)):
            self.procs.append(self.procedure(main))
        if self.chance(0.6):
            self.procs.append(self.nesting_procedure(main))
        main.funcs, main.procs = list(self.funcs), list(self.procs)

    def param_types(self):
        ts = [self.int_type() for _ in range(self.r.randint(0, 3))]
        if self.small_records and self.chance(0.4):
            ts.append(self.pick(self.small_records))
        if self.records and self.chance(0.3):
            ts.append(self.pick(self.records))
        if 'shortstr' in self.f and self.chance(0.3):
            ts.append(STRING)
        if 'reals' in self.f and self.chance(0.3):
            ts.append(self.pick([DOUBLE, EXTENDED, SINGLE]))
        self.r.shuffle(ts)
        return ts

    def new_routine(self, name, result, modes, outer=None):
        rt = Routine(name, [], result, outer=outer)
        # CONST passes big values by address: only small ones, so a change of the argument
        # during the call cannot show through the parameter
        rt.params = [Var(self.name('P'), t, rt, self.pick([m for m in modes if m != 'const' or t.kind == 'int']))
                     for t in self.param_types()]
        rt.locals = [Var(self.name('L'), self.int_type(), rt) for _ in range(self.r.randint(0, 3))]
        return rt

    def routine_ctx(self, rt, pure, outer_ctx=None):
        ctx = Ctx(rt, pure=pure)
        ctx.vars = list(rt.params) + list(rt.locals)
        if outer_ctx is not None:
            ctx.vars += outer_ctx.vars
            ctx.frozen = set(outer_ctx.frozen)
            ctx.funcs, ctx.procs = list(outer_ctx.funcs), list(outer_ctx.procs)
        else:
            ctx.funcs = list(self.funcs)
        ctx.frozen |= {p for p in rt.params if p.mode == 'const'}
        return ctx

    def init_locals(self, ctx, rt):
        """Assignments giving each local a value from what is defined before it."""
        out, pending = [], list(rt.locals)
        ctx.vars = [v for v in ctx.vars if v not in pending]
        for v in rt.locals:
            out.append(self.assign_to(ctx, VarRef(v), 1))
            ctx.vars.append(v)
        return out

    def pure_function(self):
        rt = self.new_routine(self.name('F'), self.pick([LONGINT, INTEGER, BYTE, WORD, LONGWORD, SHORTINT]),
                              ['val', 'val', 'const'])
        ctx = self.routine_ctx(rt, True)
        rt.body = self.init_locals(ctx, rt)
        for _ in range(self.r.randint(0, 2)):
            rt.body.append(self.statement(ctx, 1))
        rt.body.append(Assign(FuncResult(rt), self.int_expr(ctx, 3)))
        self.p.routines.append(rt)
        return rt

    def recursive_function(self):
        rt = Routine(self.name('Rec'), [], LONGINT)
        n, x = Var(self.name('P'), INTEGER, rt, 'val'), Var(self.name('P'), LONGINT, rt, 'val')
        rt.params = [n, x]
        ctx = self.routine_ctx(rt, True)
        step = self.int_expr(ctx, 2)
        from stmts import If as IfS
        rt.body = [IfS(Rel('<=', VarRef(n), Lit(0)), Assign(FuncResult(rt), VarRef(x)),
                       Assign(FuncResult(rt), Call(rt, [Bin('-', VarRef(n), Lit(1)), step])))]
        rt.recursive = True
        self.p.routines.append(rt)
        return rt

    def procedure(self, main):
        rt = self.new_routine(self.name('Proc'), None, ['val', 'var', 'const', 'var'])
        ctx = self.routine_ctx(rt, False)
        ctx.vars += [v for v in main.vars if v not in main.frozen]
        ctx.procs = list(self.procs)
        ctx.frozen |= set(self.loop_vars) | set(self.guards)
        rt.body = self.init_locals(ctx, rt)
        for _ in range(self.r.randint(1, 4)):
            rt.body.append(self.statement(ctx, 2))
        self.p.routines.append(rt)
        return rt

    def nesting_procedure(self, main):
        """A procedure whose nested procedure changes the outer one's locals."""
        outer = self.new_routine(self.name('Outer'), None, ['val', 'var'])
        if not outer.locals:
            outer.locals = [Var(self.name('L'), self.int_type(), outer)]
        octx = self.routine_ctx(outer, False)
        octx.vars += [v for v in main.vars if v not in main.frozen]
        octx.procs = list(self.procs)
        octx.frozen |= set(self.loop_vars) | set(self.guards)
        inner = self.new_routine(self.name('Inner'), None, ['val', 'var'], outer=outer)
        ictx = self.routine_ctx(inner, False, octx)
        ictx.vars = list(inner.params) + list(inner.locals) + octx.vars
        inner.body = self.init_locals(ictx, inner)
        for _ in range(self.r.randint(1, 3)):
            inner.body.append(self.assign_to(ictx, VarRef(self.pick(outer.locals)), 2))
        outer.nested = [inner]
        octx.procs = octx.procs + [inner]
        outer.body = self.init_locals(octx, outer)
        for _ in range(self.r.randint(1, 3)):
            outer.body.append(self.statement(octx, 2))
        outer.body.append(CallStmt(Call(inner, self.arguments(octx, inner))))
        g = [v for v in main.vars if v.t.kind == 'int' and v not in main.frozen]
        if g:
            outer.body.append(Assign(VarRef(self.pick(g)), self.int_expr(octx, 2)))
        self.p.routines.append(outer)
        return outer

    def arguments(self, ctx, rt):
        args = []
        for prm in rt.params:
            if prm.mode == 'var':
                place = self.place(ctx, lambda t: t is prm.t, writable=True)
                if place is None:
                    return None
                args.append(place)
            else:
                e = self.expr_for(ctx, prm.t, 2)
                if e is None:
                    return None
                args.append(e)
        return args

    # --- places ---------------------------------------------------------------

    def places(self, ctx, want, writable):
        """Designator makers of the visible places whose type satisfies want(type)."""
        out = []

        def walk(t, make, depth):
            if want(t):
                out.append(make)
            if depth > 2:
                return
            if t.kind == 'record':
                for fname, ft in t.fields:
                    walk(ft, lambda m=make, n=fname: Field(m(), n), depth + 1)
            elif t.kind == 'array':
                walk(t.elem, lambda m=make, at=t: Index(m(), self.index_expr(ctx, at)), depth + 1)
            elif t.kind == 'class' and not ctx.pure and not getattr(ctx, 'no_globals', False):
                for fname, ft in t.all_fields():
                    walk(ft, lambda m=make, n=fname: ObjField(m(), n), depth + 1)

        for v in ctx.vars:
            if writable and v in ctx.frozen:
                continue
            if v in self.loop_vars and v not in getattr(ctx, 'busy_loops', ()):
                continue
            walk(v.t, lambda v=v: VarRef(v), 0)
        if ctx.cls and not (writable and ctx.readonly_self):
            for fname, ft in ctx.self_fields:
                walk(ft, lambda n=fname: ObjField(SelfRef(ctx.cls), n, True), 1)
        for w in ctx.withs:
            for fname, ft in w.rec.t.fields:
                walk(ft, lambda w=w, n=fname: WithField(w, n), 1)
        return out

    def place(self, ctx, want, writable=False):
        ps = self.places(ctx, want, writable)
        return self.pick(ps)() if ps else None

    def index_expr(self, ctx, at):
        n = at.hi - at.lo + 1
        if self.chance(0.35):
            return Lit(self.r.randint(at.lo, at.hi))
        e = Bin('and', self.variable_operand(ctx), Lit(n - 1))
        return e if at.lo == 0 else Bin('+', e, Lit(at.lo))

    # --- integer expressions -------------------------------------------------

    def literal(self, t=None):
        vals = [v for v in INT_LITERALS if literal_fits(v) and (t is None or t.lo <= v <= t.hi)]
        if self.chance(0.3):
            v = self.r.randint(-300, 300)
            if literal_fits(v) and (t is None or t.lo <= v <= t.hi):
                return Lit(v)
        return Lit(self.pick(vals))

    def int_leaf(self, ctx):
        x = self.r.random()
        if x < 0.7:
            p = self.place(ctx, lambda t: t.kind == 'int')
            if p is not None:
                return p
        return self.literal()

    def int_expr(self, ctx, depth):
        if depth <= 0 or self.chance(0.2):
            return self.int_leaf(ctx)
        x = self.r.random()
        if x < 0.55:
            return self.int_binary(ctx, depth)
        if x < 0.62:
            return Un(self.pick(['-', 'not']), self.operand(ctx, depth - 1))
        if x < 0.68:
            if self.chance(0.2) and 'const-cast' not in self.f.avoid:
                return Cast(self.int_type(), self.literal())
            return Cast(self.int_type(), self.operand(ctx, depth - 1))
        if x < 0.8:
            e = self.int_std(ctx, depth)
            if e is not None:
                return e
        if x < 0.92 and ctx.funcs:
            f = self.pick(ctx.funcs)
            if not getattr(f, 'recursive', False) or not ctx.pure:
                args = self.arguments(ctx, f)
                if args is not None:
                    if getattr(f, 'recursive', False):
                        args[0] = Lit(self.r.randint(0, 4))
                    return Call(f, args)
        if 'classes' in self.f and not ctx.pure and hasattr(self, 'objects') and not getattr(ctx, 'no_globals', 0):
            obj = VarRef(self.pick(self.objects))
            if self.chance(0.5):
                return MethodCall(obj, 'Calc', [self.int_expr(ctx, depth - 1)])
            return PropRead(obj, self.classes[0].props[0])
        return self.int_binary(ctx, depth)

    def int_binary(self, ctx, depth):
        op = self.pick(['+', '-', '*', 'div', 'mod', 'and', 'or', 'xor', 'shl', 'shr', '+', '-', '*'])
        l = self.int_expr(ctx, depth - 1)
        if op in ('div', 'mod'):
            r = self.divisor(ctx, depth)
        elif op in ('shl', 'shr'):
            r = Lit(self.r.randint(0, 31)) if self.chance(0.6) else Bin('and', self.operand(ctx, depth - 1),
                                                                         Lit(self.pick([7, 15, 31])))
        else:
            r = self.int_expr(ctx, depth - 1)
        if l.is_const and r.is_const:
            l = self.place(ctx, lambda t: t.kind == 'int') or l
            if l.is_const:
                return r
        return Bin(op, l, r)

    def operand(self, ctx, depth):
        """An integer expression that is not a constant (an operator on constants is folded by rules
        of the compiler's own: 32 bits whatever the types)."""
        e = self.int_expr(ctx, depth)
        return self.variable_operand(ctx) if e.is_const else e

    def variable_operand(self, ctx):
        p = self.place(ctx, lambda t: t.kind == 'int')
        if p is not None:
            return p
        g = [v for v in self.p.globals if v.t.kind == 'int' and v not in self.loop_vars]
        return VarRef(self.pick(g)) if ctx.routine is None else Lit(1)

    def divisor(self, ctx, depth):
        x = self.r.random()
        if x < 0.45:
            v = 0
            while v == 0:
                v = self.literal().v
            return Lit(v)
        if x < 0.85:
            return Bin('or', self.operand(ctx, depth - 1), Lit(1))
        return self.int_expr(ctx, depth - 1)

    def int_std(self, ctx, depth):
        choices = ['Ord', 'Abs', 'Succ', 'Lo', 'Hi']
        if 'chars' in self.f:
            choices.append('OrdChar')
        if 'shortstr' in self.f or 'ansistr' in self.f:
            choices += ['Length', 'Pos']
        if 'reals' in self.f:
            choices += ['Trunc', 'Round']
        if self.enum and 'enums' in self.f:
            choices.append('OrdEnum')
        k = self.pick(choices)
        if k == 'OrdChar':
            return Std('Ord', self.char_expr(ctx, depth - 1))
        if k == 'OrdEnum':
            return Std('Ord', self.enum_expr(ctx, depth - 1))
        if k == 'Length':
            return Std('Length', self.str_expr(ctx, depth - 1))
        if k == 'Pos':
            return Cast(LONGINT, Pos(self.str_expr(ctx, 0), self.str_expr(ctx, depth - 1)))
        if k in ('Trunc', 'Round'):
            e = self.real_expr(ctx, depth - 1)
            return Std(k, e if not e.is_const else Bin('*', self.variable_operand(ctx), e))
        e = self.operand(ctx, depth - 1)
        if k in ('Lo', 'Hi') and e.t.size == 1:
            return Std('Ord', e)
        if k == 'Succ' and self.chance(0.5):
            k = 'Pred'
        if k == 'Abs' and not e.t.signed:
            k = 'Succ'
        if k == 'Ord' and self.chance(0.3):
            return Std('Ord', self.bool_expr(ctx, depth - 1))
        return Std(k, e)

    # --- other expression kinds -----------------------------------------------

    def bool_expr(self, ctx, depth):
        x = self.r.random()
        if depth <= 0 or x < 0.15:
            p = self.place(ctx, lambda t: t.kind == 'bool')
            if p is not None and self.chance(0.7):
                return p
            return BoolLit(self.chance(0.5))
        if x < 0.5:
            return self.relation(ctx, depth)
        if x < 0.7:
            return Bin(self.pick(['and', 'or', 'xor']), self.bool_expr(ctx, depth - 1), self.bool_expr(ctx, depth - 1))
        if x < 0.77:
            return Un('not', self.bool_expr(ctx, depth - 1))
        if x < 0.82:
            return Std('Odd', self.int_expr(ctx, depth - 1))
        if x < 0.92 and self.sets:
            st = self.pick(self.sets)
            s = self.set_expr(ctx, st, depth - 1)
            return In(self.element(ctx, st, depth - 1), s)
        return self.relation(ctx, depth)

    def relation(self, ctx, depth):
        op = self.pick(['<', '>', '<=', '>=', '=', '<>'])
        kinds = ['int', 'int', 'int']
        if 'reals' in self.f:
            kinds.append('real')
        if 'chars' in self.f:
            kinds.append('char')
        if 'shortstr' in self.f or 'ansistr' in self.f:
            kinds.append('str')
        if self.enum and 'enums' in self.f:
            kinds.append('enum')
        if self.sets:
            kinds.append('set')
        kinds.append('bool')
        k = self.pick(kinds)
        if k == 'bool':
            l, r = self.bool_expr(ctx, depth - 1), self.bool_expr(ctx, depth - 1)
            return l if l.is_const and r.is_const else Rel(self.pick(['=', '<>']), l, r)
        if k == 'set':
            st = self.pick(self.sets)
            return Rel(self.pick(['=', '<>']), self.set_expr(ctx, st, depth - 1), self.set_expr(ctx, st, depth - 1))
        make = {'int': self.int_expr, 'real': self.real_expr, 'char': self.char_expr, 'str': self.str_expr,
                'enum': self.enum_expr}[k]
        l, r = make(ctx, depth - 1), make(ctx, depth - 1)
        if l.is_const and r.is_const:
            return BoolLit(self.chance(0.5))
        return Rel(op, l, r)

    def char_expr(self, ctx, depth):
        x = self.r.random()
        if depth <= 0 or x < 0.4:
            p = self.place(ctx, lambda t: t.kind == 'char')
            if p is not None and self.chance(0.75):
                return p
            return CharLit(ord(self.pick(LETTERS + 'AZ09')))
        if x < 0.55:
            return Std('UpCase', self.char_expr(ctx, depth - 1))
        if x < 0.7:
            return Std('Chr', Bin('+', Bin('and', self.operand(ctx, depth - 1), Lit(15)), Lit(97)))
        if x < 0.85 and ('shortstr' in self.f or 'ansistr' in self.f):
            p = self.place(ctx, lambda t: t.kind in ('str', 'ansi'))
            if p is not None:
                return StrIdx(p, Lit(self.r.randint(1, 3)))
        return Std(self.pick(['Succ', 'Pred']), self.char_expr(ctx, depth - 1))

    def enum_expr(self, ctx, depth):
        x = self.r.random()
        n = len(self.enum.members)
        if depth <= 0 or x < 0.5:
            p = self.place(ctx, lambda t: t is self.enum)
            if p is not None and self.chance(0.7):
                return p
            return EnumLit(self.enum, self.r.randrange(n))
        if x < 0.8:
            return Cast(self.enum, Bin('mod', Bin('and', self.operand(ctx, depth - 1), Lit(255)), Lit(n)))
        e = self.enum_expr(ctx, depth - 1)
        if isinstance(e, EnumLit):      # Free Pascal refuses Succ of the last constant at compile time
            return EnumLit(self.enum, min(n - 1, e.i + 1))
        return Std(self.pick(['Succ', 'Pred']), e)

    def real_expr(self, ctx, depth):
        x = self.r.random()
        if depth <= 0 or x < 0.25:
            p = self.place(ctx, lambda t: t.kind == 'real')
            if p is not None and self.chance(0.7):
                return p
            if self.chance(0.3):
                return self.int_leaf(ctx)
            return RealLit(self.real_literal())
        if x < 0.75:
            op = self.pick(['+', '-', '*', '/', '+', '*'])
            l = self.real_expr(ctx, depth - 1)
            r = RealLit(self.pick(['2.0', '4.0', '0.5', '8.0', '3.0'])) if op == '/' and self.chance(0.7) \
                else self.real_expr(ctx, depth - 1)
            if l.is_const and r.is_const:
                l = self.place(ctx, lambda t: t.kind == 'real') or self.int_leaf(ctx)
            return Bin(op, l, r)
        if x < 0.85:
            e = self.real_expr(ctx, depth - 1)
            return Std(self.pick(['Abs', 'Sqr']), e) if not e.is_const else e
        if x < 0.9:
            return Std('Sqr', self.variable_operand(ctx))
        e = self.real_expr(ctx, depth - 1)
        return Un('-', e) if not e.is_const else e

    def real_literal(self):
        from fractions import Fraction
        s = self.pick(REAL_LITERALS)
        q = Fraction(s)
        return -q if self.chance(0.3) else q

    def str_place_or_lit(self, ctx):
        p = self.place(ctx, lambda t: t.kind in ('str', 'ansi'))
        if p is not None and self.chance(0.8):
            return p
        return StrLit(self.word(2, 6))

    def word(self, a, b):
        return ''.join(self.pick(LETTERS) for _ in range(self.r.randint(a, b)))

    def str_expr(self, ctx, depth):
        x = self.r.random()
        if depth <= 0 or x < 0.4:
            return self.str_place_or_lit(ctx)
        if x < 0.7:
            l = self.str_expr(ctx, depth - 1)
            r = self.char_expr(ctx, 0) if 'chars' in self.f and self.chance(0.3) else self.str_expr(ctx, depth - 1)
            if l.is_const and r.is_const:
                return l
            return Bin('+', l, r)
        return Std('Copy', self.str_expr(ctx, depth - 1), Lit(self.r.randint(1, 3)), Lit(self.r.randint(0, 6)))

    def set_expr(self, ctx, st, depth):
        x = self.r.random()
        if depth <= 0 or x < 0.35:
            p = self.place(ctx, lambda t: t is st)
            if p is not None and self.chance(0.75):
                return p
            return self.set_constructor(ctx, st, 0)
        if x < 0.55:
            return self.set_constructor(ctx, st, depth - 1)
        l, r = self.set_expr(ctx, st, depth - 1), self.set_expr(ctx, st, depth - 1)
        if isinstance(l, SetCons) and isinstance(r, SetCons) and l.is_const and r.is_const:
            return l
        return Bin(self.pick(['+', '-', '*']), l, r)

    def set_constructor(self, ctx, st, depth):
        elems, used = [], set()
        for _ in range(self.r.randint(0, 4)):
            if self.chance(0.6):
                a, b = self.constant_element(st), self.constant_element(st)
                if self.ordinal(a) > self.ordinal(b):
                    a, b = b, a
                if self.chance(0.5):
                    b = a
                members = set(range(self.ordinal(a), self.ordinal(b) + 1))
                if members & used:      # Free Pascal refuses a constant element given twice
                    continue
                used |= members
                elems.append(a if a is b else Range(a, b))
            else:
                e = self.element(ctx, st, depth)
                if e.is_const:
                    if self.ordinal(e) in used:
                        continue
                    used.add(self.ordinal(e))
                elems.append(e)
        # Free Pascal refuses a range after a variable element: constants first
        elems.sort(key=lambda e: not (isinstance(e, Range) or e.is_const))
        return SetCons(st, elems)

    def ordinal(self, e):
        return e.ev(None).v     # a constant needs no state

    def constant_element(self, st):
        lo, hi = st.base_range()
        if st.base is CHAR:
            return CharLit(ord(self.pick(LETTERS)))
        if st.base is not None:
            return EnumLit(st.base, self.r.randint(lo, hi))
        return Lit(self.r.randint(lo, hi))

    def element(self, ctx, st, depth):
        if st.base is CHAR:
            return self.char_expr(ctx, depth)
        if st.base is not None:
            return self.enum_expr(ctx, depth)
        # Free Pascal takes only element types within 0..255: a Byte cast keeps its value
        return Cast(BYTE, Bin('and', self.operand(ctx, depth), Lit(st.hi)))

    def expr_for(self, ctx, t, depth):
        """An expression that may be assigned to (or passed for) a place of type t."""
        k = t.kind
        if k == 'int':
            return self.int_expr(ctx, depth)
        if k == 'bool':
            return self.bool_expr(ctx, depth)
        if k == 'char':
            return self.char_expr(ctx, depth)
        if k == 'enum':
            return self.enum_expr(ctx, depth)
        if k == 'real':
            return self.real_expr(ctx, depth) if self.chance(0.85) else self.int_expr(ctx, depth - 1)
        if k in ('str', 'ansi'):
            return self.str_expr(ctx, depth)
        if k == 'set':
            return self.set_expr(ctx, t, depth)
        if k in ('record', 'array'):
            p = self.place(ctx, lambda u: u is t)
            return p
        if k == 'class':
            objs = [o for o in getattr(self, 'objects', []) if o.t.descends_from(t)]
            return VarRef(self.pick(objs))
        raise ValueError(t)

    # --- statements -----------------------------------------------------------

    def assign_to(self, ctx, target, depth):
        e = self.expr_for(ctx, target.t, depth)
        if e is None:
            e = self.expr_for(ctx, target.t, 0)
        return Assign(target, e)

    def statement(self, ctx, depth):
        # functions write nothing: the order of their calls inside an expression is the compiler's
        kinds = [('assign', 6), ('if', 2), ('incdec', 1)] + ([] if ctx.pure else [('write', 2)])
        f = self.f
        if depth > 0:
            kinds.append(('block', 1))
            if 'case' in f:
                kinds.append(('case', 2))
            if 'loops' in f:
                kinds += [('for', 2), ('while', 1), ('repeat', 1)]
            if 'with' in f and self.records:
                kinds.append(('with', 1))
            if 'exceptions' in f and not ctx.pure and hasattr(self, 'excs'):
                kinds += [('try', 1), ('finally', 1)]
        if ctx.procs:
            kinds.append(('call', 2))
        if self.sets:
            kinds.append(('inclexcl', 1))
        if 'shortstr' in f or 'ansistr' in f:
            kinds.append(('strproc', 1))
        if 'classes' in f and not ctx.pure and hasattr(self, 'objects') and ctx.routine is None:
            kinds.append(('object', 2))
        if 'exceptions' in f and not ctx.pure and hasattr(self, 'excs'):
            kinds.append(('raise', 1))
        if ctx.loops:
            kinds.append(('jump', 1))
        if ctx.routine is not None and not ctx.pure and not getattr(ctx, 'in_finally', False):
            kinds.append(('exit', 0.3))
        total = sum(w for _, w in kinds)
        x = self.r.random() * total
        for k, w in kinds:
            x -= w
            if x < 0:
                break
        s = getattr(self, 'st_' + k)(ctx, depth)
        if s is None:
            s = Block([]) if ctx.pure else self.st_write(ctx, depth)
        return s

    def writable_place(self, ctx, want=lambda t: t.kind not in ('record', 'array', 'class') or True):
        return self.place(ctx, want, writable=True)

    def st_assign(self, ctx, depth):
        if ctx.pure:
            want = lambda t: True  # noqa: E731
            ps = [m for m in self.places(ctx, want, True)]
            target = self.pick(ps)() if ps else None
        else:
            target = self.place(ctx, lambda t: t.kind != 'class' or self.chance(0.2), writable=True)
        if target is None:
            return None
        if target.t.kind == 'class' and not (isinstance(target, VarRef) and target.var.name == 'Al'):
            return None
        return self.assign_to(ctx, target, self.r.randint(1, 3))

    def st_write(self, ctx, depth):
        e = self.pick([self.int_expr, self.int_expr, self.bool_expr] +
                      ([self.real_expr] if 'reals' in self.f else []) +
                      ([self.str_expr] if 'shortstr' in self.f else []))(ctx, 2)
        return Write(self.label(), e)

    def st_if(self, ctx, depth):
        then = self.stmt_list(ctx, depth - 1, 1, 3)
        other = self.stmt_list(ctx, depth - 1, 1, 2) if self.chance(0.5) else None
        return If(self.bool_expr(ctx, 2), then, other)

    def stmt_list(self, ctx, depth, a, b):
        body = [self.statement(ctx, max(depth, 0)) for _ in range(self.r.randint(a, b))]
        return body[0] if len(body) == 1 and self.chance(0.5) else Block(body)

    def st_block(self, ctx, depth):
        return Block([self.statement(ctx, depth - 1) for _ in range(self.r.randint(1, 3))])

    def st_incdec(self, ctx, depth):
        target = self.place(ctx, lambda t: t.kind == 'int', writable=True)
        if target is None:
            return None
        step = self.int_expr(ctx, 1) if self.chance(0.5) else None
        return IncDec(self.pick(['Inc', 'Dec']), target, step)

    def st_case(self, ctx, depth):
        kinds = ['int', 'int']
        if 'chars' in self.f:
            kinds.append('char')
        if self.enum and 'enums' in self.f:
            kinds.append('enum')
        k = self.pick(kinds)
        if k == 'int':
            sel = self.pick([lambda: Bin('and', self.operand(ctx, 2), Lit(self.pick([7, 15, 31, 63]))),
                             lambda: Bin('mod', self.operand(ctx, 2), Lit(self.pick([5, 10, 12, 100]))),
                             lambda: self.int_expr(ctx, 2)])()
            t = sel.t
            pool = self.case_values(t)
        elif k == 'char':
            sel = self.char_expr(ctx, 1)
            pool = [ord(c) for c in LETTERS + 'AZ09']
        else:
            sel = self.enum_expr(ctx, 1)
            pool = list(range(len(self.enum.members)))
        arms, used = [], set()
        for _ in range(self.r.randint(1, 6)):
            labels = []
            for _ in range(self.r.randint(1, 3)):
                a = self.pick(pool)
                b = a + (self.r.randint(1, 12) if self.chance(0.3) else 0)
                rng = set(range(a, b + 1))
                if b > max(pool) or rng & used or len(rng) > 100:
                    continue
                used |= rng
                labels.append((a, b))
            if labels:
                arms.append(Arm(labels, self.stmt_list(ctx, depth - 1, 1, 2)))
        if not arms:
            return None
        other = self.stmt_list(ctx, depth - 1, 1, 2) if self.chance(0.6) else None
        return Case(sel, arms, other)

    def case_values(self, t):
        base = list(range(-3, 20)) + [30, 40, 49, 50, 63, 99, 100, 255, 256, 1000, 32767, -128, -1000, 65535, 100000]
        return [v for v in base if t.lo <= v <= t.hi]

    def loop_var(self, ctx):
        free = [v for v in self.loop_vars if v not in ctx.busy_loops] if hasattr(ctx, 'busy_loops') else \
            list(self.loop_vars)
        if ctx.routine is not None:
            local = Var(self.name('J'), self.int_type(), ctx.routine)
            ctx.routine.locals.append(local)
            return local
        return self.pick(free) if free else None

    def loop_bounds(self, ctx, t):
        lo = self.r.randint(max(t.lo, -5), min(t.hi, 5))
        if t.hi == 255 and self.chance(0.2):
            lo = 250
        if t.hi >= 32767 and self.chance(0.1):
            lo = t.hi - 4
        x = self.r.random()
        if x < 0.4:
            hi = Lit(min(lo + self.r.randint(-1, 8), t.hi))
        elif x < 0.8:
            hi = Bin('+', Bin('and', self.operand(ctx, 1), Lit(7)), Lit(lo))
        else:
            hi = self.int_expr(ctx, 1)
            if hi.is_const and not t.lo <= hi.ev(None).v <= t.hi:
                hi = Lit(lo)
        return Lit(lo), hi

    def st_for(self, ctx, depth):
        v = self.loop_var(ctx)
        if v is None:
            return None
        if self.chance(0.15) and 'for-late' not in self.f.avoid:
            return self.for_late_bound(ctx, v, depth)
        lo, hi = self.loop_bounds(ctx, v.t)
        down = self.chance(0.3)
        if down:
            lo, hi = hi, lo
        if not hasattr(ctx, 'busy_loops'):
            ctx.busy_loops = set()
        ctx.busy_loops.add(v)
        was_frozen = v in ctx.frozen
        ctx.frozen.add(v)
        ctx.vars.append(v) if v not in ctx.vars else None
        ctx.loops += 1
        body = self.stmt_list(ctx, depth - 1, 1, 3)
        ctx.loops -= 1
        ctx.busy_loops.discard(v)
        if not was_frozen:
            ctx.frozen.discard(v)
        if v.owner is not None:
            ctx.frozen.add(v)   # read only inside its loop: keep it out of later statements
            ctx.vars.remove(v)
        return For(VarRef(v), lo, hi, down, body)

    def for_late_bound(self, ctx, v, depth):
        """A FOR whose limit reads its own control variable (given a value before the loop) or a
        variable the body changes: the limit counts as evaluated once, before the loop."""
        t = v.t
        lo = self.r.randint(max(t.lo, 0), min(t.hi, 3))
        g = self.place(ctx, lambda u: u.kind == 'int' and u.size == 4, writable=True)
        if g is None or self.chance(0.5):
            start = self.r.randint(max(t.lo, 0), min(t.hi, 12))
            limit = Bin('-', Lit(self.r.randint(lo, lo + 14)), VarRef(v))
            head = [Assign(VarRef(v), Lit(start))]
            step = []
        else:
            head = [Assign(g, Lit(self.r.randint(0, 6)))]
            limit = g
            step = [IncDec(self.pick(['Inc', 'Dec']), g)]
        ctx.busy_loops.add(v)
        ctx.frozen.add(v)
        ctx.loops += 1
        body = Block(step + [self.statement(ctx, depth - 1) for _ in range(self.r.randint(0, 2))])
        ctx.loops -= 1
        ctx.busy_loops.discard(v)
        if v.owner is not None and v in ctx.vars:
            ctx.vars.remove(v)
        return Block(head + [For(VarRef(v), Lit(lo), limit, False, body)])

    def guard(self, ctx):
        if ctx.routine is not None:
            g = Var(self.name('K'), LONGINT, ctx.routine)
            ctx.routine.locals.append(g)
            return g
        free = [g for g in self.guards if g not in ctx.busy_guards]
        return self.pick(free) if free else None

    def st_while(self, ctx, depth):
        g = self.guard(ctx)
        if g is None:
            return None
        ctx.loops += 1
        ctx.frozen.add(g)
        ctx.busy_guards.add(g)
        body = [IncDec('Inc', VarRef(g))] + [self.statement(ctx, depth - 1) for _ in range(self.r.randint(1, 3))]
        ctx.loops -= 1
        ctx.busy_guards.discard(g)
        cond = Bin('and', Rel('<', VarRef(g), Lit(self.r.randint(1, 6))), self.bool_expr(ctx, 2))
        return Block([Assign(VarRef(g), Lit(0)), While(cond, Block(body))])

    def st_repeat(self, ctx, depth):
        g = self.guard(ctx)
        if g is None:
            return None
        ctx.loops += 1
        ctx.frozen.add(g)
        ctx.busy_guards.add(g)
        body = [IncDec('Inc', VarRef(g))] + [self.statement(ctx, depth - 1) for _ in range(self.r.randint(1, 3))]
        ctx.loops -= 1
        ctx.busy_guards.discard(g)
        cond = Bin('or', Rel('>=', VarRef(g), Lit(self.r.randint(1, 6))), self.bool_expr(ctx, 2))
        return Block([Assign(VarRef(g), Lit(0)), Repeat(body, cond)])

    def st_jump(self, ctx, depth):
        return If(self.bool_expr(ctx, 1), Simple(self.pick(['Break', 'Continue'])))

    def st_exit(self, ctx, depth):
        return If(self.bool_expr(ctx, 1), Simple('Exit'))

    def st_with(self, ctx, depth):
        cands = [v for v in ctx.vars if v.t.kind == 'record' and v.t in self.records and
                 all(w.rec.t is not v.t for w in ctx.withs)]
        if not cands:
            return None
        w = With(VarRef(self.pick(cands)), None)
        ctx.withs.append(w)
        w.body = self.stmt_list(ctx, depth - 1, 1, 3)
        ctx.withs.pop()
        return w

    def st_call(self, ctx, depth):
        rt = self.pick(ctx.procs)
        args = self.arguments(ctx, rt)
        if args is None:
            return None
        return CallStmt(Call(rt, args))

    def st_inclexcl(self, ctx, depth):
        st = self.pick(self.sets)
        target = self.place(ctx, lambda t: t is st, writable=True)
        if target is None:
            return None
        return InclExcl(self.pick(['Include', 'Exclude']), target, self.element(ctx, st, 1))

    def st_strproc(self, ctx, depth):
        target = self.place(ctx, lambda t: t.kind in ('str', 'ansi'), writable=True)
        if target is None:
            return None
        if self.chance(0.5):
            return StrInsert(self.str_expr(ctx, 1), target, Lit(self.r.randint(1, 3)))
        return StrDelete(target, Lit(self.r.randint(1, 3)), Lit(self.r.randint(0, 4)))

    def st_object(self, ctx, depth):
        obj = VarRef(self.pick(self.objects))
        x = self.r.random()
        if x < 0.35:
            return CallStmt(MethodCall(obj, 'Bump', [self.int_expr(ctx, 2)]))
        if x < 0.6:
            return PropWrite(obj, self.classes[0].props[0], self.int_expr(ctx, 2))
        if x < 0.8:
            return Assign(VarRef(self.objects[3]), VarRef(self.pick(self.objects[:3])))
        return Write(self.label(), MethodCall(obj, 'Calc', [self.int_expr(ctx, 1)]))

    def st_raise(self, ctx, depth):
        return If(self.bool_expr(ctx, 2), Raise(self.pick(self.excs), self.int_expr(ctx, 1)))

    def handler_var(self, ctx):
        v = Var(self.name('E'), self.excs[0], ctx.routine)
        return v

    def st_try(self, ctx, depth):
        body = [self.statement(ctx, depth - 1) for _ in range(self.r.randint(1, 4))]
        handlers = []
        for cls in ([self.excs[1]] if self.chance(0.5) else []) + [self.excs[0]]:
            v = Var(self.name('E'), cls, ctx.routine)
            hctx_vars = ctx.vars
            ctx.vars = hctx_vars + [v]
            ctx.frozen.add(v)
            stmt = Block([Write(self.label(), ObjField(VarRef(v), 'Code'))] +
                         [self.statement(ctx, depth - 1) for _ in range(self.r.randint(0, 2))])
            ctx.vars = hctx_vars
            handlers.append(Handler(cls, v, stmt))
        if self.chance(0.3):
            handlers = handlers[:-1]
            other = Block([Write(self.label(), Lit(self.r.randint(0, 99)))])
            if not handlers:
                handlers = []
            return TryExcept(body, handlers, other)
        return TryExcept(body, handlers)

    def st_finally(self, ctx, depth):
        body = [self.statement(ctx, depth - 1) for _ in range(self.r.randint(1, 3))]
        # no BREAK, CONTINUE or EXIT out of a FINALLY part: Free Pascal refuses them
        loops, ctx.loops, ctx.in_finally = ctx.loops, 0, True
        fin = [self.statement(ctx, 0) for _ in range(self.r.randint(1, 2))]
        ctx.loops, ctx.in_finally = loops, False
        return TryFinally(body, fin)

    # --- the main body -------------------------------------------------------------

    def init_globals(self, ctx):
        out = []
        for v in self.p.globals:
            if v in self.loop_vars or v in self.guards:
                continue
            out += self.init_place(ctx, VarRef(v), v.t)
        for o in getattr(self, 'objects', []):
            cls = o.t
            if o.name == 'O2':
                cls = self.classes[1]
            if o.name == 'Al':
                out.append(Assign(VarRef(o), VarRef(self.objects[0])))
                continue
            ctor = cls.methods['Create']
            args = [self.init_value(p.t) for p in ctor.params]
            out.append(Assign(VarRef(o), Create(cls, 'Create', args)))
        return out

    def init_place(self, ctx, place, t):
        if t.kind == 'record':
            out = []
            for fname, ft in t.fields:
                out += self.init_place(ctx, Field(place, fname), ft)
            return out
        if t.kind == 'array':
            out = []
            for i in range(t.lo, t.hi + 1):
                out += self.init_place(ctx, Index(place, Lit(i)), t.elem)
            return out
        if t.kind == 'class':
            return []
        return [Assign(place, self.init_value(t))]

    def init_value(self, t):
        k = t.kind
        if k == 'int':
            if self.chance(0.5):
                return self.literal(t)
            v = self.r.randint(max(t.lo, -1000), min(t.hi, 1000))
            return Lit(v) if literal_fits(v) else self.literal(t)
        if k == 'bool':
            return BoolLit(self.chance(0.5))
        if k == 'char':
            return CharLit(ord(self.pick(LETTERS)))
        if k == 'enum':
            return EnumLit(t, self.r.randrange(len(t.members)))
        if k == 'real':
            return RealLit(self.real_literal())
        if k in ('str', 'ansi'):
            return StrLit(self.word(3, 9))
        if k == 'set':
            lo, hi = t.base_range()
            if t.base is CHAR:
                return SetCons(t, [CharLit(ord(c)) for c in sorted(set(self.word(0, 5)))])
            if t.base is not None:
                return SetCons(t, [EnumLit(t.base, i) for i in sorted(self.r.sample(range(lo, hi + 1),
                                                                                    self.r.randint(0, hi + 1)))])
            return SetCons(t, [Lit(i) for i in sorted(self.r.sample(range(lo, hi + 1), self.r.randint(0, 6)))])
        raise ValueError(t)

    def main_body(self, ctx):
        n = max(3, int(self.r.randint(8, 25) * self.size))
        body = [self.statement(ctx, 3) for _ in range(n)]
        if hasattr(self, 'excs'):
            v = Var('EMain', self.excs[0])
            return [TryExcept(body, [Handler(self.excs[0], v, Write('uncaught', ObjField(VarRef(v), 'Code')))])]
        return body

    def dump_globals(self, ctx):
        out = []
        for v in self.p.globals:
            if v in self.loop_vars or v in self.guards:
                continue
            out += self.dump_place(VarRef(v), v.t)
        for o in getattr(self, 'objects', [])[:3]:
            for fname, ft in o.t.all_fields():
                out.append(Write(self.label(), ObjField(VarRef(o), fname)))
        for o in getattr(self, 'objects', [])[:3]:
            out.append(CallStmt(Raw('%s.Free' % o.name)))
        return out

    def dump_place(self, place, t):
        if t.kind == 'record':
            out = []
            for fname, ft in t.fields:
                out += self.dump_place(Field(place, fname), ft)
            return out
        if t.kind == 'array':
            out = []
            for i in range(t.lo, t.hi + 1):
                out += self.dump_place(Index(place, Lit(i)), t.elem)
            return out
        if t.kind == 'class':
            return []
        return [Write(self.label(), place, self.p.printers.get(t))]


class Raw:
    """A statement or call written as text that the interpreter need not run (inherited Create, Free)."""

    def __init__(self, text):
        self.text_ = text

    def lines(self, ind):
        return [ind + self.text_]

    def run(self, S):
        pass

    def text(self):
        return self.text_

    def ev(self, S):
        return None

    def kids(self):
        return []


def generate(seed, features=None, size=1.0, attempts=30):
    """(program, output lines) of the seed's first attempt that has a defined meaning."""
    from interp import run_program
    from ptypes import Reject
    from reduce import folding_hazard
    for attempt in range(attempts):
        g = Generator(seed * 1000 + attempt, features, size)
        prog = g.build()
        prog.name = 'PF%d' % seed
        try:
            if g.f.avoid:
                from steer import steer
                steer(prog, sorted(g.f.avoid))
            if folding_hazard(prog):
                continue
            return prog, run_program(prog)
        except Reject:
            continue
    return None, None
