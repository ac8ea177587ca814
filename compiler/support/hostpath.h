// The host path layer used by every file access of the compiler.
//
// Paths arrive in OS/2 spelling ("SRC\MAIN.PAS", "C:\OUT") or host
// spelling ("src/main.pas").  Both separators are accepted; a drive letter
// has no meaning on Linux and is dropped.  Existing files are found with
// the exact spelling first, then case-insensitively component by
// component.  Upper-casing applies to the file name only, never to the
// directory part (host directories are case-sensitive).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv::hostpath {

constexpr size_t kMaxPath = 255;  // the 256-byte slots of the interface

// '\' becomes '/', a leading "X:" is dropped, "//" runs are folded.
std::string Normalize(std::string_view path);
bool IsAbsolute(std::string_view path);
// The current directory without a trailing '/' (only "/" at the root);
// nothing when it cannot be read (removed, or longer than the path limit).
std::optional<std::string> TryCurrentDir();
// TryCurrentDir, or "." when it cannot be read, so that searches of the
// current directory still look there and never in another directory.
std::string CurrentDir();
// `dir` + '/' + `name` (no doubled separator; empty dir gives `name`).
std::string Join(std::string_view dir, std::string_view name);
// Absolute form of a normalized path, relative to the current directory;
// a relative path stays relative when the current directory is unknown.
std::string MakeAbsolute(std::string_view path);

struct PathParts {
  std::string dir;   // with its trailing '/', or empty
  std::string name;  // without extension
  std::string ext;   // with its '.', or empty
};
PathParts Split(std::string_view path);
// Directory part without the trailing '/' ("" when none, "/" at the root).
std::string DirOf(std::string_view path);
// Name and extension without the directory.
std::string NameExtOf(std::string_view path);
bool HasExtension(std::string_view path);
// Upper-cases the file name and extension, leaves the directory alone.
std::string UpperFileName(std::string_view path);
std::string ToUpper(std::string_view text);

// The spelling under which `path` exists as a regular file: exact first,
// then case-insensitive per component.  Nothing when it does not exist.
std::optional<std::string> FindFile(std::string_view path);
std::optional<std::string> FindDirectory(std::string_view path);

// Whole-file helpers.  ReadFile returns false on any failure.
bool ReadFile(const std::string &path, std::string &out);
// Writes to a temporary name beside `path` and renames it into place, so a
// failed write never leaves a file that looks complete.
bool WriteFileAtomic(const std::string &path, const void *data, size_t size);
// Modification time in nanoseconds, or nothing when the file is missing.
std::optional<int64_t> ModificationTime(const std::string &path);

}  // namespace tv::hostpath
