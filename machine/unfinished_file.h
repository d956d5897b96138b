// The file a tool is writing and has not finished: its POSIX path and the identity (device
// and inode) of the file the tool created there, kept in static storage so that the ways
// out that skip the tool's own cleanup (a second stop signal, a fatal signal,
// std::terminate, std::exit) can still delete it, and no partial target looks complete.
// Only the file the tool created is ever deleted: when something else has taken the name
// since (another run's target, a file moved or linked there), the name is left alone.
// The target's owner marks it once it has created it and clears the mark when the target
// is finished, kept or deleted.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace machine {

// Which file a name must still denote for it to be deleted.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a stat result describes.
inline FileIdentity IdentityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// Marks the file created at `path` as unfinished (replacing any earlier mark).
void MarkUnfinishedFile(const std::string& path, FileIdentity identity);
// The file is finished, kept or already deleted: nothing is left to delete.
void ClearUnfinishedFile();
// Deletes the marked file, once, if its name still denotes it, and clears the mark. Safe in
// a signal handler.
void DeleteUnfinishedFile();
// The marked path, or empty when no file is marked.
std::string UnfinishedFile();
// Whether `path` denotes the file of `identity` itself (not a link to it). Safe in a signal
// handler.
bool NameDenotes(const char* path, FileIdentity identity);

}  // namespace machine
