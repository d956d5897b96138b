// Target preparation and the target's ownership. The temporary name is a dot-file in the
// target's directory (so the rename never crosses file systems); the asynchronous signals
// wait while it exists, so that no ending can leave it behind, and while the rename and the
// machine's mark happen together.
#include "frame/target_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "frame/dos_path.h"
#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/handle_table.h"
#include "frame/read_only.h"
#include "machine/held_signals.h"

namespace frame {
namespace {

constexpr int kTemporaryNamesTried = 100;

// A new file under a temporary name, removed again unless it was renamed.
struct TemporaryFile {
  std::string path;
  int descriptor = -1;
  bool renamed = false;
  ~TemporaryFile() {
    if (descriptor >= 0 && !renamed) unlink(path.c_str());
  }
};

bool RefuseNotRegular() {
  RecordFailure("not a regular file");
  return false;
}

// Whether the user may put a new file at `path`: nothing there, a dangling link, a regular
// file that is not read-only, or a link to such a file. A pipe or a device stays untouched.
bool MayReplace(const std::string& path) {
  struct stat entry;
  if (GatedCall(lstat, path.c_str(), &entry) != 0) {
    if (errno == ENOENT) return true;
    RecordSystemError(errno);
    return false;
  }
  if (S_ISLNK(entry.st_mode)) {
    struct stat destination;
    if (stat(path.c_str(), &destination) != 0) return true;  // a dangling link, a name only
    return S_ISREG(destination.st_mode) || RefuseNotRegular();
  }
  if (!S_ISREG(entry.st_mode)) return RefuseNotRegular();
  return !RefuseReadOnly(entry);
}

std::string DirectoryPart(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Creates a new file beside `path`, exclusively and never through a link.
void CreateBeside(const std::string& path, TemporaryFile& file) {
  const std::string stem = DirectoryPart(path) + ".voctools-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < kTemporaryNamesTried; ++attempt) {
    file.path = stem + std::to_string(attempt);
    file.descriptor = GatedCall(open, file.path.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file.descriptor >= 0 || errno != EEXIST) break;
  }
  if (file.descriptor < 0) RecordSystemError(errno);
}

bool IdentityOfOpenFile(int descriptor, machine::FileIdentity& identity) {
  struct stat status;
  if (GatedCall(fstat, descriptor, &status) != 0) {
    RecordSystemError(errno);
    return false;
  }
  identity = machine::IdentityOf(status);
  return true;
}

}  // namespace

TargetFile::TargetFile(OwnedHandle handle, std::string path, machine::FileIdentity identity)
    : handle_(std::move(handle)), path_(std::move(path)), identity_(identity) {}

TargetFile::TargetFile(TargetFile&& other) noexcept
    : handle_(std::move(other.handle_)),
      path_(std::move(other.path_)),
      identity_(other.identity_),
      unfinished_(std::exchange(other.unfinished_, false)) {}

TargetFile& TargetFile::operator=(TargetFile&& other) noexcept {
  if (this != &other) {
    discard();
    handle_ = std::move(other.handle_);
    path_ = std::move(other.path_);
    identity_ = other.identity_;
    unfinished_ = std::exchange(other.unfinished_, false);
  }
  return *this;
}

TargetName TargetFile::name() const {
  struct stat status;
  if (GatedCall(lstat, path_.c_str(), &status) != 0) return TargetName::kRemoved;
  return machine::IdentityOf(status) == identity_ ? TargetName::kOwn : TargetName::kReplaced;
}

bool TargetFile::remove() {
  ClearFailure();
  bool removed = true;
  if (unfinished_ && name() == TargetName::kOwn && GatedCall(unlink, path_.c_str()) != 0) {
    RecordSystemError(errno);
    removed = false;
  }
  discard();
  return removed;
}

bool TargetFile::keep() {
  if (!handle_.close()) return false;
  unfinished_ = false;
  machine::ClearUnfinishedFile();
  return true;
}

void TargetFile::discard() noexcept {
  if (unfinished_) {
    if (machine::NameDenotes(path_.c_str(), identity_)) unlink(path_.c_str());
    machine::ClearUnfinishedFile();
    unfinished_ = false;
  }
  handle_ = OwnedHandle();
}

TargetFile PrepareTarget(const std::string& sourceName, const std::string& targetName) {
  if (SameFile(sourceName, targetName)) {
    RecordFailure("the source and the target are the same file");
    return {};
  }
  std::optional<std::string> path = PathOfSingleFile(targetName);
  if (!path || !MayReplace(*path)) return {};
  machine::SignalsHeld held;
  TemporaryFile created;
  CreateBeside(*path, created);
  if (created.descriptor < 0) return {};
  OwnedHandle handle(AddOpenFile(created.descriptor, true));
  machine::FileIdentity identity;
  if (!handle || !IdentityOfOpenFile(created.descriptor, identity)) return {};
  TargetFile target(std::move(handle), std::move(*path), identity);
  if (GatedCall(rename, created.path.c_str(), target.path_.c_str()) != 0) {
    RecordSystemError(errno);
    return {};
  }
  created.renamed = true;
  target.unfinished_ = true;
  machine::MarkUnfinishedFile(target.path_, identity);
  return target;
}

}  // namespace frame
