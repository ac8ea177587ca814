/*
 * Turns profile text into nested maps and back. Parsing goes line by line and files each key under
 * the latest header; writing first refuses names and values that parsing would not give back
 * unchanged.
 */
#include "pm/profile_text.h"

namespace os2::pm {

namespace {

// The explicit length 3 keeps the zero byte in the set, where a plain C string would end.
bool Storable(const std::string &s) { return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

}  // namespace

bool ParseProfileText(const std::string &text, ProfileData *data, std::string *reason) {
  data->clear();
  ProfileKeys *app = nullptr;
  size_t at = 0;
  for (int lineNo = 1; at < text.size(); ++lineNo) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string::npos || close + 1 != line.size()) {
        *reason = "line " + std::to_string(lineNo) + ": an application header is \"[name]\"";
        return false;
      }
      // A repeated header continues the same application. The pointer stays good because map
      // insertions do not move entries.
      app = &(*data)[line.substr(1, close - 1)];
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0 || !app) {
      *reason = "line " + std::to_string(lineNo) + (app ? ": expected key=value" : ": a key before any [application]");
      return false;
    }
    (*app)[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return true;
}

bool ProfileText(const ProfileData &data, std::string *text) {
  text->clear();
  for (const auto &[app, keys] : data) {
    if (!Storable(app) || app.find(']') != std::string::npos) return false;
    *text += "[" + app + "]\n";
    for (const auto &[key, value] : keys) {
      // Such a key would be read back as a comment, a header or a split at the wrong '='.
      if (!Storable(key) || !Storable(value) || key.empty() || key.find('=') != std::string::npos ||
          key[0] == ';' || key[0] == '[')
        return false;
      *text += key + "=" + value + "\n";
    }
    *text += "\n";
  }
  return true;
}

}  // namespace os2::pm
