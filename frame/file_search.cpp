// The existence tests: the layer's FileFind, the window kit's FileExists, the two tests a
// tool can choose between that they give, and SameFile. FileFind and FileExists search the
// directory of the name for entries that its last component matches, so wildcards work as
// in a DOS directory search.
// The two differ in which entries count: FileFind takes every file, hidden ones included, and
// never a directory; FileExists takes only files that are not hidden, and reports a visible
// directory when no such file matches.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "frame/dos_name.h"
#include "frame/dos_path.h"
#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/file_layer.h"

namespace frame {
namespace {

constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosAccessDenied = 5;
constexpr int kDosGeneralFailure = 31;

int DosErrorOf(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
      return kDosAccessDenied;
    default:
      return kDosGeneralFailure;
  }
}

bool AnyMatch(const DirectorySearch& search, bool (*counts)(const MatchedEntry&)) {
  return std::any_of(search.matches.begin(), search.matches.end(), counts);
}

bool IsAnyFile(const MatchedEntry& entry) { return entry.regularFile; }
bool IsVisibleFile(const MatchedEntry& entry) { return entry.regularFile && !entry.hidden; }
bool IsVisibleDirectory(const MatchedEntry& entry) { return entry.directory && !entry.hidden; }

// The device and inode of the file a name denotes, following links; false if there is none.
bool IdentityOf(const std::string& name, struct stat& status) {
  std::optional<std::string> path = PathOfSingleFile(name);
  return path && GatedCall(stat, path->c_str(), &status) == 0;
}

}  // namespace

bool FileFind(const std::string& name) {
  ClearFailure();
  if (!NameLengthFits(name)) return false;
  DirectorySearch search = SearchDirectory(name);
  if (search.errorNumber != 0) RecordSystemError(search.errorNumber);
  return AnyMatch(search, IsAnyFile);
}

int FileExists(const std::string& name) {
  ClearFailure();
  if (!NameLengthFits(name)) return -kDosFileNotFound;
  DirectorySearch search = SearchDirectory(name);
  if (search.errorNumber != 0) {
    RecordSystemError(search.errorNumber);
    return -DosErrorOf(search.errorNumber);
  }
  if (AnyMatch(search, IsVisibleFile)) return 1;
  return AnyMatch(search, IsVisibleDirectory) ? 2 : 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  ClearFailure();
  struct stat first, second;
  return IdentityOf(a, first) && IdentityOf(b, second) && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

bool AnyFileExists(const std::string& name) { return FileFind(name); }

bool VisibleFileExists(const std::string& name) { return FileExists(name) == 1; }

bool SourceExists(ExistenceTest exists, const std::string& name) {
  return !HasWildcards(name) && exists(name);
}

}  // namespace frame
