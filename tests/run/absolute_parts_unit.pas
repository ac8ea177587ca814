{ The unit of absolute_parts: an ABSOLUTE variable of its interface over
  a field of a record, read by the program through the unit file. }
UNIT Absolute_Parts_Unit;

INTERFACE

TYPE
  THeader = RECORD
    Magic: LongInt;
    Size: LongInt;
  END;

VAR
  Header: THeader;
  HeaderSize: LongInt ABSOLUTE Header.Size;

IMPLEMENTATION

END.
