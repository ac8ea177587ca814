// The built-in texts of the numbered errors, spelled as users know them.
#include "support/diag.h"

namespace tv {

namespace {
// Index = error number; nullptr where a number has no text of its own
// (8 is built from its context, 34 reads as an internal error).
const char *const kErrorTexts[] = {
    nullptr,
    "Illegal character in number",                      // 1
    "Undefined identifier",                             // 2
    "Duplicate identifier",                             // 3
    "Undefined constant",                               // 4
    "Could not open file",                              // 5
    "File read",                                        // 6
    "Unexpected character",                             // 7
    "expected",                                         // 8
    "Invalid qualifier",                                // 9
    "Type specifier expected",                          // 10
    "Range check",                                      // 11
    "Number expected",                                  // 12
    "Constant expected",                                // 13
    "Illegal factor",                                   // 14
    "Pointer variable expected",                        // 15
    "Illegal WITH variable",                            // 16
    "Illegal statement",                                // 17
    "Unexpected End of source",                         // 18
    "Type conflict",                                    // 19
    "Illegal FOR control variable",                     // 20
    "Illegal CONTINUE statement",                       // 21
    "Illegal BREAK statement",                          // 22
    "Illegal CASE selector",                            // 23
    "Syntax error",                                     // 24
    "Illegal qualifier",                                // 25
    "Undefined forward definition",                     // 26
    "Illegal assignment to constant parameter",         // 27
    "Too many parameters in call to",                   // 28
    "Missing parameter(s) in call to",                  // 29
    "Illegal assignment",                               // 30
    "Duplicate EXPORT index",                           // 31
    "UFD file already loaded",                          // 32
    "File not found",                                   // 33
    nullptr,                                            // 34
    "File write error",                                 // 35
    "Could not generate unit file",                     // 36
    "Circular unit refernce",                           // 37
    "Unit not found",                                   // 38
    "Unit version mismatch",                            // 39
    "You can only export components from a unit",      // 40
    "Component already exported",                       // 41
    "Illegal use of keyword",                           // 42
    "Header does not match previous definition",        // 43
    "Identifier expected",                              // 44
    "Label not defined",                                // 45
    "DLL name or APIENTRY expected",                    // 46
    "Illegal DLL name",                                 // 47
    "Indexed imports not allowed here",                 // 48
    "Numerical constant expected",                      // 49
    "INDEX or NAME expected",                           // 50
    "String constant expected",                         // 51
    "Illegal unit name",                                // 52
    "You cannot specify a bitmap for a component in another unit",  // 53
    "Illegal export",                                   // 54
    "Range check error",                                // 55
    "Illegal forward",                                  // 56
    "Illegal string dimension",                         // 57
    "Illegal set",                                      // 58
    "Illegal type",                                     // 59
    "You cannot mix classes and objects",               // 60
    "Type identifier expected",                         // 61
    "Illegal function result type",                     // 62
    "Duplicate read property specifier",                // 63
    "Duplicate write property specifier",               // 64
    "Field identifier expected",                        // 65
    "READ or WRITE clause expected",                    // 66
    "Illegal default property",                         // 67
    "Duplicate default property",                       // 68
    "You cannot publish this property",                 // 69
    "Illegal abstract method",                          // 70
    "Illegal constructor",                              // 71
    "Illegal destructor",                               // 72
    "Illegal method override",                          // 73
    "Method not found in parent object/class definition",  // 74
    "Duplicate dynamic method index",                   // 75
    "Unit name mismatch",                               // 76
    "Source file not found",                            // 77
    "Could not read source file",                       // 78
    "Invalid variable reference",                       // 79
    "Undefined method",                                 // 80
    "PROCEDURE or FUNCTION expected",                   // 81
    "Illegal method call",                              // 82
    "Illegal INHERITED statement",                      // 83
    "Invalid message handler",                          // 84
    "Property is write only",                           // 85
    "Property is read only",                            // 86
    "Illegal class function/procedure call",            // 87
    "Published/Stored properties must have both read and write clause",  // 88
    "Cannot write variables of this type",              // 89
    "Illegal raise statement (no previous try found)",  // 90
    "String constant exceeds line",                     // 91
    "Assembler error",                                  // 92
    "Constant out of range",                            // 93
    "Illegal ASM statement",                            // 94
    "Error in ASM statement",                           // 95
    "Undefined forward definition",                     // 96
    "Illegal compiler directive",                       // 97
    "Constant expected",                                // 98
    "Label identifier expected",                        // 99
    "Cannot read variables of this type",               // 100
    "Too many error or warning messages",               // 101
    "There are errors",                                 // 102
    "Set constant out of range",                        // 103
    "Invalid file type",                                // 104
    "Property does not exist in base class",            // 105
    "Component units cannot export experts",            // 106
    "Expert units cannot export components",            // 107
    "Division by zero",                                 // 108
    "Local THREADVAR declarations are not allowed",     // 109
    "Wrong number of function parameters for operator overload",  // 110
    "Invalid parameter for operator overload",          // 111
    "Wrong function result type for this operator",     // 112
    "User break",                                       // 113
};
constexpr int kLastNumbered = 113;
static_assert(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]) == kLastNumbered + 1);
}  // namespace

const char *BuiltinErrorText(int number) {
  if (number < 1 || number > kLastNumbered) return nullptr;
  return kErrorTexts[number];
}

}  // namespace tv
