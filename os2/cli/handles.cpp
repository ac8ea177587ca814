// The handle table and os2run's own diagnostic records.
#include "cli/handles.h"

#include <map>
#include <mutex>

namespace os2::cli {
namespace {

// Maps the numbers a program holds to host handles and keeps at most one pending diagnostic per
// number. One table behind one mutex serves all kinds of handle. Records are stored apart from the
// live handles, so one can be posted under 0, a number that is never issued.
struct Entry {
  Kind kind;
  SqlHandle host;
  uint32_t parent;
};

struct Table {
  std::mutex lock;
  std::map<uint32_t, Entry> live;
  std::map<uint32_t, OwnRecord> records;
  uint32_t next = 1;
};

Table &TheTable() {
  static Table *table = new Table;
  return *table;
}

// Numbers run on and are not reused soon, so a stale number names nothing.
uint32_t NextNumber(Table &t, Kind kind) {
  for (;;) {
    // The kind fills the top byte and a counter shared by all kinds the low 24 bits: with next at
    // 1 an environment gets 0x51000001, and a connection after it 0x52000002. After 0xFFFFFF the
    // counter returns to 1.
    uint32_t id = static_cast<uint32_t>(kind) << 24 | (t.next & 0xFFFFFF);
    t.next = (t.next & 0xFFFFFF) == 0xFFFFFF ? 1 : t.next + 1;
    if ((id & 0xFFFFFF) && !t.live.count(id)) return id;
  }
}

}  // namespace

uint32_t AddHandle(Kind kind, SqlHandle host, uint32_t parent) {
  Table &t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  // NextNumber does no locking of its own, so the mutex must already be held here.
  uint32_t id = NextNumber(t, kind);
  t.live[id] = Entry{kind, host, parent};
  return id;
}

bool FindHandle(uint32_t id, Kind kind, SqlHandle *host) {
  Table &t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.live.find(id);
  if (it == t.live.end() || it->second.kind != kind) return false;
  *host = it->second.host;
  return true;
}

void DropHandle(uint32_t id) {
  Table &t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  t.live.erase(id);
  t.records.erase(id);
}

void DropChildren(uint32_t parent) {
  Table &t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  for (auto it = t.live.begin(); it != t.live.end();) {
    // Only direct children match. Erasing invalidates the iterator, so the loop continues from the
    // one erase returns.
    if (it->second.parent == parent) {
      t.records.erase(it->first);
      it = t.live.erase(it);
    } else {
      ++it;
    }
  }
}

void PostRecord(uint32_t id, const char *state, const std::string &message) {
  Table &t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  t.records[id] = OwnRecord{state, message};
}

bool TakeRecord(uint32_t id, OwnRecord *record) {
  Table &t = TheTable();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.records.find(id);
  if (it == t.records.end()) return false;
  *record = it->second;
  // Taking removes the record, so the next request finds none unless another was posted.
  t.records.erase(it);
  return true;
}

}  // namespace os2::cli
