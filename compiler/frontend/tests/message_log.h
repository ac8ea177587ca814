// The messages a test's compilation sent through the callback, and the
// fixture files the front-end tests read.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testlog {

struct Message {
  std::string text;
  int kind, line, column;
};

inline std::vector<Message> &Messages() {
  static std::vector<Message> messages;
  return messages;
}

inline void Collect(const char *text, const char *, int32_t kind, int32_t line, int32_t column) {
  Messages().push_back({text, kind, line, column});
}

inline std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testlog
