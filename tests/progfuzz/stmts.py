"""Statements, routines and the whole program: Pascal text and execution."""
from prog import BreakLoop, ContinueLoop, ExitRoutine, Node, Obj, PasException, V, assign_value, value_text
from ptypes import Reject
from reals import text_is_exact

IND = '  '


class Stmt(Node):
    def lines(self, ind):
        raise NotImplementedError

    def run(self, S):
        raise NotImplementedError


class Assign(Stmt):
    KIDS = ('target', 'e')

    def __init__(self, target, e):
        self.target, self.e = target, e

    def lines(self, ind):
        return ['%s%s := %s;' % (ind, self.target.text(), self.e.text())]

    def run(self, S):
        S.step()
        val = self.e.ev(S)
        self.target.ref(S).set(assign_value(self.target.t, self.e.t, val))


class Write(Stmt):
    """WriteLn of a label and one value, in a form both dialects write alike."""
    KIDS = ('e',)

    def __init__(self, label, e, printer=None):
        self.label, self.e, self.printer = label, e, printer

    def lines(self, ind):
        k = self.e.t.kind
        x = self.e.text()
        if k in ('bool', 'char', 'enum'):
            return ["%sWriteLn('%s ', Ord(%s));" % (ind, self.label, x)]
        if k == 'real':
            return ["%sWriteLn('%s ', %s:0:6);" % (ind, self.label, x)]
        if k in ('str', 'ansi'):
            return ["%sWriteLn('%s [', %s, ']');" % (ind, self.label, x)]
        if k == 'set':
            return ["%sWrite('%s');" % (ind, self.label), '%s%s(%s);' % (ind, self.printer, x)]
        return ["%sWriteLn('%s ', %s);" % (ind, self.label, x)]

    def run(self, S):
        S.step()
        v = self.e.ev(S)
        t = self.e.t
        text = value_text(t, v.v)
        p = v.p and (t.kind != 'real' or text_is_exact(v.v, t))
        S.emit('%s%s%s' % (self.label, '' if t.kind == 'set' else ' ', text), p)


class Block(Stmt):
    KIDS = ('body',)

    def __init__(self, body):
        self.body = body

    def lines(self, ind):
        out = [ind + 'begin']
        for s in self.body:
            out += s.lines(ind + IND)
        return out + [ind + 'end;']

    def run(self, S):
        for s in self.body:
            s.run(S)


def nested(stmt, ind):
    """Lines of a statement in THEN, ELSE, DO: without the trailing ';' of its last line."""
    out = stmt.lines(ind)
    if out[-1].endswith(';'):
        out[-1] = out[-1][:-1]
    return out


def as_block(stmt):
    return stmt if isinstance(stmt, Block) else Block([stmt])


class If(Stmt):
    KIDS = ('cond', 'then', 'other')

    def __init__(self, cond, then, other=None):
        self.cond, self.then, self.other = cond, then, other

    def lines(self, ind):
        out = ['%sif %s then' % (ind, self.cond.text())]
        # a THEN part that is not a compound statement could take the ELSE of an inner IF
        out += nested(as_block(self.then) if self.other else self.then, ind + IND)
        if self.other:
            out += [ind + 'else'] + nested(self.other, ind + IND)
        out[-1] += ';'
        return out

    def run(self, S):
        S.step()
        if S.truth(self.cond.ev(S)):
            self.then.run(S)
        elif self.other:
            self.other.run(S)


class Case(Stmt):
    """CASE sel OF: arms of (labels, statement); a label is a (low, high) pair of ordinals."""
    KIDS = ('sel', 'arms', 'other')

    def __init__(self, sel, arms, other=None):
        self.sel, self.arms, self.other = sel, arms, other

    def lines(self, ind):
        out = ['%scase %s of' % (ind, self.sel.text())]
        for arm in self.arms:
            out.append('%s%s:' % (ind + IND, ', '.join(self.label_text(a, b) for a, b in arm.labels)))
            out += as_block(arm.stmt).lines(ind + IND * 2)
        if self.other:
            out.append(ind + 'else')
            out += self.other.lines(ind + IND)
        out.append(ind + 'end;')
        return out

    def label_text(self, a, b):
        one = self.one_label
        return one(a) if a == b else '%s..%s' % (one(a), one(b))

    def one_label(self, v):
        t = self.sel.t
        if t.kind == 'enum':
            return t.members[v]
        if t.kind == 'char':
            return "'%s'" % chr(v)
        return str(v)

    def run(self, S):
        S.step()
        v = self.sel.ev(S)
        if not v.p:
            S.diverge()
        for arm in self.arms:
            if any(a <= v.v <= b for a, b in arm.labels):
                arm.stmt.run(S)
                return
        if self.other:
            self.other.run(S)


class Arm(Node):
    KIDS = ('stmt',)

    def __init__(self, labels, stmt):
        self.labels, self.stmt = labels, stmt


def loop_body(S, body):
    """Runs a loop body once; False when BREAK left the loop."""
    try:
        body.run(S)
    except ContinueLoop:
        pass
    except BreakLoop:
        return False
    return True


class For(Stmt):
    KIDS = ('var', 'lo', 'hi', 'body')

    def __init__(self, var, lo, hi, down, body):
        self.var, self.lo, self.hi, self.down, self.body = var, lo, hi, down, body

    def lines(self, ind):
        head = '%sfor %s := %s %s %s do' % (ind, self.var.text(), self.lo.text(), 'downto' if self.down else 'to',
                                              self.hi.text())
        out = [head] + nested(self.body, ind + IND)
        out[-1] += ';'
        return out

    def run(self, S):
        S.step()
        a, b = self.lo.ev(S), self.hi.ev(S)
        t = self.var.t
        if not a.p or not b.p:
            S.diverge()
        if t.kind == 'int' and not (t.lo <= a.v <= t.hi and t.lo <= b.v <= t.hi):
            raise Reject('FOR bounds outside the control variable type')
        values = range(a.v, b.v - 1, -1) if self.down else range(a.v, b.v + 1)
        place = self.var.ref(S)
        for i in values:
            S.step()
            place.set(V(i))
            if not loop_body(S, self.body):
                break
        place.set(V(None, False))


class While(Stmt):
    KIDS = ('cond', 'body')

    def __init__(self, cond, body):
        self.cond, self.body = cond, body

    def lines(self, ind):
        out = ['%swhile %s do' % (ind, self.cond.text())] + nested(self.body, ind + IND)
        out[-1] += ';'
        return out

    def run(self, S):
        S.step()
        while S.truth(self.cond.ev(S)):
            S.step()
            if not loop_body(S, self.body):
                break


class Repeat(Stmt):
    KIDS = ('body', 'cond')

    def __init__(self, body, cond):
        self.body, self.cond = body, cond

    def lines(self, ind):
        out = [ind + 'repeat']
        for s in self.body:
            out += s.lines(ind + IND)
        return out + ['%suntil %s;' % (ind, self.cond.text())]

    def run(self, S):
        S.step()
        while True:
            S.step()
            try:
                for s in self.body:
                    s.run(S)
            except ContinueLoop:
                pass
            except BreakLoop:
                return
            if S.truth(self.cond.ev(S)):
                return


class Simple(Stmt):
    """BREAK, CONTINUE, EXIT."""

    def __init__(self, word):
        self.word = word

    def lines(self, ind):
        return ['%s%s;' % (ind, self.word)]

    def run(self, S):
        S.step()
        raise {'Break': BreakLoop, 'Continue': ContinueLoop, 'Exit': ExitRoutine}[self.word]()


class CallStmt(Stmt):
    """A procedure or method call, or a function called for its effects."""
    KIDS = ('call',)

    def __init__(self, call):
        self.call = call

    def lines(self, ind):
        return ['%s%s;' % (ind, self.call.text())]

    def run(self, S):
        S.step()
        self.call.ev(S)


class PropWrite(Stmt):
    KIDS = ('obj', 'e')

    def __init__(self, obj, prop, e):
        self.obj, self.prop, self.e = obj, prop, e

    def lines(self, ind):
        return ['%s%s.%s := %s;' % (ind, self.obj.text(), self.prop.name, self.e.text())]

    def run(self, S):
        S.step()
        o = self.obj.ev(S)
        if o.v is None:
            raise Reject('property of nil')
        S.call(o.v.cls.find_method(self.prop.setter), [self.e], o.v)


class IncDec(Stmt):
    KIDS = ('target', 'step_e')

    def __init__(self, word, target, step_e=None):
        self.word, self.target, self.step_e = word, target, step_e

    def lines(self, ind):
        extra = ', ' + self.step_e.text() if self.step_e else ''
        return ['%s%s(%s%s);' % (ind, self.word, self.target.text(), extra)]

    def run(self, S):
        S.step()
        d = self.step_e.ev(S) if self.step_e else V(1)
        place = self.target.ref(S)
        old = place.get()
        t = self.target.t
        n = old.v + d.v if self.word == 'Inc' else old.v - d.v
        if t.kind == 'enum':
            if not 0 <= n < len(t.members):
                raise Reject('Inc of an enumeration out of range')
            place.set(V(n, old.p and d.p))
        else:
            place.set(V(t.wrap(n), old.p and d.p))


class InclExcl(Stmt):
    KIDS = ('target', 'elem')

    def __init__(self, word, target, elem):
        self.word, self.target, self.elem = word, target, elem

    def lines(self, ind):
        return ['%s%s(%s, %s);' % (ind, self.word, self.target.text(), self.elem.text())]

    def run(self, S):
        S.step()
        e = self.elem.ev(S)
        lo, hi = self.target.t.base_range()
        if not lo <= e.v <= hi:
            raise Reject('element outside the set type')
        place = self.target.ref(S)
        old = place.get()
        new = old.v | {e.v} if self.word == 'Include' else old.v - {e.v}
        place.set(V(frozenset(new), old.p and e.p))


class StrInsert(Stmt):
    KIDS = ('src', 'target', 'idx')

    def __init__(self, src, target, idx):
        self.src, self.target, self.idx = src, target, idx

    def lines(self, ind):
        return ['%sInsert(%s, %s, %s);' % (ind, self.src.text(), self.target.text(), self.idx.text())]

    def run(self, S):
        S.step()
        src, i = self.src.ev(S), self.idx.ev(S)
        place = self.target.ref(S)
        s = place.get()
        if not 1 <= i.v <= len(s.v) + 1:
            raise Reject('Insert outside the string')
        if len(s.v) + len(src.v) > 4000:
            raise Reject('strings grow too long')
        text = s.v[:i.v - 1] + src.v + s.v[i.v - 1:]
        t = self.target.t
        place.set(V(text[:t.cap] if t.kind == 'str' else text, s.p and src.p and i.p))


class StrDelete(Stmt):
    KIDS = ('target', 'idx', 'count')

    def __init__(self, target, idx, count):
        self.target, self.idx, self.count = target, idx, count

    def lines(self, ind):
        return ['%sDelete(%s, %s, %s);' % (ind, self.target.text(), self.idx.text(), self.count.text())]

    def run(self, S):
        S.step()
        i, n = self.idx.ev(S), self.count.ev(S)
        place = self.target.ref(S)
        s = place.get()
        if not 1 <= i.v <= len(s.v) or n.v < 0:
            raise Reject('Delete outside the string')
        place.set(V(s.v[:i.v - 1] + s.v[i.v - 1 + n.v:], s.p and i.p and n.p))


class With(Stmt):
    KIDS = ('rec', 'body')

    def __init__(self, rec, body):
        self.rec, self.body = rec, body

    def lines(self, ind):
        out = ['%swith %s do' % (ind, self.rec.text())] + nested(self.body, ind + IND)
        out[-1] += ';'
        return out

    def run(self, S):
        S.step()
        S.with_records[id(self)] = self.rec.ref(S).get()
        self.body.run(S)


class Raise(Stmt):
    KIDS = ('code',)

    def __init__(self, cls, code):
        self.cls, self.code = cls, code

    def lines(self, ind):
        return ['%sraise %s.Make(%s);' % (ind, self.cls.name, self.code.text())]

    def run(self, S):
        S.step()
        obj = Obj(self.cls, {'Code': V(0)})
        S.call(self.cls.find_method('Make'), [self.code], obj)
        raise PasException(obj)


class Handler(Node):
    KIDS = ('stmt',)

    def __init__(self, cls, var, stmt):
        self.cls, self.var, self.stmt = cls, var, stmt


class TryExcept(Stmt):
    KIDS = ('body', 'handlers', 'other')

    def __init__(self, body, handlers, other=None):
        self.body, self.handlers, self.other = body, handlers, other

    def lines(self, ind):
        out = [ind + 'try']
        for s in self.body:
            out += s.lines(ind + IND)
        out.append(ind + 'except')
        for h in self.handlers:
            out.append('%son %s: %s do' % (ind + IND, h.var.name, h.cls.name))
            out += as_block(h.stmt).lines(ind + IND * 2)
        if self.other and self.handlers:
            out.append(ind + 'else')
            out += self.other.lines(ind + IND)
        elif self.other:
            out += self.other.lines(ind + IND)
        return out + [ind + 'end;']

    def run(self, S):
        S.step()
        try:
            for s in self.body:
                s.run(S)
        except PasException as e:
            for h in self.handlers:
                if e.obj.cls.descends_from(h.cls):
                    S.frame_vars()[h.var] = V(e.obj)
                    h.stmt.run(S)
                    return
            if self.other:
                self.other.run(S)
                return
            raise


class TryFinally(Stmt):
    KIDS = ('body', 'fin')

    def __init__(self, body, fin):
        self.body, self.fin = body, fin

    def lines(self, ind):
        out = [ind + 'try']
        for s in self.body:
            out += s.lines(ind + IND)
        out.append(ind + 'finally')
        for s in self.fin:
            out += s.lines(ind + IND)
        return out + [ind + 'end;']

    def run(self, S):
        S.step()
        try:
            for s in self.body:
                s.run(S)
        except Reject:
            raise       # no meaning: a FINALLY part must not hide it
        except BaseException:
            for s in self.fin:
                s.run(S)
            raise
        for s in self.fin:
            s.run(S)


# Declarations ---------------------------------------------------------------

class Var:
    """A variable or parameter; `owner` is its routine (None for globals), `mode` a parameter's mode."""

    def __init__(self, name, t, owner=None, mode=None):
        self.name, self.t, self.owner, self.mode = name, t, owner, mode

    def decl(self):
        prefix = {'var': 'var ', 'const': 'const '}.get(self.mode, '')
        return '%s%s: %s' % (prefix, self.name, self.t.name)


class Property:
    def __init__(self, name, t, getter, setter):
        self.name, self.t, self.getter, self.setter = name, t, getter, setter


class Routine:
    """A function (result set), procedure, constructor or method (cls set)."""

    def __init__(self, name, params, result=None, kind=None, cls=None, outer=None):
        self.name, self.params, self.result = name, params, result
        self.kind = kind or ('function' if result else 'procedure')
        self.cls, self.outer = cls, outer
        self.locals, self.nested, self.body = [], [], []
        self.directive = None   # 'virtual' or 'override' for methods

    def heading(self, qualified):
        name = '%s.%s' % (self.cls.name, self.name) if qualified and self.cls else self.name
        params = '(%s)' % '; '.join(p.decl() for p in self.params) if self.params else ''
        result = ': %s' % self.result.name if self.result else ''
        return '%s %s%s%s;' % (self.kind, name, params, result)

    def lines(self, ind=''):
        out = [ind + self.heading(True)]
        if self.locals:
            out.append(ind + 'var')
            out += ['%s%s;' % (ind + IND, v.decl()) for v in self.locals]
        for r in self.nested:
            out += r.lines(ind + IND)
        out.append(ind + 'begin')
        for s in self.body:
            out += s.lines(ind + IND)
        return out + [ind + 'end;', '']


class Program:
    def __init__(self, name):
        self.name = name
        self.types = []       # named types in declaration order
        self.globals = []     # Var
        self.routines = []    # Routine, in order (a routine calls only those before it)
        self.classes = []     # ClassT, in order
        self.body = []        # Stmt
        self.printers = {}    # set type -> printer procedure name
        self.handler_vars = []

    def text(self, expect=None):
        out = []
        if expect is not None:
            out += ['{ EXPECT'] + ['  output: ' + l for l in expect] + ['}']
        out += ['program %s;' % self.name,
                '{$HINTS OFF}',
                '{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}',
                '{$IFDEF FPC}uses SysUtils;{$ENDIF}',
                '{$IFDEF FPC}type Integer = SmallInt; SysException = Exception;{$ENDIF}']
        if self.types:
            out.append('type')
        for t in self.types:
            out += type_decl(t)
        if self.globals:
            out.append('var')
            out += ['  %s;' % v.decl() for v in self.globals]
        out.append('')
        for t, name in self.printers.items():
            out += printer_lines(t, name)
        for c in self.classes:
            for m in c.methods.values():
                out += m.lines()
        for r in self.routines:
            out += r.lines()
        out.append('begin')
        for s in self.body:
            out += s.lines(IND)
        out.append('end.')
        return '\n'.join(out) + '\n'


def type_decl(t):
    if t.kind == 'enum':
        return ['  %s = (%s);' % (t.name, ', '.join(t.members))]
    if t.kind == 'set':
        base = t.base.name if t.base is not None else '0..%d' % t.hi
        return ['  %s = set of %s;' % (t.name, base)]
    if t.kind == 'array':
        return ['  %s = array[%d..%d] of %s;' % (t.name, t.lo, t.hi, t.elem.name)]
    if t.kind == 'record':
        return ['  %s = record' % t.name] + ['    %s: %s;' % (n, ft.name) for n, ft in t.fields] + ['  end;']
    if t.kind == 'class':
        parent = t.parent.name if t.parent else getattr(t, 'ext_parent', None)
        head = '  %s = class%s' % (t.name, '(%s)' % parent if parent else '')
        out = [head] + ['    %s: %s;' % (n, ft.name) for n, ft in t.fields]
        for m in t.methods.values():
            h = m.heading(False)
            if m.directive:
                h += ' %s;' % m.directive
            out.append('    ' + h)
        for p in getattr(t, 'props', []):
            out.append('    property %s: %s read %s write %s;' % (p.name, p.t.name, p.getter, p.setter))
        return out + ['  end;']
    raise ValueError(t)


def printer_lines(t, name):
    """A procedure writing the members of a set on one line."""
    lo, hi = t.base_range()
    return ['procedure %s(const S: %s);' % (name, t.name), 'var', '  I: Integer;', 'begin',
            '  for I := %d to %d do' % (lo, hi),
            '    if %s in S then' % ('I' if t.base is None else 'Chr(I)' if t.base.kind == 'char' else
                                     '%s(I)' % t.base.name),
            "      Write(' ', I);", '  WriteLn;', 'end;', '']
