// %NAME% expansion and absolute paths for the names a user or a project
// file gives.  Both separators are accepted, a drive letter is dropped (it
// has no meaning on Linux) and the result uses '/'.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tvc {

// Looks an environment variable up; nothing when it is not defined.
using EnvLookup = std::function<std::optional<std::string>(const std::string &name)>;
// The process environment: the upper-cased name first (project files
// spell references in any case), then the name as written.
EnvLookup ProcessEnvironment();

// Replaces each %NAME% by the variable's value.  An undefined name leaves
// the reference as written, a value is inserted literally (a '%' in it is
// not expanded again), and an empty name ("%%" or a lone '%') ends the
// expansion.
std::string ExpandEnvVars(std::string_view path, const EnvLookup &env);

// The absolute form of a path, or of each item of a ';'-separated list,
// against `currentDir`: "." and ".." components are resolved (never above
// the root), names that merely begin with dots are kept, a trailing
// separator is kept.
std::string ExpandPath(std::string_view path, std::string_view currentDir);

// Empty stays empty; otherwise ExpandPath of ExpandEnvVars.
std::string ExpandProjectPath(std::string_view path, const EnvLookup &env, std::string_view currentDir);

}  // namespace tvc
