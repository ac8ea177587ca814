{ Classes for components: a TWidget and a TGadget whose names the
  program's own classes repeat (exactly, and in other letter case). }
UNIT components_part;

INTERFACE

USES Classes;

TYPE
  TWidget = CLASS(TComponent)
  END;
  TGadget = CLASS(TComponent)
  END;

FUNCTION UnitWidget: TComponentClass;
FUNCTION UnitGadget: TComponentClass;

IMPLEMENTATION

FUNCTION UnitWidget: TComponentClass;
BEGIN
  UnitWidget := TWidget;
END;

FUNCTION UnitGadget: TComponentClass;
BEGIN
  UnitGadget := TGadget;
END;

END.
