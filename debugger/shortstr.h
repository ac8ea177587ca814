// ShortStrings (a length byte, then up to 255 characters), as the host
// passes and receives them, and the heap copies the records point at.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace tvdbg {

inline std::string FromShort(const uint8_t *s) {
  return s ? std::string(reinterpret_cast<const char *>(s + 1), s[0]) : std::string();
}

// Stores `text` cut to 255 characters.
inline void ToShort(uint8_t *out, std::string_view text) {
  size_t n = text.size() > 255 ? 255 : text.size();
  out[0] = static_cast<uint8_t>(n);
  memcpy(out + 1, text.data(), n);
}

// A heap ShortString of exactly its length + 1 bytes (freed with free).
inline uint8_t *NewShort(std::string_view text) {
  size_t n = text.size() > 255 ? 255 : text.size();
  auto *p = static_cast<uint8_t *>(malloc(n + 1));
  ToShort(p, text.substr(0, n));
  return p;
}

inline std::string Upper(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// "$" followed by eight upper-case hexadecimal digits.
std::string HexAddr(uint32_t value);
// Decimal texts as the engine's messages write them.
inline std::string Signed(int32_t v) { return std::to_string(v); }
inline std::string Unsigned(uint32_t v) { return std::to_string(v); }

}  // namespace tvdbg
