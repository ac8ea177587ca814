/*
 * Turns a name into the path of an existing regular file by walking the directories one part at a
 * time. Root strips a drive prefix and picks the starting directory; the rest is split into parts,
 * with "." and ".." resolved on the text alone. Component then looks each part up under the path
 * built so far, so the first missing part ends the search with "".
 */
#include "host_files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tvdbg {

namespace {

bool Exists(const std::string &path, bool directory) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (directory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode));
}

// `dir`/`part` with the spelling found on disk; "" when absent.
std::string Component(const std::string &dir, const std::string &part, bool directory) {
  std::string base = dir == "/" ? "/" : dir + "/";
  if (Exists(base + part, directory)) return base + part;
  std::string found;
  if (DIR *d = opendir(dir.c_str())) {
    std::vector<std::string> names;
    while (dirent *entry = readdir(d))
      if (strcasecmp(entry->d_name, part.c_str()) == 0) names.push_back(entry->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());  // the first match in byte order
    for (const std::string &n : names)
      if (Exists(base + n, directory)) {
        found = base + n;
        break;
      }
  }
  return found;
}

// Cuts the drive prefix off *name and returns where the search starts. OS2RUN_DRIVE_D, for
// example, sets the root of D:; without it that drive gives "" and nothing is found.
std::string Root(std::string *name) {
  if (name->size() >= 2 && (*name)[1] == ':' && isalpha(static_cast<unsigned char>((*name)[0]))) {
    char drive = static_cast<char>(toupper((*name)[0]));
    *name = name->substr(2);
    std::string env = std::string("OS2RUN_DRIVE_") + drive;
    if (const char *root = getenv(env.c_str()); root && *root) return root;
    return drive == 'C' ? "/" : "";
  }
  if (!name->empty() && (*name)[0] == '/') return "/";
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? cwd : ".";
}

}  // namespace

std::string FindHostFile(const std::string &given) {
  std::string name = given;
  for (char &c : name)
    if (c == '\\') c = '/';
  std::string path = Root(&name);
  if (path.empty()) return "";
  std::vector<std::string> parts;
  for (size_t at = 0; at <= name.size();) {
    size_t slash = name.find('/', at);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(at, slash - at);
    if (part == "..") {
      // A ".." with no part left to remove is dropped, so the path does not rise above the
      // starting directory.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  if (parts.empty()) return "";
  for (size_t i = 0; i < parts.size(); ++i) {
    // Parts before the last must be directories, the last a regular file.
    path = Component(path, parts[i], i + 1 < parts.size());
    if (path.empty()) return "";
  }
  return path;
}

}  // namespace tvdbg
