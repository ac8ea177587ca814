/*
 * Keeps one stored copy of each distinct text, so that equal names have equal addresses, and
 * chains declared identifiers in scope tables keyed by those addresses. Intern probes the slot
 * array, stores an unknown text through StoreText and lets Grow double the array, while the stored
 * texts stay where they are. ScopeTable relies on this and never looks at characters.
 */
#include "frontend/sema/ident_record.h"

#include <cstdio>

namespace tv {

namespace {

// Well-spread fixed values per byte; only the bucket distribution depends
// on them.
constexpr std::array<uint32_t, 256> MakeHashTable() {
  std::array<uint32_t, 256> table{};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (auto &value : table) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    value = static_cast<uint32_t>(z ^ (z >> 31));
  }
  return table;
}
constexpr std::array<uint32_t, 256> kHashTable = MakeHashTable();

}  // namespace

uint32_t NameTable::Hash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ kHashTable[c]) * 16777619u;
  return h;
}

char *NameTable::StoreText(std::string_view text) {
  // Each text is stored as [32-bit length][bytes][0], packed without
  // alignment: scope tables hash by the low byte of the address, which
  // alignment would leave three quarters of the buckets unused.
  size_t need = sizeof(uint32_t) + text.size() + 1;
  // The unused rest of the old block is given up. The new size starts from need, so even a text
  // longer than the slack fits.
  if (need > blockLeft_) {
    size_t size = need + kBlockSlack;
    block_ = static_cast<char *>(heap_.AllocateRaw(size, 1));  // every record is written whole
    blockLeft_ = size;
  }
  char *record = block_;
  block_ += need;
  blockLeft_ -= need;
  uint32_t length = static_cast<uint32_t>(text.size());
  std::memcpy(record, &length, sizeof length);
  char *stored = record + sizeof length;
  if (!text.empty()) std::memcpy(stored, text.data(), text.size());
  stored[text.size()] = 0;
  return stored;
}

InternedName NameTable::Intern(std::string_view text) {
  uint32_t hash = Hash(text);
  // The slot count stays a power of two, which makes the mask valid, and at least half the slots
  // stay free, which ends the probing.
  size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (const char *stored = slots_[i].text) {
    if (slots_[i].hash == hash && slots_[i].length == text.size() && std::memcmp(stored, text.data(), text.size()) == 0)
      return stored;
    i = (i + 1) & mask;
  }
  const char *stored = StoreText(text);
  slots_[i] = {hash, static_cast<uint32_t>(text.size()), stored};
  if (++count_ * 2 > slots_.size()) Grow();
  return stored;
}

InternedName NameTable::InternInt(int32_t value) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  return Intern(std::string_view(text, static_cast<size_t>(n)));
}

void NameTable::Grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  size_t mask = slots_.size() - 1;
  // The old texts are all distinct, so each takes the first free slot without a comparison.
  for (const Slot &slot : old) {
    if (!slot.text) continue;
    size_t i = slot.hash & mask;
    while (slots_[i].text) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void NameTable::ResetNames() {
  slots_.assign(kInitialSlots, Slot{});
  count_ = 0;
  block_ = nullptr;
  blockLeft_ = 0;
}

IdentRecord *ScopeTable::Find(InternedName name) const {
  for (auto *e = static_cast<IdentRecord *>(slot[Bucket(name)]); e; e = e->NextInBucket)
    if (e->Name == name) return e;
  return nullptr;
}

void ScopeTable::Enter(IdentRecord *ident) {
  size_t bucket = Bucket(ident->Name);
  // The new record becomes the head of its bucket, so of two records with one name Find returns
  // the later. The declaration list keeps the order of entry.
  ident->NextInBucket = static_cast<IdentRecord *>(slot[bucket]);
  slot[bucket] = ident;
  ident->NextDecl = nullptr;
  if (auto *last = static_cast<IdentRecord *>(slot[kLastDecl])) last->NextDecl = ident;
  else slot[kFirstDecl] = ident;
  slot[kLastDecl] = ident;
}

}  // namespace tv
