// The binary resource file the resource compiler writes and the linker
// binds (.KRF for OS/2, .KRW for Win32):
//
//   header      u16 magic 0x0043, u32 position of the named lists (8), u16 0
//   named lists icons, bitmaps, string tables: u16 count, then per node
//               u32 size, u8 name length, name, data
//   counts      eight u16: menus, dialogs, accelerator tables, help tables,
//               help subtables, string bundles, bitmaps, icons
//   total       u32: bytes of the numbered resources' data
//   OS/2        one 14-byte entry per resource (type, id, size, object 3,
//               offset in the data), the data without gaps, 20 zero bytes
//   Win32       a resource tree of numbered entries only (type, id,
//               language; every offset counted from the root, data offsets
//               too), then the data, each padded to 4
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tv::res {

constexpr uint16_t kMagic = 0x0043;
constexpr uint32_t kHeaderSize = 8;  // where the named lists start
constexpr size_t kTypeCount = 8;     // counts: menus .. icons
constexpr uint16_t kOs2ResourceObject = 3;
constexpr uint32_t kOs2TailBytes = 20;
// Win32 tree: a directory header is 16 bytes, an entry 8, a data entry
// 16; a resource's language directory, entry and data entry make 40.
constexpr uint32_t kWin32DirHeaderSize = 16;
constexpr uint32_t kWin32SubdirBit = 0x80000000u;
constexpr uint32_t kLeafDataEntry = 24;  // data entry within a leaf's 40 bytes

// Win32 resource type numbers of the tree.
enum Win32Type : uint16_t {
  rtBitmap = 2, rtIcon = 3, rtMenu = 4, rtDialog = 5, rtString = 6, rtGroupIcon = 14
};
// OS/2 resource type numbers of the directory entries.
enum Os2Type : uint16_t {
  ostPointer = 1, ostBitmap = 2, ostMenu = 3, ostDialog = 4, ostString = 5, ostAccel = 8,
  ostHelpTable = 18, ostHelpSubTable = 19
};

// One entry of the OS/2 directory, laid out like an LX resource table entry.
#pragma pack(push, 1)
struct TResDirEntry {
  uint16_t type;
  uint16_t id;
  uint32_t size;
  uint16_t object;  // 0 as read: the LX writer numbers the objects
  uint32_t offset;  // of the resource within its file's data
};
#pragma pack(pop)
static_assert(sizeof(TResDirEntry) == 14);

// A node of a named list (icons, bitmaps, string tables).
struct NamedResource {
  std::string name;
  std::vector<uint8_t> data;
};

// The three named lists, each in file order.
struct NamedLists {
  std::vector<NamedResource> icons, bitmaps, strings;
};

// One resource of a Win32 type, as the file stores it: its entry in the
// type's subdirectory and its language subdirectory (16), language entry
// (8) and data entry (16).  The data entry's first dword is the data offset
// from the start of the resource section.
struct Win32ResourceLeaf {
  std::array<uint8_t, 8> entry{};
  std::array<uint8_t, 40> parts{};
};

struct Win32TypeEntry {
  std::array<uint8_t, 8> entry{};  // root directory entry: type id, subdirectory
  std::array<uint8_t, 16> subdirectory{};
  std::vector<Win32ResourceLeaf> resources;
  uint32_t TypeId() const;
};

// The numbered part of a resource file as read.  When bound for Win32 the
// first record of a module's list holds the merged directory of all its
// files (hasRoot); every record keeps its data.
struct ResourceFileRecord {
  std::array<uint16_t, kTypeCount> counts{};
  uint32_t totalSize = 0;   // numbered resources' data
  uint16_t entryCount = 0;  // OS/2 directory entries
  std::vector<uint8_t> data;
  std::string name;  // upper case, as named by the directive that bound it
  std::vector<TResDirEntry> entries;  // OS/2
  bool hasRoot = false;               // Win32
  std::array<uint8_t, 16> root{};
  std::vector<Win32TypeEntry> types;
  uint32_t dirSize = 0;  // bytes of root, type entries, subdirectories and leaves
  uint32_t ResourceCount() const;
};

// Directory layout of a Win32 record: 16 + 24 per type + 48 per resource.
uint32_t Win32DirectorySize(const ResourceFileRecord &file);

}  // namespace tv::res
