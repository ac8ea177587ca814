#include "support/memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

#include "support/diag.h"

namespace tv {

namespace {
[[noreturn]] void HeapExhausted(Diagnostics *diag) {
  if (diag) diag->FatalError(kErrInternal256, "Fatal Heap error");
  throw std::bad_alloc();
}
}  // namespace

Arena::Arena(size_t size) : size_(size) {}

Arena::~Arena() {
  if (base_) munmap(base_, size_);
}

void Arena::Reserve() {
  // MAP_NORESERVE: address space only; the kernel commits pages on touch.
  void *p = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) HeapExhausted(diag_);
  base_ = static_cast<unsigned char *>(p);
  used_ = 0;
}

// The region is reserved at the first allocation.
void *Arena::AllocateFirstOrFail(size_t bytes, size_t align) {
  if (base_) HeapExhausted(diag_);
  Reserve();
  return AllocateRaw(bytes, align);
}

char *Arena::CopyText(std::string_view text, bool terminate) {
  char *p = static_cast<char *>(AllocateRaw(text.size() + (terminate ? 1 : 0), 1));
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  if (terminate) p[text.size()] = 0;
  return p;
}

void Arena::Reset() {
  if (!base_) return;
  // The first pages are kept for the next file (clearing what it takes is
  // far cheaper than faulting them in again); what lies beyond is given
  // back, so that one huge file does not keep a long-lived host large.
  if (used_ > dirty_) dirty_ = used_;
  size_t touched = (dirty_ + 4095) & ~size_t(4095);
  if (touched > kRetainedBytes) {
    madvise(base_ + kRetainedBytes, touched - kRetainedBytes, MADV_DONTNEED);
    dirty_ = kRetainedBytes;
  }
  used_ = 0;
}

// ---- MemoryPool --------------------------------------------------------

MemoryPool::MemoryPool(uint32_t size, uint32_t growth, Diagnostics *diag)
    : growth_(growth), diag_(diag) {
  // The block holds Size data bytes; Capacity is 16 less, so the first
  // growth comes before the data space is full.
  data_ = static_cast<uint8_t *>(std::calloc(size ? size : 1, 1));
  if (!data_) HeapExhausted(diag_);
  capacity_ = size > 16 ? size - 16 : 0;
}

MemoryPool MemoryPool::FromBytes(const void *data, uint32_t n, Diagnostics *diag) {
  MemoryPool pool;
  pool.diag_ = diag;
  pool.data_ = static_cast<uint8_t *>(std::malloc(n ? n : 1));
  if (!pool.data_) HeapExhausted(diag);
  if (n) std::memcpy(pool.data_, data, n);
  pool.capacity_ = n;
  pool.position_ = n;
  return pool;
}

MemoryPool::~MemoryPool() { Free(); }

MemoryPool::MemoryPool(MemoryPool &&other) noexcept { *this = std::move(other); }

MemoryPool &MemoryPool::operator=(MemoryPool &&other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    position_ = std::exchange(other.position_, 0);
    growth_ = other.growth_;
    diag_ = other.diag_;
  }
  return *this;
}

void MemoryPool::Resize(uint32_t newCapacity) {
  // The block keeps 16 spare bytes behind the data space, as it was made.
  auto *p = static_cast<uint8_t *>(std::realloc(data_, size_t(newCapacity) + 16));
  if (!p) HeapExhausted(diag_);
  if (newCapacity > capacity_) std::memset(p + capacity_, 0, newCapacity + 16 - capacity_);
  data_ = p;
  capacity_ = newCapacity;
}

void MemoryPool::Grow() { Resize(capacity_ + growth_); }
void MemoryPool::GrowBy(uint32_t n) { Resize(capacity_ + growth_ + n); }
void MemoryPool::Trim() { Resize(position_); }

void MemoryPool::Free() {
  std::free(data_);
  data_ = nullptr;
  capacity_ = position_ = 0;
}

void MemoryPool::Seek(int64_t offset) {
  if (offset < 0 || offset >= static_cast<int64_t>(capacity_)) {
    if (diag_) diag_->FatalError(kErrInternal255, "Memory Pool Seek error");
    throw std::out_of_range("Memory Pool Seek error");
  }
  position_ = static_cast<uint32_t>(offset);
}

void MemoryPool::Ensure(uint32_t bytes) {
  if (uint64_t(position_) + bytes < capacity_) return;
  // One growth suffices: the step is at least as large as a single value
  // and blocks grow by their own length in addition.
  if (bytes <= 4 && growth_ >= bytes) Grow();
  else GrowBy(bytes);
}

uint32_t MemoryPool::WriteByte(uint8_t value) {
  Ensure(1);
  data_[position_] = value;
  return position_++;
}

uint32_t MemoryPool::WriteWord(uint16_t value) {
  Ensure(2);
  uint32_t at = position_;
  data_[at] = uint8_t(value);
  data_[at + 1] = uint8_t(value >> 8);
  position_ += 2;
  return at;
}

uint32_t MemoryPool::WriteDword(uint32_t value) {
  Ensure(4);
  uint32_t at = position_;
  for (int i = 0; i < 4; ++i) data_[at + i] = uint8_t(value >> (8 * i));
  position_ += 4;
  return at;
}

uint32_t MemoryPool::Write(const void *source, uint32_t n) {
  Ensure(n);
  uint32_t at = position_;
  if (n) std::memcpy(data_ + at, source, n);
  position_ += n;
  return at;
}

uint32_t MemoryPool::WriteCStr(std::string_view text) {
  uint32_t at = Write(text.data(), uint32_t(text.size()));
  WriteByte(0);
  return at;
}

uint32_t MemoryPool::WritePStr(std::string_view text) {
  size_t n = text.size() > 255 ? 255 : text.size();
  uint32_t at = WriteByte(uint8_t(n));
  Write(text.data(), uint32_t(n));
  return at;
}

void MemoryPool::PatchDword(uint32_t offset, uint32_t value) {
  if (uint64_t(offset) + 4 > capacity_) {
    if (diag_) diag_->FatalError(kErrInternal255, "Memory Pool Seek error");
    throw std::out_of_range("Memory Pool Seek error");
  }
  for (int i = 0; i < 4; ++i) data_[offset + i] = uint8_t(value >> (8 * i));
}

uint32_t MemoryPool::ReadDword(uint32_t offset) const {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(data_[offset + i]) << (8 * i);
  return v;
}

bool ReadPStr(ReadCursor &cursor, std::string &out) {
  if (!cursor.Has(1)) return false;
  size_t n = *cursor.pos;
  if (!cursor.Has(1 + n)) return false;
  out.assign(reinterpret_cast<const char *>(cursor.pos + 1), n);
  cursor.pos += 1 + n;
  return true;
}

bool ReadBlock(ReadCursor &cursor, void *out, size_t n) {
  if (!cursor.Has(n)) return false;
  std::memcpy(out, cursor.pos, n);
  cursor.pos += n;
  return true;
}

}  // namespace tv
