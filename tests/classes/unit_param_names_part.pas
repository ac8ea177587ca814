{ A method-pointer type, for unit_param_names. }
UNIT unit_param_names_part;

INTERFACE

TYPE
  TKeyPress = PROCEDURE(Sender: TObject; VAR Key: Char) OF OBJECT;

IMPLEMENTATION

END.
