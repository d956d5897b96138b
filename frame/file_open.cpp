// The operations that take a name and work on one file: create, open, delete. The name is
// resolved by the DOS name rules first; a read-only file (no write permission bit at all) is
// refused by create, open for writing and delete, whoever runs the program, as DOS refuses it.
// Nothing is ever written through a symbolic link: in a shared directory a link planted at
// a target's name may point at anybody's file. Create replaces a link as a name, and the
// open for writing refuses one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "frame/dos_path.h"
#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/file_layer.h"
#include "frame/handle_table.h"
#include "frame/read_only.h"

namespace frame {
namespace {

// Only regular files are opened: a pipe or a device would block or mean nothing as a
// recording. O_NONBLOCK keeps the open itself from waiting on a pipe; it has no effect on
// the reads and writes of a regular file.
FileHandle OpenExisting(const std::string& name, bool writable) {
  ClearFailure();
  std::optional<std::string> path = PathOfSingleFile(name);
  if (!path) return kNoHandle;
  int access = writable ? O_RDWR | O_NOFOLLOW : O_RDONLY;
  int descriptor = GatedCall(open, path->c_str(), access | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    RecordSystemError(errno);
    return kNoHandle;
  }
  struct stat status;
  bool usable = GatedCall(fstat, descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (!usable) RecordFailure("not a file");
  if (usable && writable && RefuseReadOnly(status)) usable = false;
  if (!usable) close(descriptor);
  return usable ? AddOpenFile(descriptor, writable) : kNoHandle;
}

// Removes the symbolic link that `status` describes; false (with the reason recorded) when
// it cannot be removed.
bool RemoveLink(const std::string& path, bool& exists, const struct stat& status) {
  if (!exists || !S_ISLNK(status.st_mode)) return true;
  if (GatedCall(unlink, path.c_str()) != 0) {
    RecordSystemError(errno);
    return false;
  }
  exists = false;
  return true;
}

}  // namespace

// A free name is created exclusively, so that nothing planted there meanwhile is opened; an
// existing file is truncated in place, but never through a link.
void FileCreate(const std::string& name) {
  ClearFailure();
  std::optional<std::string> path = PathOfSingleFile(name);
  if (!path) return;
  struct stat status;
  bool exists = lstat(path->c_str(), &status) == 0;
  if (!RemoveLink(*path, exists, status)) return;
  if (exists && RefuseReadOnly(status)) return;
  int replace = exists ? O_TRUNC | O_NOFOLLOW : O_EXCL;
  int descriptor =
      GatedCall(open, path->c_str(), O_WRONLY | O_CREAT | replace | O_CLOEXEC | O_NONBLOCK, 0666);
  if (descriptor < 0) {
    RecordSystemError(errno);
    return;
  }
  GatedClose(descriptor);
}

FileHandle FileOpen(const std::string& name) { return OpenExisting(name, true); }

FileHandle FileOpenForReading(const std::string& name) { return OpenExisting(name, false); }

bool FileDelete(const std::string& name) {
  ClearFailure();
  std::optional<std::string> path = PathOfSingleFile(name);
  if (!path) return false;
  struct stat status;
  if (lstat(path->c_str(), &status) == 0 && RefuseReadOnly(status)) return false;
  if (GatedCall(unlink, path->c_str()) != 0) {
    RecordSystemError(errno);
    return false;
  }
  return true;
}

}  // namespace frame
