/*
 * Turns names given by a user or a project file into absolute paths. Variable references are
 * replaced first, then the result is split at ';' and each item is resolved against the current
 * directory on its own. The work is purely on text: whether a path exists is not checked, and
 * links are not followed.
 */
#include "path_expand.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "support/hostpath.h"

namespace tvc {

namespace {

// Stands for a '%' that must not start a reference (values already
// inserted, undefined names); turned back at the end.
constexpr char kKeptPercent = '\xFF';

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Collects the components of the current directory and then of the item on one stack, where ".."
// removes the last one. With "/home/work" as the current directory, "../LIB/" drops work, adds LIB
// and gives "/home/LIB/". An absolute item starts with an empty stack.
std::string ExpandOne(std::string_view item, std::string_view currentDir) {
  std::string path = tv::hostpath::Normalize(item);
  if (path.empty()) return path;
  bool trailingSlash = path.back() == '/';
  std::vector<std::string> parts;
  if (path[0] != '/') {
    std::string cwd = tv::hostpath::Normalize(currentDir);
    size_t at = 0;
    while (at < cwd.size()) {
      size_t slash = cwd.find('/', at);
      if (slash == std::string::npos) slash = cwd.size();
      if (slash > at) parts.emplace_back(cwd.substr(at, slash - at));
      at = slash + 1;
    }
  }
  size_t at = 0;
  while (at < path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string_view part(path.data() + at, slash - at);
    if (part == "..") {
      // At the root there is nothing to remove, so "/../A" becomes "/A".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    at = slash + 1;
  }
  std::string out;
  for (const std::string &p : parts) out += "/" + p;
  // An empty stack means the root itself, which needs its '/' even if the item had no trailing
  // one.
  if (out.empty() || trailingSlash) out += '/';
  return out;
}

}  // namespace

EnvLookup ProcessEnvironment() {
  return [](const std::string &name) -> std::optional<std::string> {
    if (const char *v = std::getenv(Upper(name).c_str())) return std::string(v);
    if (const char *v = std::getenv(name.c_str())) return std::string(v);
    return std::nullopt;
  };
}

std::string ExpandEnvVars(std::string_view path, const EnvLookup &env) {
  std::string r(path);
  // The search restarts at the front each time. It still ends, because every pass either replaces
  // the reference or masks its opening '%'.
  for (size_t p = r.find('%'); p != std::string::npos; p = r.find('%')) {
    size_t close = r.find('%', p + 1);
    if (close == std::string::npos || close == p + 1) break;
    std::string name = r.substr(p + 1, close - p - 1);
    std::optional<std::string> value = env(name);
    if (value && !value->empty()) {
      for (char &c : *value)
        if (c == '%') c = kKeptPercent;
      r.replace(p, name.size() + 2, *value);
    } else {
      // A variable that is set but empty counts as undefined here. Only the opening '%' is masked,
      // so the closing one can open the next reference: in "%A%B%" with A undefined, B is looked
      // up next.
      r[p] = kKeptPercent;
    }
  }
  for (char &c : r)
    if (c == kKeptPercent) c = '%';
  return r;
}

std::string ExpandPath(std::string_view path, std::string_view currentDir) {
  std::string out;
  size_t at = 0;
  for (;;) {
    size_t semi = path.find(';', at);
    // "A;B" in "/w" gives "/w/A;/w/B".
    out += ExpandOne(path.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at),
                     currentDir);
    if (semi == std::string_view::npos) break;
    out += ';';
    at = semi + 1;
  }
  return out;
}

std::string ExpandProjectPath(std::string_view path, const EnvLookup &env, std::string_view currentDir) {
  if (path.empty()) return {};
  // Variables go first, so a value that holds a ';' list or a relative path is split and resolved
  // like typed text.
  return ExpandPath(ExpandEnvVars(path, env), currentDir);
}

}  // namespace tvc
