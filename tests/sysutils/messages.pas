{ EXPECT
  resources: messages.rc
  output: 65000 English
  output: 65001 Ok
  output: 65002 ~Ok
  output: 65003 Cancel
  output: 65004 ~Cancel
  output: 65005 Help
  output: 65006 ~Help
  output: 65007 Open
  output: 65008 ~Open
  output: 65009 Save
  output: 65010 ~Save
  output: 65011 Create
  output: 65012 ~Create
  output: 65013 Change
  output: 65014 C~hange
  output: 65015 Find
  output: 65016 ~Find
  output: 65017 Forward
  output: 65018 ~Forward
  output: 65019 Backward
  output: 65020 ~Backward
  output: 65021 Search
  output: 65022 ~Search
  output: 65023 Replace
  output: 65024 ~Replace
  output: 65025 Confirm
  output: 65026 Confir~m
  output: 65027 All
  output: 65028 ~All
  output: 65029 Select
  output: 65030 ~Select
  output: 65031 Yes
  output: 65032 ~Yes
  output: 65033 No
  output: 65034 ~No
  output: 65035 Abort
  output: 65036 ~Abort
  output: 65037 Retry
  output: 65038 ~Retry
  output: 65039 Ignore
  output: 65040 ~Ignore
  output: 65041 Close
  output: 65042 Cl~ose
  output: 65043 Insert
  output: 65044 ~Insert
  output: 65045 Edit
  output: 65046 ~Edit
  output: 65047 Delete
  output: 65048 ~Delete
  output: 65049 Error
  output: 65050 Critical Error
  output: 65051 Information
  output: 65052 Warning
  output: 65053 Message
  output: 65054 Read block from file
  output: 65055 Write block to file
  output: 65056 All Files
  output: 65057 Video Files
  output: 65058 Wave Files
  output: 65059 Click here to accept
  output: 65060 Click here to cancel
  output: 65061 Click here to get help
  output: 65062 Click here to create a directory
  output: 65063 Play
  output: 65064 Record
  output: 65065 Next Track
  output: 65066 Previous Track
  output: 65067 Pause
  output: 65068 Rewind
  output: 65069 Stop
  output: 65070 First Record
  output: 65071 Prior Record
  output: 65072 Next Record
  output: 65073 Last Record
  output: 65074 Insert Record
  output: 65075 Delete Record
  output: 65076 Edit Record
  output: 65077 Post Record
  output: 65078 Cancel Record
  output: 65079 Refresh Record
  output: 65080 Create directory
  output: 65081 Enter new directory name
  output: 65082 Cannot create directory
  output: 65083 Change directory
  output: 65084 Directory name
  output: 65085 Find text
  output: 65086 Options
  output: 65087 Case sensiti~ve
  output: 65088 Words onl~y
  output: 65089 Scope
  output: 65090 ~Global
  output: 65091 ~Selected Text
  output: 65092 Origin
  output: 65093 ~Entire Scope
  output: 65094 From ~Cursor
  output: 65095 Direction
  output: 65096 Select a font
  output: 65097 Name
  output: 65098 Size
  output: 65099 Style
  output: 65100 ~Italic
  output: 65101 ~Bold
  output: 65102 Emphasis
  output: 65103 ~Outline
  output: 65104 ~StrikeOut
  output: 65105 ~UnderScore
  output: 65106 Example Text
  output: 65107 Open a file
  output: 65108 Filename
  output: 65109 Type of file
  output: 65110 Drive
  output: 65111 Files
  output: 65112 Directories
  output: 65113 Change to ~target directory
  output: 65114 Save file as
  output: 65115 Replace text
  output: 65116 Select a color
  output: 65117 Default Colors
  output: 65118 TStream read error exception (EStreamReadError) occured
  output: 65119 TStream write error exception (EStreamWriteError) occured
  output: 65120 TStream create error exception (EStreamCreateError) occured
  output: 65121 TStream open error exception (EStreamOpenError) occured
  output: 65122 TStream seek error exception (EStreamSeekError) occured
  output: 65123 TList error exception (EListError) occured
  output: 65124 Invalid collection item exception
  output: 65125 TStringList: Dupe error.
  output: 65126 Insertion into sorted list is not allowed.
  output: 65127 EBits error.
  output: 65128 No more timers
  output: 65129 Could not remove timer
  output: 65130 Application failed to initialize help.
  output: 65131 Program aborted
  output: 65132 MainWindow not initialized
  output: 65133 Could not create window
  output: 65134 Access error in MDM.DLL or MMIO.DLL. MMPM/2 correctly installed ?
  output: 65135 MDM.DLL not found. MMPM/2 installed ?
  output: 65136 MMIO.DLL not found. MMPM/2 installed ?
  output: 65137 Unknown MCI error
  output: 65138 No filename specified
  output: 65139 Fatal MCI Error
  output: 65140 Wrong movie handle
  output: 65141 Cannot perform this action on a open dataset
  output: 65142 Error fetching SQL statement
  output: 65143 Error executing SQL statement
  output: 65144 Empty result set
  output: 65145 DataSource must be linked to a TTable component
  output: 65146 SQL Error
  output: 65147 Error loading database DLL
  output: 65148 Error allocating database environment
  output: 65149 Error allocating database connection handle
  output: 65150 Error setting database environment options
  output: 65151 Error connecting to database
  output: 65152 Could not copy text
  output: 65153 Could not access clipboard
  output: 65154 '%s' was modified. Save ?
  output: 65155 File '%s' not found
  output: 65156 Error writing
  output: 65157 Line would be too long
  output: 65158 Replace this string ?
  output: 65159 Loading...
  output: 65160 Saving...
  output: 65161 File '%s' already exists. Overwrite ?
  output: 65162 Search string '%s' not found
  output: 65163 Error writing temporary file
  output: 65164 Error creating temporary file
  output: 65165 Cannot open ini-file
  output: 65166 Write Error
  output: 65167 Invalid outline node owner
  output: 65168 Invalid outline node index
  output: 65169 Invalid outline node
  output: 65170 Invalid Bitmap format exception (EInvalidBitmap) occured
  output: 65171 Invalid Icon format exception (EInvalidIcon) occured
  output: 65172 Invalid Cursor format exception (EInvalidCursor) occured
  output: 65173 Invalid listbox item index
  output: 65174 Invalid memo line index
  output: 65175 Property '%s' not found in published part of class '%s'
  output: 65176 Property skipped
  output: 65177 Property '%s' is read only
  output: 65178 Could not read from property '%s'
  output: 65179 Property '%s' not found
  output: 65180 Component '%s' not found
  output: 65181 Use 'RegisterClasses' to register the component !
  output: 65182 UFD error in class '%s'
  output: 65183 Method '%s' not found in published part of class '%s'
  output: 65184 Could not write to property '%s'
  output: 65185 Link not found for '%s'
  output: 65186 '%s' is not a legal integer value
  output: 65187 '%s' is not a legal floating point value
  output: 65188 '%s' is not a legal date
  output: 65189 '%s' is not a legal time
  output: 65190 '%s' is not a legal date/time
  output: 65191 Illegal argument '%d:%d:%d.%d' for time encoding
  output: 65192 Illegal argument '%d/%d/%d' for date encoding
  output: 65193 Format specifier '%s' illegal or incompatible with argument
  output: 65194 No argument found for format specifier '%s'
  output: 65195 Jan
  output: 65196 Feb
  output: 65197 Mar
  output: 65198 Apr
  output: 65199 May
  output: 65200 Jun
  output: 65201 Jul
  output: 65202 Aug
  output: 65203 Sep
  output: 65204 Oct
  output: 65205 Nov
  output: 65206 Dec
  output: 65207 January
  output: 65208 February
  output: 65209 March
  output: 65210 April
  output: 65211 May
  output: 65212 June
  output: 65213 July
  output: 65214 August
  output: 65215 September
  output: 65216 October
  output: 65217 November
  output: 65218 December
  output: 65219 Sun
  output: 65220 Mon
  output: 65221 Tue
  output: 65222 Wed
  output: 65223 Thu
  output: 65224 Fri
  output: 65225 Sat
  output: 65226 Sunday
  output: 65227 Monday
  output: 65228 Tuesday
  output: 65229 Wednesday
  output: 65230 Thursday
  output: 65231 Friday
  output: 65232 Saturday
  output: 65233 Source
  output: 65234 Destination
  output: 65235 Setup Printer
  output: 65236 ~Set Printer
  output: 65237 Current Printer
  output: 65238 ~Properties
  output: 65239 Click here to set properties
  output: 65240 Print
  output: 65241 ~Print
  output: 65242 Title
  output: 65243 Copies
  output: 65244 Pages
  output: 65245 From
  output: 65246 to
  output: 65247 File
  output: 65300 Next Page
  output: 65301 Previous Page
  output: 52 ids from 65000 to 65301 without a text
  output: [] [] [] [] []
  output: table German True
  output: [Gut] [Cancel] [Help] [Jan] [Jan.]
  output: table Nope False
  output: [Gut]
  output: ! '%d' ist keine Zahl [!]
  output: ! Formatfehler %d [!]
  output: months Jan. February
  output: table gErMaN True
  output: table ULMOR_NLS_Default True
  output: ['12x' is not a legal integer value]
  output: ! '12x' is not a legal integer value
  output: ! Format specifier 'D' illegal or incompatible with argument
}
{ Message tables: every text of the default table by its id, ids without
  one, a program's own table made current (found whatever the case of its
  name; an empty text and a missing id fall through to the default
  table), an unknown table, the month names read again, FmtLoadStr, and
  conversion errors whose texts do not fit their arguments (also the
  format engine's own, which must not recurse). }
PROGRAM Messages;
USES SysUtils;
{$R messages}
VAR
  Id: LongWord;
  Empty: LongInt;
  S: String;

PROCEDURE UseTable(const Name: String);
VAR
  Found: Boolean;
BEGIN
  Found := SetNLSTable(Name);
  WriteLn('table ', Name, ' ', Found);
END;

BEGIN
  Empty := 0;
  FOR Id := 65000 TO 65301 DO BEGIN
    S := LoadNLSStr(Id);
    IF S <> '' THEN WriteLn(Id, ' ', S) ELSE Inc(Empty);
  END;
  WriteLn(Empty, ' ids from 65000 to 65301 without a text');
  WriteLn('[', LoadNLSStr(0), '] [', LoadNLSStr(64999), '] [', LoadNLSStr(65248), '] [', LoadNLSStr(65299),
    '] [', LoadNLSStr(65302), ']');
  UseTable('German');
  WriteLn('[', LoadNLSStr(65001), '] [', LoadNLSStr(65003), '] [', LoadNLSStr(65005), '] [',
    ShortMonthNames[1], '] [', LoadNLSStr(65195), ']');
  UseTable('Nope');
  WriteLn('[', LoadNLSStr(65001), ']');
  TRY
    StrToInt('x');
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
  TRY
    FmtStr(S, '%q', [1]);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
  GetFormatSettings;
  WriteLn('months ', ShortMonthNames[1], ' ', LongMonthNames[2]);
  UseTable('gErMaN');
  UseTable('ULMOR_NLS_Default');
  WriteLn('[', FmtLoadStr(65186, ['12x']), ']');
  TRY
    StrToInt('12x');
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
  TRY
    S := FmtLoadStr(65192, ['a', 'b', 'c']);
  EXCEPT
    ON E: EConvertError DO WriteLn('! ', E.GetMessage);
  END;
END.
