// The mark is a fixed-size path buffer and a lock-free flag. Marking clears the flag before
// it writes the buffer, so a handler that runs meanwhile sees no mark rather than half a
// path; deleting takes the flag with one exchange, so the file is unlinked at most once.
#include "machine/unfinished_file.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>

namespace machine {
namespace {

char markedPath[PATH_MAX];
std::atomic<bool> marked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void MarkUnfinishedFile(const std::string& path) {
  marked = false;
  if (path.empty() || path.size() >= sizeof markedPath) return;
  std::copy(path.begin(), path.end(), markedPath);
  markedPath[path.size()] = '\0';
  marked = true;
}

void ClearUnfinishedFile() { marked = false; }

void DeleteUnfinishedFile() {
  if (marked.exchange(false)) unlink(markedPath);
}

std::string UnfinishedFile() { return marked ? std::string(markedPath) : std::string(); }

}  // namespace machine
