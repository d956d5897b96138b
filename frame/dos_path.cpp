// Resolution walks the name one component at a time from the root or the working
// directory: the exact spelling is tried with lstat first, and only when it is missing is
// the directory listed for a spelling that differs in case (the smallest such name, so the
// choice does not depend on the order of the listing).
#include "frame/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "frame/dos_name.h"
#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/file_layer.h"

namespace frame {
namespace {

// Each separator, "/" or "\", starts a new component, so "/A//B" splits into "", "A", "", "B"; a
// leading empty component marks an absolute name.
std::vector<std::string> SplitComponents(const std::string& name) {
  std::vector<std::string> components(1);
  for (char c : name) {
    if (IsDirectorySeparator(c)) {
      components.emplace_back();
    } else {
      components.back() += c;
    }
  }
  return components;
}

// An empty directory yields the entry alone, and a directory ending in "/" (the root) gets no
// second slash.
std::string JoinPath(const std::string& directory, const std::string& entry) {
  if (directory.empty()) return entry;
  if (directory.back() == '/') return directory + entry;
  return directory + '/' + entry;
}

// lstat, so a symbolic link counts as present even when its target is missing.
bool EntryExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// The spelling under which `component` exists in `directory`, or the component unchanged.
std::string ActualSpelling(const std::string& directory, const std::string& component) {
  if (component == "." || component == ".." ||
      EntryExists(JoinPath(directory.empty() ? "." : directory, component))) {
    return component;
  }
  // Stays empty when no entry matches or the directory cannot be listed, and then the component is
  // kept as given.
  std::optional<std::string> best;
  ForEachDirectoryEntry(directory.empty() ? "." : directory, [&](std::string_view entry) {
    if (EqualIgnoringCase(entry, component) && (!best || entry < *best)) best = std::string(entry);
  });
  return best.value_or(component);
}

MatchedEntry DescribeEntry(const std::string& path, std::string_view entry) {
  MatchedEntry matched;
  // A leading dot makes the entry hidden; stat follows links, so a link to a directory counts as
  // one, and when stat fails both kinds stay at their defaults.
  matched.hidden = entry.front() == '.';
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    matched.directory = S_ISDIR(status.st_mode);
    matched.regularFile = S_ISREG(status.st_mode);
  }
  return matched;
}

}  // namespace

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string ResolveDosName(const std::string& name) {
  std::vector<std::string> components = SplitComponents(name);
  // Only a name that starts with a separator and has more components is rooted at "/"; empty
  // components are skipped below, so "A//B" resolves like "A/B".
  std::string path = components.front().empty() && components.size() > 1 ? "/" : "";
  for (const std::string& component : components) {
    if (!component.empty()) path = JoinPath(path, ActualSpelling(path, component));
  }
  return path;
}

// Records why the name fails, an empty name or one beyond the path limit, and returns whether it
// fits.
bool NameLengthFits(const std::string& name) {
  if (name.empty()) {
    RecordFailure("bad file name");
  } else if (name.size() > kMaxNameLength) {
    RecordSystemError(ENAMETOOLONG);
  }
  return !name.empty() && name.size() <= kMaxNameLength;
}

std::optional<std::string> PathOfSingleFile(const std::string& name) {
  if (!NameLengthFits(name)) return std::nullopt;
  // One file must be named exactly, so any "*" or "?" is refused.
  if (HasWildcards(name)) {
    RecordFailure("bad file name");
    return std::nullopt;
  }
  return ResolveDosName(name);
}

int ForEachDirectoryEntry(const std::string& directory,
                          const std::function<void(std::string_view)>& visit) {
  // When the fault gate fails the call, the directory is never opened; the unique_ptr calls
  // closedir only on a non-null listing.
  DIR* opened = FileCallFails() ? nullptr : opendir(directory.c_str());
  std::unique_ptr<DIR, int (*)(DIR*)> listing(opened, closedir);
  if (!listing) {
    ThrowIfOutOfMemory(errno);
    return errno;
  }
  while (const dirent* entry = readdir(listing.get())) visit(entry->d_name);
  return 0;
}

DirectorySearch SearchDirectory(const std::string& name) {
  std::size_t split = name.find_last_of("/\\");
  // The directory part keeps its trailing separator, and only the last component may hold
  // wildcards.
  std::string directory = split == std::string::npos ? "" : name.substr(0, split + 1);
  std::string pattern = split == std::string::npos ? name : name.substr(split + 1);
  DirectorySearch search;
  // Wildcards in the directory part yield ENOENT and no matches.
  if (HasWildcards(directory)) {
    search.errorNumber = ENOENT;
    return search;
  }
  std::string path = directory.empty() ? "." : ResolveDosName(directory);
  search.errorNumber = ForEachDirectoryEntry(path, [&](std::string_view entry) {
    if (MatchesDosPattern(pattern, entry)) {
      search.matches.push_back(DescribeEntry(JoinPath(path, std::string(entry)), entry));
    }
  });
  return search;
}

}  // namespace frame
