/*
 * Translates between the packed attribute lists in guest memory and the extended attributes of a
 * host file. Query and Set first copy the EAOP2 record and the list it points to into host memory,
 * and parse only that copy. Query, ListSize and Enumerate build their records through the one
 * Append routine, so sizes and layouts agree. Names from guest lists are put in upper case before
 * they become host keys. No state is kept between calls, so each call sees the file as it is then.
 */
#include "kernel/extattr.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "guest/api.h"
#include "guest/guestmem.h"

namespace os2::ea {
namespace {

constexpr char kPrefix[] = "user.os2.";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr uint32_t kMaxList = 65536;  // the largest EA set OS/2 keeps for a file
constexpr uint32_t ERROR_EAS_NOT_SUPPORTED = 282;
constexpr uint32_t ERROR_INVALID_EA_NAME = 254;

#pragma pack(push, 1)
// These records are read from and written to guest memory byte for byte, so they are packed and
// hold guest pointers as 32-bit addresses. The size assertions below guard the layout.
struct EaOp2 {
  uint32_t fpGEA2List;
  uint32_t fpFEA2List;
  uint32_t oError;
};
struct Fea2Head {  // followed by the name, a zero byte and the value
  uint32_t oNextEntryOffset;
  uint8_t fEA;
  uint8_t cbName;
  uint16_t cbValue;
};
#pragma pack(pop)
static_assert(sizeof(EaOp2) == 12);
static_assert(sizeof(Fea2Head) == 8);

struct Attribute {
  std::string name;
  uint8_t flags = 0;
  std::string value;
};

void *GuestAddress(uint32_t a) { return reinterpret_cast<void *>(static_cast<uintptr_t>(a)); }

std::string Upper(std::string s) {
  for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// An open descriptor takes precedence; the path is used only when fd is negative.
ssize_t HostList(const Target &t, char *buf, size_t size) {
  return t.fd >= 0 ? flistxattr(t.fd, buf, size) : listxattr(t.path.c_str(), buf, size);
}
ssize_t HostGet(const Target &t, const std::string &key, void *buf, size_t size) {
  return t.fd >= 0 ? fgetxattr(t.fd, key.c_str(), buf, size) : getxattr(t.path.c_str(), key.c_str(), buf, size);
}

// Asks for the size first, then for the data. A value that grows between the two calls makes the
// second fail, and the attribute then counts as missing, as does an empty host value, which lacks
// even the flag byte.
bool Read(const Target &t, const std::string &name, Attribute &a) {
  std::string key = kPrefix + name;
  ssize_t n = HostGet(t, key, nullptr, 0);
  if (n <= 0) return false;
  std::string raw(static_cast<size_t>(n), '\0');
  n = HostGet(t, key, raw.data(), raw.size());
  if (n <= 0) return false;
  raw.resize(static_cast<size_t>(n));
  a.name = name;
  a.flags = static_cast<uint8_t>(raw[0]);
  a.value = raw.substr(1);
  return true;
}

std::vector<Attribute> ReadAll(const Target &t) {
  std::vector<Attribute> out;
  ssize_t n = HostList(t, nullptr, 0);
  if (n <= 0) return out;
  std::vector<char> names(static_cast<size_t>(n));
  n = HostList(t, names.data(), names.size());
  // The host returns the names one after another, each closed by a zero byte. Keys without the
  // prefix belong to others and are skipped.
  for (ssize_t i = 0; i < n;) {
    std::string key(names.data() + i);
    i += static_cast<ssize_t>(key.size()) + 1;
    Attribute a;
    if (key.compare(0, kPrefixLength, kPrefix) == 0 && Read(t, key.substr(kPrefixLength), a)) out.push_back(a);
  }
  // The host promises no order. Sorting by name gives the entry numbers of Enumerate a meaning
  // that holds from call to call while the set of names is unchanged.
  std::sort(out.begin(), out.end(), [](const Attribute &x, const Attribute &y) { return x.name < y.name; });
  return out;
}

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

// Appends one FEA2 (withValue) or DENA2 record; links the previous one.
void Append(std::vector<char> &out, size_t &last, bool first, const Attribute &a, bool withValue) {
  // Records start on 4-byte boundaries, but no padding follows the last one. After the 4-byte list
  // size, name "A" with value "xy" goes to offset 4 and takes 8 + 1 + 1 + 2 = 12 bytes, up to 16;
  // the next record starts there and the link stored is 12.
  size_t at = Align4(out.size());
  if (!first) {
    uint32_t delta = static_cast<uint32_t>(at - last);
    // The link is the first field of the record, so writing at its start fills oNextEntryOffset.
    // The last record keeps 0, which marks the end.
    memcpy(&out[last], &delta, 4);
  }
  // cbValue carries the value's size even when the value itself is left out, as DENA2 records
  // need.
  Fea2Head h{0, a.flags, static_cast<uint8_t>(a.name.size()), static_cast<uint16_t>(a.value.size())};
  out.resize(at + sizeof h + a.name.size() + 1 + (withValue ? a.value.size() : 0), 0);
  memcpy(&out[at], &h, sizeof h);
  memcpy(&out[at + sizeof h], a.name.data(), a.name.size());
  if (withValue) memcpy(&out[at + sizeof h + a.name.size() + 1], a.value.data(), a.value.size());
  last = at;
}

bool ValidName(const std::string &n) {
  if (n.empty() || n.size() > 255) return false;
  // Control characters are tested first, which also keeps a zero byte away from strchr, where it
  // would match the string's terminator.
  for (unsigned char c : n)
    if (c < 0x20 || strchr("\\/:*?\"<>|,+=;[]", c)) return false;
  return true;
}

// Parses the FEA2 list of a set call; stops at the first bad entry and
// reports its offset.
uint32_t ParseFea2(const std::vector<char> &list, std::vector<Attribute> &out, uint32_t &badOffset) {
  // Entries begin after the 4-byte list size.
  size_t pos = 4;
  while (pos + sizeof(Fea2Head) <= list.size()) {
    Fea2Head h;
    memcpy(&h, &list[pos], sizeof h);
    badOffset = static_cast<uint32_t>(pos);
    size_t nameAt = pos + sizeof h;
    // Checks name, terminator and value together before any of them is read.
    if (nameAt + h.cbName + 1 + h.cbValue > list.size()) return ERROR_EA_LIST_INCONSISTENT;
    Attribute a;
    a.flags = h.fEA;
    a.name = Upper(std::string(&list[nameAt], h.cbName));
    if (!ValidName(a.name) || list[nameAt + h.cbName] != 0) return ERROR_INVALID_EA_NAME;
    a.value.assign(&list[nameAt + h.cbName + 1], h.cbValue);
    out.push_back(a);
    if (h.oNextEntryOffset == 0) return NO_ERROR;
    pos += h.oNextEntryOffset;
  }
  // Reached when a link leads to where no full header fits. Only a list made up of nothing but its
  // size field is accepted as empty.
  return list.size() <= 4 ? NO_ERROR : ERROR_EA_LIST_INCONSISTENT;
}

uint32_t Write(const Target &t, const Attribute &a) {
  std::string key = kPrefix + a.name;
  int rc;
  if (a.value.empty()) {
    rc = t.fd >= 0 ? fremovexattr(t.fd, key.c_str()) : removexattr(t.path.c_str(), key.c_str());
    // Removing an attribute that is not there counts as success.
    if (rc != 0 && errno == ENODATA) rc = 0;
  } else {
    // The flag byte goes first, where Read expects it.
    std::string raw = std::string(1, static_cast<char>(a.flags)) + a.value;
    rc = t.fd >= 0 ? fsetxattr(t.fd, key.c_str(), raw.data(), raw.size(), 0)
                   : setxattr(t.path.c_str(), key.c_str(), raw.data(), raw.size(), 0);
  }
  if (rc == 0) return NO_ERROR;
  if (errno == ENOTSUP) return ERROR_EAS_NOT_SUPPORTED;
  if (errno == ENOSPC || errno == E2BIG || errno == EDQUOT) return ERROR_DISK_FULL;
  return errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_EA_LIST_INCONSISTENT;
}

uint32_t LoadEaOp(const void *eaop, uint32_t cb, EaOp2 &op) {
  if (cb < sizeof op) return ERROR_BUFFER_OVERFLOW;
  return guest::Load(eaop, op) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

// Copies a guest list that starts with its own 32-bit size.
uint32_t LoadList(uint32_t address, std::vector<char> &list) {
  uint32_t size;
  if (!guest::Load(GuestAddress(address), size)) return ERROR_INVALID_ADDRESS;
  // The size includes its own 4 bytes. From here on the parsers go by the length of the copy, not
  // by the size field inside it.
  if (size < 4 || size > kMaxList) return ERROR_EA_LIST_INCONSISTENT;
  list.resize(size);
  return guest::Read(list.data(), GuestAddress(address), size) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

}  // namespace

uint32_t ListSize(const Target &t) {
  // The first 4 bytes stand for the list's size field, hence the result of 4 for a file without
  // attributes.
  std::vector<char> out(4);
  size_t last = 0;
  bool first = true;
  for (const Attribute &a : ReadAll(t)) {
    Append(out, last, first, a, true);
    first = false;
  }
  return static_cast<uint32_t>(out.size());
}

uint32_t Query(const Target &t, const void *eaop, uint32_t cb) {
  EaOp2 op;
  if (uint32_t rc = LoadEaOp(eaop, cb, op)) return rc;
  std::vector<char> gea;
  if (uint32_t rc = LoadList(op.fpGEA2List, gea)) return rc;
  uint32_t room;
  if (!guest::Load(GuestAddress(op.fpFEA2List), room)) return ERROR_INVALID_ADDRESS;
  std::vector<char> out(4);
  size_t last = 0, pos = 4;
  bool first = true;
  // A GEA2 entry is a 4-byte link, a length byte and the name, so 5 bytes must be left to read its
  // head.
  while (pos + 5 <= gea.size()) {
    uint32_t next;
    memcpy(&next, &gea[pos], 4);
    uint8_t len = static_cast<uint8_t>(gea[pos + 4]);
    if (pos + 5 + len > gea.size()) return ERROR_EA_LIST_INCONSISTENT;
    Attribute a;
    std::string name = Upper(std::string(&gea[pos + 5], len));
    // A missing attribute is still answered, with flags 0 and an empty value, so each requested
    // name gets a record.
    if (!Read(t, name, a)) a.name = name;
    Append(out, last, first, a, true);
    first = false;
    if (next == 0) break;
    pos += next;
  }
  uint32_t total = static_cast<uint32_t>(out.size());
  // The buffer's own size field says how much room it has. When the list does not fit, nothing is
  // written.
  if (total > room) return ERROR_BUFFER_OVERFLOW;
  memcpy(out.data(), &total, 4);
  return guest::Write(GuestAddress(op.fpFEA2List), out.data(), total) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

uint32_t Set(const Target &t, const void *eaop, uint32_t cb) {
  EaOp2 op;
  if (uint32_t rc = LoadEaOp(eaop, cb, op)) return rc;
  std::vector<char> list;
  if (uint32_t rc = LoadList(op.fpFEA2List, list)) return rc;
  std::vector<Attribute> attrs;
  uint32_t bad = 0;
  // The whole list is parsed before the first write, so a malformed entry changes nothing on the
  // file. The writes themselves stop at the first failure and keep those already made.
  uint32_t rc = ParseFea2(list, attrs, bad);
  for (size_t i = 0; rc == NO_ERROR && i < attrs.size(); ++i) rc = Write(t, attrs[i]);
  if (rc == ERROR_EA_LIST_INCONSISTENT || rc == ERROR_INVALID_EA_NAME) {
    op.oError = bad;
    guest::Store(const_cast<void *>(eaop), op);
  }
  return rc;
}

uint32_t Enumerate(const Target &t, uint32_t entry, void *buf, uint32_t cb, uint32_t *count) {
  uint32_t want;
  if (!guest::Load(count, want)) return ERROR_INVALID_ADDRESS;
  std::vector<Attribute> all = ReadAll(t);
  std::vector<char> out;
  size_t last = 0;
  uint32_t n = 0;
  // Entry 1 is index 0. Entry 0 wraps to the largest 32-bit number, which lies past the list and
  // so yields no records.
  for (size_t i = entry - 1; i < all.size() && n < want; ++i) {
    // Appending also changes the link of the previous record, so it is tried on a copy. If the
    // record does not fit, the kept list still ends with a link of 0.
    std::vector<char> trial = out;
    size_t trialLast = last;
    Append(trial, trialLast, n == 0, all[i], false);
    if (trial.size() > cb) break;
    out.swap(trial);
    last = trialLast;
    ++n;
  }
  // It is an error only if not even the first wanted record fits. Starting past the last attribute
  // succeeds with a count of 0.
  if (n == 0 && entry - 1 < all.size() && want > 0) return ERROR_BUFFER_OVERFLOW;
  if (!out.empty() && !guest::Write(buf, out.data(), out.size())) return ERROR_INVALID_ADDRESS;
  return guest::Store(count, n) ? NO_ERROR : ERROR_INVALID_ADDRESS;
}

}  // namespace os2::ea
