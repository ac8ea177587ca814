{ The n-body simulation of five planets in Double, 2,000,000 steps. }
program NBody;
{$IFDEF FPC}{$MODE OBJFPC}{$H-}{$ENDIF}
const
  Pi = 3.141592653589793;
  SolarMass = 4 * Pi * Pi;
  DaysPerYear = 365.24;
  Bodies = 5;
type
  TBody = record
    X, Y, Z, VX, VY, VZ, Mass: Double;
  end;
var
  B: array[0..Bodies - 1] of TBody;
  Step: LongInt;

procedure Setup;
begin
  B[0].X := 0; B[0].Y := 0; B[0].Z := 0; B[0].VX := 0; B[0].VY := 0; B[0].VZ := 0;
  B[0].Mass := SolarMass;
  B[1].X := 4.84143144246472090e+00; B[1].Y := -1.16032004402742839e+00; B[1].Z := -1.03622044471123109e-01;
  B[1].VX := 1.66007664274403694e-03 * DaysPerYear; B[1].VY := 7.69901118419740425e-03 * DaysPerYear;
  B[1].VZ := -6.90460016972063023e-05 * DaysPerYear; B[1].Mass := 9.54791938424326609e-04 * SolarMass;
  B[2].X := 8.34336671824457987e+00; B[2].Y := 4.12479856412430479e+00; B[2].Z := -4.03523417114321381e-01;
  B[2].VX := -2.76742510726862411e-03 * DaysPerYear; B[2].VY := 4.99852801234917238e-03 * DaysPerYear;
  B[2].VZ := 2.30417297573763929e-05 * DaysPerYear; B[2].Mass := 2.85885980666130812e-04 * SolarMass;
  B[3].X := 1.28943695621391310e+01; B[3].Y := -1.51111514016986312e+01; B[3].Z := -2.23307578892655734e-01;
  B[3].VX := 2.96460137564761618e-03 * DaysPerYear; B[3].VY := 2.37847173959480950e-03 * DaysPerYear;
  B[3].VZ := -2.96589568540237556e-05 * DaysPerYear; B[3].Mass := 4.36624404335156298e-05 * SolarMass;
  B[4].X := 1.53796971148509165e+01; B[4].Y := -2.59193146099879641e+01; B[4].Z := 1.79258772950371181e-01;
  B[4].VX := 2.68067772490389322e-03 * DaysPerYear; B[4].VY := 1.62824170038242295e-03 * DaysPerYear;
  B[4].VZ := -9.51592254519715870e-05 * DaysPerYear; B[4].Mass := 5.15138902046611451e-05 * SolarMass;
end;

procedure Offset;
var
  I: LongInt;
  PX, PY, PZ: Double;
begin
  PX := 0; PY := 0; PZ := 0;
  for I := 0 to Bodies - 1 do begin
    PX := PX + B[I].VX * B[I].Mass;
    PY := PY + B[I].VY * B[I].Mass;
    PZ := PZ + B[I].VZ * B[I].Mass;
  end;
  B[0].VX := -PX / SolarMass;
  B[0].VY := -PY / SolarMass;
  B[0].VZ := -PZ / SolarMass;
end;

function Energy: Double;
var
  I, J: LongInt;
  E, DX, DY, DZ: Double;
begin
  E := 0;
  for I := 0 to Bodies - 1 do begin
    E := E + 0.5 * B[I].Mass * (B[I].VX * B[I].VX + B[I].VY * B[I].VY + B[I].VZ * B[I].VZ);
    for J := I + 1 to Bodies - 1 do begin
      DX := B[I].X - B[J].X;
      DY := B[I].Y - B[J].Y;
      DZ := B[I].Z - B[J].Z;
      E := E - B[I].Mass * B[J].Mass / Sqrt(DX * DX + DY * DY + DZ * DZ);
    end;
  end;
  Result := E;
end;

procedure Advance(DT: Double);
var
  I, J: LongInt;
  DX, DY, DZ, D2, Mag: Double;
begin
  for I := 0 to Bodies - 1 do
    for J := I + 1 to Bodies - 1 do begin
      DX := B[I].X - B[J].X;
      DY := B[I].Y - B[J].Y;
      DZ := B[I].Z - B[J].Z;
      D2 := DX * DX + DY * DY + DZ * DZ;
      Mag := DT / (D2 * Sqrt(D2));
      B[I].VX := B[I].VX - DX * B[J].Mass * Mag;
      B[I].VY := B[I].VY - DY * B[J].Mass * Mag;
      B[I].VZ := B[I].VZ - DZ * B[J].Mass * Mag;
      B[J].VX := B[J].VX + DX * B[I].Mass * Mag;
      B[J].VY := B[J].VY + DY * B[I].Mass * Mag;
      B[J].VZ := B[J].VZ + DZ * B[I].Mass * Mag;
    end;
  for I := 0 to Bodies - 1 do begin
    B[I].X := B[I].X + DT * B[I].VX;
    B[I].Y := B[I].Y + DT * B[I].VY;
    B[I].Z := B[I].Z + DT * B[I].VZ;
  end;
end;

begin
  Setup;
  Offset;
  WriteLn(Round(Energy * 1e7));
  for Step := 1 to 2000000 do Advance(0.01);
  WriteLn(Round(Energy * 1e7));
end.
