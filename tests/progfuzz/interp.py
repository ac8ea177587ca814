"""Runs a program tree and gives its output lines, each marked portable or not."""
from prog import ExitRoutine, PasException, Ref, V, assign_value
from ptypes import ArrVal, RecVal, Reject, zero_value


def poison(t):
    """The value of a local nobody assigned yet: reading it is a fault of the generator."""
    if t.kind == 'record':
        return RecVal({n: poison(ft) for n, ft in t.fields})
    if t.kind == 'array':
        return ArrVal([poison(t.elem) for _ in range(t.hi - t.lo + 1)])
    return V(None, False)


class Frame:
    def __init__(self, routine, parent, self_obj):
        self.routine, self.parent, self.self_obj = routine, parent, self_obj
        self.vars = {}


class State:
    def __init__(self, program, step_limit=60000, line_limit=1500, depth_limit=40):
        self.globals = {v: zero_value(v.t) for v in program.globals}
        self.frame = None
        self.out = []
        self.diverged = False
        self.steps = 0
        self.with_records = {}
        self.depth = 0
        self.step_limit, self.line_limit, self.depth_limit = step_limit, line_limit, depth_limit

    def step(self):
        self.steps += 1
        if self.steps > self.step_limit:
            raise Reject('runs too long')

    def diverge(self):
        """Control flow now depends on a value Free Pascal computes otherwise: no later line is portable."""
        self.diverged = True

    def truth(self, v):
        if not v.p:
            self.diverge()
        return bool(v.v)

    def emit(self, text, p):
        self.out.append((text, p and not self.diverged))
        if len(self.out) > self.line_limit:
            raise Reject('too much output')

    def frame_vars(self):
        return self.frame.vars if self.frame else self.globals

    def lookup(self, var):
        if var.owner is None:
            return Ref(self.globals, var)
        f = self.frame
        while f is not None and f.routine is not var.owner:
            f = f.parent
        if f is None:
            raise AssertionError('%s used outside its routine' % var.name)
        x = f.vars[var]
        return x if isinstance(x, Ref) else Ref(f.vars, var)

    def static_parent(self, routine):
        if routine.outer is None:
            return None
        f = self.frame
        while f is not None and f.routine is not routine.outer:
            f = f.parent
        if f is None:
            raise AssertionError('%s called outside %s' % (routine.name, routine.outer.name))
        return f

    def call(self, routine, args, self_obj):
        bound = [a.ref(self) if p.mode == 'var' else assign_value(p.t, a.t, a.ev(self))
                 for p, a in zip(routine.params, args)]
        f = Frame(routine, self.static_parent(routine), self_obj)
        f.vars.update(zip(routine.params, bound))
        for v in routine.locals:
            f.vars[v] = poison(v.t)
        f.vars['result'] = V(None, False)
        self.depth += 1
        if self.depth > self.depth_limit:
            raise Reject('recursion too deep')
        saved, self.frame = self.frame, f
        try:
            for s in routine.body:
                s.run(self)
        except ExitRoutine:
            pass
        finally:
            self.frame = saved
            self.depth -= 1
        result = f.vars['result']
        if routine.result is not None and not isinstance(result, (RecVal, ArrVal)) and result.v is None:
            raise AssertionError('%s returned no result' % routine.name)
        return result


def run_program(program, **limits):
    """The output lines as (text, portable); Reject when the program has no defined meaning."""
    S = State(program, **limits)
    try:
        for s in program.body:
            s.run(S)
    except PasException:
        raise Reject('an exception nobody handles')
    return S.out
