// Directory listings kept for the length of one compiler call.
//
// A case-insensitive look-up that misses the exact spelling reads the
// whole directory; a many-unit build asks the same few directories for
// the same names hundreds of times.  While a DirListingScope lives, each
// directory is read once and its names are kept (upper-cased name -> the
// first real name in directory order, which is what a scan would find).
//
// The compiler's own changes are seen: every file it writes goes through
// WriteFileAtomic, which enters the new name in its directory's listing,
// and a cached name that is gone (a file removed after a failed write)
// makes the directory be read again.  Files that someone else creates
// during the call need not be seen, and are not: the call works on the
// directories as they were when it first looked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tv::hostpath {

class DirListingCache;

// Keeps listings from construction to destruction on this thread.  A
// scope opened inside another uses the outer one's listings, so that no
// write is noted in a cache nobody asks.
class DirListingScope {
 public:
  DirListingScope();
  ~DirListingScope();
  DirListingScope(const DirListingScope &) = delete;
  DirListingScope &operator=(const DirListingScope &) = delete;

 private:
  std::unique_ptr<DirListingCache> owned_;
};

namespace detail {
// The entry of `dir` ("" is the current directory) whose name matches
// `name` without regard to case: from the listing while a scope lives,
// else by reading the directory.
std::optional<std::string> MatchEntry(const std::string &dir, std::string_view name);
// `path` was just created or replaced by the compiler.
void NoteWritten(const std::string &path);
}  // namespace detail

}  // namespace tv::hostpath
