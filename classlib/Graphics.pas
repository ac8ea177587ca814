{ Unit Graphics: bitmaps, icons and mouse pointers.

  Each picture is kept twice: the stored image, a byte-exact OS/2 bitmap,
  icon or pointer file in one heap block (what is loaded, streamed and
  written into form data), and the realised image, a PM bitmap selected
  into a memory presentation space of its own (what is drawn).  Every
  load goes through the stored image (SETUPBITMAP realises it); every
  save first rebuilds the stored image from the realised one (UPDATE).
  An icon or pointer adds a monochrome mask of twice its height (the
  lower half the XOR mask, the upper half the AND mask) and a PM pointer
  made of the two bitmaps.

  The field order and the virtual slot order of TBitmap, TIcon and
  TPointer are fixed (form data and the palette library's host rely on
  them).

  What this unit decides itself:
  - A stored image is checked against its length before any part of it
    is read or handed to PM: the file headers, the information header
    (12 bytes, or 16 to 64), the colour table, the offset of the bits and
    the bits themselves must all lie inside the block; planes must be 1,
    the bit count 1, 4, 8, 16, 24 or 32, the size not zero and the image
    not compressed.  Anything else is an invalid image.
  - An icon is drawn with black as the foreground and white as the
    background colour of the target for the mask blit (a monochrome
    source takes those colours), whatever the canvas's pen and brush
    are; both are put back afterwards.
  - The palette and the bitmap are taken out of their presentation space
    before they are deleted (PM refuses to delete them while selected). }
unit Graphics;

interface

uses SysUtils, Classes, ApiUnit1, ApiUnit10, Forms;

const
  MsgInvalidBitmap = 65170;
  MsgInvalidIcon = 65171;
  MsgInvalidCursor = 65172;

  { usType of the file headers. }
  ImageTypeBitmap = $4D42;
  ImageTypeArray = $4142;
  ImageTypeColorIcon = $4943;
  ImageTypeColorPointer = $5043;

type
  EInvalidBitmap = class(Exception);
  EInvalidIcon = class(Exception);
  EInvalidCursor = class(Exception);

  { Where one bitmap of a stored image lies, every part inside the block:
    offsets from the start of the image. }
  TImagePart = record
    FileHeader: LongInt;
    Info: LongInt;
    InfoFix: LongInt;
    TableSize: LongInt;
    Bits: LongInt;
    Width, Height, Planes, BitCount: LongInt;
  end;

  TBitmap = class(TGraphic)
  public
    FHEIGHT, FWIDTH: LongInt;
    FEMPTY: Boolean;
    FORIGIN: TPoint;
    FBITMAPHANDLE: LongWord;
    FBITMAPPS: LongWord;
    FBITMAPDC: LongWord;
    FSCALX, FSCALY: LongInt;
    FBITMAPPAL: LongWord;
    FCOLORCOUNT: LongInt;
    FORIGBITCOUNT, FORIGPLANES: LongInt;
    FOLDBITMAP, FOLDPALETTE: LongWord;
    FBITMAPMEM: PByteArray;
    FBITMAPMEMLENGTH: LongInt;
    FCREATEPALETTE: Boolean;
    FCANVAS: TCanvas;
    FXHOTSPOT, FYHOTSPOT: LongInt;
    destructor Destroy; override;
    procedure SetupComponent; override;
    procedure ReadUFDResource(const ResourceName: String; Data: Pointer; DataLength: LongInt); override;
    function WriteUFDResource(ResourceStream: TStream): Boolean; override;
    procedure Draw(Canvas: TCanvas; const Rect: TRect); override;
    procedure PartialDraw(Canvas: TCanvas; const SourceRect, DestRect: TRect); override;
    procedure LoadFromStream(Stream: TStream); override;
    procedure SaveToStream(Stream: TStream); override;
    function CreateCopy: TGraphic; override;
    procedure Changed; override;
    function GetEmpty: Boolean; override;
    function GetHeight: LongInt; override;
    procedure SetHeight(Value: LongInt); override;
    function GetWidth: LongInt; override;
    procedure SetWidth(Value: LongInt); override;
    function GetHandle: LongWord; override;
    function GetCanvas: TCanvas; override;
    function GetImageSize: LongInt; override;
    procedure WriteUFDResourceOwner(Stream: TStream; const ResourceName: String); override;
    procedure UpdatePalette; override;
    procedure ReadStream(Stream: TStream; Size: LongInt); virtual;
    procedure ReleaseBitmap; virtual;
    procedure SetupBitmap; virtual;
    procedure InvalidImage; virtual;
    procedure LoadFromResourceId(Id: LongWord); virtual;
    procedure LoadFromResourceName(const Name: String); virtual;
    procedure Update; virtual;
    procedure DrawDisabled(Canvas: TCanvas; const Rect: TRect); virtual;
    procedure CreateNew(AWidth, AHeight, Colors: LongInt); virtual;

    procedure LoadFromMem(Data: Pointer; Length: LongInt);
    procedure LoadFromBitmap(Source: TBitmap);
    function Copy: TBitmap;
    procedure RealizePalette(Canvas: TCanvas);
    function WriteImageResource(Stream: TStream; const ResourceName: String): Boolean;
    procedure TakeImage(Data: Pointer; Length: LongInt);
    procedure FreeImage;
    procedure CheckPart(HeaderAt: LongInt; var Part: TImagePart);
    procedure NewImage(const Part: TImagePart; var Dc, Ps, Bitmap: LongWord; IsMask: Boolean);
    procedure OpenMemorySpace(var Dc, Ps: LongWord);
    procedure BuildPlainImage;
    property Empty: Boolean read GetEmpty;
    property Height: LongInt read GetHeight write SetHeight;
    property Width: LongInt read GetWidth write SetWidth;
    property Handle: LongWord read GetHandle;
    property Canvas: TCanvas read GetCanvas;
    property ImageSize: LongInt read GetImageSize;
  end;

  TIcon = class(TBitmap)
  public
    FMASKHANDLE: LongWord;
    FMASKDC: LongWord;
    FMASKPS: LongWord;
    FMASKPAL: LongWord;
    FMASKCOLORCOUNT: LongInt;
    FMASKWIDTH, FMASKHEIGHT: LongInt;
    FICONPOINTERHANDLE: LongWord;
    FMASKCANVAS: TCanvas;
    FOLDMASKBITMAP, FOLDMASKPALETTE: LongWord;
    procedure SetupComponent; override;
    procedure Draw(Canvas: TCanvas; const Rect: TRect); override;
    function GetHandle: LongWord; override;
    procedure ReleaseBitmap; override;
    procedure SetupBitmap; override;
    procedure InvalidImage; override;
    procedure LoadFromResourceName(const Name: String); override;
    procedure Update; override;
    procedure CreateNew(AWidth, AHeight, Colors: LongInt); override;
    procedure MakePointer;
    procedure MakeMaskCanvas;
    property MaskCanvas: TCanvas read FMASKCANVAS;
  end;

  TPointer = class(TIcon)
  public
    procedure SetupComponent; override;
    procedure InvalidImage; override;
  end;

{ The stored image's length in bytes of a bitmap whose header says
  AWidth x AHeight pels of BitCount bits in one plane. }
function BitmapBitsLength(AWidth, AHeight, BitCount: LongInt): LongInt;

implementation

{$I GraphicsImage.inc}
{$I GraphicsIcon.inc}

initialization
  { Forms make their window icons of this class. }
  IconClass := TIcon;
end.
