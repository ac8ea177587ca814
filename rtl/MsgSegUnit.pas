{ Unit MsgSegUnit: the OS/2 message-segment header of the module.  Its
  bound-message table lists no message files. }
unit MsgSegUnit;

interface

var
  MsgSegHeader: Pointer;
  MsgSegTable: Pointer;

implementation

type
  TBoundMessageTable = record
    Count: Word;
    EndMark: Word;
  end;
  TMsgSegHeader = record
    Mark: Byte;
    Signature: array[0..7] of Char;
    Zero: Byte;
    Version: Word;
    Reserved: Word;
    Table: Pointer;
  end;

const
  BoundMessages: TBoundMessageTable = (Count: 0; EndMark: $FFFF);
  Header: TMsgSegHeader = (Mark: $FF; Signature: 'MSGSEG32'; Zero: 0; Version: $8001; Reserved: 0;
    Table: @BoundMessages);

initialization
  MsgSegHeader := @Header;
  MsgSegTable := @BoundMessages;
end.
