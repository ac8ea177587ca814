// Compiler heap, node heap and growable memory pools.
//
// The compiler allocates almost everything from two arenas that are thrown
// away whole at the start of every compiled file (and after a fatal error
// and at the end of a call) instead of being freed object by object.
// Growing outputs (code, listing, unit sections) go into MemoryPools that
// are written to files in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tv {

class Diagnostics;

// One reserved region of address space with a bump allocator; pages are
// committed by the kernel as they are touched.  Exhaustion is fatal error
// 256 "Fatal Heap error".
//
// A reset keeps the pages and leaves them as they are: an allocation clears
// only what it takes of memory an earlier file wrote (pages never touched
// are zero already), so a file that needs little memory clears little.
class Arena {
 public:
  // 32 MB held the records of 32-bit builds; the 64-bit records are about
  // twice as large and a module of a few hundred thousand lines needs some
  // hundred MB, so the region reserves 1 GB of address space.  Only the
  // pages touched are ever committed.
  static constexpr size_t kDefaultSize = size_t(1) << 30;
  // Pages a reset keeps committed for the next file.
  static constexpr size_t kRetainedBytes = size_t(256) << 20;

  explicit Arena(size_t size = kDefaultSize);
  ~Arena();
  Arena(const Arena &) = delete;
  Arena &operator=(const Arena &) = delete;

  // Where exhaustion is reported; without one a std::bad_alloc is thrown.
  void SetDiagnostics(Diagnostics *diag) { diag_ = diag; }

  // Returns zero-filled memory aligned to `align` bytes.  Inline: most
  // blocks are small records of a constant size, cleared in place.
  void *Allocate(size_t bytes, size_t align = 8) {
    auto *p = static_cast<unsigned char *>(AllocateRaw(bytes, align));
    size_t start = size_t(p - base_);
    if (used_ <= dirty_) std::memset(p, 0, bytes);
    else if (start < dirty_) std::memset(p, 0, dirty_ - start);
    return p;
  }
  // The same without the zero fill, for blocks the caller writes whole
  // before reading them.
  void *AllocateRaw(size_t bytes, size_t align = 1) {
    size_t start = (used_ + align - 1) & ~(align - 1);
    if (!base_ || start > size_ || bytes > size_ - start) return AllocateFirstOrFail(bytes, align);
    used_ = start + bytes;
    return base_ + start;
  }
  template <class T, class... Args>
  T *New(Args &&...args) {
    return new (Allocate(sizeof(T), alignof(T))) T(static_cast<Args &&>(args)...);
  }
  // Copies a text into the arena (not terminated unless `terminate`).
  char *CopyText(std::string_view text, bool terminate = true);

  // Discards everything allocated; pages beyond the retained ones go back.
  void Reset();
  size_t Used() const { return used_; }
  size_t Size() const { return size_; }

 private:
  void Reserve();
  void *AllocateFirstOrFail(size_t bytes, size_t align);
  unsigned char *base_ = nullptr;
  size_t size_;
  size_t used_ = 0;
  size_t dirty_ = 0;  // bytes below this may hold data of earlier files
  Diagnostics *diag_ = nullptr;
};

// A growable byte stream.  Capacity is 16 bytes less than the block asked
// for, and a write grows the pool by `growth` bytes when Position + size
// would reach Capacity: a pool made with size 5000 takes 4983 single bytes
// before it grows.  Seeking at or beyond Capacity is fatal error 255
// "Memory Pool Seek error".
class MemoryPool {
 public:
  MemoryPool() = default;
  MemoryPool(uint32_t size, uint32_t growth, Diagnostics *diag = nullptr);
  ~MemoryPool();
  MemoryPool(MemoryPool &&other) noexcept;
  MemoryPool &operator=(MemoryPool &&other) noexcept;
  MemoryPool(const MemoryPool &) = delete;
  MemoryPool &operator=(const MemoryPool &) = delete;

  // Pools standard sizes: code and listing text, unit interface sections.
  static constexpr uint32_t kCodeSize = 65535;
  static constexpr uint32_t kUnitSectionSize = 5000;

  // A read-only pool holding exactly `n` bytes copied from `data`.
  static MemoryPool FromBytes(const void *data, uint32_t n, Diagnostics *diag = nullptr);

  bool Valid() const { return data_ != nullptr; }
  uint8_t *Data() { return data_; }
  const uint8_t *Data() const { return data_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Position() const { return position_; }
  uint32_t Growth() const { return growth_; }

  void Grow();
  void GrowBy(uint32_t n);
  void Trim();
  void Free();
  void Seek(int64_t offset);

  // Each write returns the offset at which it wrote.
  uint32_t WriteByte(uint8_t value);
  uint32_t WriteWord(uint16_t value);
  uint32_t WriteDword(uint32_t value);
  uint32_t WriteCStr(std::string_view text);
  uint32_t WritePStr(std::string_view text);  // at most 255 characters
  uint32_t Write(const void *source, uint32_t n);

  // Patches already written bytes without moving Position.
  void PatchDword(uint32_t offset, uint32_t value);
  uint32_t ReadDword(uint32_t offset) const;

 private:
  void Ensure(uint32_t bytes);
  void Resize(uint32_t newCapacity);
  uint8_t *data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t position_ = 0;
  uint32_t growth_ = 0;
  Diagnostics *diag_ = nullptr;
};

// Cursor helpers for reading pools and files in memory.
struct ReadCursor {
  const uint8_t *pos;
  const uint8_t *end;
  bool Has(size_t n) const { return static_cast<size_t>(end - pos) >= n; }
};
// Reads a length byte and that many characters; false when the data ends.
bool ReadPStr(ReadCursor &cursor, std::string &out);
bool ReadBlock(ReadCursor &cursor, void *out, size_t n);

}  // namespace tv
