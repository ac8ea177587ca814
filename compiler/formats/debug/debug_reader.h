// The checking reader of both debug blocks: every offset and size is
// checked against the block, every read is bounded, and a malformed block
// is a DebugFormatError naming the subsection and the field.  The debugger
// engine builds its module, line, public and symbol lists from the result.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace tv::debug {

struct DirectoryEntry {
  uint16_t kind;
  uint16_t module;
  uint32_t offset;  // from the block start (NB04) or the signature (FB09)
  uint32_t size;
};

// One HLL type record decoded; fields per code:
// | code                     | fields                                          |
// |--------------------------|-------------------------------------------------|
// | 0x79, 0x83, 0x80, 0x81   | size, count, typeList, nameList (record numbers)|
// | 0x7F flag 1 (type list)  | refs                                            |
// | 0x7F flag 2 (name list)  | names (name, offset or ordinal value)           |
// | 0x78 (array)             | size, target (element type), low, high          |
// | 0x7A (pointer), 0x82 (set)| target                                         |
// | 0x5D (other)             | none                                            |
struct DecodedType {
  uint16_t number = 0;
  uint8_t code = 0;
  uint8_t flag = 0;
  uint32_t size = 0;
  uint16_t count = 0;
  uint16_t typeList = 0;
  uint16_t nameList = 0;
  uint16_t target = 0;
  int32_t low = 0;
  int32_t high = 0;
  std::vector<uint16_t> refs;
  std::vector<std::pair<std::string, uint32_t>> names;
};

struct PublicSymbol {
  uint32_t offset;
  uint16_t object;  // 1 code, 2 data
  uint16_t typeIndex;
  std::string name;
};

struct LocalSymbol {
  uint8_t kind;
  int32_t frameOffset;
  uint16_t typeIndex;
  std::string name;
};

struct ProcSymbol {
  uint32_t offset;  // program: linked address; unit: from the unit's start
  uint32_t size;
  std::string name;
  std::vector<LocalSymbol> locals;  // in stored order
};

struct LineNumber {
  uint16_t line;
  uint32_t address;
};

struct Nb04Module {
  uint16_t index = 0;
  uint16_t object = 0;
  uint32_t codeOffset = 0;
  uint32_t codeSize = 0;
  std::string name;
  std::vector<PublicSymbol> publics;
  std::vector<DecodedType> types;
  std::vector<ProcSymbol> procs;
  std::vector<LineNumber> lines;
  std::string lineFile;  // the name behind the line records, empty when none
};

struct Nb04Contents {
  std::vector<DirectoryEntry> directory;
  std::vector<Nb04Module> modules;
};

struct Fb09LineTable {
  uint16_t module = 0;
  uint32_t start = 0;
  uint32_t end = 0;
  std::vector<uint32_t> addresses;  // the line records' and the module end
  std::vector<uint16_t> lines;      // their lines and 0
};

struct Fb09ModuleRange {
  uint16_t module;
  uint32_t start;
  uint32_t end;
};

struct Fb09Contents {
  std::vector<DirectoryEntry> directory;
  std::vector<Fb09ModuleRange> modules;
  std::vector<std::string> names;
  std::vector<Fb09LineTable> lineTables;
};

// `data` holds exactly the block: from "NB04" to the end of its trailer.
Nb04Contents ReadNb04Block(const uint8_t *data, size_t size);
// `data` holds the block from "FB09" to the end of its trailer.
Fb09Contents ReadFb09Block(const uint8_t *data, size_t size);

// The type records of one module decoded and their references checked.
std::vector<DecodedType> DecodeTypes(const uint8_t *data, size_t size, const std::string &where);
// A type index as text: a primitive's name, or the user record described
// (nested user types as "#index").
std::string DescribeType(const std::vector<DecodedType> &types, uint16_t index);

void PrintNb04(std::ostream &out, const Nb04Contents &block);
void PrintFb09(std::ostream &out, const Fb09Contents &block);

}  // namespace tv::debug
