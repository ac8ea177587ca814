// The numbered errors of the compiler: one row per number with its name
// (kErr<Name>) and its built-in text, spelled as users know them.  The
// texts may be replaced by a message table (Diagnostics::Configure).
// nullptr: the number has no text of its own (34 reads as an internal
// error).  255 and 256 are internal faults; their text is the context.
#pragma once

namespace tv {

// Each row is handed to the macro given as X, so the enum below and the text array in
// error_texts.cpp are built from the same rows. Numbers must be unique: a repeated one would
// compile, but its later text would replace the earlier. They also select the host text (number +
// 369), so renumbering a row changes which host message it shows. Texts are not unique: 13 and 98
// share one, as do 26 and 96. A // comment between rows would swallow the rows after it, because
// the backslash joins the lines first.
#define TV_ERRORS(X) \
  X(1, IllegalNumber, "Illegal character in number") \
  X(2, Undefined, "Undefined identifier") \
  X(3, Duplicate, "Duplicate identifier") \
  X(4, UndefinedConstant, "Undefined constant") \
  X(5, CouldNotOpen, "Could not open file") \
  X(6, FileRead, "File read") \
  X(7, UnexpectedChar, "Unexpected character") \
  X(8, Expected, "expected") \
  X(9, InvalidQualifier, "Invalid qualifier") \
  X(10, TypeSpecifier, "Type specifier expected") \
  X(11, Range, "Range check") \
  X(12, NumberExpected, "Number expected") \
  X(13, ConstantExpected, "Constant expected") \
  X(14, IllegalFactor, "Illegal factor") \
  X(15, PointerExpected, "Pointer variable expected") \
  X(16, IllegalWith, "Illegal WITH variable") \
  X(17, IllegalStatement, "Illegal statement") \
  X(18, UnexpectedEnd, "Unexpected End of source") \
  X(19, TypeConflict, "Type conflict") \
  X(20, IllegalFor, "Illegal FOR control variable") \
  X(21, IllegalContinue, "Illegal CONTINUE statement") \
  X(22, IllegalBreak, "Illegal BREAK statement") \
  X(23, IllegalCase, "Illegal CASE selector") \
  X(24, Syntax, "Syntax error") \
  X(25, IllegalQualifier, "Illegal qualifier") \
  X(26, UndefinedForward, "Undefined forward definition") \
  X(27, ConstParam, "Illegal assignment to constant parameter") \
  X(28, TooManyParams, "Too many parameters in call to") \
  X(29, MissingParams, "Missing parameter(s) in call to") \
  X(30, IllegalAssignment, "Illegal assignment") \
  X(31, DuplicateExport, "Duplicate EXPORT index") \
  X(32, UfdLoaded, "UFD file already loaded") \
  X(33, FileNotFound, "File not found") \
  X(34, Internal34, nullptr) \
  X(35, FileWrite, "File write error") \
  X(36, CouldNotGenerate, "Could not generate unit file") \
  X(37, CircularUnit, "Circular unit refernce") \
  X(38, UnitNotFound, "Unit not found") \
  X(39, UnitVersion, "Unit version mismatch") \
  X(40, ExportOnlyFromUnit, "You can only export components from a unit") \
  X(41, AlreadyExported, "Component already exported") \
  X(42, IllegalKeyword, "Illegal use of keyword") \
  X(43, HeaderMismatch, "Header does not match previous definition") \
  X(44, IdentifierExpected, "Identifier expected") \
  X(45, LabelNotDefined, "Label not defined") \
  X(46, DllOrApi, "DLL name or APIENTRY expected") \
  X(47, IllegalDll, "Illegal DLL name") \
  X(48, IndexedImports, "Indexed imports not allowed here") \
  X(49, NumericalConst, "Numerical constant expected") \
  X(50, IndexOrName, "INDEX or NAME expected") \
  X(51, StringConst, "String constant expected") \
  X(52, IllegalUnitName, "Illegal unit name") \
  X(53, ForeignBitmap, "You cannot specify a bitmap for a component in another unit") \
  X(54, IllegalExport, "Illegal export") \
  X(55, RangeCheck, "Range check error") \
  X(56, IllegalForward, "Illegal forward") \
  X(57, StringDimension, "Illegal string dimension") \
  X(58, IllegalSet, "Illegal set") \
  X(59, IllegalType, "Illegal type") \
  X(60, MixClasses, "You cannot mix classes and objects") \
  X(61, TypeIdentExpected, "Type identifier expected") \
  X(62, ResultType, "Illegal function result type") \
  X(63, DupRead, "Duplicate read property specifier") \
  X(64, DupWrite, "Duplicate write property specifier") \
  X(65, FieldExpected, "Field identifier expected") \
  X(66, ReadWriteExpected, "READ or WRITE clause expected") \
  X(67, IllegalDefault, "Illegal default property") \
  X(68, DuplicateDefault, "Duplicate default property") \
  X(69, CannotPublish, "You cannot publish this property") \
  X(70, IllegalAbstract, "Illegal abstract method") \
  X(71, IllegalConstructor, "Illegal constructor") \
  X(72, IllegalDestructor, "Illegal destructor") \
  X(73, IllegalOverride, "Illegal method override") \
  X(74, MethodNotInParent, "Method not found in parent object/class definition") \
  X(75, DuplicateDynamic, "Duplicate dynamic method index") \
  X(76, UnitName, "Unit name mismatch") \
  X(77, SourceNotFound, "Source file not found") \
  X(78, CouldNotRead, "Could not read source file") \
  X(79, InvalidVarRef, "Invalid variable reference") \
  X(80, UndefinedMethod, "Undefined method") \
  X(81, ProcOrFunc, "PROCEDURE or FUNCTION expected") \
  X(82, IllegalMethodCall, "Illegal method call") \
  X(83, IllegalInherited, "Illegal INHERITED statement") \
  X(84, InvalidHandler, "Invalid message handler") \
  X(85, WriteOnly, "Property is write only") \
  X(86, ReadOnly, "Property is read only") \
  X(87, ClassCall, "Illegal class function/procedure call") \
  X(88, PublishedNeedsReadWrite, "Published/Stored properties must have both read and write clause") \
  X(89, CannotWrite, "Cannot write variables of this type") \
  X(90, IllegalRaise, "Illegal raise statement (no previous try found)") \
  X(91, StringExceedsLine, "String constant exceeds line") \
  X(92, AssemblerError, "Assembler error") \
  X(93, ConstantRange, "Constant out of range") \
  X(94, IllegalAsm, "Illegal ASM statement") \
  X(95, AsmStatement, "Error in ASM statement") \
  X(96, UndefinedForwardType, "Undefined forward definition") \
  X(97, IllegalDirective, "Illegal compiler directive") \
  X(98, ConstValueExpected, "Constant expected") \
  X(99, LabelExpected, "Label identifier expected") \
  X(100, CannotRead, "Cannot read variables of this type") \
  X(101, TooMany, "Too many error or warning messages") \
  X(102, ThereAreErrors, "There are errors") \
  X(103, SetRange, "Set constant out of range") \
  X(104, FileType, "Invalid file type") \
  X(105, NoBaseProperty, "Property does not exist in base class") \
  X(106, ComponentExperts, "Component units cannot export experts") \
  X(107, ExpertComponents, "Expert units cannot export components") \
  X(108, DivisionByZero, "Division by zero") \
  X(109, LocalThreadVar, "Local THREADVAR declarations are not allowed") \
  X(110, OperatorArity, "Wrong number of function parameters for operator overload") \
  X(111, OperatorParam, "Invalid parameter for operator overload") \
  X(112, OperatorResult, "Wrong function result type for this operator") \
  X(113, UserBreak, "User break")

// Unscoped and based on int, so that a constant passes straight into the int parameters of
// FatalError and CompileError, as in FatalError(kErrUserBreak), which raises 113. Numbers are
// written out in the rows, so moving a row within the table changes no value.
enum ErrorNo : int {
// Pastes the row's name onto the prefix and drops the text: X(2, Undefined, ...) becomes
// kErrUndefined = 2. The comma closing each expansion lets the two internal faults follow the
// table directly.
#define TV_ERROR_ENUM(number, name, text) kErr##name = number,
  TV_ERRORS(TV_ERROR_ENUM)
#undef TV_ERROR_ENUM
  kErrInternal255 = 255,
  // Like 255, this lies above kLastNumberedError, so BuiltinErrorText returns nullptr and
  // FormatErrorText writes "Internal error 256" with the context in brackets after it. With a host
  // table it is sought as 256 + 369 = 625 and its number is appended to the text found.
  // MessageTable::kUnboundedLimit is sized for that id, so a higher error number sought in a host
  // table needs the limit raised too.
  kErrInternal256 = 256,
};

// Must equal the highest number in TV_ERRORS, and is raised together with a new last row. It sizes
// the text array to 114 entries, where index 0 stays null because numbering starts at 1. If it is
// too low, the constexpr filling of the array indexes past the end and the build stops; if it is
// too high, the extra numbers have no text and read as internal errors.
constexpr int kLastNumberedError = 113;

// The built-in text of an error number, or nullptr when it has none.
const char *BuiltinErrorText(int number);

}  // namespace tv
