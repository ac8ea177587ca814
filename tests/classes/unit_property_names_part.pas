{ A class with a published event property, for unit_property_names. }
UNIT unit_property_names_part;

INTERFACE

TYPE
  TKeyEvent = PROCEDURE(Sender: TObject; VAR Key: Char) OF OBJECT;
  TUnitThing = CLASS(TObject)
    FOnKey: TKeyEvent;
  PUBLISHED
    PROPERTY OnKey: TKeyEvent READ FOnKey WRITE FOnKey;
  END;

IMPLEMENTATION

END.
