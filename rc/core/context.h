// Per-call state of one resource compilation: the scanner, the constant
// list and everything the statement parsers collect for the writer.  Each
// call of the compile driver owns one CompileContext, so nothing outlives
// the call and concurrent library calls never share state.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "errors.h"

namespace tv::rc {

enum class Target { Os2, Win95 };

// One source of lines: the script or the include file, read whole.
struct LineSource {
  std::string path;
  std::string text;
  size_t pos = 0;
  bool open = false;
  bool AtEnd() const { return pos >= text.size(); }
};

struct ScannerState {
  LineSource script;
  LineSource include;          // open while an include directive is read
  std::string scriptPath;      // file of every message
  std::string includeDir;      // script directory, no trailing separator
  uint16_t lineCounter = 1;    // script line being processed + 1
  std::string currentLine;     // comments removed, trimmed, case kept
  std::string word;            // first word, upper case
  int token = 0;               // keyword number of `word`, 0 when none
  std::string rest;            // behind the first blank, upper case outside quotes
  std::atomic<uint16_t> *lineMirror = nullptr;  // published line counter, or none
};

struct Constant {
  std::string name;  // upper case
  int32_t value;
};

// A dialog or, with the same fields, one of its controls.
//   field         dialog                      control
//   text          title                       control text
//   id            window and resource id      window id
//   classId       -                           class number or class atom
//   style         STYLE line                  -
//   flags         FLAGS line (frame flags)    window style (base, STYLE, FLAGS)
//   controls      the controls                -
//   size          template size for target    -
struct DialogNode {
  std::string text;
  uint16_t id = 0;
  uint16_t classId = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0;
  uint32_t flags = 0;
  std::vector<DialogNode> controls;
  uint32_t size = 0;
  std::vector<uint16_t> ctlData;      // at most 21 words
  std::vector<uint8_t> presParams;    // whole block (cb first), empty when none
};

// A menu root or item.  Root: id is the resource id, size the template
// size.  Item with sub-items: size of its nested template (OS/2) or of the
// item with its sub-items (Win95).
struct MenuNode {
  std::string text;  // at most 40 characters
  uint16_t id = 0;
  uint32_t size = 0;
  std::vector<MenuNode> items;
  uint16_t style = 0;
  uint16_t attr = 0;
  bool isSubmenu = false;
};

struct StringBundle {
  std::array<std::string, 16> strings;  // slot k: id (bundleId-1)*16+k
};

struct NamedStringTable {
  std::string name;  // at most 64 characters
  uint16_t lowId = 0, highId = 0;
  std::vector<std::pair<uint16_t, std::string>> entries;  // ascending id
  uint32_t DataSize() const;
};

// One image of an icon's .ICO file, for the Win32 icon resources.
struct IconImage {
  std::array<uint8_t, 12> dirEntry;  // width .. bytes in resource
  uint32_t offset = 0;               // of the image in the file
  uint32_t size = 0;
  uint16_t resourceId = 0;           // id of its RT_ICON resource
};

struct ImageNode {
  std::string fileName;
  uint16_t id = 0;
  uint32_t size = 0;                // data bytes of the resource
  std::vector<IconImage> images;    // Win95 icons only
};

struct NamedImage {
  std::string name;  // at most 64 characters
  std::vector<uint8_t> data;
};

struct AccelEntry {
  uint16_t cmd = 0, key = 0, options = 0;
};
struct AccelTable {
  uint16_t id = 0;
  std::vector<AccelEntry> entries;
  uint16_t Size() const { return uint16_t(6 * entries.size() + 4); }
};

// Help table item: window, subtable, extended panel; subtable item:
// child window, panel (third value unused).
struct HelpTable {
  uint16_t id = 0;
  std::vector<std::array<uint16_t, 3>> items;
};

struct AssocItem {
  std::string name, extensions;  // with their quotes
  uint32_t flags = 0;
  std::string iconFile;
};
struct AssocTable {
  uint16_t id = 0;
  std::vector<AssocItem> items;
};

struct Resources {
  std::vector<DialogNode> dialogs;
  std::vector<MenuNode> menus;
  std::map<uint16_t, StringBundle> bundles;  // by bundle id, ascending
  std::vector<NamedStringTable> namedStrings;
  std::vector<ImageNode> icons, bitmaps;      // ascending id, stable
  std::vector<NamedImage> namedIcons, namedBitmaps;
  std::vector<AccelTable> accelTables;
  std::vector<HelpTable> helpTables, helpSubTables;
  std::vector<AssocTable> assocTables;
};

struct CompileContext {
  Target target = Target::Os2;
  bool Win95() const { return target == Target::Win95; }
  ScannerState scan;
  std::vector<Constant> constants;                        // in order of definition
  std::unordered_map<std::string, size_t> constantIndex;  // name -> position
  Resources res;
};

}  // namespace tv::rc
