// The mark is a fixed-size path buffer, the identity and a lock-free flag. Marking clears the
// flag before it writes the buffer, so a handler that runs meanwhile sees no mark rather than
// half a path; deleting takes the flag with one exchange, so the file is unlinked at most
// once. lstat and unlink are both safe in a signal handler.
#include "machine/unfinished_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>

namespace machine {
namespace {

char markedPath[PATH_MAX];
FileIdentity markedIdentity;
std::atomic<bool> marked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void MarkUnfinishedFile(const std::string& path, FileIdentity identity) {
  marked = false;
  if (path.empty() || path.size() >= sizeof markedPath) return;
  std::copy(path.begin(), path.end(), markedPath);
  markedPath[path.size()] = '\0';
  markedIdentity = identity;
  marked = true;
}

void ClearUnfinishedFile() { marked = false; }

bool NameDenotes(const char* path, FileIdentity identity) {
  struct stat status;
  return lstat(path, &status) == 0 && IdentityOf(status) == identity;
}

void DeleteUnfinishedFile() {
  if (marked.exchange(false) && NameDenotes(markedPath, markedIdentity)) unlink(markedPath);
}

std::string UnfinishedFile() { return marked ? std::string(markedPath) : std::string(); }

}  // namespace machine
