// Little-endian byte output for the LX writer, and its failure path.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formats/lx/lx_image.h"

namespace tv::lx {

// Thrown by the writer's helpers and caught by BuildLxFile, which turns it
// into its error result.
struct LxWriteFailure {
  LxWriteError error;
};

// A name or export that does not fit (a numbered error of the front end).
[[noreturn]] inline void FailLx(int number, std::string context) {
  throw LxWriteFailure{LxWriteError{number, std::move(context), 0}};
}

// Input the linker should never hand over: an internal error.
[[noreturn]] inline void FailInternal(std::string text, int asmCode = kLxAsmInternal) {
  throw LxWriteFailure{LxWriteError{kLxErrInternal, std::move(text), asmCode}};
}

// Appends little-endian values to a byte vector; positions are offsets in it.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t> &out) : out_(out) {}

  uint32_t Position() const { return uint32_t(out_.size()); }
  void Put8(uint8_t v) { out_.push_back(v); }
  void Put16(uint16_t v) {
    Put8(uint8_t(v));
    Put8(uint8_t(v >> 8));
  }
  void Put32(uint32_t v) {
    Put16(uint16_t(v));
    Put16(uint16_t(v >> 16));
  }
  void PutBytes(const void *data, size_t n) {
    const uint8_t *p = static_cast<const uint8_t *>(data);
    out_.insert(out_.end(), p, p + n);
  }
  // Length byte and text (the caller has checked the length).
  void PutName(std::string_view name) {
    Put8(uint8_t(name.size()));
    PutBytes(name.data(), name.size());
  }
  void PutZeros(size_t n) { out_.resize(out_.size() + n, 0); }
  // Zero bytes up to the next multiple of `align` (nothing when aligned).
  void PadTo(uint32_t align) {
    size_t rest = out_.size() % align;
    if (rest) PutZeros(align - rest);
  }
  void Patch16(uint32_t at, uint16_t v) {
    out_[at] = uint8_t(v);
    out_[at + 1] = uint8_t(v >> 8);
  }
  void Patch32(uint32_t at, uint32_t v) {
    Patch16(at, uint16_t(v));
    Patch16(at + 2, uint16_t(v >> 16));
  }
  template <class T>
  void PatchStruct(uint32_t at, const T &value) {
    std::memcpy(out_.data() + at, &value, sizeof(T));
  }
  template <class T>
  void PutStruct(const T &value) {
    PutBytes(&value, sizeof(T));
  }

 private:
  std::vector<uint8_t> &out_;
};

}  // namespace tv::lx
