// Extended attributes of OS/2 files, kept as host extended attributes
// named "user.os2.<NAME>" whose value is the attribute's flag byte followed
// by its value bytes.  OS/2 attribute names are case-insensitive and kept in
// upper case.
#pragma once

#include <cstdint>
#include <string>

namespace os2::ea {

// The file the attributes belong to: an open descriptor or a host path.
struct Target {
  int fd = -1;
  std::string path;
};

// Size of the FEA2 list that holds every attribute of the file (4 when it
// has none): the cbList of the information levels 2.
uint32_t ListSize(const Target &t);

// Level 3 queries: the EAOP2 record at eaop names a GEA2 list of wanted
// attributes and a buffer for the FEA2 list of their values (missing ones
// come back empty).
uint32_t Query(const Target &t, const void *eaop, uint32_t cb);

// Level 2 of the set calls and the EA buffer of DosOpen and DosCreateDir:
// writes the attributes of the FEA2 list the EAOP2 record names; an empty
// value removes an attribute.
uint32_t Set(const Target &t, const void *eaop, uint32_t cb);

// DosEnumAttribute, level 1: up to *count DENA2 records (names and value
// sizes) from the 1-based entry on.
uint32_t Enumerate(const Target &t, uint32_t entry, void *buf, uint32_t cb, uint32_t *count);

}  // namespace os2::ea
