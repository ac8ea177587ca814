{ EXPECT
  units: old
  os2only: the older build of the run-time units is built for OS/2 only
  resources: messages.rc
  output: [English] [File] [] []
  output: [Gut] [] []
  output: [Cancel] [Help]
  output: Exception System EConvertError Exception
  output: caught as Exception: 'x' is not a legal integer value
}
{ The older (console) build: the default table without the notebook
  verbs, a lookup in the current table only (no fall-back to the default
  table), and Exception and EConvertError declared in unit System. }
PROGRAM MessagesOld;
USES SysUtils;
{$R messages}
BEGIN
  WriteLn('[', LoadNLSStr(65000), '] [', LoadNLSStr(65247), '] [', LoadNLSStr(65300), '] [', LoadNLSStr(65301), ']');
  SetNLSTable('German');
  WriteLn('[', LoadNLSStr(65001), '] [', LoadNLSStr(65003), '] [', LoadNLSStr(65005), ']');
  SetNLSTable('ULMOR_NLS_Default');
  WriteLn('[', LoadNLSStr(65003), '] [', LoadNLSStr(65005), ']');
  WriteLn(Exception.ClassName, ' ', Exception.ClassUnit, ' ', EConvertError.ClassName, ' ',
    EConvertError.ClassParent.ClassName);
  TRY
    StrToInt('x');
  EXCEPT
    ON E: Exception DO WriteLn('caught as Exception: ', E.GetMessage);
  END;
END.
