// Shared state of the LX reader's passes: bounded cursors over the file
// and the failure path, which names the table and field at fault.
#pragma once

#include <cstdint>
#include <string>

#include "formats/lx/lx_reader.h"

namespace tv::lx {

struct LxReadFailure {
  std::string message;
};

[[noreturn]] inline void FailRead(std::string message) { throw LxReadFailure{std::move(message)}; }

std::string Hex(uint64_t value);

// Reads little-endian values from [start, limit) of the file; running past
// the limit fails with "<what>: ends beyond ...".
class LxCursor {
 public:
  // `limit` is cut to the file size, so no table can read past the file.
  LxCursor(const uint8_t *data, size_t fileSize, uint64_t start, uint64_t limit, std::string what)
      : data_(data), pos_(start), limit_(limit < fileSize ? limit : fileSize), what_(std::move(what)) {}

  uint64_t Position() const { return pos_; }
  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16() {
    const uint8_t *p = Take(2);
    return uint16_t(p[0] | p[1] << 8);
  }
  uint32_t U32() {
    const uint8_t *p = Take(4);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  std::string Text(size_t n) {
    const uint8_t *p = Take(n);
    return std::string(reinterpret_cast<const char *>(p), n);
  }
  // A length byte and its text.
  std::string Name() { return Text(U8()); }
  const std::string &What() const { return what_; }

 private:
  const uint8_t *Take(uint64_t n) {
    if (pos_ > limit_ || n > limit_ - pos_) FailRead(what_ + ": ends beyond " + Hex(limit_) + " at " + Hex(pos_));
    const uint8_t *p = data_ + pos_;
    pos_ += n;
    return p;
  }
  const uint8_t *data_;
  uint64_t pos_;
  uint64_t limit_;
  std::string what_;
};

struct LxReadContext {
  const uint8_t *data;
  size_t size;
  const LxReadOptions &options;
  LxFileView &view;

  // A deviation from the writer's conventions: fatal when strict.
  void Convention(const std::string &message) {
    if (options.strict) FailRead(message);
    view.notes.push_back(message);
  }
  // File offset of a table given relative to the LX header.
  uint64_t Rel(uint32_t offset) const { return uint64_t(view.headerOffset) + offset; }
  // A cursor from `start` to the end of the file.
  LxCursor At(uint64_t start, std::string what) const;
  // Fails unless [start, start + length) lies in the file.
  void RequireInFile(uint64_t start, uint64_t length, const std::string &what) const;
};

// The passes, in the order ReadLxFile runs them.
void ReadHeaderPart(LxReadContext &ctx);
void ReadObjectsAndPages(LxReadContext &ctx);
void ReadResourceTable(LxReadContext &ctx);
void ReadImportTables(LxReadContext &ctx);
void ReadEntryTable(LxReadContext &ctx);
void ReadNameTables(LxReadContext &ctx);
void ReadFixupTables(LxReadContext &ctx);
void CheckTrailingParts(LxReadContext &ctx);

}  // namespace tv::lx
