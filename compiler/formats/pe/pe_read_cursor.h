// Bounded reads for the PE reader: every read names its table and field,
// and a read past the limit becomes a PeReadError saying so.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "formats/pe/pe_reader.h"
#include "support/bytes.h"

namespace tv::pe {

std::string Hex(uint64_t v);

class Cursor {
 public:
  Cursor(const std::vector<uint8_t> &bytes, uint64_t start, uint64_t limit, std::string table)
      : reader_(bytes.data(), bytes.size(), start, limit, table), table_(std::move(table)) {}

  const std::string &Table() const { return table_; }
  uint64_t Position() const { return reader_.Position(); }
  uint64_t Left() const { return reader_.Left(); }

  uint16_t U16(const char *field) { return Guard(field, [&] { return reader_.U16(); }); }
  uint32_t U32(const char *field) { return Guard(field, [&] { return reader_.U32(); }); }
  std::string ZText(const char *field, size_t max) {
    return Guard(field, [&] { return reader_.ZText(max); });
  }
  template <class T>
  T Struct(const char *field) {
    T value;
    Guard(field, [&] {
      reader_.Copy(&value, sizeof value);
      return 0;
    });
    return value;
  }
  [[noreturn]] void Fail(const std::string &field, const std::string &text) const {
    throw PeReadError(table_, field, text);
  }

 private:
  template <class F>
  auto Guard(const char *field, F read) -> decltype(read()) {
    try {
      return read();
    } catch (const BytesError &e) {
      Fail(field, e.what());
    }
  }
  ByteReader reader_;
  std::string table_;
};

// The file and what has been read of it so far.
struct ReadContext {
  const std::vector<uint8_t> &bytes;
  PeFile &file;

  // A cursor at `rva`, bounded by the stored bytes of its section.
  Cursor AtRva(uint32_t rva, const std::string &table, const char *field) const;
};

void ReadImports(ReadContext &c);
void ReadExports(ReadContext &c);
void ReadRelocations(ReadContext &c);
void ReadResources(ReadContext &c);
void ReadDebug(ReadContext &c);

}  // namespace tv::pe
