// Form data blocks: the layout the form reader of unit Classes walks and
// the tree of one block as this library reads and writes it.
//
//   header (42 bytes)  signature "UFD01" (or "UFD30", the older build's
//                      records) as a short string; u32 first entry,
//                      entries' size, name table, its size, resource area,
//                      its size, form count N, edited form, chain
//   class table        N entries: flags, form name + #0, unit name + #0
//                      (short strings, upper case), class name, the extra
//                      block (flag 0x08) and the designer block (0x02),
//                      each a u32 size counting itself and its bytes
//   form entries       N entries: u32 size counting itself, designing
//                      class, class name, source path (short strings),
//                      property section, component list, resource list
//   name table         short strings one after another; records name
//                      them by their offset from the table's start
//   resource area      u32 count, u32 data start (8 + 41 * count),
//                      count entries of a string[32] name, u32 data
//                      offset (from the data start), u32 size; the data
//
// Component list: u32 count, then per component u32 class name, u8 type
// name flag (1: u32 type name follows), property section, component list,
// resource list.  Resource list: u32 offsets of directory entries (from
// the area's start), ended by 0.
//
// Property section, UFD01: u32 size counting itself, records, byte 0.  A
// record: u8 kind (1 value, 2 link), u32 name, u8 value code, u32 length
// (codes 15 and 25 only), the value; a link's value is a u32 name.
// Property section, UFD30: the same size and end byte around records of
// u8 1, u32 value size, u8 type kind (0x8E: a link), the type's name
// (kinds 0x83 and 0x8A), u8 write access (0 none, 1 field, 2 method),
// u32 field offset (access 1), u32 name of the published field (access
// 1) or of the write method (access 2), the value.
//
// In a file every block but the last holds 0xFFFFFFFF in its chain
// field, the last 0; the next block begins behind the resource area.
//
// Value codes carry the size a reader steps over when the class lacks the
// property; the reader copies a known property by its own type's size.
// This writer gives each code one meaning (codes 15 and 25 both carry a
// length: 15 is always a nested property section, 25 raw bytes):
//
//   code  bytes        written for          code  bytes        written for
//   1     1            unsigned             13    length + 1   short string
//   2     2            unsigned             14    up to a #0   -
//   3     4            unsigned             15    counted      object (section)
//   4     1            signed               16    4            small set
//   5     2            signed               17    32           large set
//   6     4            signed               18    4            enumeration
//   7     4            Single               19    12           event (3 names)
//   8     8            8-byte real          20    12           -
//   9     10           Extended             22    4            link (a name)
//   10    1            Boolean              24    1            Char
//   11    2            WordBool             25    counted      raw bytes
//   12    4            LongBool             0, 21, 23, > 25: no size
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tv::ufd {

enum class Flavor : uint8_t { k01, k30 };
inline const char *Signature(Flavor f) { return f == Flavor::k01 ? "UFD01" : "UFD30"; }

// Header fields.
constexpr uint32_t kHeaderSize = 42;
constexpr uint32_t kOfsFirstEntry = 6;
constexpr uint32_t kOfsEntriesSize = 10;
constexpr uint32_t kOfsNameTable = 14;
constexpr uint32_t kOfsNameTableSize = 18;
constexpr uint32_t kOfsResourceArea = 22;
constexpr uint32_t kOfsResourceAreaSize = 26;
constexpr uint32_t kOfsFormCount = 30;
constexpr uint32_t kOfsEditedForm = 34;
constexpr uint32_t kOfsChain = 38;
constexpr uint32_t kChainMore = 0xFFFFFFFFu;
constexpr uint32_t kChainLast = 0;

// Class table flags.
constexpr uint8_t kFlagAutoCreate = 0x01;  // the compiler registers the form for automatic creation
constexpr uint8_t kFlagDesigner = 0x02;
constexpr uint8_t kFlagIgnoreDesigner = 0x04;
constexpr uint8_t kFlagExtra = 0x08;

constexpr const char *kDesigningClass = "TFormEditor";

// Record kinds of a property section.
constexpr uint8_t kRecordEnd = 0;
constexpr uint8_t kRecordValue = 1;
constexpr uint8_t kRecordLink = 2;

enum ValueCode : uint8_t {
  vcUnsigned8 = 1, vcUnsigned16 = 2, vcUnsigned32 = 3, vcSigned8 = 4, vcSigned16 = 5, vcSigned32 = 6,
  vcSingle = 7, vcReal8 = 8, vcExtended = 9, vcBoolean = 10, vcWordBool = 11, vcLongBool = 12,
  vcShortString = 13, vcZString = 14, vcSection = 15, vcSmallSet = 16, vcLargeSet = 17, vcEnum = 18,
  vcEvent = 19, vcTwelve = 20, vcFour = 22, vcChar = 24, vcCounted = 25,
};
constexpr uint8_t vcLink = vcFour;

// How a reader steps over a value of a code.
enum class Width : uint8_t { kFixed, kShortString, kZString, kCounted, kNone };
struct ValueWidth {
  Width width;
  uint32_t bytes;  // kFixed only
};
ValueWidth WidthOf(uint8_t code);

// Type kinds of the published type information (the first byte of a
// property's type data); 0x8E marks a link in the older build's records.
enum TypeKind : uint8_t {
  tkUnsigned = 0x80, tkSigned = 0x81, tkReal = 0x82, tkClass = 0x83, tkShortString = 0x84, tkEnum = 0x85,
  tkSet = 0x86, tkBoolean = 0x87, tkChar = 0x88, tkCString = 0x89, tkClassRef = 0x8A, tkMethodProc = 0x8B,
  tkMethodFunc = 0x8C, tkRecord = 0x8D, tkReference = 0x8E, tkAnsiString = 0x8F, tkOther = 0,
};

// Write access of an older-build record.
constexpr uint8_t kAccessNone = 0;
constexpr uint8_t kAccessField = 1;
constexpr uint8_t kAccessMethod = 2;

// Resource area.
constexpr uint32_t kResourceNameMax = 32;
constexpr uint32_t kDirEntrySize = 41;
constexpr uint32_t kAreaHeaderSize = 8;

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An event's value: the component whose class declares the handler (its
// class is "T" + this name), the handler, and the event property.
struct EventNames {
  std::string owner, method, property;
  bool operator==(const EventNames &) const = default;
};

// One record of a property section.  The fields each kind uses:
//
//   flavor kind / code         fields
//   01     value, code 15      name, code, nested (the object's section)
//   01     value, code 19      name, code, event
//   01     value, other codes  name, code, bytes: the value as stored (13:
//                              length byte and characters; 14: characters
//                              and #0; 25: without the length field)
//   01     link                name, code (4 value bytes), link
//   30     typeKind 0x8B/0x8C  size, typeKind, access..., event
//   30     typeKind 0x8E       size, typeKind, access..., link
//   30     other               size, typeKind, typeName (0x83, 0x8A),
//                              access, fieldOffset (access 1), accessName
//                              (access 1 and 2), bytes (0x84: length + 1)
struct Property {
  uint8_t kind = kRecordValue;
  std::string name;
  uint8_t code = 0;
  std::vector<uint8_t> bytes;
  std::vector<Property> nested;
  std::string link;
  EventNames event;
  uint32_t size = 0;
  uint8_t typeKind = 0;
  std::string typeName;
  uint8_t access = kAccessNone;
  uint32_t fieldOffset = 0;
  std::string accessName;
  bool operator==(const Property &) const = default;
};

struct Resource {
  std::string name;
  std::vector<uint8_t> data;
  bool operator==(const Resource &) const = default;
};

// A form's root or one of its components.
struct Object {
  std::string className;
  bool hasTypeName = false;
  std::string typeName;
  std::vector<Property> properties;
  std::vector<Object> children;
  std::vector<Resource> resources;
  bool operator==(const Object &) const = default;
};

// A class table entry with its form entry.
struct Form {
  uint8_t flags = kFlagAutoCreate;
  std::string formName;  // upper case, without the trailing #0
  std::string unitName;  // upper case, without the trailing #0
  std::string className;
  std::vector<uint8_t> extra;     // flag 0x08: the block's bytes after its size
  std::vector<uint8_t> designer;  // flag 0x02: the same
  std::string designingClass = kDesigningClass;
  std::string sourcePath;
  Object root;  // root.className is the form entry's class name
  bool operator==(const Form &) const = default;
};

struct Block {
  Flavor flavor = Flavor::k01;
  uint32_t editedForm = 0;
  std::vector<Form> forms;
  bool operator==(const Block &) const = default;
};

}  // namespace tv::ufd
