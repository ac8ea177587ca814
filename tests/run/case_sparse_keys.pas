{ EXPECT
  output: left
  output: shift left
  output: paste
  output: close
  output: range
  output: other
}
{ A CASE of twenty key codes between $105 and $918 (several to a label)
  and a range: every code reaches its own branch, the others the ELSE.
  The search of the clusters passes labels behind which the selector's
  register counts as free; the jump table of a later cluster (and the
  range test) once took that register for its own and lost the
  selector. }
program CaseBug;
procedure P(K: LongInt);
begin
  case K of
    $115: WriteLn('left');
    $117: WriteLn('right');
    $114: WriteLn('home');
    $113: WriteLn('end');
    $515: WriteLn('shift left');
    $517: WriteLn('shift right');
    $514: WriteLn('shift home');
    $513: WriteLn('shift end');
    $105, $505: WriteLn('backspace');
    $11B: WriteLn('delete');
    $11A: WriteLn('insert');
    $510: WriteLn('shift space');
    $51A: WriteLn('paste');
    $51B: WriteLn('cut');
    $31A: WriteLn('copy');
    $31B: WriteLn('delsel');
    $918: WriteLn('open');
    $916: WriteLn('close');
    $700..$705: WriteLn('range');
  else
    WriteLn('other');
  end;
end;
begin
  P($115); P($515); P($51A); P($916); P($703); P($999);
end.
