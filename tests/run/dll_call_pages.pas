{ EXPECT
  output: linked
  os2only: the page rule concerns the fixups of an LX file
}
{ Calls of a DLL entry at every page offset (4096 calls, each 17 bytes
  long): the call's four-byte field never starts in the last six bytes of
  a page, where the LX file can hold no fixup. }
PROGRAM DllCallPages;

FUNCTION DosSleep(Msec: LongWord): LongWord; APIENTRY; EXTERNAL 'DOSCALLS' INDEX 229;

PROCEDURE EveryOffset;
BEGIN
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
{$I dll_call_pages256.inc}
END;

BEGIN
  IF ParamCount > 99 THEN EveryOffset;
  WriteLn('linked');
END.
